/*
 * Sets up notifications once per service and reacts to push events. Set-up readies the local
 * notifier, connects the message listeners, asks for permission, fetches and saves the device
 * token, follows its refreshes and finally handles a message that launched the program. Foreground
 * messages are shown through the local notifier, while the route of a tapped one goes to the log.
 * The notifier and the push service are created on first use when none was given, and the push
 * service may point at the notifier, which fixes the order in which they are built and destroyed.
 */
#include "services/notification_service.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/device/desktop_settings.h"
#include "platform/push/desktop_notifier.h"
#include "platform/push/no_remote_push.h"

#include <exception>

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

void log(const QString& line) {
    qDebug().noquote() << line;
}

// Meant for use inside a catch block; elsewhere there is no current exception to describe.
QString describeCurrent() {
    return describeError(std::current_exception());
}

} // namespace

NotificationService::NotificationService(Client& client, std::unique_ptr<LocalNotifier> notifier,
                                         std::unique_ptr<PushMessaging> push)
    : m_client(&client)
    , m_notifier(std::move(notifier))
    , m_push(std::move(push)) {}

// The signal handlers that capture this service are tied to the push object, so destroying it
// first also disconnects them while the other members still exist.
NotificationService::~NotificationService() {
    // The push service may still hold the notifier.
    m_push.reset();
}

LocalNotifier& NotificationService::localNotifier() {
    if (!m_notifier)
        m_notifier = std::make_unique<DesktopNotifier>();
    return *m_notifier;
}

PushMessaging& NotificationService::pushMessaging() {
    // localNotifier() runs first and creates the notifier if needed, so the push service gets a
    // pointer to an existing object that it does not own.
    if (!m_push)
        m_push = std::make_unique<NoRemotePush>(&localNotifier());
    return *m_push;
}

void NotificationService::setOpenSettingsHandler(std::function<void()> handler) {
    m_openSettings = std::move(handler);
}

// Runs its steps at most once per service: the flag stays set even when a step fails.
QCoro::Task<void> NotificationService::init(QObject* context, DeniedPrompt prompt) {
    if (m_initialised) {
        log(u"ℹ️ [NotificationService] Already initialised, skipping."_s);
        co_return;
    }
    // Set before the first wait, so a second call meanwhile returns at once.
    m_initialised = true;
    // The screen may be closed during a wait. The guarded pointer then turns null, and permission
    // is asked for without a prompt.
    QPointer<QObject> screen(context);
    try {
        // The notifier has to be ready before the listeners are connected, since a foreground
        // message is shown through it.
        co_await initializeLocalNotifications();
        initializeListeners();
        if (screen)
            co_await requestPermission(screen, std::move(prompt));
        else
            co_await _requestPermissionSilent();
        const std::optional<QString> token = co_await getFcmToken();
        if (token)
            co_await saveToken(*token);
        listenTokenRefresh();
        co_await handleTerminatedNotificationLaunch();
        log(u"✅ [NotificationService] Fully initialised"_s);
    } catch (...) {
        // Nobody awaits the set-up: its failure ends here, in the log.
        log(u"❌ [NotificationService] Set-up failed: "_s + describeCurrent());
    }
}

QCoro::Task<void> NotificationService::initializeLocalNotifications() {
    co_await localNotifier().initialize(LocalNotifierSettings{
        u"Quenvar Tallyrow"_s,
        u"quenvar-tallyrow"_s,
        u"quenvar-tallyrow"_s,
    });
}

void NotificationService::initializeListeners() {
    PushMessaging& push = pushMessaging();
    QObject::connect(&push, &PushMessaging::foregroundMessage, &push, [this](const PushMessage& message) {
        const bool hasTitle = message.notification && message.notification->title;
        log(u"📩 [NotificationService][FG] "_s + (hasTitle ? *message.notification->title : u"null"_s));
        // A message that carries data alone is logged but shows nothing.
        if (!message.notification)
            return;
        localNotifier().show(message.hashValue(), message.notification->title.value_or(u"Quenvar Tallyrow"_s),
                             message.notification->body.value_or(QString()), message.dataText());
    });
    QObject::connect(&push, &PushMessaging::messageOpenedApp, &push, [](const PushMessage& message) {
        log(u"🔔 [NotificationService][BG TAP] Opened from background notification"_s);
        handleNotificationNavigation(message.data);
    });
}

QCoro::Task<void> NotificationService::requestPermission(QObject* context, DeniedPrompt prompt) {
    QPointer<QObject> screen(context);
    const PushAuthorization status = co_await pushMessaging().requestPermission();
    log(u"🔔 [NotificationService] Permission status: "_s + pushAuthorizationText(status));
    // The screen is tested again because it may have closed while the permission request was
    // pending. An empty prompt also means that no dialog appears.
    if (status == PushAuthorization::Denied && screen && prompt)
        _showPermissionDeniedDialog(prompt);
}

QCoro::Task<void> NotificationService::_requestPermissionSilent() {
    const PushAuthorization status = co_await pushMessaging().requestPermission();
    log(u"🔔 [NotificationService] Permission status (silent): "_s + pushAuthorizationText(status));
}

void NotificationService::_showPermissionDeniedDialog(const DeniedPrompt& prompt) {
    // The handler is copied: the answer may come after the service is gone.
    prompt([openSettingsHandler = m_openSettings](bool openSettings) {
        if (!openSettings)
            return;
        if (openSettingsHandler)
            openSettingsHandler();
        else
            DesktopSettings::openNotificationSettings();
    });
}

// A failure and a missing token both come back as none, so init() skips the save and carries on
// with its remaining steps.
QCoro::Task<std::optional<QString>> NotificationService::getFcmToken() {
    try {
        std::optional<QString> token = co_await pushMessaging().getToken();
        // Only whether one came: the token itself never reaches the log.
        log(u"🔑 [NotificationService] FCM token: "_s + (token ? u"received"_s : u"none received"_s));
        co_return token;
    } catch (...) {
        log(u"❌ [NotificationService] Failed to get FCM token: "_s + describeCurrent());
    }
    co_return std::nullopt;
}

// The token is taken by value because the coroutine outlives the signal call that passes it in; a
// reference could dangle after the first wait.
QCoro::Task<void> NotificationService::saveToken(QString token) {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty()) {
        log(u"⚠️ [NotificationService] saveToken: no signed-in user, skipping"_s);
        co_return;
    }
    // Copied before the request, so the update and the log line name the user who was signed in at
    // the call.
    const QString uid = session->user.id;
    try {
        // The device's local time without an offset, as the row has always held it.
        const QJsonObject values{
            {u"fcm_token"_s, token},
            {u"fcm_token_updated_at"_s, QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
        };
        co_await m_client->from(u"users"_s).update(values).eq(u"id"_s, uid).execute();
        log(u"✅ [NotificationService] FCM token saved for "_s + uid);
    } catch (...) {
        log(u"❌ [NotificationService] Failed to save FCM token: "_s + describeCurrent());
    }
}

void NotificationService::listenTokenRefresh() {
    PushMessaging& push = pushMessaging();
    QObject::connect(&push, &PushMessaging::tokenRefreshed, &push, [this](const QString& token) {
        log(u"🔄 [NotificationService] FCM token refreshed"_s);
        // saveToken never throws, so nothing is lost by not awaiting it.
        auto task = saveToken(token);
        // The task starts running when it is called, so the save is already under way when the
        // handle is dropped.
        Q_UNUSED(task);
    });
}

QCoro::Task<void> NotificationService::handleTerminatedNotificationLaunch() {
    const std::optional<PushMessage> message = co_await pushMessaging().initialMessage();
    if (!message)
        co_return;
    log(u"🚀 [NotificationService][TERMINATED] Launched from notification tap"_s);
    handleNotificationNavigation(message->data);
}

void NotificationService::handleNotificationNavigation(const QJsonObject& data) {
    const QJsonValue route = data.value(u"route"_s);
    // A missing route and an explicit null are both ignored without a log line.
    if (route.isNull() || route.isUndefined())
        return;
    // A route that is not a string is converted, so the number 12 becomes "12".
    QString text = route.isString() ? route.toString() : route.toVariant().toString();
    // Pushed text reaches the log as one line.
    for (QChar& c : text) {
        // Line breaks and tabs are control characters, so "a\nb" is logged as "a b".
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    log(u"🧭 [NotificationService] Notification nav → "_s + text);
}
