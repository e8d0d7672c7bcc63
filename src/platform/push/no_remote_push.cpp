/*
 * Answers the push interface locally: permission follows the notifier's availability, and the
 * token and launch message are empty.
 */
#include "platform/push/no_remote_push.h"

#include "platform/push/local_notifier.h"

NoRemotePush::NoRemotePush(LocalNotifier* notifier, QObject* parent)
    : PushMessaging(parent)
    , m_notifier(notifier) {}

QCoro::Task<PushAuthorization> NoRemotePush::requestPermission() {
    // The QPointer is also null once the notifier has been deleted, and permission is then denied.
    if (!m_notifier)
        co_return PushAuthorization::Denied;
    const bool available = co_await m_notifier->isAvailable();
    co_return available ? PushAuthorization::Authorized : PushAuthorization::Denied;
}

QCoro::Task<std::optional<QString>> NoRemotePush::getToken() {
    // Nobody could address a push to this device.
    co_return std::nullopt;
}

QCoro::Task<std::optional<PushMessage>> NoRemotePush::initialMessage() {
    co_return std::nullopt;
}
