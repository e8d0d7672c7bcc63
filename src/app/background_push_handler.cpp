/*
 * Keeps one process-wide push handler in an atomic pointer and provides a handler that logs a
 * message. Registering replaces the earlier pointer; whoever fetches it has to test for null, its
 * value before registration.
 */
#include "app/background_push_handler.h"

#include "platform/push/push_messaging.h"

#include <atomic>

#include <QDebug>

using namespace Qt::StringLiterals;

namespace {
// The push layer may call the handler from another thread.
std::atomic<BackgroundPushHandler> g_handler{nullptr};

QString orNull(const std::optional<QString>& text) {
    return text ? *text : u"null"_s;
}
} // namespace

void firebaseMessagingBackgroundHandler(const PushMessage& message) {
    const std::optional<PushNotificationContent>& notification = message.notification;
    qDebug().noquote() << u"📩 [BG] Message received: "_s + message.messageId;
    // A missing notification and a notification without a title both print as null, while an empty
    // title prints as nothing.
    qDebug().noquote() << u"   Title : "_s + orNull(notification ? notification->title : std::nullopt);
    qDebug().noquote() << u"   Body  : "_s + orNull(notification ? notification->body : std::nullopt);
    qDebug().noquote() << u"   Data  : "_s + message.dataText();
}

void registerBackgroundPushHandler(BackgroundPushHandler handler) {
    g_handler.store(handler);
}

BackgroundPushHandler backgroundPushHandler() {
    return g_handler.load();
}
