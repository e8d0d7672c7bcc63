/*
 * Builds clients from configuration text over a temporary directory and checks the outcome: an
 * embedded URL gives a store file holding every table of the schema, while text that lacks a key
 * or names a hosted URL throws. The last case signs a user up through the test backend and reads
 * the row back with a query.
 */
#include "app/backend_factory.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_store.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <stdexcept>

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBackendFactory : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesEveryTable() {
        QTemporaryDir dir;
        auto client = createClient(Configuration::parse(u"url=embedded://local\napikey=k"_s), dir.path());
        // The cast is unchecked and holds only because the URL above selects the embedded backend.
        auto& backend = static_cast<EmbeddedBackend&>(client->backend());
        QCOMPARE(backend.storePath(), dir.filePath(u"tallyrow.sqlite3"_s));
        // The names are handed out of the callback so that the checks run in the test function
        // itself.
        const QStringList tables = backend.store().runBlocking([](StoreConnection& c) {
            QStringList names;
            for (const QVariantList& row : c.query(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s))
                names << row.first().toString();
            return names;
        });
        // Checked one way only: tables beyond the schema do not fail the test.
        for (const TableDef& table : appSchema().tables)
            QVERIFY2(tables.contains(table.name), qPrintable(table.name));
    }

    void refusesWhatThisBuildCannotServe_data() {
        QTest::addColumn<QString>("env");
        QTest::addRow("no url") << u"apikey=k"_s;
        QTest::addRow("no apikey") << u"url=embedded://local"_s;
        // Both keys are present here, so it is the URL that is refused.
        QTest::addRow("hosted url") << u"url=https://project.example\napikey=k"_s;
    }
    void refusesWhatThisBuildCannotServe() {
        QFETCH(QString, env);
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, createClient(Configuration::parse(env), dir.path()));
    }

    void signedUpUserReadsOwnRow() {
        TestBackend fixture;
        const QString uid = fixture.signUp(u"amina@example.com"_s, u"secret-123"_s, u"Amina"_s);
        const QJsonValue row =
            await(supabase().from(u"users"_s).select(u"name, email"_s).eq(u"id"_s, uid).single().execute());
        QCOMPARE(row[u"name"_s].toString(), u"Amina"_s);
        QCOMPARE(row[u"email"_s].toString(), u"amina@example.com"_s);
    }
};

QTEST_GUILESS_MAIN(TestBackendFactory)
#include "tst_backend_factory.moc"
