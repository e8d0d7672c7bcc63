/*
 * Reads and changes the signed-in user's goals through the client and turns the answers into Goal
 * values or a summary. The request methods call _uid first, directly or through getGoalsPage, and
 * so throw before anything is sent when nobody is signed in. Some requests filter the `goals`
 * table by user, while paging, the summary and adding money call functions of the store. Creating,
 * updating and adding money return the goal as stored, read from the answer and not from the
 * values sent.
 */
#include "services/planning/goals_service.h"

#include "platform/store/goals_store_functions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// An explicit null clears the column in an update, whereas a key left out would keep the old
// deadline.
QJsonValue dateText(const std::optional<QDate>& date) {
    return date ? QJsonValue(date->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// what() carries the "Exception: " prefix; message() returns the bare text.
GoalsException::GoalsException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

GoalsService::GoalsService(Client& client)
    : m_client(&client) {}

QString GoalsService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw GoalsException(notAuthenticatedMessage);
    return session->user.id;
}

// A row that Goal::fromMap refuses ends the whole read with its exception, so the list is never
// partly filled.
QCoro::Task<QList<Goal>> GoalsService::getGoals(qint64 workspaceId) const {
    const QString uid = _uid();
    const QJsonValue rows = co_await m_client->from(u"goals"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"created_at"_s, false);
    QList<Goal> goals;
    goals.reserve(rows.toArray().size());
    for (const QJsonValue& row : rows.toArray())
        goals.append(Goal::fromMap(row.toObject()));
    co_return goals;
}

QCoro::Task<QList<Goal>> GoalsService::getGoalsPage(qint64 workspaceId, qint64 offset, int limit) const {
    // Called for its exception alone; the request below carries the workspace but no user id.
    _uid();
    const QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"offset"_s, offset}, {u"limit"_s, limit}};
    const QJsonValue rows = co_await m_client->rpc(u"goals_page"_s, params);
    QList<Goal> goals;
    goals.reserve(rows.toArray().size());
    for (const QJsonValue& row : rows.toArray())
        goals.append(Goal::fromMap(row.toObject()));
    co_return goals;
}

QCoro::Task<QList<Goal>> GoalsService::getFirstGoals(qint64 workspaceId, qint64 count) const {
    _uid();
    // The loop waits several times, and the service may be gone after the first wait. This copy
    // lives in the coroutine and keeps the client pointer for the later pages.
    const GoalsService self = *this;
    QList<Goal> goals;
    while (goals.size() < count) {
        // The number of goals read so far is also the next offset. Were the page maximum 100, a
        // count of 250 would ask for 100, 100 and 50. The minimum is taken in 64 bits, before the
        // cast to int, so a large count is not cut off.
        const int limit = int(std::min<qint64>(count - goals.size(), maxGoalsPage));
        const QList<Goal> page = co_await self.getGoalsPage(workspaceId, goals.size(), limit);
        goals.append(page);
        // A short page is the last one. Without this stop, a workspace with fewer goals than
        // `count` would be asked for empty pages forever.
        if (page.size() < limit)
            break;
    }
    co_return goals;
}

// The target may be null, which leaves the summary without a figure, but a missing key throws, as
// does a count that is null or missing.
GoalsSummary GoalsService::_summary(const QJsonValue& answer) {
    const QJsonObject object = answer.toObject();
    const QJsonValue total = object.value(u"total"_s);
    const QJsonValue completed = object.value(u"completed"_s);
    const QJsonValue target = object.value(u"target_cents"_s);
    if (!total.isDouble() || !completed.isDouble() || !(target.isDouble() || target.isNull()))
        throw std::invalid_argument("Invalid goals summary: counts and the target must be numbers");
    GoalsSummary summary{total.toInteger(), completed.toInteger(), std::nullopt};
    // A null reads as 0 here, so the test below asks for a number again. 1250.5 is not a whole
    // number of cents and gives no target.
    const double cents = target.toDouble();
    // Whole cents within the money unit's range, or no figure.
    if (target.isDouble() && cents == double(qint64(cents)) && std::abs(cents) < 9.2e18)
        summary.target = Money::fromCents(qint64(cents));
    return summary;
}

QCoro::Task<GoalsSummary> GoalsService::getSummary(qint64 workspaceId) const {
    _uid();
    const QJsonObject params{{u"workspace_id"_s, workspaceId}};
    const QJsonValue answer = co_await m_client->rpc(u"planning_goals_summary"_s, params);
    co_return _summary(answer);
}

// The row is sent without an id or creation time, yet Goal::fromMap requires both, so they must
// come back in the stored row.
QCoro::Task<Goal> GoalsService::createGoal(qint64 workspaceId, QString title, double targetAmount,
                                           std::optional<QDate> deadline) const {
    QJsonObject row{{u"user_id"_s, _uid()},   {u"workspace_id"_s, workspaceId},
                    {u"title"_s, title},      {u"target_amount"_s, targetAmount},
                    {u"current_amount"_s, 0}, {u"status"_s, Goal::activeStatus}};
    if (deadline)
        row.insert(u"deadline"_s, dateText(deadline));
    const QJsonValue stored = co_await m_client->from(u"goals"_s).insert(row).select().single();
    co_return Goal::fromMap(stored.toObject());
}

QCoro::Task<Goal> GoalsService::updateGoal(Goal goal) const {
    const QString uid = _uid();
    // The saved amount is left out on purpose of this update: a Goal read earlier may hold an old
    // figure, and writing it back would undo money added since.
    const QJsonObject changes{{u"title"_s, goal.title()},
                              {u"target_amount"_s, goal.targetAmount()},
                              {u"status"_s, goal.status()},
                              {u"deadline"_s, dateText(goal.deadline())}};
    const QJsonValue stored = co_await m_client->from(u"goals"_s)
                                  .update(changes)
                                  .eq(u"id"_s, goal.id())
                                  .eq(u"user_id"_s, uid)
                                  .select()
                                  .single();
    co_return Goal::fromMap(stored.toObject());
}

// Sends the amount to add, not a new total worked out from a Goal read earlier.
QCoro::Task<Goal> GoalsService::addMoney(QString id, double amount) const {
    _uid();
    const QJsonObject params{{u"id"_s, id}, {u"amount"_s, amount}};
    const QJsonValue stored = co_await m_client->rpc(u"goal_add_money"_s, params);
    co_return Goal::fromMap(stored.toObject());
}

// Asks for no rows back, so a goal that is already gone is not reported, unlike in
// BudgetService::deleteBudget.
QCoro::Task<void> GoalsService::deleteGoal(QString id) const {
    const QString uid = _uid();
    co_await m_client->from(u"goals"_s).remove().eq(u"id"_s, id).eq(u"user_id"_s, uid);
}
