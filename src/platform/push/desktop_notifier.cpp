/*
 * Sends notifications over D-Bus and takes the replies asynchronously, giving up quietly when
 * sessionBus() yields no bus. initialize() learns whether the server reads markup, which decides
 * the escaping in show(). show() remembers the server's id for each of the caller's ids, so a
 * later call can replace the earlier notification.
 */
#include "platform/push/desktop_notifier.h"

#include "platform/device/session_bus.h"

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

// The session bus, unless it is known not to answer: QtDBus would wait on that one unbounded.
std::optional<QDBusConnection> sessionBus() {
    if (!SessionBus::mayConnect(std::chrono::milliseconds(DesktopNotifier::probeTimeoutMs)))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : LocalNotifier(parent) {}

QCoro::Task<void> DesktopNotifier::initialize(LocalNotifierSettings settings) {
    // Stored before the bus is looked up, so show() has the settings even if the probe below ends
    // early.
    m_settings = std::move(settings);
    const std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        co_return;
    QPointer<DesktopNotifier> self(this);
    // Not parented to this: the watcher must outlive a notifier deleted while it waits.
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call(u"GetCapabilities"_s), probeTimeoutMs));
    co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
    // Deletion waits for the event loop, so the reply can still be read from the watcher below.
    watcher->deleteLater();
    if (!self)
        co_return;
    const QDBusPendingReply<QStringList> reply = *watcher;
    // Without a valid answer m_bodyMarkup keeps its value, initially true, so bodies are escaped.
    if (reply.isValid())
        m_bodyMarkup = reply.value().contains(u"body-markup"_s);
}

QCoro::Task<bool> DesktopNotifier::isAvailable() {
    const std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        co_return false;
    // No member is touched after the wait, so this needs no QPointer as initialize() does.
    auto* watcher =
        new QDBusPendingCallWatcher(bus->asyncCall(call(u"GetServerInformation"_s), probeTimeoutMs));
    co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
    const bool answered = !watcher->isError();
    watcher->deleteLater();
    co_return answered;
}

void DesktopNotifier::show(int id, const QString& title, const QString& body, const QString& payload) {
    const std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        return;
    // Text from a message is shown as it stands, also by servers that read markup.
    const QString shownBody = m_bodyMarkup ? body.toHtmlEscaped() : body;
    QVariantMap hints;
    if (!m_settings.desktopEntry.isEmpty())
        hints.insert(u"desktop-entry"_s, m_settings.desktopEntry);
    hints.insert(u"x-quenvar-tallyrow-payload"_s, payload);
    QDBusMessage message = call(u"Notify"_s);
    // A replaced id of 0 asks for a new notification, and -1 leaves the display time to the
    // server. The 0u and qint32 types matter, as they set the D-Bus signature of the arguments.
    message << m_settings.appName << m_serverIds.value(id, 0u) << m_settings.appIcon << title << shownBody
            << QStringList() << hints << qint32(-1);
    // Parented to this, so deleting the notifier drops the pending reply too.
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(message, probeTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        // An error or timeout leaves the id known so far in place.
        if (reply.isValid())
            m_serverIds.insert(id, reply.value());
        done->deleteLater();
    });
}
