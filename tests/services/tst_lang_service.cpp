/*
 * Checks how a static language service finds JSON translation tables, turns keys into texts and
 * keeps the chosen language. Tests write tables into a temporary folder, call load(),
 * setLanguage() or init(), wait for the task with await(), then read the result through t(),
 * plural(), locale() or count(). The service's state belongs to the process, so init() and
 * cleanup() attach and detach the folder and the preferences around each test. Tests that count
 * signals create their spy after the setup calls whose signals must not count. Rules that need no
 * table, such as plural forms and digit replacement, are called directly.
 */
#include "platform/device/device_preferences.h"
#include "services/lang_service.h"
#include "support/await_task.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLangService : public QObject {
    Q_OBJECT

private:
    // The tables sit one level below the temporary folder. This leaves room beside them for the
    // preferences file and for files that a language code must not be able to reach.
    QString tables() const { return m_dir.filePath(u"lang"_s); }

    // Truncate lets a test replace a table that init() already wrote. The QFile closes when the
    // helper returns, so the content is on disk before a following load() reads it. A failing
    // QVERIFY leaves just this helper: the test is marked as failed, but the calling function goes
    // on.
    void writeTable(const QString& code, const QByteArray& content) {
        QFile file(tables() + u'/' + code + u".json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // The result of the removal is ignored, so removing a table that does not exist is no error
    // here.
    void removeTable(const QString& code) { QFile::remove(tables() + u'/' + code + u".json"_s); }

    // One folder serves the whole run, since Qt Test uses a single object for all tests. Whatever
    // a test leaves in it stays until init() clears it.
    QTemporaryDir m_dir;
    // Owned here, while the service gets the raw pointer. cleanup() must detach it before the next
    // init() replaces the object. Being declared after m_dir, it is also destroyed before the
    // folder is.
    std::unique_ptr<DevicePreferences> m_prefs;

private slots:
    // Qt Test calls this before each test function, and for data-driven tests before each row. A
    // row therefore can't see tables, stored languages or loaded texts from the row before it.
    void init() {
        QVERIFY(m_dir.isValid());
        QDir(tables()).removeRecursively();
        QVERIFY(QDir().mkpath(tables()));
        // The file has to go before the new DevicePreferences is built on the same path. Otherwise
        // an app_lang stored by an earlier test could decide which language init() of the service
        // loads.
        QFile::remove(m_dir.filePath(u"preferences.ini"_s));
        m_prefs = std::make_unique<DevicePreferences>(m_dir.filePath(u"preferences.ini"_s));
        LangService::setPreferences(m_prefs.get());
        LangService::setTableFolder(tables());
        // After this no table is held, the current language is "en" and the notifier holds "en".
        // Several tests below start from exactly this state.
        LangService::reset();
        // English is the table that load() falls back to, so it is present unless a test removes
        // it. The two tables share their keys, which makes the text of a key show which one is
        // loaded.
        writeTable(u"en"_s, R"({"nav_home": "Home", "greeting": "Hello"})");
        writeTable(u"sw"_s, R"({"nav_home": "Nyumbani", "greeting": "Habari"})");
    }

    // Runs after failed tests too. It takes the preferences pointer and the folder back out of the
    // static service, so nothing there refers to objects of a finished test.
    void cleanup() {
        LangService::setPreferences(nullptr);
        LangService::setTableFolder({});
        LangService::reset();
    }

    // With no table each lookup counts as a miss: the fallback is returned if one was passed, else
    // the key itself.
    void beforeAnyLoadTheKeyComesBack() {
        QCOMPARE(LangService::t(u"nav_home"_s), u"nav_home"_s);
        QCOMPARE(LangService::t(u"retry"_s, {}, u"Try Again"_s), u"Try Again"_s);
        QVERIFY(!LangService::hasTable());
    }

    // The hasFallback column is needed because an empty fallback differs from none. For the key
    // "absent", an empty fallback gives an empty text, while no fallback gives "absent".
    void valuesBecomeTexts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hasFallback");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        QTest::addRow("text") << u"text"_s << false << QString() << u"Records"_s;
        // An empty string in the table is a real translation. The fallback is for keys that are
        // absent or null, not for texts that happen to be empty.
        QTest::addRow("empty text wins over a fallback") << u"empty"_s << true << u"Try Again"_s << QString();
        QTest::addRow("null gives the fallback") << u"nothing"_s << true << u"Try Again"_s << u"Try Again"_s;
        QTest::addRow("null without fallback gives the key")
            << u"nothing"_s << false << QString() << u"nothing"_s;
        QTest::addRow("absent gives the key") << u"absent"_s << false << QString() << u"absent"_s;
        QTest::addRow("absent gives the fallback") << u"absent"_s << true << u"Try Again"_s << u"Try Again"_s;
        QTest::addRow("empty fallback") << u"absent"_s << true << QString() << QString();
        QTest::addRow("integer") << u"three"_s << false << QString() << u"3"_s;
        QTest::addRow("negative integer") << u"minus"_s << false << QString() << u"-4"_s;
        QTest::addRow("true") << u"yes"_s << false << QString() << u"true"_s;
        QTest::addRow("false") << u"no"_s << false << QString() << u"false"_s;
        // The spelling of a number in the JSON decides its text: 3 gives "3", 1.0 gives "1.0" and
        // 1e3 gives "1000.0". A parser that keeps just a double can't tell 1.0 from 1, so
        // replacing the parser can break these rows.
        QTest::addRow("1.0 stays 1.0") << u"one"_s << false << QString() << u"1.0"_s;
        QTest::addRow("fraction") << u"half"_s << false << QString() << u"2.5"_s;
        QTest::addRow("exponent") << u"thousand"_s << false << QString() << u"1000.0"_s;
        QTest::addRow("later duplicate wins") << u"dup"_s << false << QString() << u"7"_s;
    }
    void valuesBecomeTexts() {
        QFETCH(QString, key);
        QFETCH(bool, hasFallback);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        // The nested object repeats the key "one" with 1.5 after the outer 1.0. The row for "one"
        // still expects "1.0", so keys of inner objects must not leak into the table. "dup"
        // appears twice with different number types, and the second value counts.
        writeTable(u"en"_s, R"({"text": "Records", "empty": "", "nothing": null, "three": 3, "minus": -4,
            "yes": true, "no": false, "one": 1.0, "half": 2.5, "thousand": 1e3,
            "nested": {"one": 1.5}, "dup": 2.0, "dup": 7})");
        await(LangService::load(u"en"_s));
        // The two calls can't be merged: passing an empty fallback would turn the expected key
        // into an empty text.
        const QString text = hasFallback ? LangService::t(key, {}, fallback) : LangService::t(key);
        QCOMPARE(text, expected);
    }

    void placeholders_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<LangArgs>("args");
        QTest::addColumn<QString>("expected");
        // A single entry replaces all places where its name occurs, here both.
        QTest::addRow("twice") << u"count"_s << LangArgs{{u"n"_s, u"3"_s}} << u"3 of 3"_s;
        QTest::addRow("empty args keep placeholders") << u"count"_s << LangArgs{} << u"{n} of {n}"_s;
        QTest::addRow("unknown placeholder stays")
            << u"pair"_s << LangArgs{{u"a"_s, u"x"_s}} << u"x and {b}"_s;
        // Arguments are applied one after the other over the whole text, so their order matters.
        // "[{a}]" becomes "[{b}]" after the first entry and "[done]" after the second.
        QTest::addRow("later entry replaces an inserted placeholder")
            << u"one"_s << LangArgs{{u"a"_s, u"{b}"_s}, {u"b"_s, u"done"_s}} << u"[done]"_s;
        // The same entries the other way round: {b} is not in the text yet when its turn comes,
        // and the later insertion of "{b}" is not looked at again. LangArgs must therefore keep
        // the order in which entries are given.
        QTest::addRow("earlier entry does not see a later insertion")
            << u"one"_s << LangArgs{{u"b"_s, u"done"_s}, {u"a"_s, u"{b}"_s}} << u"[{b}]"_s;
        // The key is not in the table, so it is returned as the text, and the arguments are then
        // filled into it: {n} becomes 7.
        QTest::addRow("applies to a returned key")
            << u"missing {n}"_s << LangArgs{{u"n"_s, u"7"_s}} << u"missing 7"_s;
    }
    void placeholders() {
        QFETCH(QString, key);
        QFETCH(LangArgs, args);
        QFETCH(QString, expected);
        writeTable(u"en"_s, R"({"count": "{n} of {n}", "pair": "{a} and {b}", "one": "[{a}]"})");
        await(LangService::load(u"en"_s));
        QCOMPARE(LangService::t(key, args), expected);
    }

    // Nothing is loaded here, which shows that arguments are filled into a fallback without any
    // table.
    void placeholdersInAFallback() {
        QCOMPARE(LangService::t(u"absent"_s, {{u"error"_s, u"disk full"_s}}, u"Failed: {error}"_s),
                 u"Failed: disk full"_s);
    }

    // A table that can't be read as a JSON object counts as missing, and English is loaded
    // instead. currentLanguage() then reports "en", the table really held, and not the code that
    // was asked for.
    void loadFallsBackToEnglish_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("greeting");
        QTest::addRow("table present") << u"sw"_s << QByteArray() << u"sw"_s << u"Habari"_s;
        QTest::addRow("no table") << u"de"_s << QByteArray() << u"en"_s << u"Hello"_s;
        // The text breaks off after the colon, so parsing fails. The next row is valid JSON but an
        // array, and has to end the same way.
        QTest::addRow("not JSON") << u"fr"_s << QByteArray("{\"greeting\": ") << u"en"_s << u"Hello"_s;
        QTest::addRow("not an object") << u"fr"_s << QByteArray("[\"Bonjour\"]") << u"en"_s << u"Hello"_s;
        // The file is looked up under the full code, pt_BR.json, and the region stays part of the
        // current language.
        QTest::addRow("region code") << u"pt_BR"_s << QByteArray(R"({"greeting": "Olá"})") << u"pt_BR"_s
                                     << u"Olá"_s;
    }
    void loadFallsBackToEnglish() {
        QFETCH(QString, code);
        QFETCH(QByteArray, content);
        QFETCH(QString, language);
        QFETCH(QString, greeting);
        // Rows without content rely on the folder as init() left it: "sw" has a table and "de" has
        // none.
        if (!content.isEmpty())
            writeTable(code, content);
        await(LangService::load(code));
        QCOMPARE(LangService::currentLanguage(), language);
        QCOMPARE(LangService::t(u"greeting"_s), greeting);
    }

    // English has nothing further to fall back to. If its own table is missing, load("en") ends
    // without an exception and the held table stays. For another code both the table and the
    // English fallback are missing, and that throws. In both cases texts and current language must
    // still belong together.
    void missingEnglishKeepsTheTable() {
        await(LangService::load(u"sw"_s));
        removeTable(u"en"_s);
        await(LangService::load(u"en"_s)); // silent
        QCOMPARE(LangService::currentLanguage(), u"sw"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Habari"_s);

        // Another code without a table now fails, and nothing changes.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(LangService::load(u"de"_s)));
        QCOMPARE(LangService::currentLanguage(), u"sw"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Habari"_s);
    }

    // Codes are judged by their form, not by whether a table exists: two or three lowercase
    // letters, optionally followed by a separator and a further part, as in pt_BR or zh-Hant. The
    // code becomes part of a file name, so path characters have to be refused.
    void onlyLanguageCodesBecomePaths_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("two letters") << u"sw"_s << true;
        QTest::addRow("three letters") << u"fil"_s << true;
        QTest::addRow("region") << u"pt_BR"_s << true;
        QTest::addRow("script") << u"zh-Hant"_s << true;
        QTest::addRow("empty") << QString() << false;
        QTest::addRow("one letter") << u"e"_s << false;
        QTest::addRow("four letters") << u"engl"_s << false;
        QTest::addRow("capitals") << u"EN"_s << false;
        QTest::addRow("parent folder") << u"../evil"_s << false;
        QTest::addRow("below a folder") << u"sw/../evil"_s << false;
        QTest::addRow("absolute") << u"/tmp/evil"_s << false;
        // A regular expression ending in $ also matches before a final newline, so a pattern
        // anchored that way would accept this code.
        QTest::addRow("trailing newline") << u"sw\n"_s << false;
        QTest::addRow("dangling separator") << u"en_"_s << false;
        QTest::addRow("blank") << u"s w"_s << false;
    }
    void onlyLanguageCodesBecomePaths() {
        QFETCH(QString, code);
        QFETCH(bool, accepted);
        QCOMPARE(LangService::isLanguageCode(code), accepted);
        if (accepted)
            return;
        // A readable table outside the folder must not be reached.
        QFile evil(m_dir.filePath(u"evil.json"_s));
        // The file lies in the parent of the table folder, exactly where "../evil" plus ".json"
        // would lead. If the code were used as a path, the greeting would come from here.
        QVERIFY(evil.open(QIODevice::WriteOnly | QIODevice::Truncate));
        evil.write(R"({"greeting": "pwned"})");
        // Closing writes the buffered content out. An empty file would fail to parse, and the test
        // would pass without proving anything.
        evil.close();
        // A refused code does not throw: it is handled like a language without a table and ends in
        // English. The notifier still takes the requested code, even an empty one.
        await(LangService::setLanguage(code));
        QCOMPARE(LangService::t(u"greeting"_s), u"Hello"_s);
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
        QCOMPARE(LangService::langNotifier().value(), code);
    }

    // The signal is sent when the notifier's value changes, not whenever a load finishes. Starting
    // in English therefore loads the table without a signal.
    void initWithoutPreference() {
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        await(LangService::init());
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
        QCOMPARE(LangService::t(u"nav_home"_s), u"Home"_s);
        QCOMPARE(LangService::langNotifier().value(), u"en"_s);
        QCOMPARE(changed.count(), 0); // it already held "en"
    }

    // With no stored language the service asks for "en", whose missing table is tolerated.
    // Start-up succeeds and lookups give back their keys.
    void initWithoutAnyTable() {
        removeTable(u"en"_s);
        await(LangService::init());
        QVERIFY(!LangService::hasTable());
        QCOMPARE(LangService::t(u"nav_home"_s), u"nav_home"_s);
    }

    // The language is stored under app_lang before init() reads it. The signal's argument is the
    // new code.
    void initWithStoredLanguage() {
        QVERIFY(m_prefs->setString(u"app_lang"_s, u"sw"_s));
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        await(LangService::init());
        QCOMPARE(LangService::t(u"nav_home"_s), u"Nyumbani"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), u"sw"_s);
    }

    // A stored "sw" makes this an ordinary load, so losing both its table and the English one
    // throws, unlike a start without a preference. The current language has already changed by
    // then, although no table is held.
    void initWithStoredLanguageAndNoTablesFails() {
        QVERIFY(m_prefs->setString(u"app_lang"_s, u"sw"_s));
        removeTable(u"sw"_s);
        removeTable(u"en"_s);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(LangService::init()));
        QVERIFY(!LangService::hasTable());
        QCOMPARE(LangService::currentLanguage(), u"sw"_s); // set before the load
    }

    // A complete switch touches three places: the stored preference, the loaded table with its
    // code, and the notifier. The failure tests below show the order in which they change.
    void setLanguageLoadsAndNotifies() {
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        await(LangService::setLanguage(u"sw"_s));
        QCOMPARE(m_prefs->string(u"app_lang"_s), u"sw"_s);
        QCOMPARE(LangService::currentLanguage(), u"sw"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Habari"_s);
        QCOMPARE(changed.count(), 1);
    }

    void setLanguageWithTheLoadedCodeOnlyStores() {
        await(LangService::setLanguage(u"sw"_s));
        // The preference is changed behind the service's back, so that storing "sw" again becomes
        // visible. The table is changed on disk as well, so that a reload would show up in the
        // greeting.
        QVERIFY(m_prefs->setString(u"app_lang"_s, u"fr"_s));
        writeTable(u"sw"_s, R"({"greeting": "Changed on disk"})");
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);

        await(LangService::setLanguage(u"sw"_s));
        QCOMPARE(m_prefs->string(u"app_lang"_s), u"sw"_s);    // stored again
        QCOMPARE(LangService::t(u"greeting"_s), u"Habari"_s); // not reloaded
        QCOMPARE(changed.count(), 0);
    }

    // Skipping the load takes both an equal code and a held table. Comparing just the codes would
    // leave the texts empty after a first setLanguage("en").
    void setLanguageWithTheCurrentCodeLoadsAnEmptyTable() {
        // "en" is current at start, but no table is held yet: it is loaded.
        await(LangService::setLanguage(u"en"_s));
        QCOMPARE(LangService::t(u"greeting"_s), u"Hello"_s);
    }

    // Starts from Swahili so that the move to English can be seen. The preference and the notifier
    // keep the requested "de", while currentLanguage() names the table in use. Code that needs the
    // language of the shown texts must ask currentLanguage().
    void setLanguageWithoutTable() {
        await(LangService::setLanguage(u"sw"_s));
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        await(LangService::setLanguage(u"de"_s));
        QCOMPARE(m_prefs->string(u"app_lang"_s), u"de"_s);
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Hello"_s);
        QCOMPARE(LangService::langNotifier().value(), u"de"_s); // the requested code
        QCOMPARE(changed.count(), 1);

        // The next start reads "de" and lands on English again.
        LangService::reset();
        await(LangService::init());
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Hello"_s);
    }

    // The order is store, load, notify. When the load throws, the new preference is already saved,
    // but the old table and language remain and no signal goes out.
    void setLanguageStoresBeforeAFailingLoad() {
        await(LangService::setLanguage(u"sw"_s));
        // Without this "de" would simply land on English, as in the test before, and nothing would
        // throw.
        removeTable(u"en"_s);
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(LangService::setLanguage(u"de"_s)));
        QCOMPARE(m_prefs->string(u"app_lang"_s), u"de"_s);
        QCOMPARE(LangService::currentLanguage(), u"sw"_s);
        QCOMPARE(LangService::t(u"greeting"_s), u"Habari"_s);
        QCOMPARE(changed.count(), 0);
    }

    // Storing comes first, so a failure there ends the call before anything is loaded or
    // announced. The Swahili table is present, which leaves the store as the cause of the
    // exception.
    void setLanguageStopsWhenThePreferenceCannotBeStored() {
        // A regular file where the preferences folder should be: the write fails.
        QFile blocker(m_dir.filePath(u"blocker"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DevicePreferences broken(m_dir.filePath(u"blocker/preferences.ini"_s));
        LangService::setPreferences(&broken);
        QSignalSpy changed(&LangService::langNotifier(), &LangNotifier::changed);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(LangService::setLanguage(u"sw"_s)));
        QVERIFY(!LangService::hasTable());
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
        QCOMPARE(changed.count(), 0);
    }

    // A bare language code is given a fixed region, which settles month names and digits: "ar"
    // becomes ar_EG with Arabic-Indic digits, while "hi" becomes hi_IN with Latin ones. The month
    // names come from Qt's locale data, so a Qt update can change them.
    void localeFollowsTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("month"); // March, short
        QTest::addColumn<QString>("zero");
        QTest::addRow("English") << u"en"_s << u"en_US"_s << u"Mar"_s << u"0"_s;
        QTest::addRow("Hindi") << u"hi"_s << u"hi_IN"_s << u"मार्च"_s << u"0"_s;
        QTest::addRow("Arabic") << u"ar"_s << u"ar_EG"_s << u"مارس"_s << u"\u0660"_s;
        QTest::addRow("Spanish") << u"es"_s << u"es_ES"_s << u"mar"_s << u"0"_s;
        QTest::addRow("French") << u"fr"_s << u"fr_FR"_s << u"mars"_s << u"0"_s;
        QTest::addRow("Portuguese") << u"pt"_s << u"pt_BR"_s << u"mar."_s << u"0"_s;
        QTest::addRow("Swahili") << u"sw"_s << u"sw_TZ"_s << u"Mac"_s << u"0"_s;
        // The table for "xx" exists and loads. It is the locale alone that falls back to en_US.
        QTest::addRow("unknown code") << u"xx"_s << u"en_US"_s << u"Mar"_s << u"0"_s;
    }
    void localeFollowsTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        QFETCH(QString, month);
        QFETCH(QString, zero);
        // Each code needs its own table, or the load would fall back to English and the row would
        // not test its language.
        writeTable(code, R"({"greeting": "-"})");
        await(LangService::setLanguage(code));
        QCOMPARE(LangService::locale().name(), locale);
        QCOMPARE(LangService::locale().monthName(3, QLocale::ShortFormat), month);
        QCOMPARE(LangService::locale().zeroDigit(), zero);
    }

    // The form depends on the code and the count alone, so no table is loaded. The sign is
    // ignored, as -1 in English is "one". French, Portuguese and Hindi treat 0 as "one", while
    // English and Spanish treat it as "other".
    void pluralForms_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("form");
        QTest::addRow("en 0") << u"en"_s << qint64(0) << u"other"_s;
        QTest::addRow("en 1") << u"en"_s << qint64(1) << u"one"_s;
        QTest::addRow("en 2") << u"en"_s << qint64(2) << u"other"_s;
        QTest::addRow("en -1") << u"en"_s << qint64(-1) << u"one"_s;
        QTest::addRow("es 0") << u"es"_s << qint64(0) << u"other"_s;
        QTest::addRow("sw 1") << u"sw"_s << qint64(1) << u"one"_s;
        QTest::addRow("fr 0") << u"fr"_s << qint64(0) << u"one"_s;
        QTest::addRow("fr 2") << u"fr"_s << qint64(2) << u"other"_s;
        // The region is left aside when the rule is chosen: pt_BR follows the rule for "pt".
        QTest::addRow("pt_BR 0") << u"pt_BR"_s << qint64(0) << u"one"_s;
        QTest::addRow("hi 0") << u"hi"_s << qint64(0) << u"one"_s;
        QTest::addRow("hi 5") << u"hi"_s << qint64(5) << u"other"_s;
        QTest::addRow("ar 0") << u"ar"_s << qint64(0) << u"zero"_s;
        QTest::addRow("ar 1") << u"ar"_s << qint64(1) << u"one"_s;
        QTest::addRow("ar 2") << u"ar"_s << qint64(2) << u"two"_s;
        // From 3 on, Arabic looks at the last two digits: 3 to 10 is "few", 11 to 99 is "many",
        // and the rest is "other". So 103 counts like 3 and 111 like 11.
        QTest::addRow("ar 3") << u"ar"_s << qint64(3) << u"few"_s;
        QTest::addRow("ar 10") << u"ar"_s << qint64(10) << u"few"_s;
        QTest::addRow("ar 11") << u"ar"_s << qint64(11) << u"many"_s;
        QTest::addRow("ar 99") << u"ar"_s << qint64(99) << u"many"_s;
        QTest::addRow("ar 100") << u"ar"_s << qint64(100) << u"other"_s;
        // Zero, one and two are matched against the full count, not its last two digits. That is
        // why 102 is "other" and not "two".
        QTest::addRow("ar 102") << u"ar"_s << qint64(102) << u"other"_s;
        QTest::addRow("ar 103") << u"ar"_s << qint64(103) << u"few"_s;
        QTest::addRow("ar 111") << u"ar"_s << qint64(111) << u"many"_s;
    }
    void pluralForms() {
        QFETCH(QString, code);
        QFETCH(qint64, count);
        QFETCH(QString, form);
        QCOMPARE(LangService::pluralForm(code, count), form);
    }

    // plural() adds the form to the key, as in products_one, and fills {count} with the number
    // written in the language's digits and grouping. A text may leave {count} out, as the Arabic
    // dual does.
    void pluralTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::addRow("en one") << u"en"_s << qint64(1) << u"1 product"_s;
        QTest::addRow("en other") << u"en"_s << qint64(3) << u"3 products"_s;
        QTest::addRow("en zero is other") << u"en"_s << qint64(0) << u"0 products"_s;
        QTest::addRow("en grouped") << u"en"_s << qint64(1200) << u"1,200 products"_s;
        QTest::addRow("ar two") << u"ar"_s << qint64(2) << u"منتجان"_s;
        QTest::addRow("ar few in Arabic digits") << u"ar"_s << qint64(3) << u"\u0663 منتجات"_s;
        QTest::addRow("ar form missing falls to other") << u"ar"_s << qint64(11) << u"\u0661\u0661 منتج"_s;
    }
    void pluralTexts() {
        QFETCH(QString, code);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        writeTable(u"en"_s, R"({"products_one": "{count} product", "products_other": "{count} products"})");
        // There is no products_many here. For 11 the form is "many", so the lookup moves on to
        // products_other and gives that text with Arabic digits.
        writeTable(u"ar"_s, R"({"products_one": "منتج واحد", "products_two": "منتجان",
                                "products_few": "{count} منتجات", "products_other": "{count} منتج"})");
        await(LangService::setLanguage(code));
        QCOMPARE(LangService::plural(u"products"_s, count), expected);
    }

    // A locale passed in writes the figure in place of the language's own, so an English sentence
    // can carry Arabic digits. The caller supplies {name}, while {count} comes from plural()
    // itself.
    void pluralFiguresAndArguments() {
        writeTable(u"en"_s, R"({"items_other": "{count} items in {name}"})");
        await(LangService::setLanguage(u"en"_s));
        QCOMPARE(LangService::plural(u"items"_s, 4, QLocale(QLocale::Arabic, QLocale::Egypt),
                                     {{u"name"_s, u"Cart"_s}}),
                 u"\u0664 items in Cart"_s);
    }

    // Digits are exchanged one for one, whichever script they come from, and all other characters
    // stay. In "x-0.9" the minus and the point remain, although Arabic has its own signs for them.
    // This makes it fit for finished texts such as dates.
    void digitsOfAnotherLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("Latin stays") << u"en_US"_s << u"19 Dec 2025"_s << u"19 Dec 2025"_s;
        QTest::addRow("Arabic-Indic")
            << u"ar_EG"_s << u"19 ديسمبر 2025"_s << u"\u0661\u0669 ديسمبر \u0662\u0660\u0662\u0665"_s;
        QTest::addRow("only digits change") << u"ar_SA"_s << u"x-0.9"_s << u"x-\u0660.\u0669"_s;
        QTest::addRow("Arabic-Indic back to Latin")
            << u"en_US"_s << u"\u0661\u0669 ديسمبر"_s << u"19 ديسمبر"_s;
        QTest::addRow("Devanagari to Latin") << u"hi_IN"_s << u"\u0967\u0968"_s << u"12"_s;
    }
    void digitsOfAnotherLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LangService::withDigitsOf(text, QLocale(locale)), expected);
    }

    // A count beside amounts: the digits and the separators both come from the money's locale
    // once its digits differ from the language's; the language's own grouping otherwise.
    void countsMatchTheAmountsBeside_data() {
        // Grouping shows which locale was used. 100000 in Arabic beside en_IN money has differing
        // digits, so the money's locale gives "1,00,000". In English beside the same money the
        // digits agree, so English grouping gives "100,000".
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("money");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::addRow("Arabic, Latin money") << u"ar"_s << u"sw_TZ"_s << qint64(100000) << u"100,000"_s;
        QTest::addRow("Arabic, Indian money") << u"ar"_s << u"en_IN"_s << qint64(100000) << u"1,00,000"_s;
        // French separates thousands with a narrow no-break space, written as an escape because it
        // can't be told from a plain space in the source.
        QTest::addRow("Arabic, French money") << u"ar"_s << u"fr_FR"_s << qint64(1234) << u"1\u202F234"_s;
        QTest::addRow("Arabic, Arabic money")
            << u"ar"_s << u"ar_SA"_s << qint64(100000) << u"\u0661\u0660\u0660\u066C\u0660\u0660\u0660"_s;
        QTest::addRow("English, Arabic money")
            << u"en"_s << u"ar_SA"_s << qint64(2500) << u"\u0662\u066C\u0665\u0660\u0660"_s;
        QTest::addRow("English, Indian money") << u"en"_s << u"en_IN"_s << qint64(100000) << u"100,000"_s;
        QTest::addRow("Hindi, US money") << u"hi"_s << u"en_US"_s << qint64(100000) << u"1,00,000"_s;
        QTest::addRow("Swahili, Latin money") << u"sw"_s << u"sw_TZ"_s << qint64(7) << u"7"_s;
    }
    void countsMatchTheAmountsBeside() {
        QFETCH(QString, language);
        QFETCH(QString, money);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        // The content is irrelevant. The table just has to exist, so that the language itself is
        // loaded and not the English fallback.
        writeTable(language, R"({"nav_home": "x"})");
        await(LangService::setLanguage(language));
        QCOMPARE(LangService::count(value, QLocale(money)), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed. The generated .moc file has to be
// included after the class because a Q_OBJECT class in a .cpp file gets its meta-object code that
// way.
QTEST_GUILESS_MAIN(TestLangService)
#include "tst_lang_service.moc"
