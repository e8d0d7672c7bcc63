/*
 * Runs NotificationService against a test backend, with a recording notifier and either a scripted
 * push service or NoRemotePush over that same notifier. A test that builds the service moves the
 * notifier into it and keeps a raw pointer, through which it sets failures beforehand and reads
 * results afterwards. The service reports its progress in the debug log, so the tests capture
 * those lines and compare them, often as an exact ordered list. Replies from the push side come as
 * awaited results or as signals emitted by hand, and the listeners must be connected before such a
 * signal is emitted.
 */
#include "client/client.h"
#include "platform/push/local_notifier.h"
#include "platform/push/no_remote_push.h"
#include "platform/ui/dialogs.h"
#include "services/notification_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// The question a screen asks when the permission was denied, as the dashboard will ask it.
NotificationService::DeniedPrompt deniedDialog(QWidget* screen) {
    // Without a screen the prompt is an empty function, which is what failedTokenReadGoesOn hands
    // to init together with a null screen.
    if (!screen)
        return {};
    // The closure holds a bare pointer to the screen, so it may be called only while that widget
    // lives. deniedAfterTheScreenClosedOpensNothing deletes the screen first and expects that no
    // dialog is opened.
    return [screen](std::function<void(bool)> answer) {
        Dialogs::confirm(screen, NotificationService::deniedTitle, NotificationService::deniedText,
                         NotificationService::openSettingsText, NotificationService::notNowText,
                         std::move(answer));
    };
}

// Collects the debug log while it lives.
class LogCapture {
public:
    // The list is emptied before the handler goes in, so lines left by an earlier test can't
    // appear in an exact comparison.
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts back the handler found at construction. The tests declare the capture after the
    // service, so it ends first and lines logged by the service's destructor aren't collected.
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    // Qt takes a plain function pointer as message handler, which can't carry an object, so the
    // lines live in one static list shared by all captures.
    static QStringList& lines() {
        static QStringList all;
        return all;
    }
    // Keeps the lines with the service's tag, so that messages from Qt or the backend don't upset
    // comparisons of the whole list.
    static QStringList service() {
        QStringList result;
        for (const QString& line : lines())
            if (line.contains(u"[NotificationService]"_s))
                result << line;
        return result;
    }

private:
    // Messages are stored and not passed on to the previous handler, so warnings don't reach the
    // test output while a capture lives.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }
    QtMessageHandler m_previous;
};

// Stands in for the desktop notifier: it keeps the settings and each shown notification for the
// test to read, and fails or reports itself unavailable when told to.
class FakeNotifier : public LocalNotifier {
    Q_OBJECT
public:
    struct Shown {
        int id;
        QString title;
        QString body;
        QString payload;
    };

    // Because this is a coroutine, the exception is kept in the task and reaches the service when
    // it awaits the result. It is thrown before anything is stored, so a failed call leaves
    // initialized false.
    QCoro::Task<void> initialize(LocalNotifierSettings s) override {
        if (failInitialize)
            throw std::runtime_error("no notification service");
        settings = std::move(s);
        initialized = true;
        co_return;
    }
    // NoRemotePush is built over this notifier, and the tests expect false here to come out as a
    // denied permission.
    QCoro::Task<bool> isAvailable() override { co_return available; }
    void show(int id, const QString& title, const QString& body, const QString& payload) override {
        shown.append(Shown{id, title, body, payload});
    }

    bool available = true;
    bool failInitialize = false;
    bool initialized = false;
    LocalNotifierSettings settings;
    QList<Shown> shown;
};

// A push service with a token, a launch message and a permission answer the test releases.
class FakePush : public PushMessaging {
    Q_OBJECT
public:
    // With holdPermission set, the coroutine is suspended until permissionReleased is emitted. An
    // emission before that wait begins would be missed, so init has to be started first. The
    // permission is read after the wait, so the value at the time of release counts.
    QCoro::Task<PushAuthorization> requestPermission() override {
        if (holdPermission)
            co_await qCoro(this, &FakePush::permissionReleased);
        co_return permission;
    }
    // An empty optional means that no token was received, while failToken makes the read itself
    // fail. The service logs the two cases differently.
    QCoro::Task<std::optional<QString>> getToken() override {
        if (failToken)
            throw std::runtime_error("token service unreachable");
        co_return token;
    }
    QCoro::Task<std::optional<PushMessage>> initialMessage() override { co_return launch; }

    PushAuthorization permission = PushAuthorization::Authorized;
    bool holdPermission = false;
    bool failToken = false;
    std::optional<QString> token;
    std::optional<PushMessage> launch;

signals:
    void permissionReleased();
};

// An empty title still makes a notification, one without a title, whereas withNotification = false
// leaves out the whole notification part and keeps just the data. The id is fixed, so a test that
// needs a different hash changes messageId itself.
PushMessage message(std::optional<QString> title, QJsonObject data, bool withNotification = true) {
    PushMessage m;
    m.messageId = u"m-1"_s;
    if (withNotification)
        m.notification = PushNotificationContent{std::move(title), u"Your bill is due"_s};
    m.data = std::move(data);
    return m;
}

} // namespace

class TestNotificationService : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup by name around each test function and each of its data rows,
    // so every row starts with a fresh notifier.
    void init();
    void cleanup();

    void setUpWithoutRemotePush();
    void deniedOpensTheDialogWhileTheScreenLives();
    void deniedAfterTheScreenClosedOpensNothing();
    void secondInitSkipsEvenAfterAFailure();
    void foregroundMessages_data();
    void foregroundMessages();
    void openedAndLaunchMessagesOnlyLogTheRoute_data();
    void openedAndLaunchMessagesOnlyLogTheRoute();
    void tokenIsSavedForTheSignedInUserAndNeverLogged();
    void refreshWhileSignedOutIsSkipped();
    void failedTokenReadGoesOn();
    void messageTextForms();

private:
    // Handed to the test's service; m_notifier stays as the test's view of it.
    std::unique_ptr<FakeNotifier> m_ownedNotifier;
    FakeNotifier* m_notifier = nullptr;
};

void TestNotificationService::init() {
    m_ownedNotifier = std::make_unique<FakeNotifier>();
    // Taken before the test moves the owner away. The tests also pass this pointer to
    // NoRemotePush, since m_ownedNotifier may already be empty when that argument is evaluated.
    m_notifier = m_ownedNotifier.get();
}

// After a test that moved the notifier the reset has nothing to free. The raw pointer is cleared
// because its object was destroyed with the service.
void TestNotificationService::cleanup() {
    m_ownedNotifier.reset();
    m_notifier = nullptr;
}

void TestNotificationService::setUpWithoutRemotePush() {
    TestBackend backend;
    const QString uid = backend.signUp(u"juma@example.com"_s);
    NotificationService service(backend.client(), std::move(m_ownedNotifier),
                                std::make_unique<NoRemotePush>(m_notifier));
    QWidget screen;
    LogCapture log;
    await(service.init(&screen, deniedDialog(&screen)));
    QVERIFY(service.isInitialised());
    QVERIFY(m_notifier->initialized);
    QCOMPARE(m_notifier->settings.appName, u"Quenvar Tallyrow"_s);
    QCOMPARE(m_notifier->settings.desktopEntry, u"quenvar-tallyrow"_s);
    // The whole list is compared, so an additional line or a different order fails too: permission
    // first, then the token, then the end of set-up.
    QCOMPARE(LogCapture::service(),
             (QStringList{u"🔔 [NotificationService] Permission status: AuthorizationStatus.authorized"_s,
                          u"🔑 [NotificationService] FCM token: none received"_s,
                          u"✅ [NotificationService] Fully initialised"_s}));
    // Without a token nothing is written.
    const QJsonObject row =
        await(supabase().from(u"users"_s).select(u"fcm_token"_s).eq(u"id"_s, uid).single().execute())
            .toObject();
    QVERIFY(row.value(u"fcm_token"_s).isNull());
    QVERIFY(!screen.findChild<QMessageBox*>(u"confirmDialog"_s));
}

void TestNotificationService::deniedOpensTheDialogWhileTheScreenLives() {
    TestBackend backend;
    // Must be set before init runs, because the permission answer is derived from it during
    // set-up.
    m_notifier->available = false; // no notification service on the bus
    NotificationService service(backend.client(), std::move(m_ownedNotifier),
                                std::make_unique<NoRemotePush>(m_notifier));
    int settingsOpened = 0;
    service.setOpenSettingsHandler([&] { ++settingsOpened; });
    QWidget screen;
    screen.show();
    LogCapture log;
    // init finishes while the question is still open: the dialog is found and answered only after
    // this line, so the service doesn't wait for the user's choice.
    await(service.init(&screen, deniedDialog(&screen)));
    QVERIFY(LogCapture::service().contains(
        u"🔔 [NotificationService] Permission status: AuthorizationStatus.denied"_s));

    auto* dialog = screen.findChild<QMessageBox*>(u"confirmDialog"_s);
    QVERIFY(dialog);
    // Becoming visible may take a turn of the event loop, hence the retrying check.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), u"Notifications Disabled"_s);
    QCOMPARE(dialog->text(),
             u"Enable notifications to stay on top of your budgets, bills, and goals. You can turn "
             u"them on any time in Settings."_s);
    auto* notNow = dialog->findChild<QPushButton*>(u"dialogCancel"_s);
    auto* open = dialog->findChild<QPushButton*>(u"dialogConfirm"_s);
    QCOMPARE(notNow->text(), u"Not now"_s);
    QCOMPARE(open->text(), u"Open Settings"_s);
    // Confirming passes true to the answer callback, which must reach the settings handler exactly
    // once and close the dialog.
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_COMPARE(settingsOpened, 1);
    QTRY_VERIFY(!dialog->isVisible());
}

void TestNotificationService::deniedAfterTheScreenClosedOpensNothing() {
    TestBackend backend;
    auto push = std::make_unique<FakePush>();
    // The fake is owned by the service after the move, so the test keeps this pointer to steer it.
    FakePush* fake = push.get();
    fake->permission = PushAuthorization::Denied;
    fake->holdPermission = true;
    NotificationService service(backend.client(), std::move(m_ownedNotifier), std::move(push));
    QWidget window;
    // The screen is a child of a window that outlives it. A dialog wrongly opened on the window
    // would therefore still be found by the search at the end.
    auto* screen = new QWidget(&window);
    window.show();
    LogCapture log;
    std::exception_ptr error;
    // Started without await, which would block here for good: init is stopped at the permission
    // question and the release comes further down. The result is held in a local until the test
    // ends, and a failure would be put in error.
    auto running = TestAwait::settle(service.init(screen, deniedDialog(screen)), error);
    // The dashboard goes away while the permission question is open.
    delete screen;
    // Resumes init with a denied permission after its screen is gone, which is the moment when a
    // stale pointer would be used.
    emit fake->permissionReleased();
    QTRY_VERIFY(LogCapture::service().contains(u"✅ [NotificationService] Fully initialised"_s));
    QVERIFY(LogCapture::service().contains(
        u"🔔 [NotificationService] Permission status: AuthorizationStatus.denied"_s));
    QVERIFY(!window.findChild<QMessageBox*>());
    QVERIFY(!error);
}

void TestNotificationService::secondInitSkipsEvenAfterAFailure() {
    TestBackend backend;
    // The failure has to be handled inside init: the await below must not throw, and one error
    // line must be the whole log.
    m_notifier->failInitialize = true;
    NotificationService service(backend.client(), std::move(m_ownedNotifier),
                                std::make_unique<NoRemotePush>(m_notifier));
    QWidget screen;
    LogCapture log;
    await(service.init(&screen, deniedDialog(&screen)));
    QCOMPARE(LogCapture::service(),
             QStringList{u"❌ [NotificationService] Set-up failed: no notification service"_s});
    // With the cause removed, a second attempt would succeed and set initialized. That it stays
    // false shows that the notifier wasn't called again, so one attempt counts even when it
    // failed.
    m_notifier->failInitialize = false;
    await(service.init(&screen, deniedDialog(&screen)));
    QCOMPARE(LogCapture::service().last(), u"ℹ️ [NotificationService] Already initialised, skipping."_s);
    QVERIFY(!m_notifier->initialized);
}

// A missing notification and a missing title give the same log line with "null". The two cases
// differ in what is shown, which the test checks by withNotification.
void TestNotificationService::foregroundMessages_data() {
    QTest::addColumn<bool>("withNotification");
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("no notification") << false << std::optional<QString>()
                                     << u"📩 [NotificationService][FG] null"_s;
    QTest::newRow("notification without title")
        << true << std::optional<QString>() << u"📩 [NotificationService][FG] null"_s;
    QTest::newRow("notification with title")
        << true << std::optional<QString>(u"Bill due"_s) << u"📩 [NotificationService][FG] Bill due"_s;
}

void TestNotificationService::foregroundMessages() {
    QFETCH(bool, withNotification);
    QFETCH(std::optional<QString>, title);
    QFETCH(QString, logLine);
    TestBackend backend;
    NotificationService service(backend.client(), std::move(m_ownedNotifier),
                                std::make_unique<NoRemotePush>(m_notifier));
    // init isn't called here; connecting the listeners is enough, and it must come before the
    // signal is emitted.
    service.initializeListeners();
    LogCapture log;
    const PushMessage m =
        message(title, QJsonObject{{u"route"_s, u"/bills"_s}, {u"id"_s, 7}}, withNotification);
    // The results are compared right after this line without waiting, so the handler has to finish
    // within the emit.
    emit service.pushMessaging().foregroundMessage(m);
    QCOMPARE(LogCapture::service(), QStringList{logLine});
    if (!withNotification) {
        QVERIFY(m_notifier->shown.isEmpty());
        return;
    }
    QCOMPARE(m_notifier->shown.size(), 1);
    // The notification id is the message's hash, so the same message gets the same id each time.
    QCOMPARE(m_notifier->shown.at(0).id, m.hashValue());
    // The payload is the data as compact JSON. QJsonObject keeps its keys sorted, so "id" comes
    // before "route" although the route was inserted first.
    QCOMPARE(m_notifier->shown.at(0).payload, u"{\"id\":7,\"route\":\"/bills\"}"_s);
    QCOMPARE(m_notifier->shown.at(0).body, u"Your bill is due"_s);
    // For a notification without a title the shown title isn't checked, only the log line and the
    // other fields.
    if (title)
        QCOMPARE(m_notifier->shown.at(0).title, *title);
}

void TestNotificationService::openedAndLaunchMessagesOnlyLogTheRoute_data() {
    QTest::addColumn<bool>("launch");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("lines");
    const QString opened = u"🔔 [NotificationService][BG TAP] Opened from background notification"_s;
    const QString launched = u"🚀 [NotificationService][TERMINATED] Launched from notification tap"_s;
    const QString nav = u"🧭 [NotificationService] Notification nav → /bills"_s;
    QTest::newRow("opened with route")
        << false << QJsonObject{{u"route"_s, u"/bills"_s}} << QStringList{opened, nav};
    QTest::newRow("opened without route") << false << QJsonObject{{u"other"_s, 1}} << QStringList{opened};
    // The line break is replaced by a space, so "/bills\nFAKE" is logged as "/bills FAKE" and a
    // route can't begin a log line of its own.
    QTest::newRow("opened with a line break in the route")
        << false << QJsonObject{{u"route"_s, u"/bills\nFAKE"_s}}
        << QStringList{opened, u"🧭 [NotificationService] Notification nav → /bills FAKE"_s};
    QTest::newRow("launch with route")
        << true << QJsonObject{{u"route"_s, u"/bills"_s}} << QStringList{launched, nav};
    QTest::newRow("launch without route") << true << QJsonObject{} << QStringList{launched};
}

void TestNotificationService::openedAndLaunchMessagesOnlyLogTheRoute() {
    TestBackend backend;
    QFETCH(bool, launch);
    QFETCH(QJsonObject, data);
    QFETCH(QStringList, lines);
    auto push = std::make_unique<FakePush>();
    FakePush* fake = push.get();
    NotificationService service(backend.client(), std::move(m_ownedNotifier), std::move(push));
    LogCapture log;
    // A launch message is fetched by the service on request, whereas an opened one arrives as a
    // signal and needs connected listeners. Both must log the same route line and show no
    // notification.
    if (launch) {
        fake->launch = message(u"Hello"_s, data);
        await(service.handleTerminatedNotificationLaunch());
    } else {
        service.initializeListeners();
        emit fake->messageOpenedApp(message(u"Hello"_s, data));
    }
    QCOMPARE(LogCapture::service(), lines);
    QVERIFY(m_notifier->shown.isEmpty());
}

void TestNotificationService::tokenIsSavedForTheSignedInUserAndNeverLogged() {
    TestBackend backend;
    const QString uid = backend.signUp(u"juma@example.com"_s);
    auto push = std::make_unique<FakePush>();
    FakePush* fake = push.get();
    const QString token = u"device-token-0123456789abcdef"_s;
    fake->token = token;
    NotificationService service(backend.client(), std::move(m_ownedNotifier), std::move(push));
    QWidget screen;
    LogCapture log;
    // A second of slack on each side allows for a stamp without fractions: written at 10:00:05.7
    // and read as 10:00:05, it is still later than 10:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    await(service.init(&screen, deniedDialog(&screen)));
    QVERIFY(LogCapture::service().contains(u"✅ [NotificationService] FCM token saved for "_s + uid));
    const QJsonObject row = await(supabase()
                                      .from(u"users"_s)
                                      .select(u"fcm_token, fcm_token_updated_at"_s)
                                      .eq(u"id"_s, uid)
                                      .single()
                                      .execute())
                                .toObject();
    QCOMPARE(row.value(u"fcm_token"_s).toString(), token);
    const QDateTime written =
        QDateTime::fromString(row.value(u"fcm_token_updated_at"_s).toString(), Qt::ISODate);
    QVERIFY(written >= before && written <= QDateTime::currentDateTime().addSecs(1));

    // A refreshed token is saved for whoever is signed in now.
    const QString refreshed = u"device-token-refreshed-987654"_s;
    // init has already connected the refresh listener. Saving goes on after the emit returns, so
    // the test waits for the second "saved" line, the first being from init, before it reads the
    // row.
    emit fake->tokenRefreshed(refreshed);
    QTRY_COMPARE(LogCapture::service().count(u"✅ [NotificationService] FCM token saved for "_s + uid), 2);
    const QJsonObject after =
        await(supabase().from(u"users"_s).select(u"fcm_token"_s).eq(u"id"_s, uid).single().execute())
            .toObject();
    QCOMPARE(after.value(u"fcm_token"_s).toString(), refreshed);

    // All captured lines are searched, not just the service's own, so a token logged by the client
    // or backend would fail as well.
    for (const QString& line : LogCapture::lines()) {
        QVERIFY2(!line.contains(token), qPrintable(line));
        QVERIFY2(!line.contains(refreshed), qPrintable(line));
    }
}

void TestNotificationService::refreshWhileSignedOutIsSkipped() {
    TestBackend backend;
    auto push = std::make_unique<FakePush>();
    FakePush* fake = push.get();
    NotificationService service(backend.client(), std::move(m_ownedNotifier), std::move(push));
    // Connects the refresh listener alone. Nobody has signed up on this backend, so the new token
    // has no user to be saved for.
    service.listenTokenRefresh();
    LogCapture log;
    emit fake->tokenRefreshed(u"device-token"_s);
    QTRY_COMPARE(LogCapture::service(),
                 (QStringList{u"🔄 [NotificationService] FCM token refreshed"_s,
                              u"⚠️ [NotificationService] saveToken: no signed-in user, skipping"_s}));
}

void TestNotificationService::failedTokenReadGoesOn() {
    TestBackend backend;
    auto push = std::make_unique<FakePush>();
    push->failToken = true;
    NotificationService service(backend.client(), std::move(m_ownedNotifier), std::move(push));
    LogCapture log;
    // With no screen the permission line carries "(silent)". The failed token read is logged and
    // set-up still runs to its end, unlike a failure of the notifier's own initialisation.
    await(service.init(nullptr, deniedDialog(nullptr)));
    QCOMPARE(
        LogCapture::service(),
        (QStringList{u"🔔 [NotificationService] Permission status (silent): AuthorizationStatus.authorized"_s,
                     u"❌ [NotificationService] Failed to get FCM token: token service unreachable"_s,
                     u"✅ [NotificationService] Fully initialised"_s}));
}

// Covers the forms the service relies on: data as compact JSON with sorted keys, and a hash that
// is never negative, is equal for copies and changes with the message id.
void TestNotificationService::messageTextForms() {
    const PushMessage a = message(u"Bill due"_s, QJsonObject{{u"b"_s, 2}, {u"a"_s, u"x"_s}});
    QCOMPARE(a.dataText(), u"{\"a\":\"x\",\"b\":2}"_s);
    QVERIFY(a.hashValue() >= 0);
    PushMessage b = a;
    b.messageId = u"m-2"_s;
    QVERIFY(a.hashValue() != b.hashValue());
    QCOMPARE(a.hashValue(), PushMessage(a).hashValue());
    QCOMPARE(pushAuthorizationText(PushAuthorization::NotDetermined), u"AuthorizationStatus.notDetermined"_s);
}

// This main creates a full QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestNotificationService)
#include "tst_notification_service.moc"
