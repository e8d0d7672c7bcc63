#include "services/notification_service.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/push/desktop_notifier.h"
#include "platform/push/no_remote_push.h"

#include <exception>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QObject>

using namespace Qt::StringLiterals;

namespace {

struct State {
    bool initialised = false;
    QPointer<LocalNotifier> notifier;
    QPointer<PushMessaging> push;
    std::function<void()> openSettings;
};

State& state() {
    static State s;
    return s;
}

void log(const QString& line) {
    qDebug().noquote() << line;
}

// The platform objects live as long as the application object.
void adopt(QObject* object) {
    object->setParent(QCoreApplication::instance());
}

QString describeCurrent() {
    return describeError(std::current_exception());
}

// Starts the desktop's own notification settings when one of the known tools is installed.
void openDesktopNotificationSettings() {
    const QList<std::pair<QString, QStringList>> tools{
        {u"gnome-control-center"_s, {u"notifications"_s}},
        {u"systemsettings"_s, {u"kcm_notifications"_s}},
        {u"xfce4-notifyd-config"_s, {}},
    };
    for (const auto& [program, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, arguments))
            return;
    }
    log(u"⚠️ [NotificationService] No notification settings found on this desktop"_s);
}

} // namespace

void NotificationService::setLocalNotifier(std::unique_ptr<LocalNotifier> notifier) {
    delete state().notifier.data();
    state().notifier = notifier.release();
    if (state().notifier)
        adopt(state().notifier);
}

void NotificationService::setPushMessaging(std::unique_ptr<PushMessaging> push) {
    delete state().push.data();
    state().push = push.release();
    if (state().push)
        adopt(state().push);
}

LocalNotifier& NotificationService::localNotifier() {
    if (!state().notifier)
        setLocalNotifier(std::make_unique<DesktopNotifier>());
    return *state().notifier;
}

PushMessaging& NotificationService::pushMessaging() {
    if (!state().push)
        setPushMessaging(std::make_unique<NoRemotePush>(&localNotifier()));
    return *state().push;
}

void NotificationService::setOpenSettingsHandler(std::function<void()> handler) {
    state().openSettings = std::move(handler);
}

bool NotificationService::isInitialised() {
    return state().initialised;
}

void NotificationService::resetForTests() {
    setPushMessaging(nullptr);
    setLocalNotifier(nullptr);
    state() = State{};
}

QCoro::Task<void> NotificationService::init(QObject* context, DeniedPrompt prompt) {
    if (state().initialised) {
        log(u"ℹ️ [NotificationService] Already initialised, skipping."_s);
        co_return;
    }
    // Set before the first wait, so a second call meanwhile returns at once.
    state().initialised = true;
    QPointer<QObject> screen(context);
    try {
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
    QObject::connect(&push, &PushMessaging::foregroundMessage, &push, [](const PushMessage& message) {
        const bool hasTitle = message.notification && message.notification->title;
        log(u"📩 [NotificationService][FG] "_s + (hasTitle ? *message.notification->title : u"null"_s));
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
    if (status == PushAuthorization::Denied && screen && prompt)
        _showPermissionDeniedDialog(prompt);
}

QCoro::Task<void> NotificationService::_requestPermissionSilent() {
    const PushAuthorization status = co_await pushMessaging().requestPermission();
    log(u"🔔 [NotificationService] Permission status (silent): "_s + pushAuthorizationText(status));
}

void NotificationService::_showPermissionDeniedDialog(const DeniedPrompt& prompt) {
    prompt([](bool openSettings) {
        if (!openSettings)
            return;
        if (state().openSettings)
            state().openSettings();
        else
            openDesktopNotificationSettings();
    });
}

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

QCoro::Task<void> NotificationService::saveToken(QString token) {
    const std::optional<AuthSession> session =
        hasClient() ? supabase().auth().currentSession() : std::optional<AuthSession>();
    if (!session || session->user.id.isEmpty()) {
        log(u"⚠️ [NotificationService] saveToken: no signed-in user, skipping"_s);
        co_return;
    }
    const QString uid = session->user.id;
    try {
        // The device's local time without an offset, as the row has always held it.
        const QJsonObject values{
            {u"fcm_token"_s, token},
            {u"fcm_token_updated_at"_s, QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
        };
        co_await supabase().from(u"users"_s).update(values).eq(u"id"_s, uid).execute();
        log(u"✅ [NotificationService] FCM token saved for "_s + uid);
    } catch (...) {
        log(u"❌ [NotificationService] Failed to save FCM token: "_s + describeCurrent());
    }
}

void NotificationService::listenTokenRefresh() {
    PushMessaging& push = pushMessaging();
    QObject::connect(&push, &PushMessaging::tokenRefreshed, &push, [](const QString& token) {
        log(u"🔄 [NotificationService] FCM token refreshed"_s);
        // saveToken never throws, so nothing is lost by not awaiting it.
        auto task = saveToken(token);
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
    if (route.isNull() || route.isUndefined())
        return;
    QString text = route.isString() ? route.toString() : route.toVariant().toString();
    // Pushed text reaches the log as one line.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    log(u"🧭 [NotificationService] Notification nav → "_s + text);
}
