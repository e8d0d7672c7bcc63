/*
 * Compares the stored totals per user and product with a fresh grouping of the sales rows after
 * each step of a chain of writes. Sales are made through the client as a signed-in user, and raw
 * SQL makes the changes that follow and reads both sides. Whoever is signed in owns the products
 * added and the sales made, so the order of the sign-ins decides whose totals move. The steps of
 * the long test build on one another and cannot be reordered freely.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/app_schema.h"
#include "platform/store/sales_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The per-product running totals of sales stay what a fresh aggregate of `sales` gives, whatever
// writes the sales: the till, a refused sale, a removed product, a changed or removed sale, and a
// store file made before the totals were kept.
class TestProductSalesTotals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void totalsFollowEveryWriteOfSales();
    void anOlderFileGainsFilledTotals();
    void usersReadOnlyTheirOwnTotalsAndWriteNone();

private:
    qint64 addProduct(const QString& name, qint64 stock);
    void sell(const QJsonArray& items);
    QList<QVariantList> sql(const QString& statement, const QVariantList& binds = {});

    std::unique_ptr<TestBackend> m_store;
    QString m_user;
    QString m_other;
};

namespace {
// 2026-03-03 12:00 UTC.
constexpr qint64 kNoon = 1'772'539'200'000'000LL;

// Turns the store's microseconds into the ISO text handed to complete_sale. Anything below a
// millisecond is cut off; kNoon has no such part, so it comes through whole.
QString at(qint64 micros) {
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toString(Qt::ISODateWithMs);
}

QJsonObject line(qint64 product, int quantity) {
    return {
        {u"product_id"_s, product}, {u"quantity"_s, quantity}, {u"unit_price"_s, 4.0}, {u"name"_s, u"x"_s}};
}

// Grouping gives no row for a pair without sales, so the kept table may not hold a row of zeros
// either. It reads sales alone, which is why a removed product still counts.
const QString kFresh =
    u"SELECT user_id, product_id, sum(tr_whole(quantity)), count(*), min(id), max(created_at)"
    " FROM sales GROUP BY user_id, product_id ORDER BY user_id, product_id"_s;
const QString kKept = u"SELECT user_id, product_id, units, sale_count, first_sale_id, last_sale_at"
                      " FROM product_sales_totals ORDER BY user_id, product_id"_s;
} // namespace

void TestProductSalesTotals::init() {
    m_store = std::make_unique<TestBackend>();
    // Each test gets a new backend, so complete_sale has to be registered again before sell can
    // call it.
    registerSalesFunctions(m_store->backend().functions());
    m_other = m_store->signUp(u"other@example.com"_s);
    m_user = m_store->signUp(u"owner@example.com"_s);
}

void TestProductSalesTotals::cleanup() {
    m_store.reset();
}

QList<QVariantList> TestProductSalesTotals::sql(const QString& statement, const QVariantList& binds) {
    return m_store->backend().store().runBlocking(
        [&](StoreConnection& c) { return c.query(statement, binds); });
}

// The product belongs to the current session's user, so someone must be signed in. The inserted
// row is read back for the id the store gave it.
qint64 TestProductSalesTotals::addProduct(const QString& name, qint64 stock) {
    const QJsonValue stored =
        await(supabase()
                  .from(u"products"_s)
                  .insert(QJsonObject{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                                      {u"name"_s, name},
                                      {u"stock_quantity"_s, stock},
                                      {u"buying_price"_s, 1.0}})
                  .select()
                  .single()
                  .execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// All lines go in one call and so stand or fall as one sale. A refusal reaches the caller as a
// BackendError.
void TestProductSalesTotals::sell(const QJsonArray& items) {
    await(supabase().rpc(u"complete_sale"_s, {{u"items"_s, items}, {u"at"_s, at(kNoon)}}));
}

void TestProductSalesTotals::totalsFollowEveryWriteOfSales() {
    const qint64 tea = addProduct(u"Tea"_s, 50);
    const qint64 jam = addProduct(u"Jam"_s, 50);
    sell({line(tea, 2), line(jam, 1)});
    sell({line(tea, 3)});
    QCOMPARE(sql(kKept), sql(kFresh));
    // Two sales of 2 and 3 Tea make 5 units in 2 sales, checked against plain numbers and not just
    // against the other query.
    QCOMPARE(sql(u"SELECT units, sale_count FROM product_sales_totals WHERE product_id = ?"_s, {tea}),
             (QList<QVariantList>{{5, 2}}));

    // A refused sale leaves no share behind, not even of its good line.
    try {
        // The good line comes first and the 500 Tea are far beyond the 50 in stock, so the refusal
        // concerns a sale whose first line could have been written.
        sell({line(jam, 1), line(tea, 500)});
        QFAIL("the sale was written");
    } catch (const BackendError&) {
    }
    QCOMPARE(sql(kKept), sql(kFresh));

    // Another user's sales are their own rows; a return counts against the units.
    m_store->signIn(u"other@example.com"_s);
    const qint64 theirs = addProduct(u"Salt"_s, 10);
    sell({line(theirs, 4)});
    // Salt now stands at 4 - 1 = 3 units, while the return still adds to the count, making 2
    // sales.
    sql(u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (?, ?, -1, -4, ?)"_s,
        {theirs, m_other, kNoon + 1});
    QCOMPARE(sql(kKept), sql(kFresh));

    // A removed product keeps its sales and so its totals.
    m_store->signIn(u"owner@example.com"_s);
    await(supabase().from(u"products"_s).remove().eq(u"id"_s, jam).execute());
    QCOMPARE(sql(kKept), sql(kFresh));

    // A sale moved to another product, then changed in time and quantity, then removed.
    const qint64 firstTea =
        sql(u"SELECT min(id) FROM sales WHERE product_id = ?"_s, {tea}).value(0).value(0).toLongLong();
    // Both sides of the move must change: Tea drops from 5 units to 3 and Jam rises from 1 to 3.
    // Tea also loses its lowest sale id, so its first_sale_id has to be found again among the rows
    // left.
    sql(u"UPDATE sales SET product_id = ? WHERE id = ?"_s, {jam, firstTea});
    QCOMPARE(sql(kKept), sql(kFresh));
    // The quantity goes from 2 to 9, so Jam's units go from 3 to 10 while its count stays at 2.
    sql(u"UPDATE sales SET quantity = 9, created_at = ? WHERE id = ?"_s, {kNoon - 1000, firstTea});
    QCOMPARE(sql(kKept), sql(kFresh));
    sql(u"DELETE FROM sales WHERE id = ?"_s, {firstTea});
    QCOMPARE(sql(kKept), sql(kFresh));
    // A product's last sale gone: no row is left for it.
    sql(u"DELETE FROM sales WHERE product_id = ?"_s, {jam});
    QCOMPARE(sql(kKept), sql(kFresh));
    // Asks for the row itself, since a row left with zero units would be a different result from
    // no row.
    QCOMPARE(
        sql(u"SELECT count(*) FROM product_sales_totals WHERE product_id = ?"_s, {jam}).value(0).value(0),
        QVariant(0));
}

void TestProductSalesTotals::anOlderFileGainsFilledTotals() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    const auto run = [](SqliteStore& store, const QString& statement) {
        return store.runBlocking([&](StoreConnection& c) { return c.query(statement); });
    };
    {
        // A file of the version before the totals: sales, and neither the table nor its triggers.
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            c.execScript(u"DROP TRIGGER sales_totals_insert; DROP TRIGGER sales_totals_update;"
                         " DROP TRIGGER sales_totals_delete; DROP TABLE product_sales_totals;"_s);
            // Every fourth sale is u-2's, which gives that user one sale of each of the three
            // products and u-1 three of each. For product 1, u-1 has quantities 4, 7 and 10, so
            // its filled total must be 21 units in 3 sales.
            for (int i = 0; i < 12; ++i)
                c.exec(u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at)"
                       " VALUES (?, ?, ?, 4, ?)"_s,
                       {1 + i % 3, i % 4 == 0 ? u"u-2"_s : u"u-1"_s, 1 + i, kNoon + i});
            // Marks the file as the older version, so that the next opening has to create the
            // totals and fill them from the sales already there.
            c.execScript(u"PRAGMA user_version = 6;"_s);
        });
    }
    SqliteStore reopened({path, appSchema(), true});
    // Two users times three products.
    QCOMPARE(run(reopened, kKept).size(), 6);
    QCOMPARE(run(reopened, kKept), run(reopened, kFresh));
    // And from then on they are kept.
    reopened.runBlocking([](StoreConnection& c) {
        // Nobody has sold product 7 yet, so this insert has to start a new row and not add to a
        // filled one.
        c.exec(
            u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (7, 'u-1', 2, 8, ?)"_s,
            {kNoon});
    });
    QCOMPARE(run(reopened, kKept), run(reopened, kFresh));
}

void TestProductSalesTotals::usersReadOnlyTheirOwnTotalsAndWriteNone() {
    const qint64 tea = addProduct(u"Tea"_s, 50);
    sell({line(tea, 2)});
    // The owner's Tea total is already stored by now, so the read below has someone else's row to
    // leave out.
    m_store->signIn(u"other@example.com"_s);
    const qint64 salt = addProduct(u"Salt"_s, 50);
    sell({line(salt, 1)});

    const QJsonArray seen =
        await(supabase().from(u"product_sales_totals"_s).select(u"product_id, units"_s).execute()).toArray();
    QCOMPARE(seen, (QJsonArray{QJsonObject{{u"product_id"_s, salt}, {u"units"_s, 1}}}));
    try {
        // The row carries the signed-in user's own id and a product that user has no total for, so
        // neither a foreign owner nor a clash with an existing row explains the refusal.
        await(
            supabase()
                .from(u"product_sales_totals"_s)
                .insert(QJsonObject{
                    {u"user_id"_s, m_other}, {u"product_id"_s, tea}, {u"units"_s, 99}, {u"sale_count"_s, 1}})
                .execute());
        QFAIL("a client wrote its own totals");
    } catch (const BackendError&) {
    }
    // Read past the client, so both users' rows count: Tea for the owner and Salt for the other,
    // with nothing added by the refused insert.
    QCOMPARE(sql(u"SELECT count(*) FROM product_sales_totals"_s).value(0).value(0), QVariant(2));
}

QTEST_GUILESS_MAIN(TestProductSalesTotals)
#include "tst_product_sales_totals.moc"
