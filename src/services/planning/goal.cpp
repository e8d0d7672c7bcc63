/*
 * Turns a `goals` row into a value and answers how far the goal has come and how near its deadline
 * is. fromMap is strict about the texts that identify a goal, its target and its creation time,
 * but lenient about the deadline and status. Progress and the missing amount are worked out at
 * each call from the two stored amounts. The deadline methods get `today` from the caller and read
 * no clock. copyWith returns a changed copy and stores nothing.
 */
#include "services/planning/goal.h"

#include "platform/money/money.h"
#include "services/lang_service.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void invalid(const char* column, const char* what) {
    throw std::invalid_argument(std::string("Invalid goal row: \"") + column + "\" " + what);
}

// Checks the type alone, so an empty text passes.
QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isString())
        invalid(column.toUtf8().constData(), "is not a text");
    return value.toString();
}

// A date column, or the date part of a time; anything else is no deadline.
std::optional<QDate> deadlineOf(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    // Ten characters are the length of yyyy-MM-dd, so a longer text is read as a date with a time;
    // if that fails, there is no deadline.
    const QString text = value.toString().trimmed();
    // A date-time keeps the day it was written for.
    const QDate date = text.size() > 10 ? QDateTime::fromString(text, Qt::ISODateWithMs).date()
                                        : QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

Goal Goal::fromMap(const QJsonObject& row) {
    Goal goal;
    goal.m_id = requiredText(row, u"id"_s);
    goal.m_userId = requiredText(row, u"user_id"_s);
    goal.m_title = requiredText(row, u"title"_s);
    const QJsonValue target = row.value(u"target_amount"_s);
    if (!target.isDouble())
        invalid("target_amount", "is not a number");
    goal.m_targetAmount = target.toDouble();
    // A null or missing amount keeps the default of 0, while a value of another type throws.
    const QJsonValue current = row.value(u"current_amount"_s);
    if (current.isDouble())
        goal.m_currentAmount = current.toDouble();
    else if (!current.isNull() && !current.isUndefined())
        invalid("current_amount", "is not a number");
    goal.m_deadline = deadlineOf(row.value(u"deadline"_s));
    const QJsonValue status = row.value(u"status"_s);
    goal.m_status = status.isString() ? status.toString() : activeStatus;
    goal.m_createdAt = QDateTime::fromString(requiredText(row, u"created_at"_s), Qt::ISODateWithMs);
    if (!goal.m_createdAt.isValid())
        invalid("created_at", "is not an ISO 8601 time");
    return goal;
}

double Goal::progress() const {
    // Written as a negation so that NaN ends here too, along with 0 and negative targets.
    if (!(m_targetAmount > 0))
        return 0;
    // 150 saved of 100 gives 1, and a negative saved amount gives 0.
    return std::clamp(m_currentAmount / m_targetAmount, 0.0, 1.0);
}

double Goal::remaining() const {
    // In whole cents, so 100 − 99.9 is 0.1 and not 0.09999….
    const std::optional<Money> target = Money::tryFromAmount(m_targetAmount);
    const std::optional<Money> current = Money::tryFromAmount(m_currentAmount);
    const std::optional<Money> left = target && current ? target->checkedSubtract(*current) : std::nullopt;
    // No exact result in Money, so the plain difference of the doubles is used, still not below 0.
    if (!left)
        return std::max(0.0, m_targetAmount - m_currentAmount);
    return std::max(0.0, left->amount());
}

// Soon means today or tomorrow, 0 or 1 days ahead. The status plays no part, so a completed goal
// can be Overdue.
Goal::Due Goal::dueOn(const QDate& today) const {
    if (!m_deadline)
        return Due::None;
    const qint64 days = today.daysTo(*m_deadline);
    if (days < 0)
        return Due::Overdue;
    return days <= 1 ? Due::Soon : Due::Later;
}

Goal::Band Goal::bandOf(double progress) {
    if (progress < 0.3)
        return Band::Low;
    return progress < 0.7 ? Band::Middle : Band::High;
}

QString Goal::dueLabel(const QDate& today) const {
    if (!m_deadline)
        return {};
    const qint64 days = today.daysTo(*m_deadline);
    if (days == 0)
        return LangService::t(u"goal_due_today"_s);
    if (days == 1)
        return LangService::t(u"goal_due_tomorrow"_s);
    if (days > 1)
        return LangService::plural(u"goal_due_in_days"_s, days);
    // `days` is negative here, and the label takes the count without its sign: -3 becomes 3.
    return LangService::plural(u"goal_overdue_days"_s, -days);
}

// An empty `deadline` means "unchanged", so removing one needs the separate flag, which wins when
// both are given.
Goal Goal::copyWith(const QString& title, double targetAmount, std::optional<QDate> deadline,
                    bool clearDeadline) const {
    Goal copy = *this;
    copy.m_title = title;
    copy.m_targetAmount = targetAmount;
    if (clearDeadline)
        copy.m_deadline.reset();
    else if (deadline)
        copy.m_deadline = deadline;
    return copy;
}
