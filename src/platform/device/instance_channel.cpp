/*
 * Passes one line of text each way over a local socket between a later start and the instance that
 * holds the data folder. claim() must succeed before listen(), because holding the lock is what
 * allows a leftover socket to be removed. On the running side onNewConnection() reads the line,
 * and answer() parses it, awaits the answerer given to listen() and writes the reply. send() needs
 * no claim; it reaches the socket through the name derived from the same folder.
 */
#include "platform/device/instance_channel.h"

#include "platform/device/app_paths.h"
#include "platform/device/owner_only.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorolocalsocket.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {
const QByteArray showRequest = "show";
const QByteArray linkPrefix = "link ";
const QString badRequestAnswer = u"bad request"_s;
// The longest request line: the link and its prefix.
constexpr qsizetype maxLineLength = InstanceChannel::maxLinkLength + 16;
// A sender that never finishes its line, or a request that takes this long, is dropped.
constexpr int idleTimeoutMs = 30000;

std::optional<InstanceChannel::Request> parseRequest(const QByteArray& line) {
    if (line == showRequest)
        return InstanceChannel::Request{};
    if (!line.startsWith(linkPrefix))
        return std::nullopt;
    const QByteArray text = line.mid(linkPrefix.size());
    const QUrl url(QString::fromUtf8(text), QUrl::StrictMode);
    // The limit counts encoded bytes, as send() does before it connects, so both ends agree on
    // which links are too long.
    if (text.isEmpty() || text.size() > InstanceChannel::maxLinkLength || !url.isValid())
        return std::nullopt;
    return InstanceChannel::Request{url};
}
} // namespace

// The server name is computed from m_dataDir because `dataDir` has been moved from by then; this
// relies on m_dataDir being declared before m_serverName.
InstanceChannel::InstanceChannel(QString dataDir, QObject* parent)
    : QObject(parent)
    , m_dataDir(std::move(dataDir))
    , m_serverName(serverNameFor(m_dataDir)) {}

// Defined here, where QLockFile is a complete type, because the header only forward-declares it
// and the unique_ptr has to delete it.
InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverNameFor(const QString& dataDir) {
    // A short digest keeps the socket's path within the length a socket address allows.
    const QString digest = AppPaths::folderDigest(dataDir);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + u"/quenvar-tallyrow-links-"_s + digest;
    // The temp folder is shared between users, so the user id keeps their socket names apart.
    return QDir::tempPath() + u"/quenvar-tallyrow-links-"_s + QString::number(::getuid()) + u'-' + digest;
}

QString InstanceChannel::lockPathFor(const QString& dataDir) {
    return dataDir + u"/instance.lock"_s;
}

InstanceChannel::Claim InstanceChannel::claim() {
    // Answers a repeated call early, since a second QLockFile on this path would find the file
    // locked by this very process.
    if (isClaimed())
        return Claim::Claimed;
    OwnerOnly::secureFolder(m_dataDir);
    auto lock = std::make_unique<QLockFile>(lockPathFor(m_dataDir));
    // Held for as long as the instance runs; only a claim whose process has ended is stale.
    lock->setStaleLockTime(0ms);
    if (lock->tryLock(0ms)) {
        OwnerOnly::restrict(lockPathFor(m_dataDir));
        // Kept only after success: m_lock then holds the claim until the channel is destroyed,
        // while a failed lock object is dropped on return.
        m_lock = std::move(lock);
        return Claim::Claimed;
    }
    return lock->error() == QLockFile::LockFailedError ? Claim::HeldElsewhere : Claim::Unavailable;
}

bool InstanceChannel::isClaimed() const {
    return m_lock && m_lock->isLocked();
}

bool InstanceChannel::listen(Answerer answerer) {
    if (!isClaimed())
        return false;
    // Replaced even when the server already listens, so a second call changes who answers later
    // requests.
    m_answerer = std::move(answerer);
    if (isListening())
        return true;
    // The claim says no other instance of this folder runs: a socket of that name is one a
    // crashed instance left behind.
    QLocalServer::removeServer(m_serverName);
    // Created once, so calling listen() again after a failure reuses the server and its single
    // signal connection.
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Only this user may connect.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::onNewConnection);
    }
    return m_server->listen(m_serverName);
}

bool InstanceChannel::isListening() const {
    return m_server && m_server->isListening();
}

QString InstanceChannel::fullServerName() const {
    return isListening() ? m_server->fullServerName() : QString();
}

void InstanceChannel::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Counts from the connection and covers the answerer's work too. With the socket as
        // context, the timer lapses if the socket is deleted first.
        QTimer::singleShot(idleTimeoutMs, socket, [socket] { socket->abort(); });
        // One request per connection.
        auto handled = std::make_shared<bool>(false);
        const auto read = [this, socket, handled] {
            if (*handled)
                return;
            if (!socket->canReadLine()) {
                // A partial line is left in the buffer for the next readyRead, unless it has
                // already outgrown the longest request.
                if (socket->bytesAvailable() > maxLineLength + 1)
                    socket->abort();
                return;
            }
            *handled = true;
            const QByteArray line = socket->readLine(maxLineLength + 2).trimmed();
            auto task = answer(socket, line);
            Q_UNUSED(task);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Data that arrived before readyRead was connected may not raise the signal again, so it
        // is read now; the shared `handled` flag keeps both paths from answering twice.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

// `line` is taken by value because the coroutine can suspend and outlive the caller's local
// variable.
QCoro::Task<void> InstanceChannel::answer(QLocalSocket* socket, QByteArray line) {
    QPointer<QLocalSocket> guard(socket);
    QPointer<InstanceChannel> self(this);
    QString text = badRequestAnswer;
    if (const std::optional<Request> request = parseRequest(line); request && m_answerer) {
        // Nobody else awaits this, so nothing may escape it.
        try {
            text = co_await m_answerer(*request);
        } catch (...) {
            text = u"failed"_s;
        }
    }
    // While the answerer was awaited, the sender may have left, the time limit may have closed the
    // socket, or the channel may have been destroyed.
    if (!guard || !self)
        co_return;
    // A line break would end the reply early for the sender: "a\nb" goes out as "a b".
    text.replace(u'\n', u' ');
    guard->write(text.toUtf8() + '\n');
    guard->disconnectFromServer();
}

QCoro::Task<std::optional<QString>> InstanceChannel::send(Request request, milliseconds timeout) {
    QByteArray line = showRequest;
    if (!request.link.isEmpty()) {
        const QByteArray text = request.link.toEncoded();
        if (!request.link.isValid() || text.size() > maxLinkLength)
            co_return std::nullopt;
        line = linkPrefix + text;
    }
    const auto deadline = steady_clock::now() + timeout;
    // All waits share one deadline: if connecting takes 4 s of 10 s, the reply has 6 s left. The 1
    // ms floor keeps a late wait from receiving a negative time.
    const auto remaining = [deadline] {
        return std::max(milliseconds(1), duration_cast<milliseconds>(deadline - steady_clock::now()));
    };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // Without a listener the attempt fails at once; waiting for `connected` would only time out.
    if (socket.state() == QLocalSocket::UnconnectedState)
        co_return std::nullopt;
    if (socket.state() != QLocalSocket::ConnectedState &&
        !co_await qCoro(socket).waitForConnected(remaining()))
        co_return std::nullopt;
    socket.write(line + '\n');
    while (!socket.canReadLine()) {
        if (steady_clock::now() >= deadline || socket.state() != QLocalSocket::ConnectedState)
            break;
        if (!co_await qCoro(socket).waitForReadyRead(remaining()))
            break;
    }
    // Checked again after the loop, so a complete answer that arrived just as the peer closed or
    // the time ran out still counts.
    if (!socket.canReadLine())
        co_return std::nullopt;
    co_return QString::fromUtf8(socket.readLine(maxLineLength).trimmed());
}
