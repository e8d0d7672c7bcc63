#include "services/home/home_service.h"

#include "services/auth_services.h"
#include "services/planning/goals_service.h"
#include "services/planning/task_service.h"
#include "services/records/records_service.h"
#include "services/stock/sales_history_service.h"

#include <exception>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Starts a request and keeps its failure for later, so every request of a load has ended before
// the load reports the first failure. The request is started inside the guard: a call that throws
// before its first wait must not unwind the load while the others still run.
template <class Start>
auto settle(Start start, std::exception_ptr& failure)
    -> QCoro::Task<std::optional<typename std::invoke_result_t<Start>::value_type>> {
    try {
        co_return co_await start();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    co_return std::nullopt;
}

QString sessionUser(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw RecordsException(RecordsService::notAuthenticatedMessage);
    return session->user.id;
}

// The newest records of the workspace, cut by the store rather than after reading them all.
QCoro::Task<QList<Record>> newestRecords(const Client* client, qint64 workspaceId) {
    const QString uid = sessionUser(*client);
    const QJsonValue rows = co_await client->from(u"records"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"created_at"_s, false)
                                .range(0, HomeService::kRecentRecords - 1);
    QList<Record> records;
    for (const QJsonValue& row : rows.toArray())
        records.append(Record::fromMap(row.toObject()));
    co_return records;
}

} // namespace

HomeService::HomeService(Client& client, Clock& clock, QTimeZone zone)
    : m_client(&client)
    , m_clock(&clock)
    , m_zone(std::move(zone)) {}

QCoro::Task<HomeDashboardData> HomeService::load(qint64 workspaceId, bool isBusiness) const {
    Client* const client = m_client;
    // A fixed 24 hours from local midnight, not the next midnight.
    const QDateTime start = m_clock->now().toTimeZone(m_zone).date().startOfDay(m_zone);
    const QDateTime end = start.addSecs(86400);

    Auth_Services auth(*client);
    const RecordsService records(*client);
    const GoalsService goals(*client);
    const TaskService tasks(*client);
    const SalesHistoryService sales(*client, *m_clock, m_zone);

    // Started together: each call runs to its first wait before the next one starts.
    std::exception_ptr failure;
    auto name = settle([&] { return auth.getName(); }, failure);
    auto summary = settle([&] { return records.getSummary(start, end, workspaceId); }, failure);
    auto recent = settle([&] { return newestRecords(client, workspaceId); }, failure);
    auto goalList = settle([&] { return goals.getGoals(workspaceId); }, failure);
    auto taskList = settle([&] { return tasks.getTasks(workspaceId); }, failure);
    auto pos = settle([&] { return sales.getTodayRevenue(); }, failure);

    const auto nameAnswer = co_await std::move(name);
    const auto summaryAnswer = co_await std::move(summary);
    const auto recentAnswer = co_await std::move(recent);
    const auto goalsAnswer = co_await std::move(goalList);
    const auto tasksAnswer = co_await std::move(taskList);
    const auto posAnswer = co_await std::move(pos);
    if (failure)
        std::rethrow_exception(failure);

    HomeDashboardData data;
    data.userName = *nameAnswer;
    data.today = *summaryAnswer;
    if (isBusiness) {
        data.posRevenue = posAnswer->revenue;
        data.posProfit = posAnswer->profit;
    }
    data.recentRecords = *recentAnswer;
    for (const Goal& goal : *goalsAnswer) {
        if (data.openGoals.size() == kOpenGoals)
            break;
        if (!goal.isCompleted())
            data.openGoals.append(goal);
    }
    for (const Task& task : *tasksAnswer) {
        if (data.pendingTasks.size() == kPendingTasks)
            break;
        if (!task.isCompleted())
            data.pendingTasks.append(task);
    }
    co_return data;
}

// Only the id: the budget service's active-budget read also sums the budget's spending, a second
// store call a quick expense has no use for.
QCoro::Task<std::optional<QString>> HomeService::activeBudgetId(qint64 workspaceId) const {
    Client* const client = m_client;
    const QString uid = sessionUser(*client);
    const QJsonValue rows = co_await client->from(u"budgets"_s)
                                .select(u"id"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .eq(u"status"_s, u"active"_s)
                                .limit(1);
    const QJsonArray list = rows.toArray();
    if (list.isEmpty())
        co_return std::nullopt;
    const QString id = list.first().toObject().value(u"id"_s).toString();
    co_return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QCoro::Task<Record> HomeService::createQuickExpense(QString category, std::optional<QString> note,
                                                    qint64 workspaceId, double amount,
                                                    QString budgetGroup) const {
    const HomeService self = *this;
    const std::optional<QString> budgetId = co_await self.activeBudgetId(workspaceId);
    // Named, not temporaries in the awaited call: the compiler destroys such temporaries twice.
    const RecordsService records(*self.m_client);
    std::optional<ExpenseBudget> budget = ExpenseBudget{budgetGroup, budgetId};
    Record saved = co_await records.createExpense(category, note, workspaceId, amount, budget);
    co_return saved;
}

bool HomeService::isBudgetGroup(const QString& group) {
    return group == u"needs"_s || group == u"wants"_s || group == u"core"_s || group == u"growth"_s;
}
