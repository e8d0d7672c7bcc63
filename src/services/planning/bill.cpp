/*
 * Turns a JSON row of a bill into a Bill value and answers questions about it. Required columns go
 * through helpers that throw on bad input, while optional ones fall back to defaults. The list
 * service converts a page row by row without catching, so one bad row fails that whole page.
 */
#include "services/planning/bill.h"

#include <cmath>
#include <stdexcept>

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badRow(const char* column) {
    throw std::invalid_argument(std::string("bill row without a valid ") + column);
}

// Takes a JSON number or numeric text, so 12.5 and "12.5" give the same value.
double numberOf(const QJsonValue& value, const char* column) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        // Qt parses "nan" and "inf" successfully, hence the separate finite check.
        if (ok && std::isfinite(number))
            return number;
    }
    badRow(column);
}

QDateTime timestampOf(const QJsonValue& value) {
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A missing or non-text value becomes an empty string, which fails to parse and ends here too.
    if (!at.isValid())
        badRow("created_at");
    return at.toLocalTime();
}

} // namespace

Bill Bill::fromMap(const QJsonObject& row) {
    Bill bill;
    const double id = numberOf(row.value(u"id"_s), "id");
    bill.m_id = qint64(id);
    const QJsonValue name = row.value(u"name"_s);
    if (!name.isString())
        badRow("name");
    bill.m_name = name.toString();
    bill.m_amount = numberOf(row.value(u"amount"_s), "amount");
    const QJsonValue status = row.value(u"status"_s);
    // Unknown status text is kept as it stands.
    bill.m_status = status.isString() ? status.toString() : pending;
    bill.m_createdAt = timestampOf(row.value(u"created_at"_s));
    const QJsonValue due = row.value(u"due_date"_s);
    if (due.isString()) {
        // A date column; a timestamp text names its date part.
        const QDate date = QDate::fromString(due.toString().left(10), Qt::ISODate);
        // An unreadable date leaves the bill without one instead of rejecting the row.
        if (date.isValid())
            bill.m_dueDate = date;
    }
    bill.m_isRecurring = row.value(u"is_recurring"_s).toBool(false);
    const QJsonValue interval = row.value(u"recurring_interval"_s);
    if (interval.isString())
        bill.m_recurringInterval = interval.toString();
    return bill;
}

bool Bill::isOverdue(const QDate& today) const {
    // A bill without a due date is never overdue.
    return isPending() && m_dueDate && *m_dueDate < today;
}

Bill Bill::copyWith(const QString& status) const {
    Bill copy = *this;
    copy.m_status = status;
    return copy;
}
