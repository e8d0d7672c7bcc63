#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per data folder. The first start claim()s the folder (a lock file in it)
// and listen()s on a local socket only this user can reach; a later start on the same folder finds
// the claim taken, send()s its request (a link to apply, or only "show yourself") and prints the
// running instance's answer instead of starting a second time. Two instances on one folder would
// replace each other's session. Instances of other data folders never meet.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxLinkLength = 4096;

    enum class Claim {
        Claimed,
        // Another live process holds the folder.
        HeldElsewhere,
        // The lock cannot be made (a read-only folder, say); nobody is known to hold it.
        Unavailable,
    };

    // What a later start asks of the running instance; no link: only raise its window.
    struct Request {
        QUrl link;
    };
    // The running instance's one-line answer to a request.
    using Answerer = std::function<QCoro::Task<QString>(Request)>;

    explicit InstanceChannel(QString dataDir, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket of the instances that keep their data in `dataDir`: in the user's runtime folder
    // (XDG_RUNTIME_DIR), or in the temp folder under the user's id without one, named for the
    // folder's canonical path.
    static QString serverNameFor(const QString& dataDir);
    // The lock file that holds the claim on `dataDir`.
    static QString lockPathFor(const QString& dataDir);

    // Takes the folder for this process; a claim left by a process that ended is taken over.
    Claim claim();
    bool isClaimed() const;

    // Starts answering later starts; only once claimed. A socket left behind by an instance that
    // crashed is replaced.
    bool listen(Answerer answerer);
    bool isListening() const;
    QString fullServerName() const;

    // Sends `request` to the running instance; its answer, or nothing when none listens or it
    // does not answer within `timeout`.
    QCoro::Task<std::optional<QString>> send(Request request,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void onNewConnection();
    QCoro::Task<void> answer(QLocalSocket* socket, QByteArray line);

    QString m_dataDir;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    Answerer m_answerer;
};
