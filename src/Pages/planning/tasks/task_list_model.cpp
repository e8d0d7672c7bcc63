/*
 * Lays a flat list of tasks out as two headed sections and serves the rows to a view. Each task
 * row holds an index into m_tasks, so m_tasks and m_rows must change together, inside the model's
 * begin and end calls whenever the rows differ. When the view asks for more, fetchMore() emits
 * moreWanted(), and the page that arrives goes to appendPage(). That either inserts rows at the
 * end or hands the joined list to setTasks(), which resets the model.
 */
#include "Pages/planning/tasks/task_list_model.h"

#include "Pages/planning/tasks/task_due.h"
#include "services/lang_service.h"

#include <QSet>

using namespace Qt::StringLiterals;

TaskListModel::TaskListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// Walks the list twice, open tasks first and completed ones second, keeping the list's order
// within each. A heading is added only when its section's first task turns up, so an empty section
// has none. Open A, completed B, open C gives heading, 0, 2, heading, 1.
QList<TaskListModel::Row> TaskListModel::rowsFor(const QList<Task>& tasks) const {
    QList<Row> rows;
    rows.reserve(tasks.size() + 2);
    for (const bool completed : {false, true}) {
        bool headed = false;
        for (int i = 0; i < tasks.size(); ++i) {
            if (tasks.at(i).isCompleted() != completed)
                continue;
            if (!headed) {
                rows.append(Row{true, completed, -1});
                headed = true;
            }
            rows.append(Row{false, completed, i});
        }
    }
    return rows;
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

const Task* TaskListModel::taskAt(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).header)
        return nullptr;
    // Points into m_tasks, so the pointer must not be kept past the next setTasks() or
    // appendPage().
    return &m_tasks.at(m_rows.at(row).task);
}

int TaskListModel::rowOf(const QString& id) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row& r = m_rows.at(row);
        if (!r.header && m_tasks.at(r.task).id() == id)
            return row;
    }
    return -1;
}

QString TaskListModel::accessibleDescription(const Task& task) const {
    QStringList parts{
        LangService::t(task.isCompleted() ? u"task_section_completed"_s : u"task_section_pending"_s)};
    const QString due = TaskDue::text(task, m_today);
    if (!due.isEmpty())
        parts << due;
    if (task.description() && !task.description()->trimmed().isEmpty())
        parts << *task.description();
    return parts.join(u". "_s);
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    // Headings answer here and never reach the task lookup below, as their task index is -1. Asked
    // for TaskIdRole they give an invalid value, which reads as an empty id.
    if (row.header) {
        // The count handed to setTasks(), not the number of rows loaded so far.
        const qint64 count = row.completed ? m_completed : m_open;
        const QString title =
            LangService::t(row.completed ? u"task_section_completed"_s : u"task_section_pending"_s);
        switch (role) {
        case Qt::DisplayRole:
            return title;
        case Qt::AccessibleTextRole:
            return QString(title + u", "_s + LangService::locale().toString(count));
        case IsHeaderRole:
            return true;
        case CompletedRole:
            return row.completed;
        case CountRole:
            return count;
        default:
            return {};
        }
    }
    const Task& task = m_tasks.at(row.task);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return task.title();
    case Qt::AccessibleDescriptionRole:
        return accessibleDescription(task);
    case Qt::ToolTipRole:
        return task.description() && !task.description()->isEmpty()
                   ? QString(task.title() + u'\n' + *task.description())
                   : task.title();
    case IsHeaderRole:
        return false;
    case TaskIdRole:
        return task.id();
    case CompletedRole:
        return task.isCompleted();
    default:
        return {};
    }
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // A heading is read, never moved to.
    if (m_rows.at(index.row()).header)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TaskListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_hasMore && !m_fetching;
}

// Sets no flag itself: until setFetching(true) is called, a further request emits the signal
// again.
void TaskListModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        emit moreWanted();
}

void TaskListModel::setTasks(QList<Task> tasks, qint64 open, qint64 completed, bool hasMore) {
    beginResetModel();
    m_tasks = std::move(tasks);
    m_rows = rowsFor(m_tasks);
    m_open = open;
    m_completed = completed;
    m_hasMore = hasMore;
    endResetModel();
}

void TaskListModel::appendPage(const QList<Task>& tasks, bool hasMore) {
    QSet<QString> held;
    for (const Task& task : std::as_const(m_tasks))
        held.insert(task.id());
    // Works on a copy, because m_tasks may only change once it is known which signals the change
    // needs.
    QList<Task> joined = m_tasks;
    for (const Task& task : tasks) {
        if (!held.contains(task.id()))
            joined.append(task);
    }
    const QList<Row> rows = rowsFor(joined);
    // A page in the list's order only adds rows at the end; anything else is a new list.
    bool extends = rows.size() >= m_rows.size();
    // With open A and completed B held, the rows are heading, 0, heading, 1. A new open C makes
    // them heading, 0, 2, heading, 1, which differ at the third row, so the list is reset. A new
    // completed C only adds a 2 at the end.
    for (int i = 0; extends && i < m_rows.size(); ++i)
        extends = rows.at(i).header == m_rows.at(i).header &&
                  rows.at(i).completed == m_rows.at(i).completed && rows.at(i).task == m_rows.at(i).task;
    if (!extends) {
        setTasks(std::move(joined), m_open, m_completed, hasMore);
        return;
    }
    m_hasMore = hasMore;
    // The page brought no new task, so no row signal is due; beginInsertRows() would get a last
    // row before its first.
    if (rows.size() == m_rows.size()) {
        m_tasks = std::move(joined);
        return;
    }
    beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
    m_tasks = std::move(joined);
    m_rows = rows;
    endInsertRows();
}

void TaskListModel::setToday(const QDate& today) {
    if (today == m_today)
        return;
    m_today = today;
    // No roles are named, which tells views that all of them may have changed. An empty list has
    // no last row to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}
