/*
 * Drives CurrencyService through its whole life against a catalogue file written to a temporary
 * config folder: queries before loading, failed loads, an empty load, a real one, then lookups,
 * searches and display text on what was loaded. Qt Test calls the slots in declaration order, and
 * the later ones rely on the six entries left by the earlier ones. The last check leaves that
 * folder aside and examines the catalogue embedded in the resources.
 */
#include "services/currency_service.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the entries, so comparing the result also checks sorting, not just which
// entries are present.
QStringList codes(const QList<CurrencyInfo>& entries) {
    QStringList result;
    for (const CurrencyInfo& entry : entries)
        result.append(entry.code());
    return result;
}

// A small catalogue whose names test the sort: capitals first, non-ASCII initials last.
const QByteArray kSmallCatalogue = R"({
  "a": {"code": "TZS", "name": "Tanzanian Shilling", "symbol": "TZS", "symbol_native": "TSh", "decimal_digits": 2},
  "b": {"code": "KES", "name": "Kenyan Shilling", "symbol": "Ksh", "symbol_native": "Ksh", "decimal_digits": 2},
  "c": {"code": "CVE", "name": "Cape Verdean Escudo", "symbol": "CV$", "symbol_native": "", "decimal_digits": 2},
  "d": {"code": "ZZL", "name": "Écu test", "symbol": "E", "symbol_native": "é", "decimal_digits": 0},
  "e": {"code": "ZZS", "name": "small letters", "symbol": "s", "symbol_native": "", "decimal_digits": 3,
        "extra": [1, 2]},
  "f": {"code": "INR", "name": "Indian Rupee", "symbol": "Rs", "symbol_native": "₹", "decimal_digits": 2.0}
})";

} // namespace

// The catalogue is process-wide and never cleared, so these functions run in order: failures and
// the empty catalogue first, then the small catalogue.
class TestCurrencyService : public QObject {
    Q_OBJECT

private:
    // Replaces the whole file on each call. The content is flushed when the local QFile is
    // destroyed on return, so a load started afterwards sees all of it. A failing QVERIFY here
    // leaves only this helper; the calling test is marked failed but runs on.
    void writeAsset(const QByteArray& content) {
        const QString folder = m_config.filePath(u"quenvar-tallyrow/assets"_s);
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + u"/currencies.json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir m_config;

private slots:
    // Must come before the first load, because the variable directs the service to the folder that
    // writeAsset fills.
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void beforeLoadEverythingIsEmpty() {
        QVERIFY(CurrencyService::all().isEmpty());
        QCOMPARE(CurrencyService::findByCode(u"TZS"_s), std::nullopt);
        QVERIFY(CurrencyService::search(QString()).isEmpty());
        QVERIFY(CurrencyService::search(u"a"_s).isEmpty());
    }

    // Apart from the first two rows, each asset is well-formed JSON with an object at the top, so
    // the failure has to come from checking the entries.
    void illFormedAssetLoadsNothing_data() {
        QTest::addColumn<QByteArray>("asset");
        // The three plain string fields without braces; the rows add the remaining fields, leaving
        // out or spoiling one, so that a single defect causes the failure.
        const QByteArray good = R"("code": "TZS", "name": "Tanzanian Shilling", "symbol": "TZS")";
        QTest::addRow("not JSON") << QByteArray("{\"TZS\": ");
        QTest::addRow("a list") << QByteArray("[]");
        QTest::addRow("entry not an object") << QByteArray(R"({"TZS": "Tanzanian Shilling"})");
        QTest::addRow("no decimal digits") << R"({"TZS": {)" + good + R"(, "symbol_native": "TSh"}})";
        QTest::addRow("decimal digits as text")
            << R"({"TZS": {)" + good + R"(, "symbol_native": "TSh", "decimal_digits": "2"}})";
        // Whole numbers are what counts, not how they are written: 2.5 is refused here, while the
        // 2.0 of INR in the small catalogue loads.
        QTest::addRow("decimal digits with a fraction")
            << R"({"TZS": {)" + good + R"(, "symbol_native": "TSh", "decimal_digits": 2.5}})";
        // The field has to be present and a string, but may be empty: CVE in the small catalogue
        // loads with "".
        QTest::addRow("no native symbol") << R"({"TZS": {)" + good + R"(, "decimal_digits": 2}})";
        QTest::addRow("null native symbol")
            << R"({"TZS": {)" + good + R"(, "symbol_native": null, "decimal_digits": 2}})";
        QTest::addRow("number code") << QByteArray(
            R"({"X": {"code": 834, "name": "N", "symbol": "S", "symbol_native": "", "decimal_digits": 2}})");
        // TZS is complete and KES lacks its native symbol. One bad entry rejects the whole asset,
        // so TZS must not appear either.
        QTest::addRow("one bad entry among good ones")
            << R"({"TZS": {)" + good + R"(, "symbol_native": "TSh", "decimal_digits": 2},
                  "KES": {"code": "KES", "name": "Kenyan Shilling", "symbol": "Ksh", "decimal_digits": 2}})";
    }
    void illFormedAssetLoadsNothing() {
        QFETCH(QByteArray, asset);
        writeAsset(asset);
        // An error inside the load task surfaces as an exception from await. The catalogue must
        // still be empty afterwards, or the following rows and the empty-object test would start
        // from leftover entries.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(CurrencyService::load()));
        QVERIFY(CurrencyService::all().isEmpty());
    }

    // An empty object is a valid asset, so the first load succeeds with no entries. Being loaded
    // is judged by having entries: the second load therefore reads the file again and gets six.
    void emptyObjectLoadsAndIsReadAgain() {
        writeAsset("{}");
        await(CurrencyService::load());
        QVERIFY(CurrencyService::all().isEmpty());
        writeAsset(kSmallCatalogue);
        await(CurrencyService::load());
        QCOMPARE(CurrencyService::all().size(), 6);
    }

    // The broken content is the probe: had load opened the file again, await would have thrown as
    // it does for the ill-formed assets.
    void loadedOnce() {
        writeAsset("not JSON any more");
        await(CurrencyService::load()); // reads nothing: the catalogue is filled
        QCOMPARE(CurrencyService::all().size(), 6);
    }

    // The sort key is the name, not the code. "small letters" (ZZS) precedes "Écu test" (ZZL)
    // because s is U+0073 and É is U+00C9; sorting by code would put ZZL first.
    void sortedByCodeUnits() {
        // Capitals before small letters, a non-ASCII initial after all of them.
        QCOMPARE(codes(CurrencyService::all()),
                 (QStringList{u"CVE"_s, u"INR"_s, u"KES"_s, u"TZS"_s, u"ZZS"_s, u"ZZL"_s}));
    }

    void findByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::addRow("small letters") << u"tzs"_s << u"TZS"_s;
        QTest::addRow("exact") << u"KES"_s << u"KES"_s;
        QTest::addRow("mixed") << u"iNr"_s << u"INR"_s;
        QTest::addRow("unknown") << u"XYZ"_s << QString();
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("not trimmed") << u" TZS"_s << QString();
    }
    void findByCode() {
        QFETCH(QString, code);
        QFETCH(QString, found);
        const std::optional<CurrencyInfo> entry = CurrencyService::findByCode(code);
        // A missing entry becomes an empty string, which matches the empty "found" column of the
        // rows that expect nothing.
        QCOMPARE(entry ? entry->code() : QString(), found);
    }

    // The query is matched without regard to case as a part of name, code, symbol or native
    // symbol, and hits keep the catalogue's order: "shilling" gives KES before TZS because Kenyan
    // sorts before Tanzanian.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("by name") << u"shilling"_s << QStringList{u"KES"_s, u"TZS"_s};
        QTest::addRow("capitals") << u"SHILLING"_s << QStringList{u"KES"_s, u"TZS"_s};
        QTest::addRow("by code") << u"inr"_s << QStringList{u"INR"_s};
        QTest::addRow("by symbol") << u"cv$"_s << QStringList{u"CVE"_s};
        QTest::addRow("by native symbol") << u"₹"_s << QStringList{u"INR"_s};
        QTest::addRow("native symbol folded") << u"tsh"_s << QStringList{u"TZS"_s};
        QTest::addRow("non-ASCII folded") << u"ÉCU"_s << QStringList{u"ZZL"_s};
        // A blank is a real query, unlike an empty one. It finds all six entries because each name
        // has a space between its words.
        QTest::addRow("one blank") << u" "_s
                                   << QStringList{u"CVE"_s, u"INR"_s, u"KES"_s, u"TZS"_s, u"ZZS"_s, u"ZZL"_s};
        QTest::addRow("leading blank does not match a code") << u" tzs"_s << QStringList();
        // The trailing blank is kept and matches the space inside "Kenyan Shilling".
        QTest::addRow("not trimmed") << u"kenyan "_s << QStringList{u"KES"_s};
        QTest::addRow("nothing") << u"zloty"_s << QStringList();
        // An empty native symbol matches nothing by itself: "$" comes only from CVE's symbol.
        QTest::addRow("empty native symbol") << u"$"_s << QStringList{u"CVE"_s};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(codes(CurrencyService::search(query)), expected);
    }

    // Equal data pointers show that an empty query hands back the shared list without copying its
    // entries. Using constData matters, since a non-const access could detach the list and change
    // the pointer.
    void emptyQueryGivesTheCatalogueItself() {
        const QList<CurrencyInfo> whole = CurrencyService::search(QString());
        QCOMPARE(whole, CurrencyService::all());
        QCOMPARE(whole.constData(), CurrencyService::all().constData());
    }

    // The native symbol is preferred and the plain one steps in when it is empty: TZS shows "TSh",
    // CVE shows "CV$". Both lookups are dereferenced unchecked, so the small catalogue must
    // already be loaded.
    void displaySymbolAndText() {
        const CurrencyInfo tzs = *CurrencyService::findByCode(u"TZS"_s);
        QCOMPARE(tzs.displaySymbol(), u"TSh"_s);
        QCOMPARE(tzs.toString(), u"TZS — Tanzanian Shilling (TSh)"_s);
        const CurrencyInfo cve = *CurrencyService::findByCode(u"CVE"_s);
        QCOMPARE(cve.symbolNative(), QString());
        QCOMPARE(cve.displaySymbol(), u"CV$"_s);
        QCOMPARE(cve.toString(), u"CVE — Cape Verdean Escudo (CV$)"_s);
    }

    void shippedCatalogueIsComplete() {
        QFile file(u":/assets/currencies.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Parses the text directly instead of going through load, which would read nothing now
        // that the catalogue is filled.
        const QList<CurrencyInfo> entries = CurrencyService::parseCatalogue(text);
        QVERIFY2(entries.size() >= 150, qPrintable(QString::number(entries.size())));

        // The raw JSON is walked as well, because the object keys can't be seen in the parsed
        // list.
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        static const QRegularExpression isoCode(u"^[A-Z]{3}$"_s);
        QSet<QString> seen;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            const QString code = entry.value(u"code"_s).toString();
            QVERIFY2(isoCode.match(code).hasMatch(), qPrintable(code));
            // A stricter rule than the parser's, which accepts the keys "a" to "f" of the small
            // catalogue.
            QCOMPARE(it.key(), code);
            QVERIFY2(!seen.contains(code), qPrintable(code));
            seen.insert(code);
            QVERIFY2(!entry.value(u"name"_s).toString().isEmpty(), qPrintable(code));
            QVERIFY2(!entry.value(u"symbol"_s).toString().isEmpty(), qPrintable(code));
            // A missing, non-numeric or fractional value yields -1, which the next check refuses
            // along with other digit counts such as 1 or 4.
            const int digits = entry.value(u"decimal_digits"_s).toInt(-1);
            QVERIFY2(digits == 0 || digits == 2 || digits == 3, qPrintable(code));
        }
        // The size check alone would pass if one of these codes were dropped, so they are required
        // by name.
        for (const QString& code : {u"TZS"_s, u"KES"_s, u"UGX"_s, u"INR"_s, u"USD"_s, u"EUR"_s, u"GBP"_s,
                                    u"NGN"_s, u"ZAR"_s, u"JPY"_s, u"BRL"_s})
            QVERIFY2(seen.contains(code), qPrintable(code));
    }
};

QTEST_GUILESS_MAIN(TestCurrencyService)
#include "tst_currency_service.moc"
