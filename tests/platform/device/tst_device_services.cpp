#include "platform/device/debug_log.h"
#include "platform/device/device_preferences.h"
#include "platform/device/link_opener.h"
#include "platform/device/number_parser.h"
#include "platform/device/package_info.h"
#include "platform/device/sound_player.h"

#include <limits>
#include <thread>
#include <vector>

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

using Error = NumberParser::Error;

namespace {

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A short silent WAV, so the player has something real to open.
QByteArray silentWav() {
    constexpr quint32 rate = 8000;
    constexpr quint32 samples = 800;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    bytes.append(QByteArray(samples, char(0x80)));
    return bytes;
}

} // namespace

class TestDeviceServices : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DebugLog::uninstall(); }

    // --- preferences

    void preferencesKeepValuesAcrossInstances() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"config/preferences.ini"_s);
        {
            DevicePreferences prefs(path);
            QVERIFY(!prefs.contains(u"lang"_s));
            QCOMPARE(prefs.string(u"lang"_s, u"en"_s), u"en"_s);
            QVERIFY(prefs.setString(u"lang"_s, u"hi"_s));
            QVERIFY(prefs.setString(u"note"_s, u"a = b; \"quoted\" [x] ünï €"_s));
            QVERIFY(prefs.setBool(u"onboarded"_s, true));
            QVERIFY(prefs.setBool(u"sound"_s, false));
        }
        DevicePreferences prefs(path);
        QCOMPARE(prefs.string(u"lang"_s), u"hi"_s);
        QCOMPARE(prefs.string(u"note"_s), u"a = b; \"quoted\" [x] ünï €"_s);
        QCOMPARE(prefs.boolean(u"onboarded"_s), true);
        QCOMPARE(prefs.boolean(u"sound"_s, true), false);
        QVERIFY(prefs.contains(u"onboarded"_s));

        QVERIFY(prefs.remove(u"onboarded"_s));
        QVERIFY(!prefs.contains(u"onboarded"_s));
        QCOMPARE(prefs.boolean(u"onboarded"_s, false), false);
        QCOMPARE(DevicePreferences(path).contains(u"onboarded"_s), false);
    }

    void preferencesBooleanFallsBackOnOtherText() {
        QTemporaryDir dir;
        DevicePreferences prefs(dir.filePath(u"p.ini"_s));
        QVERIFY(prefs.setString(u"flag"_s, u"maybe"_s));
        QCOMPARE(prefs.boolean(u"flag"_s, false), false);
        QCOMPARE(prefs.boolean(u"flag"_s, true), true);
        QCOMPARE(prefs.boolean(u"absent"_s, true), true);
    }

    void preferencesReportFailedWrites() {
        // A folder that cannot exist (its parent is a file) fails even for root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"blocker"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DevicePreferences prefs(dir.filePath(u"blocker/preferences.ini"_s));
        QVERIFY(!prefs.setString(u"lang"_s, u"hi"_s));
        QVERIFY(!prefs.setBool(u"onboarded"_s, true));
        QVERIFY(!prefs.remove(u"lang"_s));
    }

    // --- debug log

    void redactsSecrets_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QStringList>("kept");

        QTest::addRow("key=value") << u"sign in password=hunter2 user=ann"_s << QStringList{u"hunter2"_s}
                                   << QStringList{u"sign in"_s, u"user=ann"_s};
        QTest::addRow("key: value") << u"token: abc.def-123 done"_s << QStringList{u"abc.def-123"_s}
                                    << QStringList{u"done"_s};
        QTest::addRow("json") << u"{\"email\":\"a@b.c\",\"password\": \"p\\\"w d\",\"pin\":1234}"_s
                              << QStringList{u"p\\\"w d"_s, u"w d"_s, u"1234"_s} << QStringList{u"a@b.c"_s};
        QTest::addRow("json in a string") << u"body=\"{\\\"refresh_token\\\":\\\"rt-777\\\",\\\"x\\\":1}\""_s
                                          << QStringList{u"rt-777"_s} << QStringList{u"\\\"x\\\":1"_s};
        QTest::addRow("bearer header")
            << u"Authorization: Bearer eyJhbGciOiJI.eyJzdWIi.c2lnbmF0"_s
            << QStringList{u"eyJhbGciOiJI"_s, u"c2lnbmF0"_s} << QStringList{u"Authorization"_s};
        QTest::addRow("basic header")
            << u"authorization=Basic dXNlcjpwYXNz"_s << QStringList{u"dXNlcjpwYXNz"_s} << QStringList{};
        QTest::addRow("bearer alone") << u"sent with Bearer tok_9f8e7d"_s << QStringList{u"tok_9f8e7d"_s}
                                      << QStringList{u"sent with Bearer"_s};
        QTest::addRow("url query") << u"GET https://h.example/v1?apikey=AK-1&q=milk&access_token=AT-2#top"_s
                                   << QStringList{u"AK-1"_s, u"AT-2"_s}
                                   << QStringList{u"https://h.example/v1?"_s, u"q=milk"_s, u"#top"_s};
        QTest::addRow("url key") << u"https://h.example/r?key=K-3"_s << QStringList{u"K-3"_s}
                                 << QStringList{u"https://h.example/r?key="_s};
        QTest::addRow("name variants")
            << u"apiKey=V1 x-api-key: V2 client_secret=V3 newPassword='V 4' pin_hash=V5"_s
            << QStringList{u"V1"_s, u"V2"_s, u"V3"_s, u"V 4"_s, u"V5"_s} << QStringList{u"x-api-key"_s};
        QTest::addRow("case") << u"PASSWORD=Up1 Secret: Up2"_s << QStringList{u"Up1"_s, u"Up2"_s}
                              << QStringList{};
        QTest::addRow("url password") << u"postgres://admin:pa55@db.example/x"_s << QStringList{u"pa55"_s}
                                      << QStringList{u"admin"_s, u"db.example/x"_s};
        QTest::addRow("bare signed token")
            << u"session eyJhbGciOi.eyJzdWIiOi.SflKxwRJ ok"_s << QStringList{u"SflKxwRJ"_s, u"eyJzdWIiOi"_s}
            << QStringList{u"session"_s, u"ok"_s};
        QTest::addRow("nothing secret") << u"loaded 12 records for workspace=w1"_s << QStringList{}
                                        << QStringList{u"loaded 12 records for workspace=w1"_s};
    }

    void redactsSecrets() {
        QFETCH(QString, line);
        QFETCH(QStringList, secrets);
        QFETCH(QStringList, kept);
        const QString redacted = DebugLog::redactSecrets(line);
        for (const QString& secret : secrets)
            QVERIFY2(!redacted.contains(secret), qPrintable(redacted));
        for (const QString& text : kept)
            QVERIFY2(redacted.contains(text), qPrintable(redacted));
    }

    void writesRedactedLinesAndQtMessages() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"logs/debug.log"_s);
        QVERIFY(DebugLog::install(path));
        DebugLog::write(u"signed in, refresh_token=RT-secret"_s);
        qWarning() << "Authorization: Bearer QtSecret123";
        DebugLog::write(u"two\nlines"_s);
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(u" signed in, refresh_token=***"_s));
        QVERIFY(lines[1].contains(u"warning: "_s));
        QVERIFY(!lines[1].contains(u"QtSecret123"_s));
        QVERIFY(lines[2].endsWith(u"two\\nlines"_s));
        // Each line starts with its local timestamp.
        QVERIFY(
            QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"_s).match(lines[0]).hasMatch());
    }

    void rotatesPastTheLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"debug.log"_s);
        QVERIFY(DebugLog::install(path));
        const QString filler(1000, u'x');
        const int linesPerFile = int(DebugLog::maxFileSize / 1000) + 1;
        for (int i = 0; i < 2 * linesPerFile + 10; ++i)
            DebugLog::write(u"%1 "_s.arg(i) + filler);
        DebugLog::write(u"last"_s);
        QVERIFY(QFile::exists(path + u".1"_s));
        QVERIFY(!QFile::exists(path + u".2"_s));
        QVERIFY(QFileInfo(path).size() < DebugLog::maxFileSize);
        QVERIFY(QFileInfo(path + u".1"_s).size() >= DebugLog::maxFileSize);
        QVERIFY(readLines(path).last().endsWith(u" last"_s));
    }

    void writesWholeLinesFromManyThreads() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"debug.log"_s);
        QVERIFY(DebugLog::install(path));
        constexpr int threads = 8;
        constexpr int perThread = 200;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t] {
                for (int i = 0; i < perThread; ++i) {
                    if (i % 2)
                        DebugLog::write(u"thread %1 line %2 pin=9999"_s.arg(t).arg(i));
                    else
                        qDebug("thread %d line %d pin=9999", t, i);
                }
            });
        }
        for (auto& worker : workers)
            worker.join();
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression shape(u" thread \\d+ line \\d+ pin=\\*\\*\\*$"_s);
        for (const QString& line : lines)
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }

    // --- links

    void canOpen_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::addRow("https") << u"https://example.com/page?x=1"_s << true;
        QTest::addRow("http") << u"http://example.com"_s << true;
        QTest::addRow("upper scheme") << u"HTTPS://example.com"_s << true;
        QTest::addRow("tel") << u"tel:+911234567890"_s << true;
        QTest::addRow("mailto") << u"mailto:help@example.com?subject=Hi"_s << true;
        QTest::addRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::addRow("file") << u"file:///etc/passwd"_s << false;
        QTest::addRow("data") << u"data:text/html,<b>x</b>"_s << false;
        QTest::addRow("custom scheme") << u"tallyrow://open"_s << false;
        QTest::addRow("ftp") << u"ftp://example.com/f"_s << false;
        QTest::addRow("relative") << u"/just/a/path"_s << false;
        QTest::addRow("empty") << QString() << false;
        QTest::addRow("no host") << u"https:///path"_s << false;
        QTest::addRow("empty tel") << u"tel:"_s << false;
        QTest::addRow("user info") << u"https://example.com@evil.example/"_s << false;
    }

    void canOpen() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QList<QUrl> opened;
        const LinkOpener opener({}, [&](const QUrl& u) {
            opened.append(u);
            return true;
        });
        QCOMPARE(opener.canOpen(QUrl(url)), allowed);
        QCOMPARE(opener.open(QUrl(url)), allowed);
        QCOMPARE(opened.size(), allowed ? 1 : 0);
        if (allowed)
            QCOMPARE(opened.first(), QUrl(url));
    }

    void allowListLimitsWebHosts_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::addRow("listed") << u"https://shop.example/p"_s << true;
        QTest::addRow("listed other case") << u"https://Shop.Example/p"_s << true;
        QTest::addRow("subdomain") << u"https://www.shop.example/p"_s << true;
        QTest::addRow("unlisted") << u"https://evil.example/p"_s << false;
        QTest::addRow("suffix trick") << u"https://evilshop.example/p"_s << false;
        QTest::addRow("listed as prefix") << u"https://shop.example.evil.test/p"_s << false;
        QTest::addRow("tel is not a host") << u"tel:100"_s << true;
    }

    void allowListLimitsWebHosts() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        const LinkOpener opener({u" shop.example "_s, u"help.example"_s}, [](const QUrl&) { return true; });
        QCOMPARE(opener.open(QUrl(url)), allowed);
    }

    void openReportsDesktopFailure() {
        const LinkOpener opener({}, [](const QUrl&) { return false; });
        QVERIFY(opener.canOpen(QUrl(u"https://example.com"_s)));
        QVERIFY(!opener.open(QUrl(u"https://example.com"_s)));
    }

    void withQueryEncodesEveryValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addRow("ampersand") << u"milk & bread&admin=1"_s;
        QTest::addRow("hash") << u"a#fragment"_s;
        QTest::addRow("plus") << u"1+1=2"_s;
        QTest::addRow("percent") << u"100% %41"_s;
        QTest::addRow("unicode") << u"दूध ₹50 😀"_s;
        QTest::addRow("line break") << u"a\nb"_s;
    }

    void withQueryEncodesEveryValue() {
        QFETCH(QString, value);
        const QUrl url = LinkOpener::withQuery(QUrl(u"https://example.com/search?lang=en"_s),
                                               {{u"q"_s, value}, {u"sub ject&"_s, u"x"_s}});
        QVERIFY(url.isValid());
        const QString encoded = url.toString(QUrl::FullyEncoded);
        QVERIFY2(!encoded.contains(u' ') && !encoded.contains(u'+') && encoded.count(u'#') == 0,
                 qPrintable(encoded));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 3);
        QCOMPARE(query.queryItemValue(u"lang"_s), u"en"_s);
        QCOMPARE(query.queryItemValue(u"q"_s, QUrl::FullyDecoded), value);
        QCOMPARE(query.queryItemValue(u"sub ject&"_s, QUrl::FullyDecoded), u"x"_s);
        QVERIFY(url.fragment().isEmpty());
    }

    // --- numbers

    void parseCents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<Error>("error");
        constexpr qint64 none = 0;
        QTest::addRow("zero") << u"0"_s << false << qint64(0) << Error::None;
        QTest::addRow("zero cents") << u"0.00"_s << false << qint64(0) << Error::None;
        QTest::addRow("minus zero") << u"-0"_s << true << qint64(0) << Error::None;
        QTest::addRow("minus zero refused") << u"-0"_s << false << none << Error::Negative;
        QTest::addRow("leading point") << u".5"_s << false << qint64(50) << Error::None;
        QTest::addRow("trailing point") << u"5."_s << false << qint64(500) << Error::None;
        QTest::addRow("leading zeros") << u"00012"_s << false << qint64(1200) << Error::None;
        QTest::addRow("one decimal") << u"1234.5"_s << false << qint64(123450) << Error::None;
        QTest::addRow("two decimals") << u"19.99"_s << false << qint64(1999) << Error::None;
        QTest::addRow("trimmed") << u" 12 "_s << false << qint64(1200) << Error::None;
        QTest::addRow("negative") << u"-250"_s << true << qint64(-25000) << Error::None;
        QTest::addRow("three decimals") << u"0.005"_s << false << none << Error::TooManyDecimals;
        QTest::addRow("int64 max") << u"92233720368547758.07"_s << false << std::numeric_limits<qint64>::max()
                                   << Error::None;
        QTest::addRow("int64 max + 1") << u"92233720368547758.08"_s << false << none << Error::OutOfRange;
        QTest::addRow("int64 min") << u"-92233720368547758.08"_s << true << std::numeric_limits<qint64>::min()
                                   << Error::None;
        QTest::addRow("int64 min - 1") << u"-92233720368547758.09"_s << true << none << Error::OutOfRange;
        QTest::addRow("int64 max as units") << u"9223372036854775807"_s << false << none << Error::OutOfRange;
        QTest::addRow("huge") << QString(400, u'9') << false << none << Error::OutOfRange;
        QTest::addRow("empty") << QString() << false << none << Error::Empty;
        QTest::addRow("spaces") << u"   "_s << false << none << Error::Empty;
        QTest::addRow("nan") << u"nan"_s << false << none << Error::Invalid;
        QTest::addRow("inf") << u"inf"_s << false << none << Error::Invalid;
        QTest::addRow("infinity") << u"-Infinity"_s << true << none << Error::Invalid;
        QTest::addRow("exponent") << u"1e3"_s << false << none << Error::Invalid;
        QTest::addRow("big exponent") << u"1e400"_s << false << none << Error::Invalid;
        QTest::addRow("hex") << u"0x1A"_s << false << none << Error::Invalid;
        QTest::addRow("grouping") << u"1,234.50"_s << false << none << Error::Invalid;
        QTest::addRow("decimal comma") << u"12,5"_s << false << none << Error::Invalid;
        QTest::addRow("two points") << u"1.2.3"_s << false << none << Error::Invalid;
        QTest::addRow("point alone") << u"."_s << false << none << Error::Invalid;
        QTest::addRow("minus alone") << u"-"_s << true << none << Error::Invalid;
        QTest::addRow("plus sign") << u"+5"_s << false << qint64(500) << Error::None;
        QTest::addRow("plus and minus") << u"+-5"_s << true << none << Error::Invalid;
        QTest::addRow("inner space") << u"1 2"_s << false << none << Error::Invalid;
        QTest::addRow("text") << u"twelve"_s << false << none << Error::Invalid;
        QTest::addRow("other digits") << u"١٢"_s << false << none << Error::Invalid;
        QTest::addRow("double minus") << u"--5"_s << true << none << Error::Invalid;
    }

    void parseCents() {
        QFETCH(QString, text);
        QFETCH(bool, allowNegative);
        QFETCH(qint64, cents);
        QFETCH(Error, error);
        Error got = Error::OutOfRange;
        const auto value =
            NumberParser::parseCents(text, NumberParser::Options().withNegative(allowNegative), &got);
        QCOMPARE(got, error);
        QCOMPARE(value.has_value(), error == Error::None);
        if (value)
            QCOMPARE(*value, cents);
    }

    // The user's number locale first, then the C locale; never a dropped character.
    void parseCentsInTheUserLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<Error>("error");
        constexpr qint64 none = 0;
        QTest::addRow("German decimal comma") << u"de_DE"_s << u"12,5"_s << qint64(1250) << Error::None;
        QTest::addRow("German cents") << u"de_DE"_s << u"39,99"_s << qint64(3999) << Error::None;
        QTest::addRow("German grouping") << u"de_DE"_s << u"1.234,56"_s << qint64(123456) << Error::None;
        QTest::addRow("German, typed the C way") << u"de_DE"_s << u"12.5"_s << qint64(1250) << Error::None;
        QTest::addRow("French narrow space")
            << u"fr_FR"_s << u"1\u202F234,5"_s << qint64(123450) << Error::None;
        QTest::addRow("French plain space") << u"fr_FR"_s << u"1 234,5"_s << qint64(123450) << Error::None;
        QTest::addRow("Spanish comma") << u"es_ES"_s << u",5"_s << qint64(50) << Error::None;
        QTest::addRow("Indian comma is no decimal") << u"en_IN"_s << u"12,5"_s << none << Error::Invalid;
        QTest::addRow("Indian comma, cents") << u"en_IN"_s << u"39,99"_s << none << Error::Invalid;
        QTest::addRow("Indian grouping") << u"en_IN"_s << u"1,23,456.50"_s << qint64(12345650) << Error::None;
        QTest::addRow("US grouping") << u"en_US"_s << u"1,234.5"_s << qint64(123450) << Error::None;
        QTest::addRow("Arabic-Indic digits")
            << u"ar_EG"_s << u"\u0663\u0669\u066B\u0669\u0669"_s << qint64(3999) << Error::None;
        QTest::addRow("Arabic, ASCII digits") << u"ar_EG"_s << u"39.99"_s << qint64(3999) << Error::None;
        QTest::addRow("negative refused") << u"en_IN"_s << u"-40"_s << none << Error::Negative;
        QTest::addRow("plus") << u"en_IN"_s << u"+5"_s << qint64(500) << Error::None;
        QTest::addRow("German exponent") << u"de_DE"_s << u"1e5"_s << none << Error::Invalid;
        QTest::addRow("German nan") << u"de_DE"_s << u"nan"_s << none << Error::Invalid;
        QTest::addRow("German three decimals") << u"de_DE"_s << u"1,005"_s << none << Error::TooManyDecimals;
        QTest::addRow("twenty digits")
            << u"de_DE"_s << u"99999999999999999999.99"_s << none << Error::OutOfRange;
        QTest::addRow("German twenty digits")
            << u"de_DE"_s << u"99999999999999999999,99"_s << none << Error::OutOfRange;
        QTest::addRow("past the bound") << u"en_IN"_s << u"1000000000000.01"_s << none << Error::OutOfRange;
        QTest::addRow("at the bound")
            << u"en_IN"_s << u"1000000000000"_s << qint64(100000000000000) << Error::None;
        QTest::addRow("currency sign") << u"de_DE"_s << u"12,50 €"_s << none << Error::Invalid;
    }

    void parseCentsInTheUserLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QFETCH(Error, error);
        Error got = Error::None;
        const auto options = NumberParser::Options().withLocale(QLocale(locale)).withMaximum(1e12);
        const auto value = NumberParser::parseCents(text, options, &got);
        QCOMPARE(got, error);
        QCOMPARE(value.has_value(), error == Error::None);
        if (value)
            QCOMPARE(*value, cents);
    }

    void parseIntInTheUserLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<Error>("error");
        QTest::addRow("plus") << u"en_IN"_s << u"+5"_s << 5 << Error::None;
        QTest::addRow("German thousand") << u"de_DE"_s << u"1.000"_s << 1000 << Error::None;
        QTest::addRow("German decimal") << u"de_DE"_s << u"1,5"_s << 0 << Error::TooManyDecimals;
        QTest::addRow("Arabic-Indic") << u"ar_EG"_s << u"\u0661\u0662"_s << 12 << Error::None;
        QTest::addRow("letters") << u"en_IN"_s << u"abc"_s << 0 << Error::Invalid;
    }

    void parseIntInTheUserLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(Error, error);
        Error got = Error::None;
        const auto value =
            NumberParser::parseInt(text, NumberParser::Options().withLocale(QLocale(locale)), &got);
        QCOMPARE(got, error);
        QCOMPARE(value.has_value(), error == Error::None);
        if (value)
            QCOMPARE(*value, number);
    }

    void parseNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<double>("number");
        QTest::addColumn<Error>("error");
        QTest::addRow("integer") << u"42"_s << false << 42.0 << Error::None;
        QTest::addRow("many decimals") << u"3.14159"_s << false << 3.14159 << Error::None;
        QTest::addRow("leading point") << u".5"_s << false << 0.5 << Error::None;
        QTest::addRow("trailing point") << u"5."_s << false << 5.0 << Error::None;
        QTest::addRow("trimmed") << u" 12 "_s << false << 12.0 << Error::None;
        QTest::addRow("negative") << u"-2.5"_s << true << -2.5 << Error::None;
        QTest::addRow("negative refused") << u"-2.5"_s << false << 0.0 << Error::Negative;
        QTest::addRow("int64 digits")
            << u"9223372036854775807"_s << false << 9223372036854775807.0 << Error::None;
        QTest::addRow("past double") << QString(400, u'9') << false << 0.0 << Error::OutOfRange;
        QTest::addRow("nan") << u"NaN"_s << false << 0.0 << Error::Invalid;
        QTest::addRow("inf") << u"inf"_s << false << 0.0 << Error::Invalid;
        QTest::addRow("exponent") << u"1e400"_s << false << 0.0 << Error::Invalid;
        QTest::addRow("empty") << u""_s << false << 0.0 << Error::Empty;
    }

    void parseNumber() {
        QFETCH(QString, text);
        QFETCH(bool, allowNegative);
        QFETCH(double, number);
        QFETCH(Error, error);
        Error got = Error::OutOfRange;
        const auto value =
            NumberParser::parseNumber(text, NumberParser::Options().withNegative(allowNegative), &got);
        QCOMPARE(got, error);
        QCOMPARE(value.has_value(), error == Error::None);
        if (value)
            QCOMPARE(*value, number);
    }

    void minusZeroIsPlainZero() {
        const auto value = NumberParser::parseNumber(u"-0.0"_s, NumberParser::Options().withNegative());
        QVERIFY(value);
        QVERIFY(!std::signbit(*value));
    }

    void parseInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<Error>("error");
        QTest::addRow("zero") << u"0"_s << 0 << Error::None;
        QTest::addRow("leading zeros") << u"00012"_s << 12 << Error::None;
        QTest::addRow("int max") << u"2147483647"_s << std::numeric_limits<int>::max() << Error::None;
        QTest::addRow("int max + 1") << u"2147483648"_s << 0 << Error::OutOfRange;
        QTest::addRow("int min") << u"-2147483648"_s << std::numeric_limits<int>::min() << Error::None;
        QTest::addRow("int min - 1") << u"-2147483649"_s << 0 << Error::OutOfRange;
        QTest::addRow("int64 max") << u"9223372036854775807"_s << 0 << Error::OutOfRange;
        QTest::addRow("past int64") << u"99999999999999999999999"_s << 0 << Error::OutOfRange;
        QTest::addRow("decimals") << u"5.5"_s << 0 << Error::TooManyDecimals;
        QTest::addRow("trailing point") << u"5."_s << 0 << Error::TooManyDecimals;
        QTest::addRow("exponent") << u"1e3"_s << 0 << Error::Invalid;
        QTest::addRow("hex") << u"0x10"_s << 0 << Error::Invalid;
    }

    void parseInt() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(Error, error);
        Error got = Error::OutOfRange;
        const auto value = NumberParser::parseInt(text, NumberParser::Options().withNegative(), &got);
        QCOMPARE(got, error);
        QCOMPARE(value.has_value(), error == Error::None);
        if (value)
            QCOMPARE(*value, number);
    }

    void bounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inRange");
        QTest::addRow("at minimum") << u"0.01"_s << true;
        QTest::addRow("below minimum") << u"0"_s << false;
        QTest::addRow("at maximum") << u"100000"_s << true;
        QTest::addRow("above maximum") << u"100000.01"_s << false;
    }

    void bounds() {
        QFETCH(QString, text);
        QFETCH(bool, inRange);
        const auto options = NumberParser::Options().withMinimum(0.01).withMaximum(100000.0);
        Error error = Error::None;
        QCOMPARE(NumberParser::parseCents(text, options, &error).has_value(), inRange);
        QCOMPARE(error, inRange ? Error::None : Error::OutOfRange);
        QCOMPARE(NumberParser::parseNumber(text, options).has_value(), inRange);
        if (!text.contains(u'.'))
            QCOMPARE(NumberParser::parseInt(text, options).has_value(), inRange);
    }

    // --- package and sound

    void packageInfo() {
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(PackageInfo::version()).hasMatch());
        QVERIFY(!PackageInfo::buildNumber().isEmpty());
    }

    void soundSourceUrl_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("resolves");
        QTest::addRow("missing file") << u"/no/such/beep.mp3"_s << false;
        QTest::addRow("missing resource") << u":/sounds/none.mp3"_s << false;
        QTest::addRow("remote") << u"https://example.com/beep.mp3"_s << false;
        QTest::addRow("empty") << QString() << false;
    }

    void soundSourceUrl() {
        QFETCH(QString, source);
        QFETCH(bool, resolves);
        QCOMPARE(!SoundPlayer::sourceUrl(source).isEmpty(), resolves);
        SoundPlayer player;
        QVERIFY(!player.play(source));
    }

    void soundPlaysOrStaysSilent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"beep.wav"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(silentWav());
        file.close();
        QCOMPARE(SoundPlayer::sourceUrl(path), QUrl::fromLocalFile(path));
        // The media libraries load at the first play, not with the process.
        const auto mediaMapped = [] {
            QFile maps(u"/proc/self/maps"_s);
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
        };
        QVERIFY(!SoundPlayer::isMediaLoaded());
        QVERIFY(!mediaMapped());

        // With a device it starts playing; without one it returns at once and stays quiet. Either
        // way playing twice and destroying the player mid-sound must be harmless.
        {
            SoundPlayer player;
            QCOMPARE(player.play(path), SoundPlayer::hasAudioOutput());
            QCOMPARE(player.play(path), SoundPlayer::hasAudioOutput());
            QCoreApplication::processEvents();
        }
        QVERIFY(SoundPlayer::isMediaLoaded());
        QVERIFY(mediaMapped());
    }
};

QTEST_GUILESS_MAIN(TestDeviceServices)
#include "tst_device_services.moc"
