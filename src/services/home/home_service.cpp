/*
 * Loads the dashboard through one remote call and saves quick expenses. Both paths first require a
 * signed-in user and end with an exception before any request when there is none. A load turns the
 * clock's day into time bounds, sends them with the preview limits and unpacks the single JSON
 * answer. A quick expense looks up the active budget, then passes its id on with the record. The
 * client and the clock are held by pointer and not owned, so both must outlive the service.
 */
#include "services/home/home_service.h"

#include "services/records/records_service.h"
#include "services/stock/stock_time.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A session with an empty user id counts as signed out, the same as no session.
QString sessionUser(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw RecordsException(RecordsService::notAuthenticatedMessage);
    return session->user.id;
}

// A missing or non-array value gives an empty list, because toArray() does. An element that is not
// an object reaches fromMap as an empty object.
template <class T>
QList<T> rowsOf(const QJsonValue& rows) {
    QList<T> list;
    for (const QJsonValue& row : rows.toArray())
        list.append(T::fromMap(row.toObject()));
    return list;
}

} // namespace

HomeService::HomeService(Client& client, Clock& clock, QTimeZone zone)
    : m_client(&client)
    , m_clock(&clock)
    , m_zone(std::move(zone)) {}

QCoro::Task<HomeDashboardData> HomeService::load(qint64 workspaceId, bool isBusiness) const {
    Client* const client = m_client;
    // Called for its exception alone; the id itself is not among the parameters sent.
    sessionUser(*client);
    // The records' day is a fixed 24 hours from local midnight; the shop's runs to the next
    // midnight, as on the sales history's page.
    const QDateTime start = m_clock->now().toTimeZone(m_zone).date().startOfDay(m_zone);
    // The two ends differ when the clocks change: on a 25-hour day records_to falls at 23:00 local
    // time, while sales_to is the next midnight.
    const QJsonObject params{{u"workspace_id"_s, workspaceId},
                             {u"records_from"_s, RecordsService::_utcBound(start)},
                             {u"records_to"_s, RecordsService::_utcBound(start.addSecs(86400))},
                             {u"sales_from"_s, StockTime::bound(start)},
                             {u"sales_to"_s, StockTime::bound(start.date().addDays(1).startOfDay(m_zone))},
                             {u"recent"_s, kRecentRecords},
                             {u"goals"_s, kOpenGoals},
                             {u"tasks"_s, kPendingTasks}};
    // One request for the whole tab: the figures and previews of one moment, in one round trip.
    const QJsonObject answer = (co_await client->rpc(u"home_dashboard"_s, params)).toObject();

    HomeDashboardData data;
    // A name that is absent or not a string leaves userName unset rather than empty.
    const QJsonValue name = answer.value(u"name"_s);
    if (name.isString())
        data.userName = name.toString();
    const RecordTotals totals = RecordsService::_totals(answer.value(u"records"_s));
    data.today = RecordSummary(totals.sales.amount(), totals.expenses.amount());
    if (isBusiness) {
        // A missing object, or a sum in it that is not a number, reads as 0.
        const QJsonObject shop = answer.value(u"sales"_s).toObject();
        data.posRevenue = shop.value(u"revenue"_s).toDouble();
        data.posProfit = shop.value(u"profit"_s).toDouble();
    }
    data.recentRecords = rowsOf<Record>(answer.value(u"recent"_s));
    data.openGoals = rowsOf<Goal>(answer.value(u"goals"_s));
    data.pendingTasks = rowsOf<Task>(answer.value(u"tasks"_s));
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
    // A missing or non-string id becomes an empty string here and then counts as no budget.
    const QString id = list.first().toObject().value(u"id"_s).toString();
    co_return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QCoro::Task<Record> HomeService::createQuickExpense(QString category, std::optional<QString> note,
                                                    qint64 workspaceId, double amount,
                                                    QString budgetGroup) const {
    // The copy lives in the coroutine's own frame, so the steps after a wait do not depend on the
    // caller's service still existing. It points at the same client.
    const HomeService self = *this;
    // If this lookup throws, the call ends before any expense is written.
    const std::optional<QString> budgetId = co_await self.activeBudgetId(workspaceId);
    // Named, not temporaries in the awaited call: the compiler destroys such temporaries twice.
    const RecordsService records(*self.m_client);
    std::optional<ExpenseBudget> budget = ExpenseBudget{budgetGroup, budgetId};
    Record saved = co_await records.createExpense(category, note, workspaceId, amount, budget);
    co_return saved;
}

// The match is exact and case-sensitive, so "Needs" is refused.
bool HomeService::isBudgetGroup(const QString& group) {
    return group == u"needs"_s || group == u"wants"_s || group == u"core"_s || group == u"growth"_s;
}
