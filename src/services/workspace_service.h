#pragma once

#include "client/client.h"
#include "services/workspace.h"

#include <stdexcept>

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

// A failure the workspace service raises itself; what() is "Exception: " followed by message().
class WorkspaceException : public std::runtime_error {
public:
    explicit WorkspaceException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Reads the signed-in user's workspaces and maps them to the two ids the shell hands its pages.
// Call order: getWorkspaceIds(co_await getWorkspaces()). A call may outlive the service object.
class WorkspaceService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");
    static inline const QString personalMissingMessage = QStringLiteral("Personal workspace not found.");
    static inline const QString businessMissingMessage = QStringLiteral("Business workspace not found.");

    explicit WorkspaceService(Client& client = supabase());

    // The user's rows ordered by creation, oldest first. Fails signed out (before any request),
    // on a request failure and on a row _fromMap rejects.
    QCoro::Task<QList<Workspace>> getWorkspaces() const;
    // {"personal": id, "business": id}; the last workspace of each type wins. Throws
    // personalMissingMessage (checked first) or businessMissingMessage.
    static QMap<QString, qint64> getWorkspaceIds(const QList<Workspace>& workspaces);

    // The rules below are public so they can be tested one by one.

    // The session's user id; throws notAuthenticatedMessage without a session.
    QString _uid() const;
    // One row: a lenient "id" (integer, a number cut to its integer part, or the integer its text
    // spells, else 0), and "user_id", "name" and "type" that must be texts (throws otherwise).
    static Workspace _fromMap(const QJsonObject& row);
    // A local time from a timestamp value; a time without a zone counts as UTC; null or an
    // unreadable value gives the current time.
    static QDateTime _parseTimestamp(const QJsonValue& value);

private:
    Client* m_client;
};
