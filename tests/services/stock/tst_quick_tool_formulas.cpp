/*
 * Feeds typed field text through QuickToolFormulas::compute and checks what a user would see. One
 * table pairs a tool, two texts, a tax direction and a locale with the formatted outputs in order,
 * and a second table checks the error code that each field's parse leaves in the result. A last
 * case takes the largest accepted inputs and looks at how the figure is written. The expected
 * texts are English, so the language is loaded before the tables run.
 */
#include "services/lang_service.h"
#include "services/stock/quick_tool_formulas.h"
#include "support/await_task.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest hold the enum in a data column and QFETCH read it back by type.
Q_DECLARE_METATYPE(QuickTool)

namespace {

// Keeps the order of the outputs, so comparing with a list checks how many figures a tool gives
// and which comes first, not just their texts.
QStringList shown(const QuickToolResult& result) {
    QStringList texts;
    for (const QuickToolOutput& output : result.outputs)
        texts << QuickToolFormulas::formatOutput(output);
    return texts;
}

} // namespace

// The six tools' formulas as they show their figures: amounts read by the shared parser in the
// user's number locale, money in whole cents, and the edges (a tax rate of −100, huge figures,
// text that does not read).
class TestQuickToolFormulas : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the first test function. The reset comes first so that the load
    // starts from a clean service.
    void initTestCase() {
        LangService::reset();
        await(LangService::load(u"en"_s));
    }

    void figures_data() {
        QTest::addColumn<QuickTool>("tool");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("figures");
        const QString c = u"C"_s;
        using T = QuickTool;

        // The first field is subtracted from the second: 1000 - 750 = 250. With 500 paid the same
        // order gives -250.
        QTest::addRow("change") << T::change << u"750"_s << u"1000"_s << true << c << QStringList{u"250"_s};
        QTest::addRow("change short")
            << T::change << u"750"_s << u"500"_s << true << c << QStringList{u"-250"_s};
        // In plain doubles 0.3 - 0.1 is 0.19999999999999998; the shown figure has to be 0.2.
        QTest::addRow("change in cents")
            << T::change << u"0.1"_s << u"0.3"_s << true << c << QStringList{u"0.2"_s};
        QTest::addRow("negative amounts")
            << T::change << u"-5"_s << u"5"_s << true << c << QStringList{u"10"_s};
        QTest::addRow("discount") << T::discount << u"2000"_s << u"15"_s << true << c
                                  << QStringList{u"300"_s, u"1,700"_s};
        // 15% of 19.99 is 2.9985, which becomes 3.00, and 3.00 + 16.99 gives back 19.99.
        QTest::addRow("discount to the cent, adding up to the price")
            << T::discount << u"19.99"_s << u"15"_s << true << c << QStringList{u"3"_s, u"16.99"_s};
        QTest::addRow("profit") << T::profit << u"800"_s << u"1000"_s << true << c
                                << QStringList{u"200"_s, u"25.0%"_s};
        // The margin is taken over the buying price.
        QTest::addRow("margin over the buying price")
            << T::profit << u"500"_s << u"1000"_s << true << c << QStringList{u"500"_s, u"100.0%"_s};
        // A buying price of 0 leaves nothing to divide by, so the margin is shown as 0.0% while
        // the profit is still 1,000.
        QTest::addRow("no buying price")
            << T::profit << u"0"_s << u"1000"_s << true << c << QStringList{u"1,000"_s, u"0.0%"_s};
        QTest::addRow("loss") << T::profit << u"1000"_s << u"800"_s << true << c
                              << QStringList{u"-200"_s, u"-20.0%"_s};
        QTest::addRow("markup") << T::markup << u"400"_s << u"25"_s << true << c << QStringList{u"500"_s};
        QTest::addRow("add tax") << T::tax << u"1000"_s << u"18"_s << true << c
                                 << QStringList{u"180"_s, u"1,180"_s};
        // Removing tax divides by 1.18 instead of taking 18% off: 1180 / 1.18 = 1000, and the tax
        // is the remaining 180.
        QTest::addRow("remove tax") << T::tax << u"1180"_s << u"18"_s << false << c
                                    << QStringList{u"180"_s, u"1,000"_s};
        // 100 / 1.18 is 84.7457..., shown as 84.75; the tax of 15.25 is what brings the two back
        // to 100.
        QTest::addRow("remove tax to the cent")
            << T::tax << u"100"_s << u"18"_s << false << c << QStringList{u"15.25"_s, u"84.75"_s};
        // The divisor 1 + (-100 / 100) is 0. Both inputs read as numbers, so the outputs say Error
        // and not the dash used for unreadable text.
        QTest::addRow("remove a rate of -100: no division by zero")
            << T::tax << u"100"_s << u"-100"_s << false << c << QStringList{u"Error"_s, u"Error"_s};
        // Adding multiplies, so the same rate is fine here: the tax is -100 and the total 0.
        QTest::addRow("add a rate of -100")
            << T::tax << u"100"_s << u"-100"_s << true << c << QStringList{u"-100"_s, u"0"_s};
        QTest::addRow("quantity") << T::quantity << u"250"_s << u"4"_s << true << c
                                  << QStringList{u"1,000"_s};
        QTest::addRow("a decimal price")
            << T::quantity << u"2.5"_s << u"3"_s << true << c << QStringList{u"7.5"_s};
        // 3.99 * 0.333 is 1.32867, rounded to 1.33.
        QTest::addRow("a decimal quantity")
            << T::quantity << u"3.99"_s << u"0.333"_s << true << c << QStringList{u"1.33"_s};
        // Covers both a null string and a field holding nothing but spaces.
        QTest::addRow("empty fields count 0")
            << T::profit << QString() << u"  "_s << true << c << QStringList{u"0"_s, u"0.0%"_s};
        QTest::addRow("grouping of the user's locale")
            << T::change << u"1,000"_s << u"1,500.50"_s << true << u"en_IN"_s << QStringList{u"500.5"_s};
        QTest::addRow("decimal comma")
            << T::quantity << u"2,5"_s << u"4"_s << true << u"de_DE"_s << QStringList{u"10"_s};
        QTest::addRow("Arabic-Indic digits")
            << T::markup << u"٤٠٠"_s << u"٢٥"_s << true << u"ar_EG"_s << QStringList{u"500"_s};
        // One unreadable field turns every output of the tool into a dash, although the other
        // field reads well.
        QTest::addRow("text that does not read")
            << T::discount << u"abc"_s << u"10"_s << true << c << QStringList{u"—"_s, u"—"_s};
        QTest::addRow("nan is no number")
            << T::quantity << u"5"_s << u"nan"_s << true << c << QStringList{u"—"_s};
        QTest::addRow("a comma in the C locale does not read")
            << T::change << u"1,000"_s << u"5"_s << true << c << QStringList{u"—"_s};
    }

    void figures() {
        // QFETCH finds a column by its name and type, so these names must match the addColumn
        // calls above.
        QFETCH(QuickTool, tool);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, addTax);
        QFETCH(QString, locale);
        QFETCH(QStringList, figures);
        const QLocale numbers = locale == u"C"_s ? QLocale::c() : QLocale(locale);
        QCOMPARE(shown(QuickToolFormulas::compute(tool, first, second, numbers, addTax)), figures);
    }

    void fieldErrors_data() {
        QTest::addColumn<QuickTool>("tool");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<NumberParser::Error>("firstError");
        QTest::addColumn<NumberParser::Error>("secondError");
        using E = NumberParser::Error;
        QTest::addRow("empty is no error")
            << QuickTool::change << QString() << QString() << E::None << E::None;
        QTest::addRow("not a number") << QuickTool::change << u"12a"_s << u"5"_s << E::Invalid << E::None;
        // Three decimals are one too many for an amount; the next row puts the same text in a
        // percentage field, where it passes.
        QTest::addRow("an amount has two decimals at most")
            << QuickTool::change << u"12.345"_s << u"5"_s << E::TooManyDecimals << E::None;
        QTest::addRow("a percentage may have more")
            << QuickTool::discount << u"10"_s << u"12.345"_s << E::None << E::None;
        // This is one above 1000000000000, the largest amount that the huge figures test below
        // still gets a result for.
        QTest::addRow("past the amount bound")
            << QuickTool::quantity << u"1000000000001"_s << u"1"_s << E::OutOfRange << E::None;
        // 1e5 would be 100000, far below the bound, so Invalid is about the exponent notation and
        // not the size.
        QTest::addRow("a percentage within the same bound")
            << QuickTool::markup << u"1"_s << u"1e5"_s << E::None << E::Invalid;
    }

    void fieldErrors() {
        QFETCH(QuickTool, tool);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(NumberParser::Error, firstError);
        QFETCH(NumberParser::Error, secondError);
        // The tax direction is left to its default, since the tax tool has no row in this table.
        const QuickToolResult result = QuickToolFormulas::compute(tool, first, second, QLocale::c());
        QCOMPARE(result.first.error, firstError);
        QCOMPARE(result.second.error, secondError);
    }

    void hugeFiguresStayInDecimalForm() {
        // The largest amount and percentage a field takes: past 64-bit cents, still a figure.
        const QuickToolResult result = QuickToolFormulas::compute(QuickTool::markup, u"1000000000000"_s,
                                                                  u"1000000000000"_s, QLocale::c());
        const QString shown = QuickToolFormulas::formatOutput(result.outputs.first());
        // The exact result is 10^12 * (1 + 10^10) = 10^22 + 10^12, that is
        // 10,000,000,001,000,000,000,000. The check covers the leading digits and leaves the tail
        // open.
        QVERIFY2(shown.startsWith(u"10,000,000,001,000,"_s), qPrintable(shown));
        // An exponent such as 1e+22 would bring in this letter.
        QVERIFY(!shown.contains(u'e'));
    }
};

// Runs the class with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuickToolFormulas)
#include "tst_quick_tool_formulas.moc"
