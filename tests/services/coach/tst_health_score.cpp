/*
 * Checks how an income, an expense total and a goals figure become four sub-scores, a total, a
 * band and a rounded number to show. A data table drives the main test through
 * HealthScore::calculate, and smaller tests pin the jumps at the thresholds, the range without
 * income and the empty score. Each test builds its own results, so nothing is shared and their
 * order does not matter.
 */
#include "services/coach/health_score.h"

#include <QTest>

class TestHealthScore : public QObject {
    Q_OBJECT

private slots:
    void scoresAndBands_data() {
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<double>("goals");
        QTest::addColumn<double>("savings");
        QTest::addColumn<double>("expense");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<double>("goal");
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("shown");
        const int excellent = int(HealthScore::Band::Excellent);
        const int good = int(HealthScore::Band::Good);
        const int risky = int(HealthScore::Band::Risky);
        // In these rows the total is 0.25 of savings plus 0.2 each of expense, reserve and goal,
        // plus 10.5. Here 400 of 1000 is saved, which scores 100, so the sum is 25 + 16 + 8.89 +
        // 14 + 10.5 = 74.39.
        QTest::addRow("typical") << 1000.0 << 600.0 << 50.0 << 100.0 << 80.0 << 40 + (400.0 / 600) / 3 * 20
                                 << 70.0 << 74.38888888888889 << good << 74;
        QTest::addRow("no data") << 0.0 << 0.0 << 0.0 << 50.0 << 50.0 << 50.0 << 40.0 << 51.0 << risky << 51;
        // A half rounds up in the shown score: 10 + 0 + 8 + 14 + 10.5 = 42.5 shows as 43.
        QTest::addRow("expenses twice the income")
            << 100.0 << 200.0 << 50.0 << 40.0 << 0.0 << 40.0 << 70.0 << 42.5 << risky << 43;
        QTest::addRow("savings rate exactly 0.30")
            << 100.0 << 70.0 << 0.0 << 100.0 << 70.0 << 40 + (30.0 / 70) / 3 * 20 << 40.0
            << 0.25 * 100 + 0.2 * 70 + 0.2 * (40 + (30.0 / 70) / 3 * 20) + 0.2 * 40 + 10.5 << good << 66;
        QTest::addRow("expense ratio exactly 0.5")
            << 100.0 << 50.0 << 80.0 << 100.0 << 100.0 << 40 + 1.0 / 3 * 20 << 100.0
            << 0.25 * 100 + 0.2 * 100 + 0.2 * (40 + 1.0 / 3 * 20) + 0.2 * 100 + 10.5 << excellent << 85;
        QTest::addRow("six months of reserve")
            << 700.0 << 100.0 << 100.0 << 100.0 << 100.0 << 100.0 << 100.0 << 95.5 << excellent << 96;
        // A score of -1 marks a row whose total and shown score go unchecked; its sub-scores and
        // band are still compared.
        QTest::addRow("savings just below 0.15")
            << 100.0 << 85.0001 << 0.0 << 40 + (14.9999 / 100) / 0.15 * 20 << 40 + (0.7 - 0.850001) / 0.3 * 20
            << 40 + (14.9999 / 85.0001) / 3 * 20 << 40.0 << -1.0 << risky << -1;
        QTest::addRow("lowest") << 100.0 << 1000.0 << 0.0 << 40.0 << 0.0 << 40.0 << 40.0 << 36.5
                                << int(HealthScore::Band::Critical) << 37;
    }
    void scoresAndBands() {
        QFETCH(double, income);
        QFETCH(double, expenses);
        QFETCH(double, goals);
        QFETCH(double, savings);
        QFETCH(double, expense);
        QFETCH(double, reserve);
        QFETCH(double, goal);
        QFETCH(double, score);
        QFETCH(int, band);
        QFETCH(int, shown);
        const HealthScore result = HealthScore::calculate(income, expenses, goals);
        // qFuzzyCompare works relative to the smaller value, so it cannot match a tiny rounding
        // error against 0. Adding 1 to both sides keeps rows with an expected 0 usable.
        QVERIFY(qFuzzyCompare(1 + result.savingsScore(), 1 + savings));
        QVERIFY(qFuzzyCompare(1 + result.expenseScore(), 1 + expense));
        QVERIFY(qFuzzyCompare(1 + result.reserveScore(), 1 + reserve));
        QVERIFY(qFuzzyCompare(1 + result.goalScore(), 1 + goal));
        if (score >= 0) {
            QVERIFY2(qFuzzyCompare(result.score(), score),
                     qPrintable(QString::number(result.score(), 'g', 17)));
            QCOMPARE(result.shownScore(), shown);
        }
        QCOMPARE(int(result.band()), band);
        QVERIFY(!result.label().isEmpty());
    }

    void thresholdsJump() {
        // 60 just below a savings rate of 0.15, 70 at it.
        QVERIFY(HealthScore::calculate(100, 85.0001, 0).savingsScore() < 60);
        QCOMPARE(HealthScore::calculate(100, 85, 0).savingsScore(), 70.0);
        // Spending exactly 0.7 of the income gives 70, while the falling formula in the table
        // tends to 40 just above that ratio.
        QCOMPARE(HealthScore::calculate(100, 70, 0).expenseScore(), 70.0);
        QCOMPARE(HealthScore::calculate(0, 0, 80).goalScore(), 100.0);
        QCOMPARE(HealthScore::calculate(0, 0, 50).goalScore(), 70.0);
    }

    void withoutIncomeTheScoreStaysNarrow() {
        for (double expenses : {0.0, 1.0, 1000.0}) {
            for (double goals : {0.0, 50.0, 100.0}) {
                const double score = HealthScore::calculate(0, expenses, goals).score();
                // With nothing spent and full goals the sum is 12.5 + 10 + 10 + 20 + 10.5 = 63,
                // the upper bound.
                QVERIFY(score >= 49 && score <= 63);
            }
        }
    }

    void emptyScore() {
        const HealthScore empty = HealthScore::empty();
        QCOMPARE(empty.score(), 0.0);
        QCOMPARE(empty.band(), HealthScore::Band::Critical);
        QCOMPARE(empty.shownScore(), 0);
        QVERIFY(!empty.summary().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHealthScore)
#include "tst_health_score.moc"
