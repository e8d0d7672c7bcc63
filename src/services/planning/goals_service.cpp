#include "services/planning/goals_service.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonValue dateText(const std::optional<QDate>& date) {
    return date ? QJsonValue(date->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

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

QCoro::Task<Goal> GoalsService::addMoney(QString id, double amount) const {
    _uid();
    const QJsonObject params{{u"id"_s, id}, {u"amount"_s, amount}};
    const QJsonValue stored = co_await m_client->rpc(u"goal_add_money"_s, params);
    co_return Goal::fromMap(stored.toObject());
}

QCoro::Task<void> GoalsService::deleteGoal(QString id) const {
    const QString uid = _uid();
    co_await m_client->from(u"goals"_s).remove().eq(u"id"_s, id).eq(u"user_id"_s, uid);
}
