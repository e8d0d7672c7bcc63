/*
 * Reads and writes the signed-in user's budgets through the client and adds to each budget read
 * what was spent against it. The fetch, create, update and delete methods look up the user in the
 * current session before their request and fail without one. Reads turn rows into BudgetData, then
 * ask once for the sums of their ids. Writes of a rule send the amounts from calculateAmounts, not
 * the rule's name or percentages. Updates and deletes filter by id and user and ask for the
 * touched ids back, so an empty answer means that no row matched.
 */
#include "services/planning/budget_service.h"

#include "client/backend_error.h"
#include "platform/money/money.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// createBudget compares the backend's error code with this one to tell an existing active budget
// from other failures.
const QString kActiveExistsCode = u"P0001"_s;

// The result is used as a column name in an update, so a text outside these three must not pass.
// Needs and wants are refused too: their amounts come from a rule's split.
QString columnOf(const QString& bucket) {
    if (bucket == u"core"_s)
        return u"core_amount"_s;
    if (bucket == u"growth"_s)
        return u"growth_amount"_s;
    if (bucket == u"savings"_s)
        return u"savings_amount"_s;
    throw std::invalid_argument(QString(u"Unknown bucket: "_s + bucket).toStdString());
}

double inCents(double amount) {
    return Money::fromAmount(amount).amount();
}

} // namespace

BudgetValidationException::BudgetValidationException(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

ActiveBudgetExistsException::ActiveBudgetExistsException()
    : std::runtime_error("An active budget already exists") {}

// Keeps pointers and owns neither object: the client and the clock must outlive the service, and
// the client also the requests still running.
BudgetService::BudgetService(Client& client, Clock& clock)
    : m_client(&client)
    , m_clock(&clock) {}

// A session with an empty user id counts as none, so no query is sent with an empty user filter.
QString BudgetService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw std::runtime_error(notAuthenticatedMessage.toStdString());
    return session->user.id;
}

// An invalid date would give an empty text; createBudget rules that out before it calls this.
QString BudgetService::_fmt(const QDate& date) {
    return date.toString(u"yyyy-MM-dd"_s);
}

// The month is the clock's current one, not that of the budget's start date.
QString BudgetService::_defaultName(const QString& rule) const {
    // The name is stored, so it is English whatever the shown language; en dash U+2013.
    const QDate today = m_clock->now().date();
    return rule + u" Budget \u2013 "_s + QLocale::c().toString(today, u"MMM yyyy"_s);
}

BudgetAmounts BudgetService::calculateAmounts(const QString& rule, double income, double customNeeds,
                                              double customWants, double customSavings) {
    BudgetAmounts amounts;
    if (rule == BudgetRules::custom) {
        amounts.needsPercent = customNeeds;
        amounts.wantsPercent = customWants;
        amounts.savingsPercent = customSavings;
    } else {
        const auto& rules = BudgetRules::all();
        // The name must match exactly. "Custom" was handled above, so its row of zeros is never
        // picked here.
        const auto found =
            std::find_if(rules.begin(), rules.end(), [&](const BudgetRule& r) { return r.name == rule; });
        if (found == rules.end())
            throw BudgetValidationException(u"Unknown rule: "_s + rule);
        amounts.needsPercent = found->needs;
        amounts.wantsPercent = found->wants;
        amounts.savingsPercent = found->savings;
    }
    // Stored amounts are money: whole cents, so a split reads back as it was shown.
    amounts.needsAmount = inCents(income * amounts.needsPercent / 100.0);
    amounts.wantsAmount = inCents(income * amounts.wantsPercent / 100.0);
    amounts.savingsAmount = inCents(income * amounts.savingsPercent / 100.0);
    return amounts;
}

// The ids are taken by value because the coroutine still reads them after the wait, when the
// caller's list may be gone. The client is a reference and must live until the answer is there.
QCoro::Task<QList<SpentAmounts>> BudgetService::_fetchSpent(Client& client, QStringList ids,
                                                            qint64 workspaceId) {
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    const QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"budget_ids"_s, list}};
    const QJsonValue answer = co_await client.rpc(u"budget_spent"_s, params);
    QHash<QString, SpentAmounts> byId;
    for (const QJsonValue& value : answer.toArray()) {
        const QJsonObject row = value.toObject();
        // The first row of a budget creates its entry with zeros and later rows add to it, so two
        // "needs" rows of 1250 and 250 cents give 15.00. A group outside the five names below adds
        // to no bucket.
        SpentAmounts& sums = byId[row.value(u"budget_id"_s).toString()];
        const double amount = Money::fromCents(row.value(u"cents"_s).toInteger()).amount();
        const QString group = row.value(u"group"_s).toString();
        if (group == u"needs"_s)
            sums.needs += amount;
        else if (group == u"wants"_s)
            sums.wants += amount;
        else if (group == u"core"_s)
            sums.core += amount;
        else if (group == u"growth"_s)
            sums.growth += amount;
        else if (group == u"savings"_s)
            sums.savings += amount;
    }
    QList<SpentAmounts> spent;
    spent.reserve(ids.size());
    // Walks the ids and not the hash, which has no fixed order. The result has one entry per id in
    // the same order, with zeros for a budget without spending; callers match by index.
    for (const QString& id : ids)
        spent.append(byId.value(id));
    co_return spent;
}

QCoro::Task<std::optional<BudgetData>> BudgetService::fetchActiveBudget(qint64 workspaceId) const {
    // Read before the first wait: the page that asked may be gone, and this service with it.
    Client& client = *m_client;
    const QString uid = _uid();
    const QJsonValue rows = co_await client.from(u"budgets"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .eq(u"status"_s, u"active"_s)
                                .limit(1);
    // The answer is a list even with a limit of one, and an empty one means that no budget is
    // active, which is no error.
    if (rows.toArray().isEmpty())
        co_return std::nullopt;
    const BudgetData budget = BudgetData::fromMap(rows.toArray().first().toObject());
    const QStringList ids{budget.id};
    const QList<SpentAmounts> spent = co_await _fetchSpent(client, ids, workspaceId);
    co_return budget.withSpent(spent.value(0));
}

QCoro::Task<QList<BudgetData>> BudgetService::fetchAllBudgets(qint64 workspaceId) const {
    // Taken before the first wait for the same reason as in fetchActiveBudget: the second request
    // below must not go through `this`.
    Client& client = *m_client;
    const QString uid = _uid();
    const QJsonValue rows = co_await client.from(u"budgets"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"created_at"_s, false);
    QList<BudgetData> budgets;
    QStringList ids;
    // Both lists grow in step, so entry i of the sums belongs to budget i. A row that fromMap
    // refuses ends the whole read with its exception.
    for (const QJsonValue& row : rows.toArray()) {
        budgets.append(BudgetData::fromMap(row.toObject()));
        ids.append(budgets.last().id);
    }
    // One aggregate for every budget of the list rather than one read per budget.
    const QList<SpentAmounts> spent = co_await _fetchSpent(client, ids, workspaceId);
    for (qsizetype i = 0; i < budgets.size(); ++i)
        budgets[i] = budgets.at(i).withSpent(spent.value(i));
    co_return budgets;
}

// The checks run in this order before the request: the period, the session, then the rule inside
// calculateAmounts. As this is a coroutine, their exceptions reach the caller when it awaits the
// task.
QCoro::Task<BudgetData> BudgetService::createBudget(CreateBudgetInput input) const {
    // Calendar days: a start and an end on the same day make no period, whatever their times.
    if (!input.startDate.isValid() || !input.endDate.isValid() || input.endDate <= input.startDate)
        throw BudgetValidationException(endDateMessage);
    // Called for its exception when nobody is signed in; the id itself is not sent.
    const QString uid = _uid();
    Q_UNUSED(uid);
    const BudgetAmounts amounts =
        calculateAmounts(input.rule, input.income, input.customNeeds, input.customWants, input.customSavings);
    // A name of nothing but spaces counts as empty; another name is sent as entered, outer spaces
    // included.
    const QString name = input.name.trimmed().isEmpty() ? _defaultName(input.rule) : input.name;
    // The income and the core and growth amounts go out as given; the three amounts of the split
    // are already in whole cents.
    const QJsonObject params{{u"workspace_id"_s, input.workspaceId},
                             {u"name"_s, name},
                             {u"start_date"_s, _fmt(input.startDate)},
                             {u"end_date"_s, _fmt(input.endDate)},
                             {u"income"_s, input.income},
                             {u"needs_amount"_s, amounts.needsAmount},
                             {u"wants_amount"_s, amounts.wantsAmount},
                             {u"savings_amount"_s, amounts.savingsAmount},
                             {u"core_amount"_s, input.coreAmount},
                             {u"growth_amount"_s, input.growthAmount}};
    QJsonValue row;
    try {
        row = co_await m_client->rpc(u"budget_create"_s, params);
    } catch (const BackendError& error) {
        // This one code becomes its own exception type, so a caller can tell it apart; the bare
        // `throw` passes the others on with their type and code.
        if (error.code() == kActiveExistsCode)
            throw ActiveBudgetExistsException();
        throw;
    }
    co_return BudgetData::fromMap(row.toObject());
}

// The percentages follow the new income, so the detected rule can change. Amounts of 500/300/200
// are 50/30/20 at an income of 1000, but 25/15/10 percent at 2000, which reads as "Custom".
QCoro::Task<void> BudgetService::updateIncome(QString budgetId, double income) const {
    const QString uid = _uid();
    const QJsonObject values{{u"income"_s, income}};
    const QJsonValue rows = co_await m_client->from(u"budgets"_s)
                                .update(values)
                                .eq(u"id"_s, budgetId)
                                .eq(u"user_id"_s, uid)
                                .select(u"id"_s);
    if (rows.toArray().isEmpty())
        throw std::runtime_error("The budget was not found");
}

// The try block also covers the session lookup and the rule lookup, so a missing sign-in or an
// unknown rule gives false and not an exception.
QCoro::Task<bool> BudgetService::saveBudgetPlan(QString budgetId, QString rule, double income) const {
    try {
        const QString uid = _uid();
        // One update carries the income and the split, so they are not written in separate
        // requests. Columns left out of `values` keep what is stored.
        QJsonObject values{{u"income"_s, income}};
        // "Custom" has no percentages of its own here: the stored split stays as it is.
        if (rule != BudgetRules::custom) {
            const BudgetAmounts amounts = calculateAmounts(rule, income);
            values.insert(u"needs_amount"_s, amounts.needsAmount);
            values.insert(u"wants_amount"_s, amounts.wantsAmount);
            values.insert(u"savings_amount"_s, amounts.savingsAmount);
        }
        const QJsonValue rows = co_await m_client->from(u"budgets"_s)
                                    .update(values)
                                    .eq(u"id"_s, budgetId)
                                    .eq(u"user_id"_s, uid)
                                    .select(u"id"_s);
        co_return !rows.toArray().isEmpty();
    } catch (...) {
        co_return false;
    }
}

// `income` is used for the calculation alone, so it should be the stored one. With 3000 given and
// 2000 stored, 50/30/20 writes needs of 1500, which later reads as 75 percent.
QCoro::Task<void> BudgetService::updateBudgetRule(QString rule, QString budgetId, double income) const {
    const QString uid = _uid();
    // Comes after the session lookup, so "Custom" without a sign-in still throws.
    if (rule == BudgetRules::custom)
        co_return; // the stored split is the custom one
    const BudgetAmounts amounts = calculateAmounts(rule, income);
    const QJsonObject values{{u"needs_amount"_s, amounts.needsAmount},
                             {u"wants_amount"_s, amounts.wantsAmount},
                             {u"savings_amount"_s, amounts.savingsAmount}};
    const QJsonValue rows = co_await m_client->from(u"budgets"_s)
                                .update(values)
                                .eq(u"id"_s, budgetId)
                                .eq(u"user_id"_s, uid)
                                .select(u"id"_s);
    if (rows.toArray().isEmpty())
        throw std::runtime_error("The budget was not found");
}

// The amount is written as given, neither worked out from the income nor brought to whole cents.
QCoro::Task<void> BudgetService::updateBusinessBucket(QString bucket, QString budgetId, double amount) const {
    const QString column = columnOf(bucket);
    const QString uid = _uid();
    const QJsonObject values{{column, amount}};
    const QJsonValue rows = co_await m_client->from(u"budgets"_s)
                                .update(values)
                                .eq(u"id"_s, budgetId)
                                .eq(u"user_id"_s, uid)
                                .select(u"id"_s);
    if (rows.toArray().isEmpty())
        throw std::runtime_error("The budget was not found");
}

// True means that a row was removed, so deleting the same budget a second time gives false.
QCoro::Task<bool> BudgetService::deleteBudget(QString budgetId) const {
    try {
        const QString uid = _uid();
        const QJsonValue rows = co_await m_client->from(u"budgets"_s)
                                    .remove()
                                    .eq(u"id"_s, budgetId)
                                    .eq(u"user_id"_s, uid)
                                    .select(u"id"_s);
        co_return !rows.toArray().isEmpty();
    } catch (...) {
        co_return false;
    }
}
