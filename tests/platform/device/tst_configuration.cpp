#include "platform/device/app_paths.h"
#include "platform/device/configuration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestConfiguration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addRow("plain") << u"url=embedded://local\napikey=k"_s << u"apikey"_s << u"k"_s;
        QTest::addRow("blanks around")
            << u"  url =  https://x.example  \n"_s << u"url"_s << u"https://x.example"_s;
        QTest::addRow("quoted") << u"apikey=\"a=b c\""_s << u"apikey"_s << u"a=b c"_s;
        QTest::addRow("comment skipped") << u"# url=no\nurl=yes"_s << u"url"_s << u"yes"_s;
        QTest::addRow("windows line ends") << u"url=a\r\napikey=b\r\n"_s << u"url"_s << u"a"_s;
        QTest::addRow("equals inside the value")
            << u"url=https://h/?a=1"_s << u"url"_s << u"https://h/?a=1"_s;
        QTest::addRow("missing key") << u"url=a"_s << u"apikey"_s << QString();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(Configuration::parse(text).value(key), expected);
    }

    void shippedEnvSelectsTheEmbeddedStore() {
        const Configuration config = Configuration::load();
        QVERIFY(config.value(u"url"_s).startsWith(u"embedded:"_s));
        QVERIFY(!config.value(u"apikey"_s).isEmpty());
    }

    void overrideInTheConfigFolderWins() {
        QDir().mkpath(AppPaths::configDir());
        QFile env(AppPaths::configDir() + u"/.env"_s);
        QVERIFY(env.open(QIODevice::WriteOnly));
        env.write("url=embedded://other\napikey=mine\n");
        env.close();
        QCOMPARE(Configuration::load().value(u"apikey"_s), u"mine"_s);
        QVERIFY(env.remove());
        QCOMPARE(AppPaths::asset(u".env"_s), u":/assets/.env"_s);
    }

    void assetNamesStayInsideTheirFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("parent") << u"../secret"_s;
        QTest::addRow("nested parent") << u"assets/../../secret"_s;
        QTest::addRow("absolute") << u"/etc/passwd"_s;
    }
    void assetNamesStayInsideTheirFolder() {
        QFETCH(QString, name);
        QVERIFY(AppPaths::asset(name).isEmpty());
    }

    void foldersFollowXdg() {
        QCOMPARE(AppPaths::dataDir(), m_home.filePath(u"data/quenvar-tallyrow"_s));
        QCOMPARE(AppPaths::configDir(), m_home.filePath(u"config/quenvar-tallyrow"_s));
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
