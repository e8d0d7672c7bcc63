/*
 * Finds products by text, barcode or page and turns carts into sales, stock movements and lower
 * stock, with a fresh store for each test. init builds the backend, registers the sales functions
 * on it and signs a user up; the helpers then reach the store through supabase() and act as the
 * current user. The tests read the tables back after completeSale, above all to show that a sale
 * which fails leaves nothing behind.
 */
#include "client/client.h"
#include "platform/store/sales_store_functions.h"
#include "services/stock/sales_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <memory>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Needs a signed-in user: after signOut there is no session to read the id from.
QString uid() {
    return supabase().auth().currentSession()->user.id;
}

// The current user becomes the owner, whatever `columns` says, because insert replaces a key that
// is already there. Takes free columns so that a row without a name can be made, which the
// overload below does not offer.
qint64 insertProduct(const QJsonObject& columns) {
    QJsonObject row = columns;
    row.insert(u"user_id"_s, uid());
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

qint64 insertProduct(const QString& name, qint64 stock, double price = 10, double buying = 5,
                     const QJsonValue& barcode = QJsonValue::Null) {
    return insertProduct(QJsonObject{{u"name"_s, name},
                                     {u"stock_quantity"_s, stock},
                                     {u"selling_price"_s, price},
                                     {u"buying_price"_s, buying},
                                     {u"barcode"_s, barcode}});
}

ProductModel productOf(qint64 id) {
    return ProductModel::fromMap(
        await(supabase().from(u"products"_s).select(u"*"_s).eq(u"id"_s, id).single().execute()).toObject());
}

qint64 stockOf(qint64 id) {
    return productOf(id).stockQuantity;
}

QJsonArray rowsOf(const QString& table) {
    return await(supabase().from(table).select(u"*"_s).order(u"id"_s, true).execute()).toArray();
}

// The item holds the product as it is at this moment. Tests that build it early and sell it later
// use it as a cart that has gone stale.
CartItem line(qint64 id, qint64 quantity) {
    return CartItem{productOf(id), quantity};
}

QStringList names(const QList<ProductModel>& products) {
    QStringList out;
    for (const ProductModel& product : products)
        out << product.name;
    return out;
}

// Returns an empty text when the task succeeds, so the result serves both as a message to compare
// and as a yes or no.
QString failureOf(QCoro::Task<void> task) {
    try {
        await(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class TestSalesService : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_store = std::make_unique<TestBackend>();
        registerSalesFunctions(m_store->backend().functions());
        m_store->signUp(u"till@example.com"_s);
    }
    void cleanup() { m_store.reset(); }

    void searchMatchesNameOrCodeZtoA() {
        insertProduct(u"Soap"_s, 3, 10, 5, u"S-1"_s);
        insertProduct(u"Bread"_s, 3, 10, 5, u"XOAX"_s);
        insertProduct(u"Milk"_s, 3, 10, 5, u"M-1"_s);
        insertProduct(u"Ölkanne"_s, 3);
        const SalesService service;
        // Blanks around the text are dropped. Soap has `oa` in its name, Bread has it in its
        // barcode XOAX, and the result runs from Z to A.
        QCOMPARE(names(await(service.searchProducts(u"  oa "_s))), (QStringList{u"Soap"_s, u"Bread"_s}));
        // Case folds beyond ASCII.
        QCOMPARE(names(await(service.searchProducts(u"ÖL"_s))), QStringList{u"Ölkanne"_s});
        // The numbers are padded to two digits so that text order is number order. Item 24 coming
        // first shows that the limit is applied after sorting and keeps the end of the alphabet.
        for (int i = 0; i < 25; ++i)
            insertProduct(u"Item %1"_s.arg(i, 2, 10, QChar(u'0')), 1);
        const QList<ProductModel> many = await(service.searchProducts(u"item"_s));
        QCOMPARE(many.size(), SalesService::searchLimit);
        QCOMPARE(many.first().name, u"Item 24"_s);
    }

    void searchTextStaysText_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("comma") << u"a,b"_s << QStringList{u"a,b"_s};
        QTest::addRow("parenthesis and dot") << u"(x.y)"_s << QStringList{u"(x.y)"_s};
        QTest::addRow("quote and backslash") << u"\"q\\"_s << QStringList{u"\"q\\"_s};
        QTest::addRow("percent") << u"%"_s << QStringList{u"100%"_s};
        QTest::addRow("underscore") << u"_"_s << QStringList{u"a_b"_s};
        // Read as a filter of its own, `name.neq.zz` would match the six products, since none is
        // called zz. As plain text it matches none.
        QTest::addRow("a term of its own") << u"x,name.neq.zz"_s << QStringList{};
    }
    void searchTextStaysText() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        for (const QString& name : {u"a,b"_s, u"(x.y)"_s, u"\"q\\"_s, u"100%"_s, u"a_b"_s, u"plain"_s})
            insertProduct(name, 1);
        QCOMPARE(names(await(SalesService().searchProducts(query))), expected);
    }

    void readsOnlyTheUsersProducts() {
        insertProduct(u"Mine"_s, 1, 10, 5, u"CODE"_s);
        m_store->signUp(u"other@example.com"_s);
        insertProduct(u"Theirs"_s, 1, 10, 5, u"THEIRS"_s);
        const SalesService service;
        QCOMPARE(await(service.findProductByBarcode(u"CODE"_s)), std::nullopt);
        QCOMPARE(names(await(service.searchProducts(u"i"_s))), QStringList{u"Theirs"_s});
        const std::optional<ProductModel> found = await(service.findProductByBarcode(u"THEIRS"_s));
        QVERIFY(found);
        QCOMPARE(found->name, u"Theirs"_s);
        // The code is matched exactly.
        QCOMPARE(await(service.findProductByBarcode(u"theirs"_s)), std::nullopt);
        QCOMPARE(await(service.findProductByBarcode(u"THEIRS "_s)), std::nullopt);
    }

    void pagesListTheUsersProductsByName() {
        insertProduct(u"Cola"_s, 1);
        insertProduct(u"apple"_s, 1);
        insertProduct(u"Banana"_s, 1);
        // A product without a name sorts last and reads as an empty text, which the check on the
        // second page uses. A page that starts at the end of the four rows is empty, not an error.
        insertProduct(QJsonObject{{u"stock_quantity"_s, 1}});
        const SalesService service;
        const QList<ProductModel> first = await(service.productPage(0, 2));
        const QList<ProductModel> second = await(service.productPage(2, 2));
        QCOMPARE(first.size() + second.size(), 4);
        QCOMPARE(second.last().name, QString());
        QVERIFY(await(service.productPage(4, 2)).isEmpty());
    }

    void withoutSessionEveryCallFails() {
        // The product and the cart item are made before signing out, because insertProduct takes
        // the owner from the session.
        const qint64 id = insertProduct(u"Soap"_s, 5);
        const CartItem item = line(id, 1);
        m_store->signOut();
        const SalesService service;
        // A blank search needs no user.
        QVERIFY(await(service.searchProducts(u"  "_s)).isEmpty());
        // The lambda turns a task with a result into a QCoro::Task<void>, the type failureOf
        // takes. It captures by reference, which holds because failureOf waits for the end within
        // the same expression, while the lambda object still exists.
        QCOMPARE(failureOf([&]() -> QCoro::Task<void> { co_await service.searchProducts(u"s"_s); }()),
                 SalesService::noUserMessage);
        QCOMPARE(failureOf([&]() -> QCoro::Task<void> { co_await service.findProductByBarcode(u"s"_s); }()),
                 SalesService::noUserMessage);
        QCOMPARE(failureOf(service.completeSale({item}, 0)), SalesService::noUserMessage);
    }

    void saleWritesEveryLine() {
        ManualClock clock(QDateTime(QDate(2026, 3, 3), QTime(14, 5, 6, 789)));
        const qint64 a = insertProduct(u"A"_s, 5, 1500, 1000);
        const qint64 b = insertProduct(u"B"_s, 1, 800, 500);
        // Ten percent comes off each line: 2 × 1500 = 3000 gives 2700, and 800 gives 720. The unit
        // price is stored without the discount, and the one time of the fixed clock goes into the
        // sales and the product.
        await(SalesService(supabase(), clock).completeSale({line(a, 2), line(b, 1)}, 10));

        QCOMPARE(stockOf(a), 3);
        QCOMPARE(stockOf(b), 0);
        const QJsonArray sales = rowsOf(u"sales"_s);
        QCOMPARE(sales.size(), 2);
        const QList<std::tuple<qint64, qint64, double, double>> expected = {{a, 2, 1500, 2700},
                                                                            {b, 1, 800, 720}};
        // rowsOf sorts by id, so the rows come in the order of the cart lines and can be compared
        // by position.
        for (qsizetype i = 0; i < sales.size(); ++i) {
            const QJsonObject sale = sales.at(i).toObject();
            QCOMPARE(sale[u"product_id"_s].toInteger(), std::get<0>(expected[i]));
            QCOMPARE(sale[u"quantity"_s].toInteger(), std::get<1>(expected[i]));
            QCOMPARE(sale[u"unit_price"_s].toDouble(), std::get<2>(expected[i]));
            QCOMPARE(sale[u"total_amount"_s].toDouble(), std::get<3>(expected[i]));
            QCOMPARE(sale[u"discount_percent"_s].toDouble(), 10.0);
            QCOMPARE(sale[u"user_id"_s].toString(), uid());
            QCOMPARE(QDateTime::fromString(sale[u"created_at"_s].toString(), Qt::ISODateWithMs), clock.now());
        }
        const QJsonArray movements = rowsOf(u"stock_movements"_s);
        QCOMPARE(movements.size(), 2);
        QCOMPARE(movements.at(0)[u"quantity"_s].toInteger(), -2);
        QCOMPARE(movements.at(0)[u"notes"_s].toString(), u"Sold 2 x A"_s);
        QCOMPARE(movements.at(0)[u"movement_type"_s].toString(), u"sale"_s);
        QCOMPARE(movements.at(1)[u"quantity"_s].toInteger(), -1);
        QCOMPARE(movements.at(1)[u"notes"_s].toString(), u"Sold 1 x B"_s);
        const QJsonObject product =
            await(supabase().from(u"products"_s).select(u"updated_at"_s).eq(u"id"_s, a).single().execute())
                .toObject();
        QCOMPARE(QDateTime::fromString(product[u"updated_at"_s].toString(), Qt::ISODateWithMs), clock.now());
    }

    void discountBounds_data() {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("none") << 0.0 << 30.0 << true;
        QTest::addRow("a half") << 12.5 << 26.25 << true;
        QTest::addRow("all") << 100.0 << 0.0 << true;
        QTest::addRow("below 0") << -1.0 << 0.0 << false;
        QTest::addRow("above 100") << 100.5 << 0.0 << false;
        // Comparisons with nan are false, so a test for below 0 or above 100 alone would let it
        // through.
        QTest::addRow("nan") << qQNaN() << 0.0 << false;
        QTest::addRow("infinity") << qInf() << 0.0 << false;
    }
    void discountBounds() {
        QFETCH(double, discount);
        QFETCH(double, total);
        QFETCH(bool, accepted);
        const qint64 id = insertProduct(u"Soap"_s, 3);
        // Three at 10 make 30, and 12.5 percent off leaves 26.25. Both ends, 0 and 100, are
        // allowed. A refused discount must leave no sale and the stock of 3 as it was; `total` has
        // no meaning for those rows.
        const QString failure = failureOf(SalesService().completeSale({line(id, 3)}, discount));
        QCOMPARE(failure.isEmpty(), accepted);
        const QJsonArray sales = rowsOf(u"sales"_s);
        QCOMPARE(sales.size(), accepted ? 1 : 0);
        QCOMPARE(stockOf(id), accepted ? 0 : 3);
        if (accepted) {
            QCOMPARE(sales.first()[u"total_amount"_s].toDouble(), total);
            QCOMPARE(sales.first()[u"unit_price"_s].toDouble(), 10.0);
        }
    }

    // A short second line: the first line had enough, yet nothing of the sale is written.
    void failingLineWritesNothing() {
        const qint64 a = insertProduct(u"A"_s, 5);
        const qint64 b = insertProduct(u"B"_s, 1);
        try {
            // Line A alone would pass with 2 of 5, while B asks for 2 of 1. The exception names
            // the product that fell short and both numbers; A staying at 5 shows that the sale is
            // written as a whole or not at all.
            await(SalesService().completeSale({line(a, 2), line(b, 2)}, 0));
            QFAIL("the sale went through");
        } catch (const InsufficientStockException& error) {
            QCOMPARE(error.productName(), u"B"_s);
            QCOMPARE(error.available(), 1);
            QCOMPARE(error.requested(), 2);
            QCOMPARE(error.text(), u"Insufficient stock for \"B\": requested 2, only 1 available."_s);
        }
        QCOMPARE(stockOf(a), 5);
        QCOMPARE(stockOf(b), 1);
        QVERIFY(rowsOf(u"sales"_s).isEmpty());
        QVERIFY(rowsOf(u"stock_movements"_s).isEmpty());

        // A product gone since it was put in the cart fails the sale the same way.
        const CartItem gone = line(b, 1);
        await(supabase().from(u"products"_s).remove().eq(u"id"_s, b).execute());
        QVERIFY(!failureOf(SalesService().completeSale({line(a, 1), gone}, 0)).isEmpty());
        QCOMPARE(stockOf(a), 5);
        QVERIFY(rowsOf(u"sales"_s).isEmpty());
    }

    // The stock is read when the sale is made, not when the cart was filled.
    void stockSoldElsewhereIsSeen() {
        const qint64 id = insertProduct(u"Soap"_s, 3);
        const CartItem item = line(id, 3);
        // Takes one of three, so the cart item made before still says 3 while 2 are left. The next
        // sale has to report those 2.
        await(SalesService().completeSale({line(id, 1)}, 0));
        try {
            await(SalesService().completeSale({item}, 0));
            QFAIL("the sale went through");
        } catch (const InsufficientStockException& error) {
            QCOMPARE(error.available(), 2);
        }
        // Equal stock passes and leaves none; two lines of one product count together.
        await(SalesService().completeSale({line(id, 2)}, 0));
        QCOMPARE(stockOf(id), 0);
        await(supabase()
                  .from(u"products"_s)
                  .update(QJsonObject{{u"stock_quantity"_s, 3}})
                  .eq(u"id"_s, id)
                  .execute());
        // Each line asks for 2 of 3 and would fit alone; together they ask for 4.
        QVERIFY(!failureOf(SalesService().completeSale({line(id, 2), line(id, 2)}, 0)).isEmpty());
        QCOMPARE(stockOf(id), 3);
    }

    // Two tills on two connections to one store sell the last unit at once.
    void lastUnitSoldOnce() {
        const qint64 id = insertProduct(u"Last"_s, 1);
        const CartItem item = line(id, 1);
        // Opens the same data directory a second time. The sales functions have to be registered
        // on this backend too.
        std::unique_ptr<EmbeddedBackend> store = openTestStore(m_store->dataDir());
        registerSalesFunctions(store->functions());
        // Taken before the move: afterwards `store` is empty and the client owns the backend.
        EmbeddedBackend& secondStore = *store;
        auto second = std::make_unique<Client>(std::move(store));
        await(second->auth().signInWithPassword(u"till@example.com"_s, u"secret-123"_s));

        // settle puts an exception here instead of letting it out, so that one failing sale does
        // not keep the other from being waited for. Both tasks are started before either is waited
        // for, which lets them compete.
        std::exception_ptr firstError;
        std::exception_ptr secondError;
        QCoro::Task<void> one =
            TestAwait::settle(SalesService(supabase()).completeSale({item}, 0), firstError);
        QCoro::Task<void> two = TestAwait::settle(SalesService(*second).completeSale({item}, 0), secondError);
        QCoro::waitFor(std::move(one));
        QCoro::waitFor(std::move(two));

        // Exactly one of the two may fail; both failing or both passing is an error. The loser
        // must have seen a stock of 0, meaning it read after the winner's sale was written.
        QVERIFY(bool(firstError) != bool(secondError));
        try {
            std::rethrow_exception(firstError ? firstError : secondError);
        } catch (const InsufficientStockException& error) {
            QCOMPARE(error.available(), 0);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QCOMPARE(stockOf(id), 0);
        QCOMPARE(rowsOf(u"sales"_s).size(), 1);
        QCOMPARE(rowsOf(u"stock_movements"_s).size(), 1);
        // Runs while `second` still exists, as the reference points to the backend that client
        // owns.
        deliverPendingAnswers(secondStore);
    }

    void productRowsRead_data() {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<QString>("barcode");
        // A null name reads as empty text and an absent stock as 0; 7.9 is cut to 7, and a numeric
        // barcode becomes text. A missing id or a price given as text is refused.
        QTest::addRow("nulls") << QJsonObject{{u"id"_s, 4}, {u"name"_s, QJsonValue()}} << true << qint64(0)
                               << QString();
        QTest::addRow("cut counts") << QJsonObject{{u"id"_s, 4}, {u"stock_quantity"_s, 7.9}} << true
                                    << qint64(7) << QString();
        QTest::addRow("numeric code")
            << QJsonObject{{u"id"_s, 4}, {u"barcode"_s, 12345}} << true << qint64(0) << u"12345"_s;
        QTest::addRow("no id") << QJsonObject{{u"name"_s, u"x"_s}} << false << qint64(0) << QString();
        QTest::addRow("text price") << QJsonObject{{u"id"_s, 4}, {u"selling_price"_s, u"12"_s}} << false
                                    << qint64(0) << QString();
    }
    void productRowsRead() {
        QFETCH(QJsonObject, row);
        QFETCH(bool, valid);
        QFETCH(qint64, stock);
        QFETCH(QString, barcode);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ProductModel::fromMap(row));
            return;
        }
        const ProductModel product = ProductModel::fromMap(row);
        QCOMPARE(product.stockQuantity, stock);
        QCOMPARE(product.barcode.value_or(QString()), barcode);
        QCOMPARE(product.name, QString());
    }

private:
    // Held by pointer so that init can build a new store and cleanup can drop it between tests.
    std::unique_ptr<TestBackend> m_store;
};

QTEST_GUILESS_MAIN(TestSalesService)
#include "tst_sales_service.moc"
