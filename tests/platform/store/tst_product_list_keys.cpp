/*
 * Checks the values the store keeps per product against the same values computed afresh from
 * products and sales, after writes of many kinds. The two queries name their columns in the same
 * order and sort by product id, so whole results can be compared row by row. Most writes go
 * straight to the store as SQL, which leaves the upkeep of the keys to the store itself, while
 * client calls test what a signed-in user may read and change. The upgrade check works on a store
 * file of its own.
 */
#include "client/backend_error.h"
#include "platform/store/app_schema.h"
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

// The products' list keys stay what a fresh read of `products` and `sales` gives, whatever writes
// them: a product added, renamed, moved or removed, a sale added, moved or removed, another user's
// sale, and a store file made before the keys were kept.
class TestProductListKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysFollowEveryWrite_data();
    void keysFollowEveryWrite();
    void anOlderFileGainsFilledKeys();
    void usersReadOnlyTheirOwnKeysAndWriteNone();

private:
    QList<QVariantList> sql(const QString& statement, const QVariantList& binds = {});

    std::unique_ptr<TestBackend> m_store;
    QString m_user;
    QString m_other;
};

namespace {
// 2026-03-03 12:00 UTC.
constexpr qint64 kNoon = 1'772'539'200'000'000LL;

// max skips sales with a NULL time and gives NULL when none is left, so a product that was never
// sold still has its row. The match on p.user_id keeps out sales another user made of the same
// product, and a NULL name gives an empty key.
const QString kFresh =
    u"SELECT p.id, p.user_id, coalesce(tr_lower(p.name), ''), p.created_at,"
    " tr_whole(p.stock_quantity) > 0,"
    " (SELECT max(s.created_at) FROM sales s WHERE s.product_id = p.id AND s.user_id = p.user_id)"
    " FROM products p ORDER BY p.id"_s;
const QString kKept =
    u"SELECT product_id, user_id, name_key, created_at, in_stock, last_sale_at FROM product_list_keys"
    " ORDER BY product_id"_s;
const QString kSale = u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at)"
                      " VALUES (?, ?, 1, 4, ?)"_s;
} // namespace

void TestProductListKeys::init() {
    m_store = std::make_unique<TestBackend>();
    // The owner signs up last, and usersReadOnlyTheirOwnKeysAndWriteNone counts on the owner being
    // the one signed in.
    m_other = m_store->signUp(u"other@example.com"_s);
    m_user = m_store->signUp(u"owner@example.com"_s);
}

void TestProductListKeys::cleanup() {
    m_store.reset();
}

// Goes past the client API to the store's own connection, so it reads and writes rows of both
// users.
QList<QVariantList> TestProductListKeys::sql(const QString& statement, const QVariantList& binds) {
    return m_store->backend().store().runBlocking(
        [&](StoreConnection& c) { return c.query(statement, binds); });
}

void TestProductListKeys::keysFollowEveryWrite_data() {
    // Each case starts from Tea (1) and Jam (2) of the owner, Tea sold at noon and an hour before,
    // Jam never; `?1` is the owner, `?2` the other user, `?3` noon.
    QTest::addColumn<QString>("write");
    // One expected last_sale_at for each product left after the write, in order of product id; an
    // empty QVariant means that no sale counts.
    QTest::addColumn<QVariantList>("newest");
    const QVariant none;
    QTest::addRow("nothing more") << u"SELECT 1"_s << QVariantList{kNoon, none};
    QTest::addRow("a later sale")
        << u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at)"
           " VALUES (2, ?1, 1, 4, ?3 + 5)"_s
        << QVariantList{kNoon, kNoon + 5};
    QTest::addRow("an earlier sale keeps the newest")
        << u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (1, ?1, 1, 4, ?3 - 9)"_s
        << QVariantList{kNoon, none};
    QTest::addRow("a sale without a time")
        << u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (2, ?1, 1, 4, NULL)"_s
        << QVariantList{kNoon, none};
    QTest::addRow("another user's sale of the product is not its owner's")
        << u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (2, ?2, 1, 4, ?3)"_s
        << QVariantList{kNoon, none};
    // The kept time cannot just be cleared here: it has to fall back to the sale one hour earlier,
    // 3,600,000,000 microseconds before noon.
    QTest::addRow("the newest sale removed")
        << u"DELETE FROM sales WHERE product_id = 1 AND created_at = ?3"_s
        << QVariantList{kNoon - 3'600'000'000LL, none};
    QTest::addRow("an older sale removed")
        << u"DELETE FROM sales WHERE product_id = 1 AND created_at < ?3"_s << QVariantList{kNoon, none};
    QTest::addRow("every sale removed") << u"DELETE FROM sales"_s << QVariantList{none, none};
    // One update changes two products: Tea falls back to its earlier sale and Jam goes from none
    // to noon.
    QTest::addRow("the newest sale moved to another product")
        << u"UPDATE sales SET product_id = 2 WHERE created_at = ?3"_s
        << QVariantList{kNoon - 3'600'000'000LL, kNoon};
    // Two hours back puts this sale behind the one made an hour before noon, so that other sale
    // becomes the newest.
    QTest::addRow("the newest sale moved back in time")
        << u"UPDATE sales SET created_at = ?3 - 7200000000 WHERE created_at = ?3"_s
        << QVariantList{kNoon - 3'600'000'000LL, none};
    QTest::addRow("a sale's quantity changed")
        << u"UPDATE sales SET quantity = 7"_s << QVariantList{kNoon, none};
    // The capital É shows whether the kept key is lowered by the same rule as tr_lower, since
    // SQLite's built-in lower changes ASCII letters alone. The sale times stay as they were, so
    // this case rests on the comparison of whole rows.
    QTest::addRow("renamed") << u"UPDATE products SET name = 'ÉCLAIR' WHERE id = 2"_s
                             << QVariantList{kNoon, none};
    QTest::addRow("without a name") << u"UPDATE products SET name = NULL WHERE id = 2"_s
                                    << QVariantList{kNoon, none};
    // The product changes hands but its sales still carry the old owner's id, so none of them
    // matches the new owner.
    QTest::addRow("moved to the other user, whose sales are none")
        << u"UPDATE products SET user_id = ?2 WHERE id = 1"_s << QVariantList{none, none};
    QTest::addRow("restocked") << u"UPDATE products SET stock_quantity = 99"_s << QVariantList{kNoon, none};
    QTest::addRow("sold out") << u"UPDATE products SET stock_quantity = 0 WHERE id = 1"_s
                              << QVariantList{kNoon, none};
    QTest::addRow("without a stock") << u"UPDATE products SET stock_quantity = NULL WHERE id = 2"_s
                                     << QVariantList{kNoon, none};
    QTest::addRow("a product removed, its sales kept")
        << u"DELETE FROM products WHERE id = 1"_s << QVariantList{none};
    // Holds two statements, which the test splits at the semicolon and space and runs one after
    // the other.
    QTest::addRow("a product added with sales of its id")
        << u"INSERT INTO products (id, user_id, name, created_at) VALUES (3, ?1, 'Salt', ?3);"
           " INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at) VALUES (3, ?1, 1, 4, ?3 + 1)"_s
        << QVariantList{kNoon, none, kNoon + 1};
}

void TestProductListKeys::keysFollowEveryWrite() {
    QFETCH(QString, write);
    QFETCH(QVariantList, newest);
    sql(u"INSERT INTO products (id, user_id, name, stock_quantity, created_at) VALUES (1, ?, 'Tea', 5, ?),"
        " (2, ?, 'jam', 5, ?)"_s,
        {m_user, kNoon, m_user, kNoon});
    sql(kSale, {1, m_user, kNoon});
    sql(kSale, {1, m_user, kNoon - 3'600'000'000LL});
    // The users' ids and the time written in, so each statement takes only what it names.
    const QString filled = QString(write)
                               .replace(u"?1"_s, u'\'' + m_user + u'\'')
                               .replace(u"?2"_s, u'\'' + m_other + u'\'')
                               .replace(u"?3"_s, QString::number(kNoon));
    for (const QString& statement : filled.split(u"; "_s))
        sql(statement);
    // Covers all six columns, so a wrong name key or stock flag shows here even where the sale
    // times are right.
    QCOMPARE(sql(kKept), sql(kFresh));
    QVariantList kept;
    for (const QVariantList& row : sql(kKept))
        kept << row.at(5);
    // The expected times are written out by hand, so a mistake shared by the kept rows and the
    // fresh query would still show.
    QCOMPARE(kept, newest);
}

void TestProductListKeys::anOlderFileGainsFilledKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    const auto run = [](SqliteStore& store, const QString& statement) {
        return store.runBlocking([&](StoreConnection& c) { return c.query(statement); });
    };
    {
        // A file of the version before the keys: products and sales, and neither the table nor its
        // triggers.
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            // The names are read into a list first, so no query is open on sqlite_master while the
            // triggers are dropped. They have to go before the inserts below, which would
            // otherwise fire them with their table gone.
            const QList<QVariantList> triggers = c.query(
                u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'product_keys_%'"_s);
            QCOMPARE(triggers.size(), 6);
            for (const QVariantList& trigger : triggers)
                c.execScript(u"DROP TRIGGER "_s + trigger.at(0).toString());
            c.execScript(u"DROP TABLE product_list_keys"_s);
            // Even steps belong to u-1 and odd ones to u-2, and the fourth product has no name, so
            // the filling also meets a NULL.
            for (int i = 0; i < 6; ++i)
                c.exec(u"INSERT INTO products (user_id, name, created_at) VALUES (?, ?, ?)"_s,
                       {i % 2 ? u"u-2"_s : u"u-1"_s, i == 3 ? QVariant() : QVariant(u"Item %1"_s.arg(i)),
                        kNoon + i});
            // Sales go round products 1 to 4 with users out of step with the owners. Product 3 of
            // u-1 has its own sale at noon + 2 and a later one by u-2 at noon + 6, so its key must
            // be noon + 2. Product 2 has sales by the wrong user alone and must get NULL.
            for (int i = 0; i < 9; ++i)
                c.exec(kSale, {1 + i % 4, i % 3 ? u"u-1"_s : u"u-2"_s, kNoon + i});
            // The file now claims the older schema version, so opening it again has an upgrade to
            // do. The block's end closes the first store before that.
            c.execScript(u"PRAGMA user_version = 10;"_s);
        });
    }
    SqliteStore reopened({path, appSchema(), true});
    // Products 5 and 6 have no sales, yet each needs a row too.
    QCOMPARE(run(reopened, kKept).size(), 6);
    QCOMPARE(run(reopened, kKept), run(reopened, kFresh));
    // And from then on they are kept.
    reopened.runBlocking([](StoreConnection& c) {
        // The first sale of product 2 by its own user, which takes its key from NULL to noon +
        // 100.
        c.exec(kSale, {2, u"u-2"_s, kNoon + 100});
        c.exec(u"UPDATE products SET name = 'Zebra' WHERE id = 5"_s);
    });
    QCOMPARE(run(reopened, kKept), run(reopened, kFresh));
}

void TestProductListKeys::usersReadOnlyTheirOwnKeysAndWriteNone() {
    sql(u"INSERT INTO products (id, user_id, name) VALUES (1, ?, 'Tea'), (2, ?, 'Salt')"_s,
        {m_user, m_other});
    // The query names no user, so the backend itself has to hold back the row of Salt.
    const QJsonArray seen =
        await(supabase().from(u"product_list_keys"_s).select(u"product_id, name_key"_s).execute()).toArray();
    QCOMPARE(seen, (QJsonArray{QJsonObject{{u"product_id"_s, 1}, {u"name_key"_s, u"tea"_s}}}));
    try {
        // The row is the signed-in user's own, so the refusal cannot come from its belonging to
        // someone else. An update that quietly changes nothing would fail the test as well,
        // because an error is expected.
        await(supabase()
                  .from(u"product_list_keys"_s)
                  .update(QJsonObject{{u"name_key"_s, u"aaa"_s}})
                  .eq(u"product_id"_s, 1)
                  .execute());
        QFAIL("a client wrote its own keys");
    } catch (const BackendError&) {
    }
    QCOMPARE(sql(u"SELECT name_key FROM product_list_keys WHERE product_id = 1"_s).value(0).value(0),
             QVariant(u"tea"_s));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProductListKeys)
#include "tst_product_list_keys.moc"
