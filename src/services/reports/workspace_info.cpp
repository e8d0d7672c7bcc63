/*
 * Turns one JSON row into a workspace entry. The id, the name and the type are checked in that
 * order, and the first value of the wrong kind throws with its column named in the message.
 */
#include "services/reports/workspace_info.h"

#include <cmath>
#include <stdexcept>

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void typeError(const QString& column, const QString& what) {
    throw std::invalid_argument(
        QString(u"Invalid workspace row: \"%1\" is not %2"_s.arg(column, what)).toStdString());
}

QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isString())
        typeError(column, u"a text"_s);
    return value.toString();
}

} // namespace

WorkspaceInfo WorkspaceInfo::fromMap(const QJsonObject& row) {
    const QJsonValue id = row.value(u"id"_s);
    const double number = id.toDouble();
    // Whole numbers only; a fraction or a number past the integer range is no id.
    constexpr double limit = 9223372036854775807.0;
    if (!id.isDouble() || !std::isfinite(number) || std::trunc(number) != number || number >= limit ||
        number < -limit)
        typeError(u"id"_s, u"an integer"_s);
    return WorkspaceInfo{id.toInteger(), requiredText(row, u"name"_s), requiredText(row, u"type"_s)};
}
