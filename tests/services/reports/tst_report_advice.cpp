/*
 * Checks the advice rules end to end: each takes report data and must give one sentence, an icon
 * and a colour. The rows in rules_data() hold a rule bound to its input plus the expected result,
 * and rules() runs once per row, calling the rule with fake texts. Those texts replace translation
 * and currency formatting, so the expected strings depend on neither language nor locale. Two
 * further tests cover the number rounding the sentences rely on, and the way the single advices
 * are gathered into one list.
 */
#include "services/reports/report_advice.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ReportAdvice;

namespace {

using Rule = std::function<Advice(const Texts&)>;

// Short stand-ins for the translated sentences, so a test reads which values went where.
const QHash<QString, QString> kTemplates{
    {u"report_advice_income_strong"_s, u"strong {overall} {lastAmount}"_s},
    {u"report_advice_income_up"_s, u"up {pct} {lastAmount}"_s},
    {u"report_advice_income_up_from_zero"_s, u"up from nothing {lastAmount}"_s},
    {u"report_advice_expense_up_from_zero"_s, u"e-up from nothing {lastAmount} {maxMonth} {maxAmount}"_s},
    {u"report_advice_ivse_warning_no_income"_s, u"warning {lossMonths} month{plural} without income"_s},
    {u"report_advice_sellers_revenue_tie"_s, u"tie {topItem} {secondItem}{volPart}"_s},
    {u"report_advice_sellers_vol_tie_part"_s, u"; no unit leader, {topItem} earns most"_s},
    {u"report_advice_income_stable"_s, u"stable {lastAmount}"_s},
    {u"report_advice_income_down"_s, u"down {pct} {lastAmount}"_s},
    {u"report_advice_expense_up"_s, u"e-up {pct} {maxMonth} {maxAmount}"_s},
    {u"report_advice_expense_stable"_s, u"e-stable {lastAmount}"_s},
    {u"report_advice_expense_down"_s, u"e-down {pct} {prevAmount}"_s},
    {u"report_advice_category_empty"_s, u"c-empty"_s},
    {u"report_advice_category_high"_s, u"c-high {category} {pct}"_s},
    {u"report_advice_category_medium"_s, u"c-medium {category} {pct} {amount}{secondPart}"_s},
    {u"report_advice_category_second_part"_s, u", then {category} {secondPct} ({combinedPct})"_s},
    {u"report_advice_category_good"_s, u"c-good {pct}"_s},
    {u"report_advice_ivse_critical"_s, u"critical {lossMonths}"_s},
    {u"report_advice_ivse_warning"_s, u"warning {lossMonths} month{plural} {margin}"_s},
    {u"report_advice_ivse_excellent"_s, u"excellent {margin}"_s},
    {u"report_advice_ivse_good"_s, u"good {margin}"_s},
    {u"report_advice_sellers_empty"_s, u"s-empty"_s},
    {u"report_advice_sellers_star"_s, u"star {item}"_s},
    {u"report_advice_sellers_single"_s, u"single {item} {revenue} {count} sale{plural}"_s},
    {u"report_advice_sellers_gap"_s, u"gap {topItem} {gap} {secondItem}{volPart}"_s},
    {u"report_advice_sellers_pair_part"_s, u"; pair"_s},
    {u"report_advice_sellers_vol_part"_s, u"; most sold {volItem}, not {topItem}"_s},
    {u"common_plural_s"_s, u"s"_s},
};

// The first function looks up a template by key and the second formats money. An unknown key
// yields a visible "<missing ...>" text, so a row that asks for a key absent from the table fails
// with that key in its message.
Texts texts() {
    return Texts{
        [](const QString& key) -> QString { return kTemplates.value(key, u"<missing "_s + key + u'>'); },
        [](double amount) -> QString { return u"$"_s + QString::number(amount, 'f', 0); }};
}

// Labels months by position, M0 first. The rows list amounts from oldest to newest, so with six
// values M5 is the latest month.
QList<MonthlyIncome> income(const QList<double>& amounts) {
    QList<MonthlyIncome> months;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        months.append(MonthlyIncome{u"M%1"_s.arg(i), amounts.at(i)});
    return months;
}

QList<MonthlyExpense> expenses(const QList<double>& amounts) {
    QList<MonthlyExpense> months;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        months.append(MonthlyExpense{u"M%1"_s.arg(i), amounts.at(i)});
    return months;
}

// In each pair the first number is the income and the second the expense: {100, 150} is a month
// that lost 50.
QList<IncomeVsExpense> versus(const QList<std::pair<double, double>>& pairs) {
    QList<IncomeVsExpense> months;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        months.append(IncomeVsExpense{u"M%1"_s.arg(i), pairs.at(i).first, pairs.at(i).second});
    return months;
}

// The amounts are captured by value because the rule runs later, in rules(), when this parameter
// no longer exists. The other rule builders do the same.
Rule incomeRule(QList<double> amounts) {
    return [amounts](const Texts& t) { return incomeAdvice(income(amounts), t); };
}
Rule expenseRule(QList<double> amounts) {
    return [amounts](const Texts& t) { return expenseAdvice(expenses(amounts), t); };
}
Rule categoryRule(QList<CategoryBreakdown> categories) {
    return [categories](const Texts& t) { return categoryAdvice(categories, t); };
}
Rule versusRule(QList<std::pair<double, double>> pairs) {
    return [pairs](const Texts& t) { return incomeVsExpenseAdvice(versus(pairs), t); };
}
Rule sellersRule(QList<TopRevenueItem> revenue, QList<TopVolumeItem> volume) {
    return [revenue, volume](const Texts& t) { return topSellersAdvice(revenue, volume, t); };
}

} // namespace

// Test data columns are stored and fetched by meta type, which is why these two types are declared
// to it. The macro has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Rule)
Q_DECLARE_METATYPE(ReportAdvice::Icon)

class TestReportAdvice : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a data slot with its test by the "_data" suffix, so these two have to be
    // renamed together.
    void rules_data();
    void rules();
    void numberTexts();
    void advisorLeavesOutEmptyAdvice();
};

// Values are streamed in the order of the columns and must have the column's type; Qt Test checks
// this only at run time. That is why the literals carry _s, which makes them QString.
void TestReportAdvice::rules_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QColor>("color");

    // Income.
    QTest::newRow("income oldest 0: overall cannot decide")
        << incomeRule({0, 10, 10, 10, 10, 5}) << u"down 50 $5"_s << Icon::Warning << Colors::orange;
    // The overall change runs from the oldest month to the latest: 100 to 140 is 40 percent. It
    // outranks the latest step, a fall from 200 to 140.
    QTest::newRow("income strong even when falling")
        << incomeRule({100, 0, 0, 0, 200, 140}) << u"strong 40 $140"_s << Icon::RisingTrend << Colors::green;
    // A rise from nothing has no percentage, so none is written.
    QTest::newRow("income up from 0: no percentage")
        << incomeRule({0, 0, 0, 0, 0, 50}) << u"up from nothing $50"_s << Icon::RisingTrend << Colors::green;
    // 200 to 205 is 2.5 percent, which must be written as 3.
    QTest::newRow("income up rounds half away")
        << incomeRule({0, 0, 0, 0, 200, 205}) << u"up 3 $205"_s << Icon::RisingTrend << Colors::green;
    // The limit for strong is exclusive: 100 to 130 is exactly 30 percent, so the latest step
    // decides, 120 to 130, or 8.3 percent.
    QTest::newRow("income overall 30 is not strong")
        << incomeRule({100, 0, 0, 0, 120, 130}) << u"up 8 $130"_s << Icon::RisingTrend << Colors::green;
    QTest::newRow("income stable") << incomeRule({0, 0, 0, 0, 0, 0}) << u"stable $0"_s << Icon::Information
                                   << Colors::teal;
    // With no previous month the rule must behave as if that month were 0.
    QTest::newRow("income of one month")
        << incomeRule({40}) << u"up from nothing $40"_s << Icon::RisingTrend << Colors::green;
    QTest::newRow("income with no months")
        << incomeRule({}) << u"stable $0"_s << Icon::Information << Colors::teal;

    // Expenses.
    QTest::newRow("expense up: older of two maxima")
        << expenseRule({0, 300, 100, 300, 100, 150}) << u"e-up 50 M1 $300"_s << Icon::Warning
        << Colors::orange;
    QTest::newRow("expense up from 0: no percentage")
        << expenseRule({0, 0, 0, 0, 0, 800}) << u"e-up from nothing $800 M5 $800"_s << Icon::Warning
        << Colors::orange;
    // The fall is measured against the previous month, 50 of 200, and the sentence names that
    // earlier amount, not the latest one.
    QTest::newRow("expense down 200 to 150")
        << expenseRule({0, 0, 0, 0, 200, 150}) << u"e-down 25 $200"_s << Icon::FallingTrend << Colors::green;
    QTest::newRow("expense stable") << expenseRule({5, 5, 5, 5, 5, 5}) << u"e-stable $5"_s
                                    << Icon::Information << Colors::teal;
    QTest::newRow("expense with no months")
        << expenseRule({}) << u"e-stable $0"_s << Icon::Information << Colors::teal;

    // Categories.
    QTest::newRow("no category") << categoryRule({}) << u"c-empty"_s << Icon::Information << Colors::teal;
    // Each category holds its name, its amount and its share in percent. A share above 40 is high.
    QTest::newRow("top above 40") << categoryRule({{u"Rent"_s, 60, 60}, {u"Food"_s, 40, 40}})
                                  << u"c-high Rent 60"_s << Icon::Warning << Colors::orange;
    QTest::newRow("top exactly 40 is medium")
        << categoryRule({{u"Rent"_s, 40, 40}, {u"Food"_s, 35, 35}, {u"Fun"_s, 25, 25}})
        << u"c-medium Rent 40 $40, then Food 35 (75)"_s << Icon::LightBulb << Colors::amber;
    // The shares are added before rounding: 35.4 + 20.4 = 55.8 gives 56, while the rounded parts
    // would give 55. Fun has the largest share but comes last, so the row also shows that the rule
    // takes the list order as given and does not sort.
    QTest::newRow("35.4 and 20.4 combine to 56")
        << categoryRule({{u"Rent"_s, 354, 35.4}, {u"Food"_s, 204, 20.4}, {u"Fun"_s, 442, 44.2}})
        << u"c-medium Rent 35 $354, then Food 20 (56)"_s << Icon::LightBulb << Colors::amber;
    // The second part brings its own leading comma, so without a second category the sentence must
    // simply end after the amount.
    QTest::newRow("medium without a second category")
        << categoryRule({{u"Rent"_s, 35, 35}}) << u"c-medium Rent 35 $35"_s << Icon::LightBulb
        << Colors::amber;
    QTest::newRow("top exactly 30 is good")
        << categoryRule({{u"Rent"_s, 30, 30}, {u"Food"_s, 30, 30}, {u"Fun"_s, 40, 40}}) << u"c-good 30"_s
        << Icon::Tick << Colors::green;
    QTest::newRow("zero total") << categoryRule({{u"Rent"_s, 0, 0}}) << u"c-good 0"_s << Icon::Tick
                                << Colors::green;

    // Income against expenses.
    QTest::newRow("three loss months") << versusRule({{1, 2}, {1, 2}, {1, 2}, {5, 5}, {0, 0}, {9, 0}})
                                       << u"critical 3"_s << Icon::Warning << Colors::red;
    // The margin covers all months together: income 200 less expenses 150 leaves 50, or 25 percent
    // of income.
    QTest::newRow("one loss month, singular")
        << versusRule({{100, 150}, {100, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}) << u"warning 1 month 25.0"_s
        << Icon::Warning << Colors::orange;
    // Loss months outrank a good margin: 100 earned and 20 spent gives 80 percent, yet the result
    // is still a warning.
    QTest::newRow("two loss months, plural")
        << versusRule({{0, 10}, {0, 10}, {100, 0}, {0, 0}, {0, 0}, {0, 0}}) << u"warning 2 months 80.0"_s
        << Icon::Warning << Colors::orange;
    QTest::newRow("loss months without income: no margin")
        << versusRule({{0, 10}, {0, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})
        << u"warning 2 months without income"_s << Icon::Warning << Colors::orange;
    // Totals are 1000 earned and 400 spent, so the margin is 60. The month with 50 on both sides
    // must not count as a loss, or this would be a warning.
    QTest::newRow("equal month is no loss, margin 60")
        << versusRule({{50, 50}, {950, 350}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}) << u"excellent 60.0"_s
        << Icon::RisingTrend << Colors::green;
    QTest::newRow("margin exactly 50 is good")
        << versusRule({{1000, 500}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}) << u"good 50.0"_s
        << Icon::Information << Colors::teal;
    // Zero income leaves nothing to divide by; without a loss month the margin is written as 0.0.
    QTest::newRow("empty workspace margin") << versusRule({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})
                                            << u"good 0.0"_s << Icon::Information << Colors::teal;

    // Best sellers.
    QTest::newRow("no sellers") << sellersRule({}, {}) << u"s-empty"_s << Icon::Information << Colors::teal;
    // The two lists order their numbers differently: revenue items hold revenue then count, volume
    // items count then revenue. The name in the sentence is spelled as in the revenue list.
    QTest::newRow("star ignores case")
        << sellersRule({{u"Coffee"_s, 50, 2}, {u"Tea"_s, 10, 1}}, {{u"coffee"_s, 2, 50}}) << u"star Coffee"_s
        << Icon::Trophy << Colors::orange;
    QTest::newRow("single, one sale") << sellersRule({{u"Coffee"_s, 50, 1}}, {})
                                      << u"single Coffee $50 1 sale"_s << Icon::LightBulb << Colors::teal;
    QTest::newRow("single, plural") << sellersRule({{u"Coffee"_s, 50, 4}}, {})
                                    << u"single Coffee $50 4 sales"_s << Icon::LightBulb << Colors::teal;
    QTest::newRow("gap with the volume part")
        << sellersRule({{u"Bread"_s, 500, 5}, {u"Milk"_s, 300, 3}},
                       {{u"Eggs"_s, 9, 90}, {u"Bread"_s, 5, 500}})
        << u"gap Bread $200 Milk; most sold Eggs, not Bread"_s << Icon::LightBulb << Colors::purple;
    // Every item sold once: none sells the most units, so neither the star nor the unit leader is said.
    QTest::newRow("tie in units is no volume leader")
        << sellersRule({{u"Rice bag"_s, 800, 1}, {u"Tea"_s, 50, 1}},
                       {{u"Rice bag"_s, 1, 800}, {u"Tea"_s, 1, 50}})
        << u"gap Rice bag $750 Tea; no unit leader, Rice bag earns most"_s << Icon::LightBulb
        << Colors::purple;
    // Bread leads in units, 3 to 2, but equal revenue of 300 must keep it from becoming the star.
    QTest::newRow("tie in revenue names no leader")
        << sellersRule({{u"Bread"_s, 300, 3}, {u"Milk"_s, 300, 2}},
                       {{u"Bread"_s, 3, 300}, {u"Milk"_s, 2, 300}})
        << u"tie Bread Milk; pair"_s << Icon::LightBulb << Colors::purple;
    QTest::newRow("gap with the pair part")
        << sellersRule({{u"Bread"_s, 500, 5}, {u"Milk"_s, 300, 3}}, {}) << u"gap Bread $200 Milk; pair"_s
        << Icon::LightBulb << Colors::purple;
}

// QCOMPARE leaves the function at the first mismatch, so the sentence, which tells most about the
// chosen branch, is compared first.
void TestReportAdvice::rules() {
    QFETCH(Rule, rule);
    QFETCH(QString, text);
    QFETCH(Icon, icon);
    QFETCH(QColor, color);
    const Advice advice = rule(texts());
    QCOMPARE(advice.text, text);
    QCOMPARE(advice.icon, icon);
    QCOMPARE(advice.color, color);
}

// Halves round away from zero on both sides, and -0.4 must give "0" without a minus sign. one()
// keeps its decimal even for a whole number.
void TestReportAdvice::numberTexts() {
    QCOMPARE(whole(2.5), u"3"_s);
    QCOMPARE(whole(-2.5), u"-3"_s);
    QCOMPARE(whole(-0.4), u"0"_s);
    QCOMPARE(whole(55.8), u"56"_s);
    QCOMPARE(one(60), u"60.0"_s);
    QCOMPARE(one(33.333), u"33.3"_s);
}

void TestReportAdvice::advisorLeavesOutEmptyAdvice() {
    const QList<double> zeros{0, 0, 0, 0, 0, 0};
    const QList<IncomeVsExpense> none = versus({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    const QList<Advice> empty = advisorAdvices(income(zeros), expenses(zeros), {}, none, {}, {}, texts());
    QStringList sentences;
    for (const Advice& advice : empty)
        sentences.append(advice.text);
    // The category and seller rules do have a sentence for empty input, but the combined list
    // drops it. The remaining advices close up, so here the margin advice sits at index 2.
    QCOMPARE(sentences, (QStringList{u"stable $0"_s, u"e-stable $0"_s, u"good 0.0"_s}));

    const QList<Advice> full = advisorAdvices(income(zeros), expenses(zeros), {{u"Rent"_s, 10, 100}}, none,
                                              {{u"Tea"_s, 10, 1}}, {{u"Tea"_s, 1, 10}}, texts());
    // With every input filled the order is income, expenses, category, margin, sellers. Checking
    // the size first ends the test before at() could read past a shorter list.
    QCOMPARE(full.size(), 5);
    QCOMPARE(full.at(2).text, u"c-high Rent 100"_s);
    QCOMPARE(full.at(4).text, u"star Tea"_s);
}

// Runs without a GUI application, which is enough because QColor is a plain value here. The moc
// include below is needed since the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReportAdvice)
#include "tst_report_advice.moc"
