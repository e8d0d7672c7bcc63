#include <memory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString findProgram(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    // Debian keeps the accessibility bus's programs out of PATH.
    return QStandardPaths::findExecutable(name, {u"/usr/libexec"_s, u"/usr/lib/at-spi2-core"_s});
}

// A Python that has the D-Bus module, which the walker needs: the system one first, as a
// version manager's python3 usually lacks it.
QString pythonWithDbus() {
    for (const QString& candidate : {u"/usr/bin/python3"_s, QStandardPaths::findExecutable(u"python3"_s)}) {
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess probe;
        probe.start(candidate, {u"-c"_s, u"import dbus"_s});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return candidate;
    }
    return {};
}

} // namespace

// The real application on a private session bus with the accessibility bus and its registry, on
// Xvfb, read over AT-SPI as a screen reader reads it: a walker asks each node for its children
// one call at a time while sign-up is pressed and the pages change. The application must stay up,
// and the controls it meets must have names and a default action that does what a click does.
class TestAtspiBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString daemon = findProgram(u"dbus-daemon"_s);
        const QString xvfb = findProgram(u"Xvfb"_s);
        const QString launcher = findProgram(u"at-spi-bus-launcher"_s);
        const QString registry = findProgram(u"at-spi2-registryd"_s);
        m_python = pythonWithDbus();
        if (daemon.isEmpty() || xvfb.isEmpty() || launcher.isEmpty() || registry.isEmpty() ||
            m_python.isEmpty())
            QSKIP("The accessibility bus cannot start here: dbus-daemon, Xvfb, at-spi2-core and python3-dbus "
                  "are needed (scripts/setup.sh installs them).");
        QVERIFY(m_home.isValid());
        QFile table(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang/en.json"_s);
        QVERIFY(table.open(QIODevice::ReadOnly));
        m_texts = QJsonDocument::fromJson(table.readAll()).object();

        m_bus.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine() || m_bus.state() != QProcess::Running, 20000);
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY2(!m_address.isEmpty(), "the session bus gave no address");

        m_xvfb.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s,
                            u"1280x800x24"_s});
        QVERIFY(m_xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running, 20000);
        const QString display = QString::fromUtf8(m_xvfb.readLine()).trimmed();
        QVERIFY2(!display.isEmpty(), "Xvfb gave no display");
        m_display = u':' + display;

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        m_env.insert(u"DISPLAY"_s, m_display);
        m_env.remove(u"WAYLAND_DISPLAY"_s);
        m_env.remove(u"AT_SPI_BUS_ADDRESS"_s);
        m_env.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"runtime"_s));
        QVERIFY(QDir().mkpath(m_home.filePath(u"runtime"_s)));
        QFile::setPermissions(m_home.filePath(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        m_launcher.setProcessEnvironment(m_env);
        m_launcher.start(launcher, {u"--launch-immediately"_s});
        QVERIFY(m_launcher.waitForStarted());
        QDBusConnection session = QDBusConnection::connectToBus(m_address, u"tallyrow-atspi-test"_s);
        QVERIFY(session.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(session.interface()->isServiceRegistered(u"org.a11y.Bus"_s).value(), 30000);
        m_registry.setProcessEnvironment(m_env);
        m_registry.start(registry, {});
        QVERIFY(m_registry.waitForStarted());
        QDBusConnection::disconnectFromBus(u"tallyrow-atspi-test"_s);
    }

    void cleanupTestCase() {
        for (QProcess* process : {&m_app, &m_registry, &m_launcher, &m_xvfb, &m_bus}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void signUpWhileTheTreeIsWalked() {
        m_app.setProcessEnvironment(appEnvironment(u"xcb"_s));
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(TALLYROW_APP_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        walk({u"press:"_s + text("login_sign_up_link"), u"until:"_s + text("signup_submit"),
              u"type:text:Ada Lovelace"_s, u"type:text:ada@example.com"_s, u"type:text:secret-123"_s,
              u"type:text:secret-123"_s, u"press:"_s + text("signup_submit"),
              u"until:"_s + text("verify_title")});
    }

    // The link of the message in the outbox is opened as a mail client opens it: a second start
    // hands it to the running instance. The page sees the address verified and leads to sign-in.
    void verifyAndSignInWhileTheTreeIsWalked() {
        const QUrl link = verificationLink();
        QVERIFY2(link.isValid(), "no verification link in the outbox");
        QProcess opener;
        opener.setProcessEnvironment(appEnvironment(u"offscreen"_s));
        opener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        opener.start(QStringLiteral(TALLYROW_APP_BINARY), {u"--open-link"_s, link.toString()});
        QVERIFY(opener.waitForFinished(60000));
        QCOMPARE(opener.exitCode(), 0);
        walk({u"until:"_s + text("login_welcome_back"),
              u"fill:"_s + text("login_email_hint") + u":ada@example.com"_s,
              u"fill:"_s + text("login_password_hint") + u":secret-123"_s,
              u"press:"_s + text("login_sign_in"), u"until:"_s + text("setup_currency_title")});
    }

    // Setup read and driven over the bus: a currency and a country are chosen from their lists by
    // the list item's default action, the workspace is named, and Get Started leads to the shell.
    void setUpWhileTheTreeIsWalked() {
        walk({u"press:"_s + text("setup_currency_title"),
              u"fill:"_s + text("setup_currency_search_hint") + u":EUR"_s, u"choose:Euro"_s, u"until:Euro"_s,
              u"press:"_s + text("setup_country_title"),
              u"fill:"_s + text("setup_country_search_hint") + u":Kenya"_s, u"choose:Kenya"_s,
              u"until:Kenya"_s, u"fill:"_s + text("setup_workspace_title") + u":Juma's Shop"_s,
              u"press:"_s + text("setup_get_started"), u"until:"_s + text("nav_records")});
    }

    // Each bottom-bar item pressed by its Press action shows its own page.
    void everyBottomBarItemOpensItsPage() {
        walk({u"tab:"_s + text("nav_records"), u"tab:"_s + text("nav_reports"), u"tab:"_s + text("nav_tasks"),
              u"tab:"_s + text("nav_explore"), u"tab:"_s + text("nav_home"),
              u"tab:"_s + text("nav_my_shop")});
    }

    // The shop's dashboard reads its painted figures and its chart out as text; the checkout's
    // fields are read by their names.
    void theShopReadOverTheBus() {
        walk({u"match:^"_s + text("stock_revenue_today") + u" \\S*0"_s,
              u"match:^"_s + text("stock_inventory_health") + u" \\S*\\d"_s,
              u"press:"_s + text("stock_new_sale"), u"field:"_s + text("sales_scan_field_label"),
              u"field:"_s + text("sales_search_hint")});
    }

private:
    QString text(const char* key) const { return m_texts.value(QString::fromLatin1(key)).toString(); }

    QProcessEnvironment appEnvironment(const QString& platform) const {
        QProcessEnvironment env = m_env;
        env.insert(u"QT_QPA_PLATFORM"_s, platform);
        env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        env.insert(u"QT_ACCESSIBILITY"_s, u"1"_s);
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        return env;
    }

    // The link in the newest message of the application's outbox.
    QUrl verificationLink() const {
        QDir outbox(m_home.filePath(u"data/quenvar-tallyrow/outbox"_s));
        const QFileInfoList messages = outbox.entryInfoList({u"*.eml"_s}, QDir::Files, QDir::Time);
        if (messages.isEmpty())
            return {};
        QFile message(messages.first().filePath());
        if (!message.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression pattern(u"quenvar-tallyrow://verify-email\\?token=[A-Za-z0-9_-]+"_s);
        const QRegularExpressionMatch found = pattern.match(QString::fromUtf8(message.readAll()));
        return found.hasMatch() ? QUrl(found.captured()) : QUrl();
    }

    // One walk over the bus through `steps`; the application must be up after it, and the walker
    // must have met no control without a usable name or action.
    void walk(const QStringList& steps) {
        QVERIFY(m_app.state() == QProcess::Running);
        QProcess walker;
        walker.setProcessEnvironment(m_env);
        walker.setProcessChannelMode(QProcess::ForwardedChannels);
        walker.start(m_python, QStringList{QStringLiteral(TALLYROW_ATSPI_WALKER)} + steps);
        QVERIFY(walker.waitForStarted());
        QVERIFY(walker.waitForFinished(300000));
        QCOMPARE(m_app.state(), QProcess::Running);
        QCOMPARE(walker.exitCode(), 0);
    }

    QTemporaryDir m_home;
    QJsonObject m_texts;
    QString m_python;
    QString m_address;
    QString m_display;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_xvfb;
    QProcess m_launcher;
    QProcess m_registry;
    QProcess m_app;
};

QTEST_GUILESS_MAIN(TestAtspiBus)
#include "tst_atspi_bus.moc"
