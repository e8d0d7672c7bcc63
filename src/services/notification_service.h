#pragma once

#include "platform/push/push_messaging.h"

#include <functional>
#include <memory>
#include <optional>

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class LocalNotifier;
class QObject;

// Registers the device for push messages once per process, keeps its token in the user's `users`
// row, shows foreground messages as local notifications and logs the messages that opened the
// application. All static: the dashboard calls init() and does not wait for it.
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
    static QCoro::Task<void> init(QObject* context, DeniedPrompt prompt);

    static QCoro::Task<void> initializeLocalNotifications();
    static void initializeListeners();
    static QCoro::Task<void> requestPermission(QObject* context, DeniedPrompt prompt);
    static QCoro::Task<void> _requestPermissionSilent();
    static void _showPermissionDeniedDialog(const DeniedPrompt& prompt);
    // The device token, or none (also when the push service fails; that is logged).
    static QCoro::Task<std::optional<QString>> getFcmToken();
    // Writes the token to the signed-in user's row; never fails (failures are logged).
    static QCoro::Task<void> saveToken(QString token);
    static void listenTokenRefresh();
    static QCoro::Task<void> handleTerminatedNotificationLaunch();
    // Only logs the message's "route"; no screen is opened.
    static void handleNotificationNavigation(const QJsonObject& data);

    // The platform behind the service. Both are created at first use when not set: a
    // DesktopNotifier and a NoRemotePush asking it. Ownership passes to the application object.
    static void setLocalNotifier(std::unique_ptr<LocalNotifier> notifier);
    static void setPushMessaging(std::unique_ptr<PushMessaging> push);
    static LocalNotifier& localNotifier();
    static PushMessaging& pushMessaging();
    // What "Open Settings" does; the default starts the desktop's notification settings if found.
    static void setOpenSettingsHandler(std::function<void()> handler);

    static bool isInitialised();
    // Back to the state of a new process, with the platform objects deleted (tests only).
    static void resetForTests();
};
