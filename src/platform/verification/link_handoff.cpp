#include "platform/verification/link_handoff.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorolocalsocket.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {
const QByteArray acceptedAnswer = "ok\n";
const QByteArray refusedAnswer = "bad\n";
// A sender that never finishes its line is dropped after this long.
constexpr int idleTimeoutMs = 5000;
} // namespace

LinkHandoff::LinkHandoff(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName)) {}

LinkHandoff::~LinkHandoff() = default;

QString LinkHandoff::serverNameFor(const QString& dataDir) {
    const QFileInfo folder(dataDir);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    // A short digest keeps the socket's path within the length a socket address allows.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + u"/quenvar-tallyrow-links-"_s + digest;
    return QDir::tempPath() + u"/quenvar-tallyrow-links-"_s + QString::number(::getuid()) + u'-' + digest;
}

std::optional<QUrl> LinkHandoff::linkFromArguments(const QStringList& arguments, const QString& scheme) {
    const QString option = u"--open-link"_s;
    const QString prefix = scheme + u':';
    // The first argument is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString text;
        if (argument == option) {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            text = arguments.at(i + 1);
        } else if (argument.startsWith(option + u'=')) {
            text = argument.mid(option.size() + 1);
        } else if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
            text = argument;
        } else {
            continue;
        }
        if (text.size() > maxLinkLength)
            return std::nullopt;
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        return url;
    }
    return std::nullopt;
}

bool LinkHandoff::listen() {
    if (isListening())
        return true;
    // Listening with socket options moves a new socket into place over an old one, so a running
    // instance would not be noticed by listen() itself: ask first. A local connection succeeds or
    // fails at once, so this wait happens only when something odd holds the name.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    // A socket a crashed instance left behind.
    QLocalServer::removeServer(m_serverName);
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Only this user may connect.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &LinkHandoff::onNewConnection);
    }
    return m_server->listen(m_serverName);
}

bool LinkHandoff::isListening() const {
    return m_server && m_server->isListening();
}

QString LinkHandoff::fullServerName() const {
    return isListening() ? m_server->fullServerName() : QString();
}

void LinkHandoff::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(idleTimeoutMs, socket, [socket] { socket->abort(); });
        const auto read = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxLinkLength + 1)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(maxLinkLength + 2).trimmed();
            const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
            const bool good = !line.isEmpty() && line.size() <= maxLinkLength && url.isValid();
            socket->write(good ? acceptedAnswer : refusedAnswer);
            socket->disconnectFromServer();
            if (good)
                emit linkReceived(url);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

QCoro::Task<bool> LinkHandoff::forward(QUrl url, milliseconds timeout) {
    const QByteArray text = url.toEncoded();
    if (!url.isValid() || text.size() > maxLinkLength)
        co_return false;
    const auto deadline = steady_clock::now() + timeout;
    const auto remaining = [deadline] {
        return std::max(milliseconds(1), duration_cast<milliseconds>(deadline - steady_clock::now()));
    };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // Without a listener the attempt fails at once; waiting for `connected` would only time out.
    if (socket.state() == QLocalSocket::UnconnectedState)
        co_return false;
    if (socket.state() != QLocalSocket::ConnectedState &&
        !co_await qCoro(socket).waitForConnected(remaining()))
        co_return false;
    socket.write(text + '\n');
    while (!socket.canReadLine()) {
        if (steady_clock::now() >= deadline || socket.state() != QLocalSocket::ConnectedState)
            co_return false;
        if (!co_await qCoro(socket).waitForReadyRead(remaining()))
            co_return socket.canReadLine() && socket.readLine() == acceptedAnswer;
    }
    co_return socket.readLine() == acceptedAnswer;
}
