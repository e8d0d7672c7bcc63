#pragma once

#include <optional>

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// What a push message carries, as far as the application reads it.
struct PushNotificationContent {
    std::optional<QString> title;
    std::optional<QString> body;
};

struct PushMessage {
    QString messageId;
    std::optional<PushNotificationContent> notification;
    QJsonObject data;

    // The data map as text: compact JSON with its keys in order.
    QString dataText() const;
    // A value derived from the whole message, used as its local notification's identifier.
    int hashValue() const;
};

enum class PushAuthorization { NotDetermined, Denied, Authorized, Provisional };

// The status as the debug log writes it ("AuthorizationStatus.denied").
QString pushAuthorizationText(PushAuthorization status);

// A push service: permission, the device token and its refreshes, and the messages that arrive
// while the application runs or that opened it.
class PushMessaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PushMessaging() override = default;

    virtual QCoro::Task<PushAuthorization> requestPermission() = 0;
    // The device token; none when the service gives none. Throws when the service fails.
    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    // The message whose notification launched the application, if any.
    virtual QCoro::Task<std::optional<PushMessage>> initialMessage() = 0;

signals:
    void tokenRefreshed(const QString& token);
    // A message that arrived while the application was in the foreground.
    void foregroundMessage(const PushMessage& message);
    // A message whose notification brought the application back from the background.
    void messageOpenedApp(const PushMessage& message);
};
