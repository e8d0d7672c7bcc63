/*
 * Answers a question about one workspace by gathering four summaries over RPC, then filling a
 * local template or prompting the generative client. askAI() drives the flow: rate limit first,
 * then the summaries in turn, then the intent match, and a finished exchange goes into the
 * history. The summaries pass through cached() and store(), so askAI() and fetchHealthScore()
 * reuse each other's reads for 30 seconds. The object holds just pointers, with the changing state
 * in CoachMemory, so what they point to must outlive it and its running coroutines.
 */
#include "services/coach/ai_service.h"

#include "client/backend_error.h"
#include "platform/ai/default_generative_client.h"
#include "platform/ai/generative_client.h"
#include "services/coach/coach_intents.h"
#include "services/coach/coach_prompt.h"
#include "services/coach/coach_replies.h"
#include "services/lang_service.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Cents become currency units as a double: 12345 gives 123.45. A value that is missing or no whole
// number counts as 0, the default of toInteger().
double amountOf(const QJsonValue& cents) {
    return double(cents.toInteger()) / 100.0;
}

// Merges equal labels, so two sales of 5 and 7 for one item give a single entry of 12. A new label
// goes to the end, which keeps the list in order of first appearance.
void add(LabelledAmounts& amounts, const QString& label, double amount) {
    for (auto& entry : amounts) {
        if (entry.first == label) {
            entry.second += amount;
            return;
        }
    }
    amounts.append({label, amount});
}

QList<CoachBill> billsOf(const QJsonArray& rows) {
    QList<CoachBill> bills;
    for (const QJsonValue& row : rows) {
        const QJsonObject bill = row.toObject();
        bills.append({bill.value(u"name"_s).toString(), amountOf(bill.value(u"cents"_s)),
                      bill.value(u"due_date"_s).toString()});
    }
    return bills;
}

QList<CoachGoal> goalsOf(const QJsonArray& rows) {
    QList<CoachGoal> goals;
    for (const QJsonValue& row : rows) {
        const QJsonObject goal = row.toObject();
        const QJsonValue title = goal.value(u"title"_s);
        const QJsonValue deadline = goal.value(u"deadline"_s);
        // Progress comes in tenths of a percent; division and remainder place the decimal point
        // without going through a double: 425 becomes "42.5".
        const qint64 tenths = goal.value(u"tenths"_s).toInteger();
        goals.append({title.isString() ? title.toString() : LangService::t(u"ai_unnamed_goal"_s),
                      QString::number(tenths / 10) + u"."_s + QString::number(tenths % 10),
                      amountOf(goal.value(u"current_cents"_s)), amountOf(goal.value(u"target_cents"_s)),
                      deadline.isString() ? std::optional<QString>(deadline.toString()) : std::nullopt});
    }
    return goals;
}

} // namespace

AiService::AiService(Client& client, Clock& clock, GenerativeClient* generative, CoachMemory& memory)
    : m_client(&client)
    , m_clock(&clock)
    , m_generative(generative ? generative : &defaultGenerativeClient())
    , m_memory(&memory) {}

QString AiService::signedInUserId() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    return session ? session->user.id : QString();
}

// The user id leads the key because clearHistory() drops a user's summaries by that prefix. User
// "u1" in workspace 7 gets "u1_7_bills" for the bills.
QString AiService::_cacheKey(const QString& userId, qint64 workspaceId, const QString& kind) {
    return userId + u"_"_s + QString::number(workspaceId) + u"_"_s + kind;
}

// An entry exactly 30 seconds old is still fresh. An older one is a miss but stays in the hash
// until store() replaces it under the same key or clearHistory() removes it.
template <class T>
std::optional<T> AiService::cached(const QString& key) const {
    const auto it = m_memory->snapshotCache.constFind(key);
    // Monotonic: a clock set back never keeps old figures fresh.
    if (it == m_memory->snapshotCache.constEnd() || m_clock->monotonic() - it->storedAt > kSnapshotFresh)
        return std::nullopt;
    if (const T* data = std::get_if<T>(&it->data))
        return *data;
    return std::nullopt;
}

// The stamp is taken once the answer has arrived, so the time a request took does not shorten its
// freshness.
void AiService::store(const QString& key, CoachMemory::Snapshot data) {
    m_memory->snapshotCache.insert(key, {std::move(data), m_clock->monotonic()});
}

// Sliding window of one hour: expired stamps go first, then the rest are counted. With 20 stamps
// left the next question is refused, and since a refusal adds no stamp, repeated tries do not
// lengthen the wait.
bool AiService::_checkRateLimit(const QString& userId) {
    const std::chrono::milliseconds now = m_clock->monotonic();
    QList<std::chrono::milliseconds>& stamps = m_memory->callTimestamps[userId];
    stamps.removeIf([now](std::chrono::milliseconds stamp) { return now - stamp > kRateWindow; });
    if (stamps.size() >= kRateLimit)
        return false;
    stamps.append(now);
    return true;
}

// The parameters are values, here and in the other coroutines, because the body goes on after a
// suspension, when a referenced argument may be gone. If the RPC throws, store() is not reached
// and nothing is cached.
QCoro::Task<FinancialSnapshot> AiService::_fetchFinancialSnapshot(QString userId, qint64 workspaceId) {
    const QString key = _cacheKey(userId, workspaceId, u"financial"_s);
    if (const auto hit = cached<FinancialSnapshot>(key))
        co_return *hit;
    // Thirty days back from now, in local time without an offset.
    const QString from = m_clock->now().addSecs(-2592000).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    const QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"from"_s, from}};
    const QJsonValue answer = co_await m_client->rpc(u"coach_money"_s, params);
    FinancialSnapshot snapshot;
    for (const QJsonValue& value : answer.toArray()) {
        const QJsonObject row = value.toObject();
        const QString type = row.value(u"type"_s).toString();
        const QString label = row.value(u"label"_s).toString();
        const double amount = amountOf(row.value(u"cents"_s));
        // A row adds to its total and to the labelled split beside it, so both cover the same
        // rows. A row of another type is left out.
        if (type == u"sale"_s) {
            snapshot.salesIncome += amount;
            add(snapshot.salesByItem, label, amount);
        } else if (type == u"expense"_s) {
            snapshot.expenses += amount;
            add(snapshot.expensesByCategory, label, amount);
        } else if (type == u"investment"_s) {
            snapshot.investments += amount;
            add(snapshot.investmentsByCategory, label, amount);
        }
    }
    // Investments stay out of the profit: sales of 1000, expenses of 400 and investments of 300
    // give 600.
    snapshot.profit = snapshot.salesIncome - snapshot.expenses;
    store(key, snapshot);
    co_return snapshot;
}

QCoro::Task<BillsSnapshot> AiService::_fetchBillsSnapshot(QString userId, qint64 workspaceId) {
    const QString key = _cacheKey(userId, workspaceId, u"bills"_s);
    if (const auto hit = cached<BillsSnapshot>(key))
        co_return *hit;
    // Both dates below come from this one reading of the clock, so midnight cannot fall between
    // today and the horizon seven days on.
    const QDate today = m_clock->now().date();
    const QJsonObject params{{u"workspace_id"_s, workspaceId},
                             {u"today"_s, today.toString(Qt::ISODate)},
                             {u"horizon"_s, today.addDays(7).toString(Qt::ISODate)}};
    const QJsonObject answer = (co_await m_client->rpc(u"coach_bills"_s, params)).toObject();
    BillsSnapshot snapshot;
    snapshot.billCount = int(answer.value(u"count"_s).toInteger());
    snapshot.totalAmount = amountOf(answer.value(u"cents"_s));
    const QJsonObject overdue = answer.value(u"overdue"_s).toObject();
    const QJsonObject dueSoon = answer.value(u"due_soon"_s).toObject();
    snapshot.overdueCount = int(overdue.value(u"count"_s).toInteger());
    snapshot.dueSoonCount = int(dueSoon.value(u"count"_s).toInteger());
    snapshot.overdue = billsOf(overdue.value(u"rows"_s).toArray());
    snapshot.dueSoon = billsOf(dueSoon.value(u"rows"_s).toArray());
    store(key, snapshot);
    co_return snapshot;
}

QCoro::Task<GoalsSnapshot> AiService::_fetchGoalsSnapshot(QString userId, qint64 workspaceId) {
    const QString key = _cacheKey(userId, workspaceId, u"goals"_s);
    if (const auto hit = cached<GoalsSnapshot>(key))
        co_return *hit;
    const QJsonObject params{{u"workspace_id"_s, workspaceId}};
    const QJsonObject answer = (co_await m_client->rpc(u"coach_goals"_s, params)).toObject();
    GoalsSnapshot snapshot;
    snapshot.goalCount = int(answer.value(u"count"_s).toInteger());
    snapshot.completedCount = int(answer.value(u"completed"_s).toInteger());
    snapshot.openCount = snapshot.goalCount - snapshot.completedCount;
    // The tenths are taken as a sum over the goals: 1275 for 3 goals gives a mean of 42.5. Without
    // goals the mean is 0, which avoids a division by zero.
    snapshot.meanProgress = snapshot.goalCount > 0 ? double(answer.value(u"progress_tenths"_s).toInteger()) /
                                                         10.0 / snapshot.goalCount
                                                   : 0;
    snapshot.openGoals = goalsOf(answer.value(u"open"_s).toArray());
    snapshot.completedGoals = goalsOf(answer.value(u"done"_s).toArray());
    store(key, snapshot);
    co_return snapshot;
}

QCoro::Task<TasksSnapshot> AiService::_fetchTasksSnapshot(QString userId, qint64 workspaceId) {
    const QString key = _cacheKey(userId, workspaceId, u"tasks"_s);
    if (const auto hit = cached<TasksSnapshot>(key))
        co_return *hit;
    const QJsonObject params{{u"workspace_id"_s, workspaceId}};
    const QJsonObject answer = (co_await m_client->rpc(u"coach_tasks"_s, params)).toObject();
    TasksSnapshot snapshot;
    snapshot.taskCount = int(answer.value(u"count"_s).toInteger());
    snapshot.completedCount = int(answer.value(u"completed"_s).toInteger());
    snapshot.pendingCount = snapshot.taskCount - snapshot.completedCount;
    for (const QJsonValue& title : answer.value(u"pending_titles"_s).toArray())
        snapshot.pendingTitles << (title.isString() ? title.toString()
                                                    : LangService::t(u"ai_unnamed_task"_s));
    store(key, snapshot);
    co_return snapshot;
}

// The oldest exchange leaves first: saving the 21st drops the first. The list stays in time order,
// which the prompt needs when it takes the last three.
void AiService::_saveChatEntry(const QString& userId, const QString& question, const QString& reply) {
    QList<ChatEntry>& entries = m_memory->chatHistories[userId];
    entries.append({question, reply});
    while (entries.size() > kMemorySize)
        entries.removeFirst();
}

QList<ChatEntry> AiService::history(const QString& userId) const {
    return m_memory->chatHistories.value(userId);
}

void AiService::clearHistory(const QString& userId) {
    m_memory->chatHistories.remove(userId);
    // The underscore closes the id, so clearing "u1" leaves the summaries of "u12" alone.
    const QString prefix = userId + u"_"_s;
    m_memory->snapshotCache.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(prefix); });
}

QCoro::Task<AiResponse> AiService::askAI(QString currencySymbol, QString question, QString userId,
                                         qint64 workspaceId) {
    // Runs before any request, and an accepted question uses up its place even if a later step
    // fails.
    if (!_checkRateLimit(userId))
        co_return AiResponse{LangService::t(u"ai_rate_limit"_s), CoachIntents::defaultQuickQuestions(), true};
    QString failure;
    // An exception from a fetch or the model surfaces at its co_await, inside this block, and
    // becomes a reply below. The summaries load before the intent is known, so one failed fetch
    // ends template questions too.
    try {
        CoachSnapshots data;
        data.financial = co_await _fetchFinancialSnapshot(userId, workspaceId);
        data.bills = co_await _fetchBillsSnapshot(userId, workspaceId);
        data.goals = co_await _fetchGoalsSnapshot(userId, workspaceId);
        data.tasks = co_await _fetchTasksSnapshot(userId, workspaceId);
        AiResponse response;
        if (const std::optional<QString> intent = CoachIntents::matchIntent(question)) {
            response = {CoachReplies::buildStaticReply(*intent, data, currencySymbol),
                        CoachIntents::defaultQuickQuestions(), true};
        } else {
            // The memory is read before this exchange is saved.
            const QString prompt = CoachPrompt::build(data, currencySymbol, question, history(userId));
            const QString raw = co_await m_generative->generate(prompt);
            response = CoachPrompt::parse(raw);
        }
        // Template and model answers both get here, a refusal or a caught failure does not, so
        // those never show up in a later prompt.
        _saveChatEntry(userId, question, response.reply);
        co_return response;
    } catch (const GenerativeError& error) {
        failure = u"Exception: "_s + error.message();
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    co_return AiResponse{LangService::t(u"ai_error_generic"_s, {{u"error"_s, failure}}),
                         CoachIntents::defaultQuickQuestions(), false};
}

// Uses the same cache as askAI() but takes no place in the rate limit. There is no handler here,
// so an exception reaches the caller.
QCoro::Task<HealthScore> AiService::fetchHealthScore(QString userId, qint64 workspaceId) {
    const FinancialSnapshot money = co_await _fetchFinancialSnapshot(userId, workspaceId);
    const GoalsSnapshot goals = co_await _fetchGoalsSnapshot(userId, workspaceId);
    co_return HealthScore::calculate(money.salesIncome, money.expenses, goals.meanProgress);
}
