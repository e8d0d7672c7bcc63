/*
 * Flattens the loaded goals into heading and goal rows and answers the view's questions about
 * them. Each row holds a kind and an index into the goal list, so the two lists must change
 * together. A full load replaces both inside a model reset, while a further page is added at the
 * end as an insertion. Paging is a round trip: the view calls fetchMore(), a signal goes out, and
 * the owner later delivers the page through appendGoals(). New figures or a new day leave the rows
 * alone and only announce changed data.
 */
#include "Pages/planning/goals/goals_model.h"

#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <cmath>

using namespace Qt::StringLiterals;

GoalsModel::GoalsModel(const QObject* context, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context) {}

int GoalsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which is itself a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

GoalsModel::Kind GoalsModel::kindAt(int row) const {
    // A row outside the list answers as a heading, so callers never take it for a goal.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).kind : Kind::ActiveHeading;
}

// The pointer leads into the goal list and holds only until the next setGoals() or appendGoals();
// keep the id for anything longer.
const Goal* GoalsModel::goalAt(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).goal < 0)
        return nullptr;
    return &m_goals.at(m_rows.at(row).goal);
}

const Goal* GoalsModel::goalById(const QString& id) const {
    for (const Goal& goal : m_goals) {
        if (goal.id() == id)
            return &goal;
    }
    return nullptr;
}

// Headings are passed over because goalAt() gives null for them. The -1 for an unknown id can go
// straight back into goalAt(), which answers null.
int GoalsModel::rowOf(const QString& id) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        const Goal* goal = goalAt(row);
        if (goal && goal->id() == id)
            return row;
    }
    return -1;
}

QString GoalsModel::accessibleText(const Goal& goal) const {
    return goal.title();
}

QString GoalsModel::accessibleDescription(const Goal& goal) const {
    // What the card shows, read in the order it is drawn.
    const MoneyFormat fmt = CurrencyProvider::of(m_context).fmt();
    QStringList parts;
    parts << LangService::t(goal.isCompleted() ? u"goal_done"_s : u"goal_in_progress"_s);
    // The relative label counts from the day given to setToday(); the full date follows in
    // brackets. A goal without a deadline skips this part.
    if (goal.deadline())
        parts << goal.dueLabel(m_today) + u" ("_s +
                     LangService::locale().toString(*goal.deadline(), QLocale::LongFormat) + u")"_s;
    parts << LangService::t(u"goal_saved"_s) + u" "_s + fmt.formatExact(goal.currentAmount()) + u" "_s +
                 LangService::t(u"goal_of"_s) + u" "_s + fmt.formatExact(goal.targetAmount());
    // Rounded to a whole number, halves away from zero, so 66.5 is read as 67%.
    parts << LangService::locale().toString(qint64(std::lround(goal.percentage()))) + u"%"_s;
    // Left out once nothing remains, even if the goal is not marked completed, so no zero amount
    // is read out.
    if (!goal.isCompleted() && goal.remaining() > 0)
        parts << fmt.formatExact(goal.remaining()) + u" "_s + LangService::t(u"goal_to_go"_s);
    return parts.join(u", "_s);
}

QVariant GoalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    // Answered before headings and goals part ways, because both kinds of row have it.
    if (role == KindRole)
        return int(row.kind);
    // Headings carry -1 and must return within this block; below it the value is used as an index.
    if (row.goal < 0) {
        const bool completed = row.kind == Kind::CompletedHeading;
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return LangService::t(completed ? u"goal_completed"_s : u"goal_active_goals"_s);
        if (role == Qt::AccessibleDescriptionRole) {
            const qint64 count = completed ? m_summary.completed : m_summary.active();
            // Only a count of 1 takes the singular; 0 and 2 both take the plural.
            return QString(LangService::locale().toString(count) + u" "_s +
                           LangService::t(count == 1 ? u"goal_singular"_s : u"goal_plural"_s));
        }
        return {};
    }
    const Goal& goal = m_goals.at(row.goal);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return accessibleText(goal);
    case Qt::AccessibleDescriptionRole:
        return accessibleDescription(goal);
    case GoalIdRole:
        return goal.id();
    default:
        return {};
    }
}

Qt::ItemFlags GoalsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Headings are read, never focused: the arrow keys step from goal to goal.
    return kindAt(index.row()) == Kind::Goal ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

bool GoalsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_hasMore && !m_fetching;
}

void GoalsModel::fetchMore(const QModelIndex& parent) {
    // Checked again because fetchMore() can be called directly. No rows are added here; they come
    // later through appendGoals().
    if (canFetchMore(parent))
        emit moreWanted();
}

void GoalsModel::setGoals(QList<Goal> goals, bool hasMore) {
    // A reset drops the view's current item and selection, even when the same goals come back.
    beginResetModel();
    m_goals = std::move(goals);
    m_hasMore = hasMore;
    rebuildRows();
    endResetModel();
}

void GoalsModel::appendGoals(const QList<Goal>& goals, bool hasMore) {
    // Stored before the early return, so an empty last page still ends the paging. An empty page
    // must not reach beginInsertRows(), which needs at least one row.
    m_hasMore = hasMore;
    if (goals.isEmpty())
        return;
    // A page may open the completed part, which brings its heading.
    const QList<Row> before = m_rows;
    QList<Goal> all = m_goals;
    all.append(goals);
    const qsizetype first = m_goals.size();
    // Replaced before the insertion is announced, which is harmless to the existing rows: goals
    // are only added at the end, so their indexes still reach the same goals.
    m_goals = std::move(all);
    QList<Row> rows = before;
    bool completedHeading = false;
    for (const Row& row : before)
        completedHeading = completedHeading || row.kind == Kind::CompletedHeading;
    // Any existing row counts as the active heading being settled. This relies on open goals
    // coming before completed ones, since one arriving after the completed part would get no
    // heading.
    bool activeHeading = !before.isEmpty();
    for (qsizetype i = first; i < m_goals.size(); ++i) {
        if (m_goals.at(i).isCompleted() && !completedHeading) {
            rows.append({Kind::CompletedHeading, -1});
            completedHeading = true;
        } else if (!m_goals.at(i).isCompleted() && !activeHeading) {
            rows.append({Kind::ActiveHeading, -1});
            activeHeading = true;
        }
        rows.append({Kind::Goal, int(i)});
    }
    // The new rows become visible only between begin and end, as the view requires. With a heading
    // and two open goals shown (rows 0 to 2), a page of one open and one completed goal adds a
    // goal, the completed heading and a goal as rows 3 to 5.
    beginInsertRows({}, int(before.size()), int(rows.size() - 1));
    m_rows = std::move(rows);
    endInsertRows();
}

// Must run inside a model reset, since it announces nothing itself. Two open goals and a completed
// one give five rows: heading, goal 0, goal 1, heading, goal 2. A part without goals gets no
// heading.
void GoalsModel::rebuildRows() {
    m_rows.clear();
    bool activeHeading = false;
    bool completedHeading = false;
    for (int i = 0; i < m_goals.size(); ++i) {
        const bool completed = m_goals.at(i).isCompleted();
        if (completed && !completedHeading) {
            m_rows.append({Kind::CompletedHeading, -1});
            completedHeading = true;
        } else if (!completed && !activeHeading) {
            m_rows.append({Kind::ActiveHeading, -1});
            activeHeading = true;
        }
        m_rows.append({Kind::Goal, i});
    }
}

void GoalsModel::setSummary(const GoalsSummary& summary) {
    m_summary = summary;
    refreshTexts();
}

void GoalsModel::setToday(const QDate& today) {
    if (today == m_today)
        return;
    m_today = today;
    refreshTexts();
}

void GoalsModel::refreshTexts() {
    // An empty list has no first or last index to announce. Naming no roles tells the view that
    // every role may have changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}
