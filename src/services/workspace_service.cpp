/*
 * Turns the `workspaces` rows of the session's user into Workspace values and reduces them to one
 * id per type. Rows pass through _fromMap, which is forgiving about the id and the timestamp but
 * strict about the text columns. Unlike a missing session or a bad text, an unreadable id or time
 * never raises an error.
 */
#include "services/workspace_service.h"

#include "client/client.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The text a value reads as, as the rules for "id" and timestamps take it.
QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    // 17 significant digits are enough to read a double back unchanged. Only timestamps get here
    // with a number, as lenientId handles numbers itself.
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return u"null"_s;
    }
}

// For example 12.9 gives 12, -3.7 gives -3 and " 42 " gives 42, while "12.5", true and null give
// 0, because their text is not a whole integer.
qint64 lenientId(const QJsonValue& value) {
    if (value.isDouble()) {
        // Whole numbers keep all their digits; only others go through double.
        if (const QVariant exact = value.toVariant(); exact.typeId() == QMetaType::LongLong)
            return exact.toLongLong();
        const double number = std::trunc(value.toDouble());
        // A value past the integer range is no id; it reads as 0 instead of wrapping.
        constexpr double limit = 9223372036854775807.0;
        // The limit rounds to 2^63 as a double, one past the largest qint64, so it is excluded
        // with >=, while -2^63 still fits. Casting a value outside the range would be undefined.
        if (!std::isfinite(number) || number >= limit || number < -limit)
            return 0;
        return qint64(number);
    }
    bool ok = false;
    const qint64 parsed = textOf(value).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

// An absent column reads as undefined and is rejected like null or a number; an empty text passes.
QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isString())
        throw WorkspaceException(u"Invalid workspace row: \"%1\" is not a text"_s.arg(column));
    return value.toString();
}

} // namespace

WorkspaceException::WorkspaceException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

WorkspaceService::WorkspaceService(Client& client)
    : m_client(&client) {}

QString WorkspaceService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw WorkspaceException(notAuthenticatedMessage);
    return session->user.id;
}

// The id and the client reference are taken before the wait, so the rest of the coroutine needs no
// member. An exception from _uid reaches the caller when the task is awaited.
QCoro::Task<QList<Workspace>> WorkspaceService::getWorkspaces() const {
    Client& backend = *m_client;
    const QString uid = _uid();
    const QJsonValue rows = co_await backend.from(u"workspaces"_s)
                                .select(u"id, user_id, name, type, created_at"_s)
                                .eq(u"user_id"_s, uid)
                                .order(u"created_at"_s, true);
    QList<Workspace> workspaces;
    // One rejected row fails the whole list, and an answer that is not an array gives an empty
    // list.
    for (const QJsonValue& row : rows.toArray())
        workspaces.append(_fromMap(row.toObject()));
    co_return workspaces;
}

QMap<QString, qint64> WorkspaceService::getWorkspaceIds(const QList<Workspace>& workspaces) {
    std::optional<qint64> personal;
    std::optional<qint64> business;
    for (const Workspace& workspace : workspaces) {
        if (workspace.isPersonal())
            personal = workspace.id();
        else if (workspace.isBusiness())
            business = workspace.id();
    }
    if (!personal)
        throw WorkspaceException(personalMissingMessage);
    if (!business)
        throw WorkspaceException(businessMissingMessage);
    return {{u"personal"_s, *personal}, {u"business"_s, *business}};
}

Workspace WorkspaceService::_fromMap(const QJsonObject& row) {
    const qint64 id = lenientId(row.value(u"id"_s));
    requiredText(row, u"user_id"_s);
    requiredText(row, u"name"_s);
    const QString type = requiredText(row, u"type"_s);
    _parseTimestamp(row.value(u"created_at"_s));
    return Workspace(id, type);
}

QDateTime WorkspaceService::_parseTimestamp(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return QDateTime::currentDateTime();
    QString text = textOf(value).trimmed();
    // ISO parsing expects "T" between date and time: "2024-05-01 10:00:00" becomes
    // "2024-05-01T10:00:00" and, having no zone, gets a "Z" below.
    if (const qsizetype blank = text.indexOf(u' '); blank >= 0)
        text[blank] = u'T';
    // A bare search for "-" would hit the date itself, so only an offset such as "-03:00" at the
    // very end counts.
    static const QRegularExpression negativeOffset(uR"(-\d{2}:\d{2}$)"_s);
    if (!text.endsWith(u'Z') && !text.contains(u'+') && !negativeOffset.match(text).hasMatch())
        text += u'Z';
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QDateTime::currentDateTime();
    return parsed.toLocalTime();
}
