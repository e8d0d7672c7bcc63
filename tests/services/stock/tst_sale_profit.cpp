/*
 * Checks the profit of a sale, counted in whole cents, at two levels: from plain numbers (total
 * paid, buying price, quantity) and from a JSON sales row with its product nested inside. The
 * tables cover where rounding happens, which amounts are refused with an exception, and how null,
 * absent or wrongly typed fields of a row are treated.
 */
#include "services/stock/sale_profit.h"

#include <functional>
#include <limits>

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the exception's message, or an empty string when the call completes, so one comparison
// covers success and failure alike.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class TestSaleProfit : public QObject {
    Q_OBJECT

private slots:
    void profitOfOneLine_data();
    void profitOfOneLine();
    void outOfRangeAmountsThrow_data();
    void outOfRangeAmountsThrow();
    void profitOfARow_data();
    void profitOfARow();
};

void TestSaleProfit::profitOfOneLine_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("buying");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qint64>("cents");
    // 200 paid minus 2 * 60 of cost is 80.00, that is 8000 cents. The total is for the whole line,
    // while the buying price is for one unit.
    QTest::newRow("full price") << 200.0 << 60.0 << 2.0 << qint64(8000);
    QTest::newRow("half off: the paid total counts") << 100.0 << 30.0 << 2.0 << qint64(4000);
    QTest::newRow("given away") << 0.0 << 30.0 << 1.0 << qint64(-3000);
    QTest::newRow("no buying price") << 90.0 << 0.0 << 2.0 << qint64(9000);
    // The cost is 0.333 * 3 = 0.999, rounded to 1.00, which leaves 4.00. Rounding the unit price
    // first would give 3 * 0.33 = 0.99 and a profit of 401 cents.
    QTest::newRow("cost rounded once") << 5.0 << 0.333 << 3.0 << qint64(400);
    // The total rounds to 2547 cents, and 2547 - 300 = 2247.
    QTest::newRow("fractional cents of a discount") << 25.4745 << 1.0 << 3.0 << qint64(2247);
    QTest::newRow("half a cent away from zero") << 0.005 << 0.0 << 1.0 << qint64(1);
    QTest::newRow("negative zero") << -0.0 << 0.0 << 0.0 << qint64(0);
}

void TestSaleProfit::profitOfOneLine() {
    QFETCH(double, total);
    QFETCH(double, buying);
    QFETCH(double, quantity);
    QFETCH(qint64, cents);
    QCOMPARE(saleProfitCents(total, buying, quantity), cents);
    // The second function gives the same figure in currency units, so it must equal the cents
    // divided by 100.
    QCOMPARE(saleProfit(total, buying, quantity), double(cents) / 100.0);
}

void TestSaleProfit::outOfRangeAmountsThrow_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("buying");
    QTest::addColumn<double>("quantity");
    // 1e16 is 1e18 cents, which a qint64 could still hold, so the accepted range ends before the
    // integer type's own limit.
    QTest::newRow("huge total") << 1e16 << 0.0 << 1.0;
    // Each factor is moderate, but their product of 1e18 is 1e20 cents, past a qint64.
    QTest::newRow("huge cost") << 0.0 << 1e9 << 1e9;
    // Converting an infinity or a NaN to an integer is undefined in C++, so these must throw
    // before any conversion.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0 << 1.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 1.0;
}

void TestSaleProfit::outOfRangeAmountsThrow() {
    QFETCH(double, total);
    QFETCH(double, buying);
    QFETCH(double, quantity);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, saleProfitCents(total, buying, quantity));
}

void TestSaleProfit::profitOfARow_data() {
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("failure");
    QTest::newRow("with product") << QJsonObject{{u"total_amount"_s, 100},
                                                 {u"quantity"_s, 2},
                                                 {u"products"_s, QJsonObject{{u"buying_price"_s, 30}}}}
                                  << qint64(4000) << QString();
    // A null product counts as a buying price of 0, so the whole total of 100 is profit.
    QTest::newRow("product gone") << QJsonObject{{u"total_amount"_s, 100},
                                                 {u"quantity"_s, 2},
                                                 {u"products"_s, QJsonValue()}}
                                  << qint64(10000) << QString();
    // The total and the quantity are absent here, and they count as 0 just like the null price.
    QTest::newRow("nulls count 0") << QJsonObject{{u"products"_s,
                                                   QJsonObject{{u"buying_price"_s, QJsonValue()}}}}
                                   << qint64(0) << QString();
    // Text is refused even when it spells a number, and the message names the field. The cents
    // value is a filler that is not compared.
    QTest::newRow("text total") << QJsonObject{{u"total_amount"_s, u"100"_s}} << qint64(0)
                                << u"Invalid sales row: \"total_amount\" is not a number"_s;
    QTest::newRow("text buying price")
        << QJsonObject{{u"products"_s, QJsonObject{{u"buying_price"_s, u"1"_s}}}} << qint64(0)
        << u"Invalid sales row: \"buying_price\" is not a number"_s;
}

void TestSaleProfit::profitOfARow() {
    QFETCH(QJsonObject, row);
    QFETCH(qint64, cents);
    QFETCH(QString, failure);
    // The row is computed once for its failure text and, if that is empty, a second time for the
    // figure.
    QCOMPARE(failureOf([&] { saleRowProfitCents(row); }), failure);
    if (failure.isEmpty())
        QCOMPARE(saleRowProfitCents(row), cents);
}

QTEST_GUILESS_MAIN(TestSaleProfit)
#include "tst_sale_profit.moc"
