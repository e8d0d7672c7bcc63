/*
 * Tests how UserPreferences converts to and from a users row, and how UserPreferencesService saves
 * and fetches it for the signed-in user of a test backend. Each call uses a newly built service,
 * so a value that reads back has not merely been kept in the service object. States that the
 * service wouldn't produce, such as null columns or a missing row, are made by SQL sent straight
 * to the store. The debug log shows whether a request failed or wasn't sent.
 */
#include "platform/store/sqlite_store.h"
#include "services/user_preferences.h"
#include "services/user_preferences_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <stdexcept>

#include <QJsonDocument>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Kept outside the class because the message handler is a plain function. It is cleared by each
// new capture, so it holds the lines of the latest one.
QStringList g_lines;

void captureDebugLines(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_lines.append(message);
}

// Collects the debug lines written while it lives.
class LogCapture {
public:
    // Clearing comes first, so lines of an earlier capture aren't counted in this one.
    LogCapture() {
        g_lines.clear();
        m_previous = qInstallMessageHandler(captureDebugLines);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return g_lines; }
    // Matches the start alone, as the rest of such a line is the error text, which the tests don't
    // fix.
    int linesStartingWith(const QString& prefix) const {
        int count = 0;
        for (const QString& line : g_lines)
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// All seven fields differ from the defaults, so a column lost on the way through a map or the
// store shows up as a mismatch.
UserPreferences shopInTanzania() {
    return UserPreferences({.currencyCode = u"TZS"_s,
                            .currencySymbol = u"TSh"_s,
                            .currencyLocale = u"sw_TZ"_s,
                            .country = u"Tanzania"_s,
                            .businessType = u"Retail"_s,
                            .setupComplete = true,
                            .language = u"sw"_s});
}

// Text that doesn't parse gives an empty object, which fromMap reads as all defaults, so a typo in
// a literal can look like an empty row.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestUserPreferences : public QObject {
    Q_OBJECT

private:
    void setColumnsInStore(TestBackend& backend, const QString& userId, const QString& assignments) {
        // Writes past the client and the service. The assignments become part of the SQL text, so
        // they must be fixed strings from the tests; the user id is bound as a parameter.
        backend.backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"UPDATE users SET "_s + assignments + u" WHERE id = ?"_s, {userId});
        });
    }
    // Removes the row but leaves the session, giving a signed-in user without preferences.
    void deleteRow(TestBackend& backend, const QString& userId) {
        backend.backend().store().runBlocking(
            [&](StoreConnection& c) { c.exec(u"DELETE FROM users WHERE id = ?"_s, {userId}); });
    }

private slots:
    void defaults() {
        const UserPreferences& d = UserPreferences::defaults();
        QCOMPARE(d.currencyCode(), u"INR"_s);
        QCOMPARE(d.currencySymbol(), u"₹"_s);
        QCOMPARE(d.currencyLocale(), u"en_IN"_s);
        QCOMPARE(d.country(), std::nullopt);
        QCOMPARE(d.businessType(), std::nullopt);
        QCOMPARE(d.setupComplete(), false);
        QCOMPARE(d.language(), u"en"_s);
        // A default-constructed object and the shared defaults must not drift apart.
        QVERIFY(UserPreferences() == d);
    }

    void fromMap_data() {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("error");        // the column named by the error; empty: no error
        QTest::addColumn<QJsonObject>("expected"); // toMap of the result

        const QJsonObject full = shopInTanzania().toMap();
        QTest::addRow("full row") << full << QString() << full;
        QTest::addRow("empty row gives the defaults")
            << QJsonObject() << QString() << UserPreferences::defaults().toMap();

        // A null in a column that has a default reads as that default, here "₹" and "en", while
        // the other columns keep their values.
        QJsonObject nulls = full;
        nulls[u"currency_symbol"_s] = QJsonValue::Null;
        nulls[u"language"_s] = QJsonValue::Null;
        QJsonObject nullsRead = full;
        nullsRead[u"currency_symbol"_s] = u"₹"_s;
        nullsRead[u"language"_s] = u"en"_s;
        QTest::addRow("null symbol and language") << nulls << QString() << nullsRead;

        QJsonObject nullOptional = full;
        nullOptional[u"country"_s] = QJsonValue::Null;
        nullOptional[u"setup_complete"_s] = QJsonValue::Null;
        // Copied from the row with the nulls in it, so the country is expected to stay null, while
        // a null setup flag becomes false.
        QJsonObject nullOptionalRead = nullOptional;
        nullOptionalRead[u"setup_complete"_s] = false;
        QTest::addRow("null country and setup flag") << nullOptional << QString() << nullOptionalRead;
        QTest::addRow("other columns are ignored")
            << json(R"({"name": "Asha", "is_admin": true, "currency_code": "KES"})") << QString()
            << UserPreferences().withCurrencyCode(u"KES"_s).toMap();

        // From here on the rows hold values of the wrong type. They are refused and not converted:
        // neither "true" nor 1 counts as a boolean. The expected map is empty because the test
        // doesn't read it in these cases.
        QTest::addRow("text setup flag")
            << json(R"({"setup_complete": "true"})") << u"setup_complete"_s << QJsonObject();
        QTest::addRow("number setup flag")
            << json(R"({"setup_complete": 1})") << u"setup_complete"_s << QJsonObject();
        QTest::addRow("number code") << json(R"({"currency_code": 356})") << u"currency_code"_s
                                     << QJsonObject();
        QTest::addRow("boolean language") << json(R"({"language": false})") << u"language"_s << QJsonObject();
        QTest::addRow("number country") << json(R"({"country": 255})") << u"country"_s << QJsonObject();
        QTest::addRow("object business type")
            << json(R"({"business_type": {"kind": "shop"}})") << u"business_type"_s << QJsonObject();
        QTest::addRow("list locale") << json(R"({"currency_locale": ["en_IN"]})") << u"currency_locale"_s
                                     << QJsonObject();
    }
    void fromMap() {
        QFETCH(QJsonObject, row);
        QFETCH(QString, error);
        QFETCH(QJsonObject, expected);
        if (error.isEmpty()) {
            QCOMPARE(UserPreferences::fromMap(row).toMap(), expected);
            return;
        }
        // Only std::invalid_argument is accepted, and its message must begin with the column's
        // name, so the error points to the offending value.
        try {
            UserPreferences::fromMap(row);
            QFAIL("a value of the wrong type was accepted");
        } catch (const std::invalid_argument& failure) {
            QVERIFY2(QString::fromUtf8(failure.what()).startsWith(error), failure.what());
        }
    }

    void toMapHasAllSevenColumns() {
        const QJsonObject map = UserPreferences().withCurrencyCode(u"USD"_s).withSetupComplete(true).toMap();
        // QJsonObject returns its keys sorted, which is why the list is alphabetical.
        QCOMPARE(map.keys(),
                 (QStringList{u"business_type"_s, u"country"_s, u"currency_code"_s, u"currency_locale"_s,
                              u"currency_symbol"_s, u"language"_s, u"setup_complete"_s}));
        // Unset optionals are written as null and not left out; leaving them out would keep the
        // old value in the row when it is updated.
        QVERIFY(map.value(u"country"_s).isNull());
        QVERIFY(map.value(u"business_type"_s).isNull());
        QCOMPARE(map.value(u"setup_complete"_s), QJsonValue(true));
        QVERIFY(UserPreferences::fromMap(shopInTanzania().toMap()) == shopInTanzania());
    }

    void signedOutSendsNothing() {
        TestBackend backend;
        // Started after the backend is up, so lines from its start don't count.
        LogCapture log;
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == UserPreferences::defaults());
        QCOMPARE(await(UserPreferencesService(backend.client()).isSetupComplete()), false);
        QCOMPARE(await(UserPreferencesService(backend.client()).save(shopInTanzania())), false);
        // A request while signed out would fail and leave a line; none was sent.
        QCOMPARE(log.lines(), QStringList());
    }

    void saveThenFetchReadsBack() {
        TestBackend backend;
        const QString id = backend.signUp(u"asha@example.com"_s);
        QVERIFY(await(UserPreferencesService(backend.client()).save(shopInTanzania())));
        // Sets a column that the preferences don't contain, to show later that a save leaves it
        // alone.
        setColumnsInStore(backend, id, u"name = 'Asha'"_s);
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == shopInTanzania());
        QCOMPARE(await(UserPreferencesService(backend.client()).isSetupComplete()), true);

        // A second save merges into the same row: the country is cleared, the name stays.
        UserPreferences::Fields changed = shopInTanzania().fields();
        // Clearing the country must reach the store as NULL. Were the column skipped in the
        // update, the second fetch would still return the old country.
        changed.country.reset();
        changed.currencyCode = u"KES"_s;
        QVERIFY(await(UserPreferencesService(backend.client()).save(UserPreferences(changed))));
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == UserPreferences(changed));
        const QJsonValue row =
            await(supabase().from(u"users"_s).select(u"name, country"_s).single().execute());
        QCOMPARE(row.toObject().value(u"name"_s).toString(), u"Asha"_s);
        QVERIFY(row.toObject().value(u"country"_s).isNull());
        // One row after two saves shows that the second one updated the row and didn't insert
        // another.
        const QJsonValue all = await(supabase().from(u"users"_s).select(u"id"_s).execute());
        QCOMPARE(all.toArray().size(), 1);
    }

    void nullColumnsReadAsDefaults() {
        TestBackend backend;
        const QString id = backend.signUp(u"asha@example.com"_s);
        QVERIFY(await(UserPreferencesService(backend.client()).save(shopInTanzania())));
        // The nulls are put in after a complete save, so the fetch has to mix three defaults with
        // four stored values.
        setColumnsInStore(backend, id, u"currency_symbol = NULL, language = NULL, setup_complete = NULL"_s);
        UserPreferences::Fields expected = shopInTanzania().fields();
        expected.currencySymbol = u"₹"_s;
        expected.language = u"en"_s;
        expected.setupComplete = false;
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == UserPreferences(expected));
        QCOMPARE(await(UserPreferencesService(backend.client()).isSetupComplete()), false);
    }

    void userWithoutRow() {
        TestBackend backend;
        const QString id = backend.signUp(u"asha@example.com"_s);
        deleteRow(backend, id);
        {
            // The capture covers just the two reads. Each returns its default and leaves exactly
            // one line, so a missing row is reported without an exception reaching the caller.
            LogCapture log;
            QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == UserPreferences::defaults());
            QCOMPARE(await(UserPreferencesService(backend.client()).isSetupComplete()), false);
            QCOMPARE(log.linesStartingWith(u"UserPreferencesService.fetch: "_s), 1);
            QCOMPARE(log.linesStartingWith(u"UserPreferencesService.isSetupComplete: "_s), 1);
        }
        // Saving also works without an existing row: it creates one, and the next fetch reads it
        // back.
        QVERIFY(await(UserPreferencesService(backend.client()).save(shopInTanzania())));
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == shopInTanzania());
    }

    void signedOutAfterSaving() {
        TestBackend backend;
        backend.signUp(u"asha@example.com"_s);
        QVERIFY(await(UserPreferencesService(backend.client()).save(shopInTanzania())));
        // The row stays in the store, but without a session the service must answer with defaults
        // and not with the values saved before.
        backend.signOut();
        QVERIFY(await(UserPreferencesService(backend.client()).fetch()) == UserPreferences::defaults());
        QCOMPARE(await(UserPreferencesService(backend.client()).isSetupComplete()), false);
    }
};

// No widgets are used here, so an application without a GUI is enough to run the event loop.
QTEST_GUILESS_MAIN(TestUserPreferences)
#include "tst_user_preferences.moc"
