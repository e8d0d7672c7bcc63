/*
 * Runs the desktop notifier against a private D-Bus daemon, first with no notification service
 * registered by the test and then with a fake one that records what it receives. The setup slot
 * starts the daemon and points this process at it before anything touches the session bus. QTest
 * runs the slots in the order they are declared, and they share that one bus, so the case without
 * the service comes before the one that registers it. Replies arrive asynchronously, which is why
 * many checks poll with the QTRY macros.
 */
#include "platform/push/desktop_notifier.h"
#include "support/await_task.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the desktop's notification server on a private bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Call> calls;
    // Notify increments before it returns, so the first id handed out is 42, distinct from the
    // notifier's own ids 5 and 6 used below.
    uint nextId = 41;

public slots:
    QStringList GetCapabilities() { return {u"body"_s, u"body-markup"_s}; }
    // Qt sends the return value first and then each non-const reference as a further output, so
    // the reply carries four strings.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = u"test"_s;
        version = u"1"_s;
        specVersion = u"1.2"_s;
        return u"fake"_s;
    }
    // Qt derives the D-Bus signature from these parameters, here susssasa{sv}i, so their types and
    // order, and the method's name, have to stay as the interface defines them.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        Q_UNUSED(timeout);
        calls.append(Call{appName, replacesId, summary, body, hints});
        // A replaced notification keeps its id; only a request with 0 gets a new one.
        return replacesId ? replacesId : ++nextId;
    }
};

} // namespace

class TestDesktopNotifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentWithoutTheService();
    void showsThroughTheService();

private:
    QProcess m_bus;
};

void TestDesktopNotifier::initTestCase() {
    // With --nofork the daemon stays a direct child that m_bus can stop, and --print-address=1
    // writes its address to the standard output read below.
    m_bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    // A skip in initTestCase skips the test slots too, so a machine without the daemon reports no
    // failure.
    if (!m_bus.waitForStarted(5000))
        QSKIP("dbus-daemon is not installed");
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    // The line ends in a newline, which would otherwise become part of the address.
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the first use of the session bus, so this process talks to the private one only.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // The first sessionBus() call opens the connection and later calls reuse it, so changing the
    // variable after this point would have no effect.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestDesktopNotifier::cleanupTestCase() {
    // If the daemon never started there is nothing to stop.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

void TestDesktopNotifier::silentWithoutTheService() {
    DesktopNotifier notifier;
    await(notifier.initialize({u"Quenvar Tallyrow"_s, u"quenvar-tallyrow"_s, {}}));
    QCOMPARE(await(notifier.isAvailable()), false);
    notifier.show(1, u"Title"_s, u"Body"_s, u"{}"_s); // nothing to see, nothing thrown
    // The failed call has come back.
    QTRY_VERIFY(notifier.findChildren<QDBusPendingCallWatcher*>().isEmpty());
}

void TestDesktopNotifier::showsThroughTheService() {
    FakeNotificationServer server;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so whoever sees the service on the bus also finds
    // its object.
    QVERIFY(
        bus.registerObject(u"/org/freedesktop/Notifications"_s, &server, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(u"org.freedesktop.Notifications"_s));

    DesktopNotifier notifier;
    await(notifier.initialize({u"Quenvar Tallyrow"_s, u"quenvar-tallyrow"_s, {}}));
    QCOMPARE(await(notifier.isAvailable()), true);

    notifier.show(5, u"Bill due"_s, u"Rent <b>now</b> & more"_s, u"{\"route\":\"/bills\"}"_s);
    QTRY_COMPARE(server.calls.size(), 1);
    // A copy, so it stays valid when later notifications make the list grow.
    const FakeNotificationServer::Call first = server.calls.at(0);
    QCOMPARE(first.appName, u"Quenvar Tallyrow"_s);
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.summary, u"Bill due"_s);
    // The server reads markup, so message text is escaped to stay text.
    QCOMPARE(first.body, u"Rent &lt;b&gt;now&lt;/b&gt; &amp; more"_s);
    QCOMPARE(first.hints.value(u"desktop-entry"_s).toString(), u"quenvar-tallyrow"_s);
    QCOMPARE(first.hints.value(u"x-quenvar-tallyrow-payload"_s).toString(), u"{\"route\":\"/bills\"}"_s);

    // The same id again replaces the server's notification; another id makes a new one.
    // The server's id for the first call arrives asynchronously.
    QTRY_VERIFY(notifier.findChildren<QDBusPendingCallWatcher*>().isEmpty());
    notifier.show(5, u"Bill due"_s, u"Updated"_s, u"{}"_s);
    notifier.show(6, u"Other"_s, u"Body"_s, u"{}"_s);
    QTRY_COMPARE(server.calls.size(), 3);
    // 42 is the server's id for the first call, which the notifier must have kept under its own id
    // 5. Id 6 has no earlier notification, so it sends 0.
    QCOMPARE(server.calls.at(1).replacesId, 42u);
    QCOMPARE(server.calls.at(2).replacesId, 0u);

    // Both are withdrawn while server, a local object, still exists, with the name going first.
    bus.unregisterService(u"org.freedesktop.Notifications"_s);
    bus.unregisterObject(u"/org/freedesktop/Notifications"_s);
}

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
