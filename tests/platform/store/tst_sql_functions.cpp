/*
 * Runs tr_cents and tr_money on an in-memory SQLite database and compares them with
 * Money::tryFromAmount for the same double. One test uses chosen edge values, the other 20000
 * generated amounts. Both go through read(), which binds the amount as a double so that no
 * conversion to text can change it.
 */
#include "platform/money/money.h"
#include "platform/store/sql_functions.h"

#include <cmath>
#include <limits>
#include <random>

#include <QTest>

#include <sqlite3.h>

// The store's money readings in SQL give the money unit's own figure for every stored amount, so a
// sum made by the store is the sum made in code.
class TestSqlFunctions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void centsAreTheMoneyUnits_data();
    void centsAreTheMoneyUnits();
    void centsOfManyTypedAmounts();

private:
    // tr_cents(amount) and tr_money(amount) of one row: the cents (none when the statement fails)
    // and the summed amount.
    std::pair<std::optional<qint64>, double> read(double amount);

    sqlite3* m_db = nullptr;
};

void TestSqlFunctions::init() {
    QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
    registerSqlFunctions(m_db);
}

void TestSqlFunctions::cleanup() {
    // sqlite3_close refuses to close while statements are still open, so read() has to finalize
    // each one it prepares.
    sqlite3_close(m_db);
    m_db = nullptr;
}

std::pair<std::optional<qint64>, double> TestSqlFunctions::read(double amount) {
    std::pair<std::optional<qint64>, double> result{std::nullopt, 0.0};
    // Two separate statements, so an amount that tr_cents rejects does not keep tr_money from
    // being read.
    for (const char* sql : {"SELECT tr_cents(?1)", "SELECT tr_money(?1)"}) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        sqlite3_bind_double(stmt, 1, amount);
        // When SQLite reports an error instead of a row, the cents stay empty and the sum stays
        // 0.0.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // Index 10 is the first letter after "SELECT tr_": c for tr_cents, m for tr_money.
            // Changing the start of either text breaks this choice.
            if (sql[10] == 'c')
                result.first = sqlite3_column_int64(stmt, 0);
            else
                result.second = sqlite3_column_double(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    return result;
}

void TestSqlFunctions::centsAreTheMoneyUnits_data() {
    QTest::addColumn<double>("amount");
    QTest::addRow("whole") << 250.0;
    QTest::addRow("two decimals") << 19.99;
    QTest::addRow("negative") << -4.05;
    QTest::addRow("negative zero") << -0.0;
    // The nearest double to 1.005 lies slightly below it, whereas 0.125 is held exactly, so the
    // two reach the half cent differently.
    QTest::addRow("half a cent as typed") << 1.005;
    QTest::addRow("half a cent below") << 0.125;
    QTest::addRow("a third decimal") << 2.675;
    QTest::addRow("tiny") << 1e-300;
    QTest::addRow("just below the fast reading's end") << 9999999999999.99;
    QTest::addRow("past it") << 12345678901234.56;
    QTest::addRow("2^53") << 9007199254740992.0;
    // 1e17 is 1e19 in cents, above the qint64 limit of about 9.22e18.
    QTest::addRow("beyond 64-bit cents") << 1e17;
    QTest::addRow("the field bound") << double(Money::kMaxFieldAmount);
}

void TestSqlFunctions::centsAreTheMoneyUnits() {
    QFETCH(double, amount);
    const auto [cents, summed] = read(amount);
    const std::optional<Money> expected = Money::tryFromAmount(amount);
    // Both sides must agree on whether the amount has cents at all. If it has none, the sum is not
    // compared.
    QCOMPARE(cents.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(*cents, expected->cents());
        QCOMPARE(summed, expected->amount());
    }
}

// Amounts with up to three decimals across the money range, as forms and imports write them.
void TestSqlFunctions::centsOfManyTypedAmounts() {
    // The fixed seed gives the same amounts on each run, so a failure can be repeated.
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 4);
        // The shift by 0 to 39 bits spreads the sizes from a few digits up to 14. Digits 12345
        // with three decimals give 12.345, a half-cent case.
        const qint64 digits = qint64(random() % 100'000'000'000'000ULL) >> (random() % 40);
        const double amount = (i % 2 ? -1.0 : 1.0) * double(digits) / std::pow(10.0, decimals);
        const std::optional<qint64> cents = read(amount).first;
        const std::optional<Money> expected = Money::tryFromAmount(amount);
        QVERIFY(expected);
        // An empty optional is unequal to any number, so a failed statement fails here too.
        // Seventeen digits are enough to identify the exact double.
        QVERIFY2(cents == expected->cents(), qPrintable(QString::number(amount, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestSqlFunctions)
#include "tst_sql_functions.moc"
