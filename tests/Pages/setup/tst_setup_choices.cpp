/*
 * Checks the tables behind the setup choices: the locale picked for a currency code, the country
 * list, and the language options with their lookup by code. The locale check runs once per data
 * row, while the other two compare the lists with fixed sizes, orders and names, so a change to a
 * table has to be matched here.
 */
#include "Pages/setup/setup_choices.h"

#include <algorithm>

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSetupChoices : public QObject {
    Q_OBJECT

private slots:
    void localeFor_data();
    void localeFor();
    void countriesStartWithTanzaniaThenAlphabetical();
    void languagesInGridOrder();
};

void TestSetupChoices::localeFor_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::addRow("shilling of Tanzania") << u"TZS"_s << u"sw_TZ"_s;
    QTest::addRow("euro") << u"EUR"_s << u"en_EU"_s;
    QTest::addRow("rupee") << u"INR"_s << u"en_IN"_s;
    QTest::addRow("Kenyan shilling") << u"KES"_s << u"sw_KE"_s;
    QTest::addRow("last of the table") << u"HNL"_s << u"es_HN"_s;
    // A code without an entry falls back to en_US. The lookup is exact, so "tzs" and " EUR" land
    // there too although TZS and EUR are listed.
    QTest::addRow("not in the table") << u"UGX"_s << u"en_US"_s;
    QTest::addRow("case counts") << u"tzs"_s << u"en_US"_s;
    QTest::addRow("blanks count") << u" EUR"_s << u"en_US"_s;
    QTest::addRow("empty") << QString() << u"en_US"_s;
}

void TestSetupChoices::localeFor() {
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QCOMPARE(SetupChoices::localeFor(code), locale);
}

void TestSetupChoices::countriesStartWithTanzaniaThenAlphabetical() {
    const QStringList& countries = SetupChoices::allCountries();
    QCOMPARE(countries.size(), 196);
    QCOMPARE(countries.first(), u"Tanzania"_s);
    const QStringList rest = countries.mid(1);
    // The sort check lets equal neighbours pass; the set size below is what rules out duplicates.
    QVERIFY(std::is_sorted(rest.begin(), rest.end()));
    QCOMPARE(QSet<QString>(countries.begin(), countries.end()).size(), 196);
    QCOMPARE(rest.first(), u"Afghanistan"_s);
    QCOMPARE(rest.last(), u"Zimbabwe"_s);
    QVERIFY(countries.contains(u"Congo (Brazzaville)"_s));
    QVERIFY(countries.contains(u"Guinea-Bissau"_s));
}

void TestSetupChoices::languagesInGridOrder() {
    QStringList codes;
    for (const SetupChoices::LangOption& option : SetupChoices::langOptions()) {
        codes.append(option.code);
        QVERIFY(!option.nativeName.isEmpty());
        QVERIFY(!option.flag.isEmpty());
    }
    QCOMPARE(codes, (QStringList{u"en"_s, u"sw"_s, u"hi"_s, u"es"_s, u"ar"_s, u"fr"_s, u"pt"_s}));
    QCOMPARE(SetupChoices::findLang(u"pt"_s)->englishName, u"Portuguese"_s);
    // An unknown code gives a null pointer, so a result has to be checked before it is used.
    QCOMPARE(SetupChoices::findLang(u"de"_s), nullptr);
}

QTEST_MAIN(TestSetupChoices)
#include "tst_setup_choices.moc"
