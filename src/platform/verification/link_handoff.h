#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QLocalServer;

// Hands a link that started a second instance (the desktop's scheme handler, or `--open-link URL`)
// to the instance already running on the same data folder, over a local socket only this user can
// reach. The running instance listen()s and receives linkReceived(); the second one forward()s and
// exits, or, when nobody listens, applies the link itself. A link's token lives in one data
// folder's outbox, so instances of other data folders never meet.
class LinkHandoff : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxLinkLength = 4096;

    explicit LinkHandoff(QString serverName, QObject* parent = nullptr);
    ~LinkHandoff() override;

    // The socket of the instances that keep their data in `dataDir`: in the user's runtime folder
    // (XDG_RUNTIME_DIR), or in the temp folder under the user's id without one, named for the
    // folder's canonical path.
    static QString serverNameFor(const QString& dataDir);
    // The link among the arguments: `--open-link URL`, `--open-link=URL` or a bare `<scheme>:…`.
    static std::optional<QUrl> linkFromArguments(const QStringList& arguments, const QString& scheme);

    // Starts receiving links; false when another instance already receives them (or the socket
    // cannot be created). A socket left behind by a crashed instance is replaced.
    bool listen();
    bool isListening() const;
    // Sends `url` to the listening instance; true once it confirmed receipt, false when none
    // listens or it does not answer within `timeout`.
    QCoro::Task<bool> forward(QUrl url, std::chrono::milliseconds timeout = std::chrono::seconds(3));

    const QString& serverName() const { return m_serverName; }
    // The socket's path while listening.
    QString fullServerName() const;

signals:
    void linkReceived(const QUrl& url);

private:
    void onNewConnection();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
