/*
 * Turns a stored `tasks` row into a Task value and answers day-based questions about it. Text
 * columns are checked strictly and throw, while timestamps go through _parseTs, which falls back
 * to the current time. isOverdueOn and dueLabelOn both rest on the day count from dueDays, with
 * the current day passed in, so their answers do not depend on the clock.
 */
#include "services/planning/task.h"

#include <stdexcept>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A missing column reads as undefined and throws just as a wrong type does. Only `id` may also be
// a number, since a key can arrive as an integer: 42 becomes "42".
QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isString())
        return value.toString();
    if (value.isDouble() && column == u"id"_s)
        return QString::number(value.toInteger());
    throw std::invalid_argument(
        QString(u"Invalid task row: \""_s + column + u"\" is not text"_s).toStdString());
}

} // namespace

Task::Task(QString id, QString userId, QString title, std::optional<QString> description,
           std::optional<QDateTime> dueDate, bool isCompleted, QDateTime createdAt)
    : m_id(std::move(id))
    , m_userId(std::move(userId))
    , m_title(std::move(title))
    , m_description(std::move(description))
    , m_dueDate(std::move(dueDate))
    , m_isCompleted(isCompleted)
    , m_createdAt(std::move(createdAt)) {}

// Brings the text into the ISO form Qt parses, then converts it: "2024-03-05 10:00:00" becomes
// "2024-03-05T10:00:00Z" and is returned in local time.
QDateTime Task::_parseTs(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return QDateTime::currentDateTime();
    QString text = value.isString() ? value.toString() : value.toVariant().toString();
    text = text.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text[blank] = u'T';
    // The colon in the pattern keeps the hyphens of the date itself from passing for a negative
    // offset: "-05:00" at the end matches, "-03-05" does not. Without the added Z, Qt would read
    // zoneless text as local time and shift the instant.
    static const QRegularExpression offset(u"-\\d{2}:\\d{2}$"_s);
    if (!text.endsWith(u'Z') && !text.contains(u'+') && !offset.match(text).hasMatch())
        text += u'Z';
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QDateTime::currentDateTime();
    return parsed.toLocalTime();
}

Task Task::fromMap(const QJsonObject& row) {
    const QString id = requiredText(row, u"id"_s);
    const QString userId = requiredText(row, u"user_id"_s);
    const QString title = requiredText(row, u"title"_s);
    const QJsonValue description = row.value(u"description"_s);
    if (!description.isString() && !description.isNull() && !description.isUndefined())
        throw std::invalid_argument("Invalid task row: \"description\" is not text");
    const QJsonValue due = row.value(u"due_date"_s);
    std::optional<QDateTime> dueDate;
    // The null check has to come before _parseTs, which turns null into now: a task without a due
    // date would otherwise become due today.
    if (!due.isNull() && !due.isUndefined())
        dueDate = _parseTs(due);
    // The flag may be a boolean or a number, where anything but 0 means completed; a missing or
    // null flag reads as 0, so the task is open.
    const QJsonValue completed = row.value(u"is_completed"_s);
    return Task(id, userId, title,
                description.isString() ? std::optional<QString>(description.toString()) : std::nullopt,
                dueDate, completed.isBool() ? completed.toBool() : completed.toInteger() != 0,
                _parseTs(row.value(u"created_at"_s)));
}

// For the description the outer optional says whether to change it and the inner one holds the new
// value, so a plain std::nullopt keeps the old text. `dueDate` has one level only and cannot
// express removal, hence `clearDueDate`. The id, the user and the creation time carry over.
Task Task::copyWith(std::optional<QString> title, std::optional<std::optional<QString>> description,
                    std::optional<QDateTime> dueDate, std::optional<bool> isCompleted,
                    bool clearDueDate) const {
    std::optional<QDateTime> due = dueDate ? dueDate : m_dueDate;
    if (clearDueDate)
        due.reset();
    return Task(m_id, m_userId, title.value_or(m_title), description ? *description : m_description, due,
                isCompleted.value_or(m_isCompleted), m_createdAt);
}

// Compares dates rather than elapsed hours: at 23:30, a task due at 00:30 the next day is 1 day
// away. The conversion to local time matters for a due date built in UTC, whose date can differ
// from the local one.
std::optional<qint64> Task::dueDays(const QDate& today) const {
    if (!m_dueDate)
        return std::nullopt;
    return today.daysTo(m_dueDate->toLocalTime().date());
}

// A task due today is not overdue, even when its hour has passed.
bool Task::isOverdueOn(const QDate& today) const {
    const std::optional<qint64> days = dueDays(today);
    return !m_isCompleted && days && *days < 0;
}

QString Task::dueLabel() const {
    return dueLabelOn(QDate::currentDate());
}

// The order of the tests leaves only counts of 2 or more for the last line. A count of -2 is
// negated to give "Overdue 2d".
QString Task::dueLabelOn(const QDate& today) const {
    const std::optional<qint64> days = dueDays(today);
    if (!days)
        return {};
    if (*days == 0)
        return u"Due today"_s;
    if (*days == 1)
        return u"Due tomorrow"_s;
    if (*days < 0)
        return u"Overdue "_s + QString::number(-*days) + u'd';
    return u"Due in "_s + QString::number(*days) + u'd';
}
