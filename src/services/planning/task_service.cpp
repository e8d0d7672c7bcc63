/*
 * Reads and writes `tasks` rows through the client and turns the answers into values. Each request
 * starts with _uid, so without a session nothing is sent and the exception surfaces when the
 * returned task is awaited. Table queries filter by that user id, while the two store functions
 * get no user id in their parameters. _page and _goalsSummary are static and check the shape of an
 * answer before reading it, which also lets _page run away from the service object.
 */
#include "services/planning/task_service.h"

#include "platform/work/off_thread.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// None becomes JSON null, while text of blanks only becomes "", so the two stay distinct in the
// store.
QJsonValue trimmedOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(text->trimmed()) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Keeps the QString beside the UTF-8 copy behind what(), so message() needs no conversion back.
TaskException::TaskException(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

// Keeps a pointer to a client it does not own.
TaskService::TaskService(Client& client)
    : m_client(&client) {}

// An empty user id counts as no session, so no query is filtered by, and no row written with, an
// empty user.
QString TaskService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw TaskException(notAuthenticatedMessage);
    return session->user.id;
}

// The conversion to UTC makes Qt write the "Z" that Task::_parseTs relies on to read back the same
// instant: 14:30 at UTC+2 is written as 12:30:00.000Z. An invalid date is stored as null, like
// none.
QJsonValue TaskService::_dueText(const std::optional<QDateTime>& dueDate) {
    if (!dueDate || !dueDate->isValid())
        return QJsonValue(QJsonValue::Null);
    return dueDate->toUTC().toString(Qt::ISODateWithMs);
}

// Ascending order on the flag puts false before true, hence open tasks first.
QCoro::Task<QList<Task>> TaskService::getTasks(qint64 workspaceId) const {
    const QString uid = _uid();
    const QJsonValue rows = co_await m_client->from(u"tasks"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"is_completed"_s, true)
                                .order(u"due_date"_s, true)
                                .order(u"created_at"_s, false);
    // An answer that is not an array gives an empty list here, whereas _page throws for one.
    QList<Task> tasks;
    tasks.reserve(rows.toArray().size());
    for (const QJsonValue& row : rows.toArray())
        tasks.append(Task::fromMap(row.toObject()));
    co_return tasks;
}

// The counts are checked first because toInteger() gives 0 for a missing value, and a malformed
// answer would then pass for an empty list. A missing `has_more` reads as false, which ends the
// paging.
TaskPage TaskService::_page(const QJsonValue& answer) {
    const QJsonObject object = answer.toObject();
    const QJsonValue rows = object.value(u"tasks"_s);
    const QJsonValue open = object.value(u"open"_s);
    const QJsonValue completed = object.value(u"completed"_s);
    if (!rows.isArray() || !open.isDouble() || !completed.isDouble())
        throw std::invalid_argument("Invalid task page: rows and counts are missing");
    TaskPage page;
    page.hasMore = object.value(u"has_more"_s).toBool();
    page.open = open.toInteger();
    page.completed = completed.toInteger();
    const QJsonArray list = rows.toArray();
    page.tasks.reserve(list.size());
    for (const QJsonValue& row : list)
        page.tasks.append(Task::fromMap(row.toObject()));
    return page;
}

QCoro::Task<TaskPage> TaskService::getTaskPage(qint64 workspaceId, qint64 from, qint64 count) const {
    // Called only for its exception when there is no session; the id itself is not sent.
    _uid();
    const QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"from"_s, from}, {u"count"_s, count}};
    const QJsonValue answer = co_await m_client->rpc(u"tasks_page"_s, params);
    // A page of the list's size converts here in far less than a frame, cheaper than the hop to a
    // pool thread and back; a larger answer is converted there.
    if (count <= rowsConvertedInPlace)
        co_return _page(answer);
    // The lambda holds its own copy of the answer and does not capture `this`, so the conversion
    // needs neither this frame's variable nor the service. The choice follows the requested count,
    // not the rows received: 200 converts in place, 201 goes to the pool.
    auto convert = [answer] { return _page(answer); };
    // Named rather than a temporary inside the co_await (see docs/architecture.md).
    QCoro::Task<TaskPage> converting = offThread(std::move(convert));
    TaskPage page = co_await std::move(converting);
    co_return page;
}

// Asks for the inserted row back, so the returned Task carries the id and creation time the store
// holds, and the trimmed texts.
QCoro::Task<Task> TaskService::createTask(QString title, std::optional<QString> description,
                                          std::optional<QDateTime> dueDate, qint64 workspaceId) const {
    const QJsonObject row{{u"user_id"_s, _uid()},
                          {u"workspace_id"_s, workspaceId},
                          {u"title"_s, title.trimmed()},
                          {u"description"_s, trimmedOrNull(description)},
                          {u"due_date"_s, _dueText(dueDate)},
                          {u"is_completed"_s, false}};
    const QJsonValue stored = co_await m_client->from(u"tasks"_s).insert(row).select().single();
    co_return Task::fromMap(stored.toObject());
}

// The completion flag is left out of the changes, so saving an older copy of a task does not undo
// a toggle made meanwhile. The result is built from the stored row, not from the argument.
QCoro::Task<Task> TaskService::updateTask(Task task) const {
    const QString uid = _uid();
    const QJsonObject changes{{u"title"_s, task.title().trimmed()},
                              {u"description"_s, trimmedOrNull(task.description())},
                              {u"due_date"_s, _dueText(task.dueDate())}};
    const QJsonValue stored = co_await m_client->from(u"tasks"_s)
                                  .update(changes)
                                  .eq(u"id"_s, task.id())
                                  .eq(u"user_id"_s, uid)
                                  .select()
                                  .single();
    co_return Task::fromMap(stored.toObject());
}

// Writes the state it is given rather than inverting the stored one, so repeating a call leaves
// the same result.
QCoro::Task<void> TaskService::toggleTask(QString id, bool isCompleted) const {
    const QString uid = _uid();
    QJsonObject changes;
    changes.insert(u"is_completed"_s, isCompleted);
    co_await m_client->from(u"tasks"_s).update(changes).eq(u"id"_s, id).eq(u"user_id"_s, uid).execute();
}

// The user filter beside the id means that an id belonging to another user matches no row.
QCoro::Task<void> TaskService::deleteTask(QString id) const {
    const QString uid = _uid();
    co_await m_client->from(u"tasks"_s).remove().eq(u"id"_s, id).eq(u"user_id"_s, uid).execute();
}

// All three fields must be numbers, or the summary is refused instead of showing zeros. The
// progress is held within 0..1, so an answer of 1.2 becomes 1.0.
TaskGoalsSummary TaskService::_goalsSummary(const QJsonValue& answer) {
    const QJsonObject object = answer.toObject();
    const QJsonValue total = object.value(u"total"_s);
    const QJsonValue completed = object.value(u"completed"_s);
    const QJsonValue progress = object.value(u"average_progress"_s);
    if (!total.isDouble() || !completed.isDouble() || !progress.isDouble())
        throw std::invalid_argument("Invalid goals summary: counts and progress must be numbers");
    return TaskGoalsSummary{total.toInteger(), completed.toInteger(),
                            std::clamp(progress.toDouble(), 0.0, 1.0)};
}

// The average is computed by the store, so no goal rows are loaded for it.
QCoro::Task<TaskGoalsSummary> TaskService::getGoalsSummary(qint64 workspaceId) const {
    _uid();
    const QJsonObject params{{u"workspace_id"_s, workspaceId}};
    const QJsonValue answer = co_await m_client->rpc(u"planning_goals_summary"_s, params);
    co_return _goalsSummary(answer);
}
