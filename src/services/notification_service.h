#pragma once

#include "client/client.h"
#include "platform/push/local_notifier.h"
#include "platform/push/push_messaging.h"

#include <functional>
#include <memory>
#include <optional>

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QObject;

// Registers the device for push messages once per process, keeps its token in the user's `users`
// row, shows foreground messages as local notifications and logs the messages that opened the
// application. One object per process, held by whoever starts the set-up; init() is not
// waited for.
class NotificationService {
public:
    static inline const QString deniedTitle = QStringLiteral("Notifications Disabled");
    static inline const QString deniedText =
        QStringLiteral("Enable notifications to stay on top of your budgets, bills, and goals. You can "
                       "turn them on any time in Settings.");
    static inline const QString notNowText = QStringLiteral("Not now");
    static inline const QString openSettingsText = QStringLiteral("Open Settings");

    // Shows the denied-permission question (deniedTitle, deniedText, openSettingsText, notNowText)
    // and calls `answer` with whether the user chose to open the settings. The screen supplies it,
    // so the service itself shows nothing.
    using DeniedPrompt = std::function<void(std::function<void(bool openSettings)> answer)>;

    // The one set-up. `context` is the calling screen; the denied prompt is asked only while it
    // lives. Never throws: a failed step ends the set-up and is logged, and the set-up is not tried
    // again in this process.
    // `client` keeps the device token in the user's row. `notifier` and `push` are the platform
    // behind the service; when not given they are made at first use: a DesktopNotifier and a
    // NoRemotePush asking it. The service owns them; it lives as long as whoever set it up.
    explicit NotificationService(Client& client = supabase(), std::unique_ptr<LocalNotifier> notifier = {},
                                 std::unique_ptr<PushMessaging> push = {});
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    QCoro::Task<void> init(QObject* context, DeniedPrompt prompt);

    QCoro::Task<void> initializeLocalNotifications();
    void initializeListeners();
    QCoro::Task<void> requestPermission(QObject* context, DeniedPrompt prompt);
    QCoro::Task<void> _requestPermissionSilent();
    void _showPermissionDeniedDialog(const DeniedPrompt& prompt);
    // The device token, or none (also when the push service fails; that is logged).
    QCoro::Task<std::optional<QString>> getFcmToken();
    // Writes the token to the signed-in user's row; never fails (failures are logged).
    QCoro::Task<void> saveToken(QString token);
    void listenTokenRefresh();
    QCoro::Task<void> handleTerminatedNotificationLaunch();
    // Only logs the message's "route"; no screen is opened.
    static void handleNotificationNavigation(const QJsonObject& data);

    LocalNotifier& localNotifier();
    PushMessaging& pushMessaging();
    // What "Open Settings" does; the default starts the desktop's notification settings if found.
    void setOpenSettingsHandler(std::function<void()> handler);

    bool isInitialised() const { return m_initialised; }

private:
    Client* m_client;
    // The push service may ask the notifier, so it goes first.
    std::unique_ptr<LocalNotifier> m_notifier;
    std::unique_ptr<PushMessaging> m_push;
    bool m_initialised = false;
    std::function<void()> m_openSettings;
};
