#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/sales_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// The sales store functions over the indexes they read: ties, a product that is gone and another
// user's rows come out as they did before any index or rewrite, and the reads walk an index in
// order instead of sorting.
class TestSalesStoreFunctions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsWalkAnIndex_data();
    void readsWalkAnIndex();
    void saleEventsCarryTheWrittenRows();
    void refusedSaleWritesNothing_data();
    void refusedSaleWritesNothing();
    void historyPagesKeepTiesInIdOrder();
    void historyRowCarriesEveryColumnUnderItsOwnKey();
    void figuresSkipGoneAndOthersProducts();

private:
    qint64 addProduct(const QString& name, qint64 stock, double buyingPrice);
    void addSale(const QString& user, qint64 productId, qint64 quantity, double total, qint64 micros);
    QList<QVariantList> sql(const QString& statement, const QVariantList& binds = {});

    std::unique_ptr<TestBackend> m_store;
    QString m_user;
    QString m_other;
};

namespace {
// 2026-03-03 12:00 UTC.
constexpr qint64 kNoon = 1'772'539'200'000'000LL;
constexpr qint64 kHour = 3'600'000'000LL;

QString at(qint64 micros) {
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toString(Qt::ISODateWithMs);
}

QList<qint64> idsOf(const QJsonArray& rows) {
    QList<qint64> ids;
    for (const QJsonValue& row : rows)
        ids.append(row[u"id"_s].toInteger());
    return ids;
}
} // namespace

void TestSalesStoreFunctions::init() {
    m_store = std::make_unique<TestBackend>();
    registerSalesFunctions(m_store->backend().functions());
    m_other = m_store->signUp(u"other@example.com"_s);
    m_user = m_store->signUp(u"owner@example.com"_s);
}

void TestSalesStoreFunctions::cleanup() {
    m_store.reset();
}

QList<QVariantList> TestSalesStoreFunctions::sql(const QString& statement, const QVariantList& binds) {
    return m_store->backend().store().runBlocking(
        [&](StoreConnection& c) { return c.query(statement, binds); });
}

qint64 TestSalesStoreFunctions::addProduct(const QString& name, qint64 stock, double buyingPrice) {
    sql(u"INSERT INTO products (user_id, name, stock_quantity, buying_price, selling_price, created_at)"
        " VALUES (?, ?, ?, ?, 4.0, ?)"_s,
        {m_user, name, stock, buyingPrice, kNoon});
    return sql(u"SELECT max(id) FROM products"_s).value(0).value(0).toLongLong();
}

void TestSalesStoreFunctions::addSale(const QString& user, qint64 productId, qint64 quantity, double total,
                                      qint64 micros) {
    sql(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount,"
        " created_at) VALUES (?, ?, ?, 4.0, 0, ?, ?)"_s,
        {productId, user, quantity, total, micros});
}

void TestSalesStoreFunctions::readsWalkAnIndex_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("parameters");
    const QString join = u" FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?1"
                         " WHERE s.user_id = ?1"_s;
    const QString salesIndex = u"idx_sales_user_id_created_at_id_product_id_quantity_total_amount"_s;
    // Each sale meets its product by the key, never by walking the user's products.
    const QString byKey = u"SEARCH p USING INTEGER PRIMARY KEY (rowid=?)"_s;
    QTest::addRow("history newest first") << u"SELECT s.id, s.unit_price, p.name"_s + join +
                                                 u" ORDER BY s.created_at DESC, s.id DESC LIMIT 50"_s
                                          << QStringList{salesIndex, byKey} << 1;
    QTest::addRow("history period sums")
        << u"SELECT tr_money(CASE WHEN s.created_at > ?2 THEN s.total_amount END),"
           " tr_profit(s.total_amount, p.buying_price, s.quantity), tr_units(s.quantity)"_s +
               join
        << QStringList{u"USING COVERING INDEX "_s + salesIndex, byKey} << 2;
    QTest::addRow("series segment")
        << u"SELECT count(*), tr_units(s.quantity), tr_money(s.total_amount),"
           " tr_profit(s.total_amount, p.buying_price, s.quantity) FROM sales s JOIN products p"
           " ON p.id = s.product_id AND p.user_id = ?1 WHERE s.user_id = ?1 AND s.created_at >= ?2"
           " AND s.created_at < ?3"_s
        << QStringList{u"USING COVERING INDEX "_s + salesIndex, byKey} << 3;
    QTest::addRow("till list by name")
        << u"SELECT * FROM products WHERE user_id = ?1 ORDER BY name, id LIMIT 50"_s
        << QStringList{u"idx_products_user_id_name"_s} << 1;
}

void TestSalesStoreFunctions::readsWalkAnIndex() {
    QFETCH(QString, statement);
    QFETCH(QStringList, steps);
    QFETCH(int, parameters);
    // The store keeps no planner statistics, so a few rows plan as a full store does.
    const qint64 product = addProduct(u"Tea"_s, 5, 1.0);
    for (int i = 0; i < 20; ++i)
        addSale(m_user, product, 1, 4.0, kNoon + i);
    QString details;
    for (const QVariantList& row : sql(u"EXPLAIN QUERY PLAN "_s + statement,
                                       QVariantList{m_user, kNoon, kNoon + kHour}.mid(0, parameters)))
        details += row.last().toString() + u'\n';
    for (const QString& step : std::as_const(steps))
        QVERIFY2(details.contains(step), qPrintable(details));
    QVERIFY2(!details.contains(u"TEMP B-TREE"_s), qPrintable(details));
}

void TestSalesStoreFunctions::saleEventsCarryTheWrittenRows() {
    const qint64 tea = addProduct(u"Tea"_s, 5, 1.0);
    const qint64 jam = addProduct(u"Jam"_s, 3, 2.0);
    QObject context;
    QList<ChangePayload> events;
    for (const QString& table : {u"products"_s, u"sales"_s, u"stock_movements"_s})
        m_store->backend().subscribeChanges(ChangeSubscriptionSpec{table, ChangeEvent::All, {}}, &context,
                                            [&](const ChangePayload& change) { events.append(change); });
    const QJsonArray ids = await(supabase().rpc(u"complete_sale"_s,
                                                {{u"items"_s, QJsonArray{QJsonObject{{u"product_id"_s, tea},
                                                                                     {u"quantity"_s, 2},
                                                                                     {u"unit_price"_s, 4.0},
                                                                                     {u"name"_s, u"Tea"_s}},
                                                                         QJsonObject{{u"product_id"_s, jam},
                                                                                     {u"quantity"_s, 3},
                                                                                     {u"unit_price"_s, 5.0},
                                                                                     {u"name"_s, u"Jam"_s}}}},
                                                 {u"discount_percent"_s, 10},
                                                 {u"at"_s, at(kNoon)}}))
                               .toArray();
    QCOMPARE(ids.size(), 2);
    QTRY_COMPARE(events.size(), 6);

    // Per line: the product as lowered, its sale, its movement.
    const QList<std::tuple<qint64, qint64, double>> lines = {{tea, 2, 7.2}, {jam, 3, 13.5}};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto [product, quantity, total] = lines.at(i);
        const ChangePayload& update = events.at(3 * i);
        QCOMPARE(update.table, u"products"_s);
        QCOMPARE(update.event, ChangeEvent::Update);
        QCOMPARE(update.newRecord[u"id"_s].toInteger(), product);
        QCOMPARE(update.newRecord[u"stock_quantity"_s].toInteger(), i == 0 ? 3 : 0);
        QCOMPARE(update.newRecord[u"name"_s].toString(), i == 0 ? u"Tea"_s : u"Jam"_s);
        QCOMPARE(QDateTime::fromString(update.newRecord[u"updated_at"_s].toString(), Qt::ISODateWithMs),
                 QDateTime::fromMSecsSinceEpoch(kNoon / 1000, Qt::UTC));
        const ChangePayload& sale = events.at(3 * i + 1);
        QCOMPARE(sale.table, u"sales"_s);
        QCOMPARE(sale.event, ChangeEvent::Insert);
        QCOMPARE(sale.newRecord[u"id"_s].toInteger(), ids.at(i).toInteger());
        QCOMPARE(sale.newRecord[u"user_id"_s].toString(), m_user);
        QCOMPARE(sale.newRecord[u"quantity"_s].toInteger(), quantity);
        QCOMPARE(sale.newRecord[u"total_amount"_s].toDouble(), total);
        const ChangePayload& movement = events.at(3 * i + 2);
        QCOMPARE(movement.table, u"stock_movements"_s);
        QCOMPARE(movement.newRecord[u"quantity"_s].toInteger(), -quantity);
        QCOMPARE(movement.newRecord[u"notes"_s].toString(),
                 u"Sold %1 x %2"_s.arg(quantity).arg(i == 0 ? u"Tea"_s : u"Jam"_s));
    }
}

void TestSalesStoreFunctions::refusedSaleWritesNothing_data() {
    QTest::addColumn<bool>("byTheOwner");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    const QString noon = at(kNoon);
    QTest::addRow("another user's product") << false << 1 << 4.0 << noon << u"PGRST116"_s
                                            << u"Cannot coerce the result to a single JSON object"_s;
    QTest::addRow("short of stock") << true << 6 << 4.0 << noon << u"P0001"_s
                                    << u"Insufficient stock for \"Tea\": requested 6, only 5 available."_s;
    QTest::addRow("time the store cannot hold")
        << true << 1 << 4.0 << u"9999-12-31T23:00:00-05:00"_s << u"22008"_s << u"timestamp out of range"_s;
    QTest::addRow("total too large for a number")
        << true << 5 << 1e308 << noon << u"22P02"_s << u"invalid input syntax for type numeric"_s;
}

void TestSalesStoreFunctions::refusedSaleWritesNothing() {
    QFETCH(bool, byTheOwner);
    QFETCH(int, quantity);
    QFETCH(double, unitPrice);
    QFETCH(QString, at);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const qint64 jam = addProduct(u"Jam"_s, 5, 1.0);
    const qint64 tea = addProduct(u"Tea"_s, 5, 1.0);
    if (!byTheOwner)
        m_store->signIn(u"other@example.com"_s);
    // A good line first: the refused one must undo it too.
    const QJsonArray items{
        QJsonObject{
            {u"product_id"_s, jam}, {u"quantity"_s, 1}, {u"unit_price"_s, 4.0}, {u"name"_s, u"Jam"_s}},
        QJsonObject{{u"product_id"_s, tea},
                    {u"quantity"_s, quantity},
                    {u"unit_price"_s, unitPrice},
                    {u"name"_s, u"Tea"_s}}};
    try {
        await(supabase().rpc(u"complete_sale"_s, {{u"items"_s, items}, {u"at"_s, at}}));
        QFAIL("the sale was written");
    } catch (const BackendError& error) {
        QCOMPARE(error.code(), code);
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    QCOMPARE(sql(u"SELECT group_concat(stock_quantity) FROM products"_s).value(0).value(0).toString(),
             u"5,5"_s);
    QCOMPARE(sql(u"SELECT count(*) FROM sales"_s).value(0).value(0).toLongLong(), 0);
    QCOMPARE(sql(u"SELECT count(*) FROM stock_movements"_s).value(0).value(0).toLongLong(), 0);
}

void TestSalesStoreFunctions::historyPagesKeepTiesInIdOrder() {
    const qint64 tea = addProduct(u"Tea"_s, 5, 1.0);
    const qint64 gone = addProduct(u"Gone"_s, 5, 1.0);
    // Five sales of one instant among others, one of a deleted product, and another user's.
    for (int i = 0; i < 7; ++i)
        addSale(m_user, i == 3 ? gone : tea, 1, 4.0, i < 5 ? kNoon : kNoon - (i - 4) * kHour);
    addSale(m_other, tea, 1, 4.0, kNoon + kHour);
    sql(u"DELETE FROM products WHERE id = ?"_s, {gone});

    const auto page = [&](int offset, int limit) {
        return await(supabase().rpc(u"sales_history_page"_s, {{u"order"_s, u"created_at"_s},
                                                              {u"ascending"_s, false},
                                                              {u"offset"_s, offset},
                                                              {u"limit"_s, limit}}))
            .toArray();
    };
    const QJsonArray all = page(0, 50);
    QCOMPARE(idsOf(all), (QList<qint64>{5, 4, 3, 2, 1, 6, 7}));
    QVERIFY(all.at(1)[u"products"_s].isNull());
    QCOMPARE(all.at(0)[u"products"_s][u"name"_s].toString(), u"Tea"_s);
    // Pages split inside the tie and neither repeat nor skip a sale.
    QCOMPARE(idsOf(page(0, 3)) + idsOf(page(3, 3)) + idsOf(page(6, 3)), idsOf(all));
}

void TestSalesStoreFunctions::historyRowCarriesEveryColumnUnderItsOwnKey() {
    // Every value differs from the others, so a value written under another key shows.
    const qint64 tea = addProduct(u"Tea"_s, 7, 1.25);
    sql(u"UPDATE products SET barcode = 'TEA-1', reorder_level = 3 WHERE id = ?"_s, {tea});
    sql(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount,"
        " created_at) VALUES (?, ?, 2, 4.5, 10, 8.1, ?)"_s,
        {tea, m_user, kNoon});
    const QJsonArray rows = await(supabase().rpc(u"sales_history_page"_s, {{u"order"_s, u"created_at"_s},
                                                                           {u"ascending"_s, false},
                                                                           {u"offset"_s, 0},
                                                                           {u"limit"_s, 5}}))
                                .toArray();
    QCOMPARE(rows.size(), 1);
    QJsonObject expected{{u"product_id"_s, tea},
                         {u"quantity"_s, 2},
                         {u"unit_price"_s, 4.5},
                         {u"discount_percent"_s, 10},
                         {u"total_amount"_s, 8.1},
                         {u"created_at"_s, u"2026-03-03T12:00:00+00:00"_s},
                         {u"products"_s, QJsonObject{{u"name"_s, u"Tea"_s},
                                                     {u"barcode"_s, u"TEA-1"_s},
                                                     {u"buying_price"_s, 1.25},
                                                     {u"stock_quantity"_s, 7},
                                                     {u"reorder_level"_s, 3}}}};
    expected.insert(u"id"_s, rows.first()[u"id"_s]);
    QCOMPARE(rows.first().toObject(), expected);
}

void TestSalesStoreFunctions::figuresSkipGoneAndOthersProducts() {
    const qint64 tea = addProduct(u"Tea"_s, 5, 1.0);
    const qint64 jam = addProduct(u"Jam"_s, 5, 2.0);
    const qint64 gone = addProduct(u"Gone"_s, 5, 1.0);
    addSale(m_user, jam, 2, 10.0, kNoon);
    addSale(m_user, tea, 2, 8.0, kNoon + 1);
    addSale(m_user, gone, 9, 36.0, kNoon + 2);
    addSale(m_other, tea, 50, 200.0, kNoon + 3);
    sql(u"DELETE FROM products WHERE id = ?"_s, {gone});

    const QJsonArray series =
        await(supabase().rpc(u"sales_series"_s,
                             {{u"bounds"_s, QJsonArray{at(kNoon - kHour), at(kNoon + kHour)}}}))
            .toArray();
    QCOMPARE(series.size(), 1);
    const QJsonObject segment = series.first().toObject();
    QCOMPARE(segment[u"sales"_s].toInteger(), 2);
    QCOMPARE(segment[u"units"_s].toInteger(), 4);
    QCOMPARE(segment[u"revenue"_s].toDouble(), 18.0);
    QCOMPARE(segment[u"profit"_s].toDouble(), 12.0);

    // Equal units rank by first sale; the gone product and the other user's units do not count.
    const QJsonArray best = await(supabase().rpc(u"sales_best_sellers"_s)).toArray();
    QCOMPARE(best.size(), 2);
    QCOMPARE(best.at(0)[u"product_id"_s].toInteger(), jam);
    QCOMPARE(best.at(1)[u"product_id"_s].toInteger(), tea);
    QCOMPARE(best.at(1)[u"units"_s].toInteger(), 2);

    // The history's sums keep the gone product's sale, at no cost; the other user's stay out.
    const QJsonObject stats =
        await(supabase().rpc(u"sales_history_stats"_s, {{u"today_start"_s, at(kNoon - kHour)},
                                                        {u"today_end"_s, at(kNoon + kHour)},
                                                        {u"week_after"_s, at(kNoon - 7 * 24 * kHour)},
                                                        {u"month_after"_s, at(kNoon - 30 * 24 * kHour)}}))
            .toObject();
    for (const QString& period : {u"today"_s, u"week"_s, u"month"_s, u"allTime"_s}) {
        const QJsonObject sums = stats[period].toObject();
        QCOMPARE(sums[u"revenue"_s].toDouble(), 54.0);
        QCOMPARE(sums[u"items"_s].toInteger(), 13);
        QCOMPARE(sums[u"profit"_s].toDouble(), 54.0 - 4.0 - 2.0);
    }
}

QTEST_GUILESS_MAIN(TestSalesStoreFunctions)
#include "tst_sales_store_functions.moc"
