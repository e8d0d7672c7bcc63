#pragma once

#include "platform/push/push_messaging.h"

#include <QPointer>

class LocalNotifier;

// The push layer of an installation without a remote push service: no device token and no
// messages. Permission means whether local notifications can be shown.
class NoRemotePush : public PushMessaging {
    Q_OBJECT
public:
    // `notifier` answers the permission question; without one it is denied.
    explicit NoRemotePush(LocalNotifier* notifier, QObject* parent = nullptr);

    QCoro::Task<PushAuthorization> requestPermission() override;
    QCoro::Task<std::optional<QString>> getToken() override;
    QCoro::Task<std::optional<PushMessage>> initialMessage() override;

private:
    QPointer<LocalNotifier> m_notifier;
};
