/*
 * Creates and deletes a record through RecordsService and checks that a TableChanges for that
 * table reports each change once, while one for another table on the same client stays silent.
 */
#include "services/auth_services.h"
#include "services/records/records_service.h"
#include "services/table_changes.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// A screen hears of the changes to the tables it shows, and only of those.
class TestTableChanges : public QObject {
    Q_OBJECT

private slots:
    void ownChangesAreHeard() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        // The workspace has to exist before its id is looked up under "personal" for the sale.
        await(Auth_Services().ensureWorkspaces());
        const qint64 ws =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"personal"_s);
        TableChanges records(store.client(), {u"records"_s});
        TableChanges products(store.client(), {u"products"_s});
        // Spies record from their construction on, so both are attached before the first write.
        QSignalSpy heard(&records, &TableChanges::changed);
        QSignalSpy elsewhere(&products, &TableChanges::changed);

        const RecordsService service(store.client());
        const Record sale = await(service.createSale(u"Tea"_s, std::nullopt, ws, 12.5));
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(heard.at(0).at(0).toString(), u"records"_s);
        await(service.deleteRecord(sale.id()));
        QTRY_COMPARE(heard.size(), 2);
        // Checked last, after the event loop has delivered both changes to the other watcher.
        QCOMPARE(elsewhere.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTableChanges)
#include "tst_table_changes.moc"
