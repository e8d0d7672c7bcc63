/*
 * These tests check text and address building without creating a page. Most are table-driven: a
 * _data function lists inputs with the exact expected output, and its partner makes one call and
 * compares. The terms tests cover filling placeholders both directly and through a loaded language
 * table, the link tests compare fully encoded URLs, and the last test parses a small configuration
 * into contacts. Only the table test touches the global language service, and it resets that
 * before and after.
 */
#include "Pages/settings/support_links.h"
#include "Pages/settings/terms_text.h"
#include "platform/device/configuration.h"
#include "platform/device/installation_contacts.h"
#include "services/lang_service.h"
#include "support/await_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// The rules behind the terms and support texts: which placeholders fill which keys, and the
// addresses the support page builds from the installation's details.
class TestSettingsInfoTexts : public QObject {
    Q_OBJECT

private slots:
    void termsFillOnlyTheListedKeys_data();
    void termsFillOnlyTheListedKeys();
    void termsKeyMissingFromTheTableShowsTheKey();
    void supportMailCarriesTheSubjectAsOneValue_data();
    void supportMailCarriesTheSubjectAsOneValue();
    void chatLinkJoinsTheBaseOnce_data();
    void chatLinkJoinsTheBaseOnce();
    void contactsComeFromTheInstallation();
};

namespace {

// Sets only the values that vary. The app, company, jurisdiction and date in the expected texts
// are not given here, so they come from the code under test.
TermsText::Values sampleValues() {
    TermsText::Values values;
    values.email = u"legal@shop.example"_s;
    values.website = u"https://shop.example"_s;
    values.year = u"2031"_s;
    return values;
}

} // namespace

void TestSettingsInfoTexts::termsFillOnlyTheListedKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    QTest::addRow("every value of the first section")
        << u"terms_p1a"_s << u"{app} by {company} under {jurisdiction}"_s
        << u"Quenvar Tallyrow by Quenvar under India"_s;
    // Every occurrence has to be replaced, not just the first.
    QTest::addRow("twice in one text")
        << u"terms_p1a"_s << u"{app} and {app} again"_s << u"Quenvar Tallyrow and Quenvar Tallyrow again"_s;
    QTest::addRow("notice with date and app") << u"terms_effective_date_notice"_s << u"From {date}, {app}"_s
                                              << u"From April 2026, Quenvar Tallyrow"_s;
    QTest::addRow("contact with e-mail and website")
        << u"terms_p13a"_s << u"Write to {email} or see {website}"_s
        << u"Write to legal@shop.example or see https://shop.example"_s;
    QTest::addRow("copyright year") << u"terms_copyright"_s << u"© {year} {company}"_s << u"© 2031 Quenvar"_s;
    // Placeholders stand as written, braces and all, in keys not listed for them.
    QTest::addRow("app not listed for p7a")
        << u"terms_p7a"_s << u"{app}, {company}, {jurisdiction}"_s << u"{app}, Quenvar, India"_s;
    QTest::addRow("e-mail not listed for p1a")
        << u"terms_p1a"_s << u"{email} {app}"_s << u"{email} Quenvar Tallyrow"_s;
    // This key accepts the app but not the date, so one text shows a filled and an untouched
    // placeholder side by side.
    QTest::addRow("date only in the notice")
        << u"terms_p12"_s << u"{date} {app}"_s << u"{date} Quenvar Tallyrow"_s;
    QTest::addRow("year only in the copyright")
        << u"terms_p13a"_s << u"{year} {email}"_s << u"{year} legal@shop.example"_s;
    QTest::addRow("heading fills nothing") << u"terms_h5"_s << u"{app} {company}"_s << u"{app} {company}"_s;
    // {name} is unknown and stays, the lone brace after it stays, {app} is replaced, and the extra
    // closing brace behind it is kept. Stray braces must not confuse the search for real
    // placeholders.
    QTest::addRow("unknown placeholder and stray braces")
        << u"terms_p12"_s << u"{name} { {app}} {"_s << u"{name} { Quenvar Tallyrow} {"_s;
}

void TestSettingsInfoTexts::termsFillOnlyTheListedKeys() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, filled);
    QCOMPARE(TermsText::fill(key, text, sampleValues()), filled);
}

// Uses a table of its own with just two keys, so that terms_h5 is certain to be missing.
void TestSettingsInfoTexts::termsKeyMissingFromTheTableShowsTheKey() {
    QTemporaryDir dir;
    QFile table(dir.filePath(u"en.json"_s));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(R"({"terms_p1a": "{app} for {company}", "terms_copyright": "© {year}"})");
    // Closing writes out the buffered data; the load below would otherwise risk reading an
    // incomplete file.
    table.close();
    LangService::reset();
    // The folder must be set before the load, which looks for the language's file in it.
    LangService::setTableFolder(dir.path());
    await(LangService::load(u"en"_s));
    // Proves the table was loaded. Otherwise the key shown for terms_h5 could merely mean that
    // there was no table at all.
    QVERIFY(LangService::hasTable());
    const TermsText::Values values = sampleValues();
    QCOMPARE(TermsText::text(u"terms_p1a"_s, values), u"Quenvar Tallyrow for Quenvar"_s);
    QCOMPARE(TermsText::text(u"terms_copyright"_s, values), u"© 2031"_s);
    QCOMPARE(TermsText::text(u"terms_h5"_s, values), u"terms_h5"_s);
    // The temporary folder is deleted when the test returns, so the service must not keep pointing
    // to it.
    LangService::setTableFolder({});
    LangService::reset();
}

void TestSettingsInfoTexts::supportMailCarriesTheSubjectAsOneValue_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("encoded");
    QTest::addRow("ampersand and blanks") << u"Bug & more"_s << u"Bug%20%26%20more"_s;
    // Unescaped, the ampersand would begin a second mail field. As %26 and %3D, the characters
    // remain part of the subject.
    QTest::addRow("a second parameter stays text") << u"Hi&body=x"_s << u"Hi%26body%3Dx"_s;
    QTest::addRow("accents") << u"Café ü"_s << u"Caf%C3%A9%20%C3%BC"_s;
    // A bare hash would start the fragment and cut the subject short, and some readers take a bare
    // plus for a blank, so both are escaped.
    QTest::addRow("plus and hash") << u"1+1 #2"_s << u"1%2B1%20%232"_s;
}

void TestSettingsInfoTexts::supportMailCarriesTheSubjectAsOneValue() {
    QFETCH(QString, subject);
    QFETCH(QString, encoded);
    const QUrl url = SupportLinks::mailWithSubject(u"help@shop.example"_s, subject);
    QVERIFY(url.isValid());
    QCOMPARE(url.toString(QUrl::FullyEncoded), u"mailto:help@shop.example?subject="_s + encoded);
    // Decoding must give back the original subject, and the next line checks that it did not split
    // into further parameters.
    QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded), subject);
    QCOMPARE(QUrlQuery(url).queryItems().size(), 1);
}

void TestSettingsInfoTexts::chatLinkJoinsTheBaseOnce_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("link");
    // Blanks become %20 while commas stay as they are. The greeting is the same for every base and
    // phone.
    const QString greeting = u"?text=Hello%20Quenvar%20Support,%20I%20need%20help%20with%20the%20app."_s;
    QTest::addRow("plain base") << u"https://wa.me"_s << u"+255 712 345 678"_s
                                << u"https://wa.me/255712345678"_s + greeting;
    QTest::addRow("base with a trailing slash")
        << u"https://wa.me/"_s << u"+255 712 345 678"_s << u"https://wa.me/255712345678"_s + greeting;
    // Two trailing slashes collapse to the single one before the number, and the phone keeps only
    // its digits.
    QTest::addRow("brackets and dashes") << u"https://chat.example//"_s << u"+255 (712) 345-678"_s
                                         << u"https://chat.example/255712345678"_s + greeting;
}

void TestSettingsInfoTexts::chatLinkJoinsTheBaseOnce() {
    QFETCH(QString, base);
    QFETCH(QString, phone);
    QFETCH(QString, link);
    const QUrl url = SupportLinks::chat(base, phone);
    QCOMPARE(url.toString(QUrl::FullyEncoded), link);
    // Looks at the path alone, since the whole URL has a double slash after its scheme.
    QVERIFY(!url.path().contains(u"//"_s));
}

void TestSettingsInfoTexts::contactsComeFromTheInstallation() {
    const InstallationContacts defaults;
    // Covers three cases at once: three trailing slashes on the chat base, a legal address made
    // only of blanks, and keys such as the website that are not given.
    const InstallationContacts contacts = InstallationContacts::from(Configuration::parse(
        u"support_email=help@shop.example\nchat_base=https://chat.example///\nsupport_phone=+91 98765 43210\n"
        "legal_email=   \nteam_lead=Asha Verma\n"_s));
    QCOMPARE(contacts.supportEmail, u"help@shop.example"_s);
    // All the trailing slashes are removed while the contacts are read.
    QCOMPARE(contacts.chatBase, u"https://chat.example"_s);
    // The plus sign and the blanks are dropped, leaving country code and number as one run of
    // digits.
    QCOMPARE(contacts.supportPhoneDigits(), u"919876543210"_s);
    QCOMPARE(contacts.teamLead, u"Asha Verma"_s);
    // Blank or absent values keep the shipped details.
    QCOMPARE(contacts.legalEmail, defaults.legalEmail);
    // Spelled out instead of compared with the defaults, so that an accidental change to a shipped
    // value is noticed.
    QCOMPARE(contacts.privacyEmail, u"privacy@quenvar.com"_s);
    QCOMPARE(contacts.website, u"https://quenvar.com"_s);
}

// Creates only a QCoreApplication, which is enough because no test here makes a widget, so no
// display is needed.
QTEST_GUILESS_MAIN(TestSettingsInfoTexts)
#include "tst_settings_info_texts.moc"
