/*
 * Drives the calculator page with synthetic key presses and mouse clicks and reads back the
 * number, expression, words, history and tool figures it shows. Tests that need a page build a
 * fresh one, so no typed state passes from test to test. Language, layout direction and clipboard
 * belong to the whole process: English is loaded before the first test, and the tests that switch
 * language put it back through scope guards. Rows of test data feed the keyboard and quick tool
 * tests, and the last test runs the page inside the shop shell against a test backend.
 */
#include "Pages/stock/calculator/calculator_history_tile.h"
#include "Pages/stock/calculator/calculator_key.h"
#include "Pages/stock/calculator/calculator_number_view.h"
#include "Pages/stock/calculator/calculator_page.h"
#include "Pages/stock/calculator/quick_tool_card.h"
#include "Pages/stock/calculator/quick_tool_panel.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Shortens the lookup of expected texts, so that a comparison follows the loaded language instead
// of fixed wording.
QString t(const QString& key) {
    return LangService::t(key);
}

// Finds the button by object name through its abstract base, so one helper serves keypad keys,
// chips and plain push buttons. QVERIFY2 returns from this helper alone: a missing name is
// recorded as a failure, and the calling test carries on with its next line.
void click(CalculatorPage& page, const QString& name) {
    auto* button = page.findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the tool's card and returns the panel the page reports afterwards. The click toggles: on
// a closed tool it yields the panel, on the open tool it closes it and yields null, which the
// closing tests rely on. Null also comes back when no card has that name, so check the result
// before using it.
QuickToolPanel* openTool(CalculatorPage& page, const QString& name) {
    auto* card = page.findChild<QuickToolCard*>(u"calculatorToolCard_"_s + name);
    if (!card)
        return nullptr;
    QTest::mouseClick(card, Qt::LeftButton);
    return page.toolPanel();
}

} // namespace

// The calculator tab driven as a user drives it: keyboard and numpad, the keypad, chips, history,
// copy and the quick tools, in the two arrangements, in Arabic, and inside the shop shell.
class TestCalculatorPage : public QObject {
    Q_OBJECT

private:
    // The caller owns the page, which is destroyed when the test returns. The default width of
    // 1100 gives the two-column arrangement; tests pass 420 to get the single column.
    std::unique_ptr<CalculatorPage> shownPage(int width = 1100) {
        auto page = std::make_unique<CalculatorPage>();
        page->resize(width, 900);
        page->show();
        return page;
    }

private slots:
    // Runs once, ahead of the tests. The English words expected later, such as "forty two", depend
    // on this load, and await holds the run until it has finished.
    void initTestCase() {
        ShopMotion::setEnabled(false);
        LangService::reset();
        await(LangService::load(u"en"_s));
    }

    // Rows for keyboard(). In the typed column \n stands for Return, \b for Backspace and \x1b for
    // Escape. A hex escape swallows the hex digits that follow it, so \x1b has to stay at the end
    // of its literal.
    void keyboard_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expression");
        QTest::addRow("enter evaluates") << u"7+8\n"_s << u"15"_s << u"7 + 8"_s;
        // A repeated = keeps the first operand and the operator and takes the last result as the
        // second operand: 2 + 3 = 5, then 2 + 5 = 7, then 2 + 7 = 9.
        QTest::addRow("= evaluates, again and again") << u"2+3==="_s << u"9"_s << u"2 + 7"_s;
        // An operator typed after a result goes on from it: 6 × 7 gives 42, and the slash makes
        // that the first operand of 42 ÷ 2.
        QTest::addRow("star and slash") << u"6*7=/2="_s << u"21"_s << u"42 ÷ 2"_s;
        // The expression writes the operator as a real minus sign, while the negative result
        // carries a plain hyphen.
        QTest::addRow("minus") << u"5-8="_s << u"-3"_s << u"5 − 8"_s;
        // Percent turns just the entry into 200 / 100 = 2. The pending 5 + is not worked out, and
        // no expression is shown.
        QTest::addRow("percent") << u"5+200%"_s << u"2"_s << QString();
        QTest::addRow("division by zero") << u"9/0="_s << u"Error"_s << QString();
        QTest::addRow("backspace") << u"123\b"_s << u"12"_s << QString();
        QTest::addRow("escape clears") << u"12+3\x1b"_s << u"0"_s << QString();
        // The second point in "1.5." is ignored, so the entry stays 1.5 and the sum is 2.5.
        QTest::addRow("a point") << u"1.5.+1="_s << u"2.5"_s << u"1.5 + 1"_s;
    }

    void keyboard() {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(QString, expression);
        auto page = shownPage();
        // The three control characters are sent as Qt keys. The rest goes through the overload for
        // a plain char, so new rows must keep to ASCII; digits of other scripts need sendKeyEvent,
        // as in the Arabic test.
        for (const QChar c : typed) {
            if (c == u'\n')
                QTest::keyClick(page.get(), Qt::Key_Return);
            else if (c == u'\b')
                QTest::keyClick(page.get(), Qt::Key_Backspace);
            else if (c == u'\x1b')
                QTest::keyClick(page.get(), Qt::Key_Escape);
            else
                QTest::keyClick(page.get(), c.toLatin1());
        }
        QCOMPARE(page->shownNumber(), number);
        QCOMPARE(page->shownExpression(), expression);
    }

    void numpadKeys() {
        auto page = shownPage();
        const Qt::KeyboardModifier pad = Qt::KeypadModifier;
        // The keypad's comma must act as the decimal point and its Enter, a different key code
        // from Return, must evaluate: 12 × 3.5 = 42.
        for (const Qt::Key key :
             {Qt::Key_1, Qt::Key_2, Qt::Key_Asterisk, Qt::Key_3, Qt::Key_Comma, Qt::Key_5, Qt::Key_Enter})
            QTest::keyClick(page.get(), key, pad);
        QCOMPARE(page->shownExpression(), u"12 × 3.5"_s);
        QCOMPARE(page->shownNumber(), u"42"_s);
        QCOMPARE(page->shownWords(), u"forty two"_s);
    }

    void keypadChipsAndHistory() {
        auto page = shownPage();
        for (const QString& name :
             {u"calculatorKey7"_s, u"calculatorKeyAdd"_s, u"calculatorKey8"_s, u"calculatorKeyEquals"_s})
            click(*page, name);
        QCOMPARE(page->shownNumber(), u"15"_s);
        QCOMPARE(page->shownWords(), u"fifteen"_s);
        // This pointer is used again after five more calculations and after clearing, so the page
        // has to keep the same card and change only its tiles and visibility.
        auto* card = page->findChild<QWidget*>(u"calculatorHistoryCard"_s);
        QVERIFY(card->isVisible());
        QCOMPARE(card->findChildren<CalculatorHistoryTile*>().size(), 1);

        // 200 with the 15 % chip: a result without a history entry.
        click(*page, u"calculatorKeyClear"_s);
        for (const QString& name : {u"calculatorKey2"_s, u"calculatorKey0"_s, u"calculatorKey0"_s})
            click(*page, name);
        // The chip takes 15 % of the entry at once, 200 × 0.15 = 30, with no press of equals. The
        // history still holds the single 7 + 8.
        click(*page, u"calculatorChip15"_s);
        QCOMPARE(page->shownNumber(), u"30"_s);
        QCOMPARE(page->shownExpression(), u"200 × 15%"_s);
        QCOMPARE(page->calculator().history().size(), 1);

        // Six calculations: the card shows the newest five; a tile recalls its entry.
        for (int i = 0; i < 5; ++i) {
            // Round i works out (i + 1) × 2, giving 1 × 2 up to 5 × 2. Together with 7 + 8 that
            // makes six entries.
            click(*page, u"calculatorKeyClear"_s);
            click(*page, u"calculatorKey%1"_s.arg(i + 1));
            click(*page, u"calculatorKeyMultiply"_s);
            click(*page, u"calculatorKey2"_s);
            click(*page, u"calculatorKeyEquals"_s);
        }
        // Newest comes first, so the tiles run from 5 × 2 down to 1 × 2 and 7 + 8 no longer fits.
        // Index 2 is therefore 3 × 2, with the result 6.
        const QList<CalculatorHistoryTile*> tiles = card->findChildren<CalculatorHistoryTile*>();
        QCOMPARE(tiles.size(), 5);
        QCOMPARE(tiles.first()->expressionText(), u"5 × 2"_s);
        QTest::mouseClick(tiles.at(2), Qt::LeftButton);
        QCOMPARE(page->shownNumber(), u"6"_s);
        QCOMPARE(page->shownExpression(), u"3 × 2"_s);

        click(*page, u"calculatorHistoryClear"_s);
        QVERIFY(!card->isVisible());
    }

    void historySheetRecallsAndClears() {
        auto page = shownPage();
        QTest::keyClicks(page.get(), u"2+3="_s);
        // Escape clears the entry but leaves the history alone: both calculations are in the sheet
        // afterwards.
        QTest::keyClick(page.get(), Qt::Key_Escape);
        QTest::keyClicks(page.get(), u"6*7="_s);
        click(*page, u"calculatorHistoryButton"_s);
        // The QPointer turns null when the sheet is destroyed. That happens some time after the
        // click, so the checks below wait with QTRY_VERIFY while the event loop runs.
        QPointer<BottomSheet> sheet = page->historySheet();
        QVERIFY(sheet);
        const QList<CalculatorHistoryTile*> tiles = sheet->findChildren<CalculatorHistoryTile*>();
        QCOMPARE(tiles.size(), 2);
        // Index 1 is the older of the two entries, 2 + 3, since 6 × 7 was worked out last.
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        QCOMPARE(page->shownNumber(), u"5"_s);
        QCOMPARE(page->shownExpression(), u"2 + 3"_s);

        // The chip is a second way to the same sheet. It has to be fetched again because the first
        // one is gone.
        click(*page, u"calculatorHistoryChip"_s);
        sheet = page->historySheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"calculatorHistoryClearAll"_s), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        QVERIFY(page->calculator().history().isEmpty());
        // With an empty history the button still opens a sheet, which then holds a label in place
        // of tiles.
        click(*page, u"calculatorHistoryButton"_s);
        QVERIFY(page->historySheet()->findChild<QLabel*>(u"calculatorNoCalculations"_s));
    }

    void copyPutsTheResultOnTheClipboard() {
        auto page = shownPage();
        // An entry that has not been evaluated is copied as typed. Once 12.5 + 2.5 is worked out,
        // Ctrl+C copies "15.0": a whole result keeps its decimal on the clipboard.
        QTest::keyClicks(page.get(), u"12.5"_s);
        click(*page, u"calculatorCopy"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"12.5"_s);
        QTest::keyClicks(page.get(), u"+2.5="_s);
        QTest::keyClick(page.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"15.0"_s);
        SnackBar* snack = SnackBar::current(page.get());
        QVERIFY(snack);
        QCOMPARE(snack->text(), t(u"calculator_copied_snackbar"_s));
    }

    // Holding the number copies it, as the copy action does; a short press copies nothing.
    void longPressOnTheNumberCopies() {
        auto page = shownPage();
        QTest::keyClicks(page.get(), u"2+3="_s);
        auto* number = page->findChild<CalculatorNumberView*>(u"calculatorNumber"_s);
        QVERIFY(number);
        // The marker text shows whether anything was written: it must survive the short press and
        // be replaced by the long one.
        QGuiApplication::clipboard()->setText(u"before"_s);
        const QPoint middle = number->rect().center();
        QTest::mousePress(number, Qt::LeftButton, {}, middle);
        // The press starts a pending state which the release has to cancel. No events are
        // processed in between, so the hold cannot run out here.
        QVERIFY(number->isLongPressPending());
        QTest::mouseRelease(number, Qt::LeftButton, {}, middle);
        QVERIFY(!number->isLongPressPending());
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);

        QTest::mousePress(number, Qt::LeftButton, {}, middle);
        // The copy must come while the button is still down; the release follows afterwards. The
        // clipboard gets "5.0", although the page shows 5 for the same sum.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"5.0"_s);
        QTest::mouseRelease(number, Qt::LeftButton, {}, middle);
        QVERIFY(SnackBar::current(page.get()));
    }

    // The looks change over a moment and settle where the state says: the open card filled, the
    // panel's slot at the panel's height, folding away when closed; the tax buttons crossing over.
    void toolLooksSettleWhereTheStateSays() {
        auto page = shownPage();
        auto* card = page->findChild<QuickToolCard*>(u"calculatorToolCard_tax"_s);
        QuickToolPanel* panel = openTool(*page, u"tax"_s);
        QVERIFY(panel);
        // Checked straight after the click, before the event loop can move the slot on. The waits
        // below then look for the end values, 1.0 for an open card and 0.0 for a closed one.
        QVERIFY(page->isToolSlotResizing());
        QTRY_COMPARE(card->openness(), 1.0);
        QTRY_VERIFY(!page->isToolSlotResizing());
        QVERIFY(panel->isVisible());
        QVERIFY(panel->height() >= panel->minimumSizeHint().height());

        click(*page, u"calculatorRemoveTax"_s);
        QVERIFY(!panel->addsTax());
        QTRY_COMPARE(panel->modeShift(), 0.0);

        // Closed, the tool is gone at once; its panel folds away and then goes.
        QPointer<QuickToolPanel> closing(panel);
        // The page stops reporting the panel at once while the object lives on until the fold
        // ends. The raw pointer must not be used from here; the QPointer tells when the panel has
        // been destroyed.
        QVERIFY(!openTool(*page, u"tax"_s));
        QVERIFY(!page->selectedTool());
        QVERIFY(page->isToolSlotResizing());
        QTRY_COMPARE(card->openness(), 0.0);
        QTRY_VERIFY(!closing);
        // The slot itself stays on the page and is hidden, so it can still be found by name.
        QVERIFY(!page->findChild<QWidget*>(u"calculatorToolSlot"_s)->isVisible());
    }

    // The figures column lists all the figures a panel shows, in their order, so a row also fixes
    // how many there are. Numbers are written with grouping and without needless decimals.
    void quickTools_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("figures");
        QTest::addRow("change") << u"change"_s << u"750"_s << u"1000"_s << QStringList{u"250"_s};
        // 15 % of 2000 is 300, which leaves 1,700.
        QTest::addRow("discount") << u"discount"_s << u"2000"_s << u"15"_s
                                  << QStringList{u"300"_s, u"1,700"_s};
        // The profit is 1000 − 800 = 200, and its percentage is taken on the first field: 200 /
        // 800 = 25 %.
        QTest::addRow("profit") << u"profit"_s << u"800"_s << u"1000"_s << QStringList{u"200"_s, u"25.0%"_s};
        QTest::addRow("markup") << u"markup"_s << u"400"_s << u"25"_s << QStringList{u"500"_s};
        QTest::addRow("tax") << u"tax"_s << u"1000"_s << u"18"_s << QStringList{u"180"_s, u"1,180"_s};
        QTest::addRow("quantity") << u"quantity"_s << u"2.5"_s << u"3"_s << QStringList{u"7.5"_s};
        // The amount fields read the user's number locale (en_IN by default): 1,000 is a thousand.
        QTest::addRow("grouped amount") << u"change"_s << u"1,000"_s << u"1,250"_s << QStringList{u"250"_s};
        // Text that is not a number gives a dash instead of a figure. The dash also tells
        // quickTools() to expect the field's error label.
        QTest::addRow("text that does not read") << u"change"_s << u"12x"_s << u"5"_s << QStringList{u"—"_s};
    }

    void quickTools() {
        QFETCH(QString, tool);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, figures);
        auto page = shownPage();
        QuickToolPanel* panel = openTool(*page, tool);
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // A freshly opened tool shows 0 for its first figure.
        QCOMPARE(panel->shownFigures().first(), u"0"_s);
        QTest::keyClicks(panel->firstField(), first);
        QTest::keyClicks(panel->secondField(), second);
        QCOMPARE(panel->shownFigures(), figures);
        // What is typed into a tool never reaches the keypad.
        QTest::keyClick(panel->secondField(), Qt::Key_Return);
        // Digits and Return went to the tool's fields, so the keypad still shows 0 and nothing was
        // evaluated into the history.
        QCOMPARE(page->shownNumber(), u"0"_s);
        QVERIFY(page->calculator().history().isEmpty());
        const bool reads = figures.first() != u"—"_s;
        auto* error = panel->findChild<QLabel*>(u"calculatorToolFieldError1"_s);
        QCOMPARE(error->isVisible(), !reads);
        if (!reads)
            QCOMPARE(error->text(), t(u"calculator_enter_number"_s));
    }

    void taxModeAndReopening() {
        auto page = shownPage();
        QuickToolPanel* panel = openTool(*page, u"tax"_s);
        QTest::keyClicks(panel->firstField(), u"1180"_s);
        QTest::keyClicks(panel->secondField(), u"18"_s);
        // Adding takes 18 % of 1180 = 212.4 and totals 1,392.4. The extra parentheses are needed
        // because the preprocessor would split the macro's arguments at the comma inside the
        // braces.
        QCOMPARE(panel->shownFigures(), (QStringList{u"212.4"_s, u"1,392.4"_s}));
        click(*page, u"calculatorRemoveTax"_s);
        // Removing treats 1180 as including the tax: 1180 / 1.18 = 1,000, which leaves 180 as the
        // tax. The fields keep their text when the mode changes.
        QCOMPARE(panel->shownFigures(), (QStringList{u"180"_s, u"1,000"_s}));
        // A rate of −100 makes the divisor 1 − 1 = 0, so both figures turn to Error. setText
        // replaces the 18 already there, where typing would add to it.
        panel->secondField()->setText(u"-100"_s);
        QCOMPARE(panel->shownFigures(), (QStringList{u"Error"_s, u"Error"_s}));

        // The open card closes its tool; opening it again starts with empty fields.
        QVERIFY(!openTool(*page, u"tax"_s));
        QVERIFY(!page->selectedTool());
        panel = openTool(*page, u"tax"_s);
        QVERIFY(panel->firstField()->text().isEmpty());
        // The earlier switch to removing tax is forgotten too: a reopened tool starts in adding
        // mode.
        QVERIFY(panel->addsTax());
        // Another card replaces the open tool.
        panel = openTool(*page, u"markup"_s);
        QCOMPARE(panel->tool(), QuickTool::markup);
        // Counted right after the click, without waiting: the replaced panel must already be off
        // the page.
        QCOMPARE(page->findChildren<QuickToolPanel*>().size(), 1);
    }

    void arrangementsKeepWhatWasTyped() {
        auto page = shownPage(1100);
        QVERIFY(page->isTwoColumns());
        QuickToolPanel* panel = openTool(*page, u"change"_s);
        QTest::keyClicks(panel->firstField(), u"750"_s);
        QTest::keyClicks(page.get(), u"4*5="_s);
        // Goes null if a change of arrangement destroys the panel. Checked before it is used, it
        // proves that the panel was moved and not rebuilt.
        QPointer<QuickToolPanel> kept(panel);

        page->resize(420, 900);
        // Delivers the posted layout events, so that the new arrangement stands before positions
        // and columns are read.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!page->isTwoColumns());
        QVERIFY(kept);
        QCOMPARE(page->toolPanel(), kept.data());
        QCOMPARE(kept->firstField()->text(), u"750"_s);
        QCOMPARE(page->shownNumber(), u"20"_s);
        // Narrow, the column reads top to bottom: the strip, then the display, then the keypad.
        const auto top = [&](const QString& name) {
            // The position is mapped to the page because the widgets may have different parents,
            // whose own coordinates could not be compared.
            auto* widget = page->findChild<QWidget*>(name);
            return widget->mapTo(page.get(), QPoint(0, 0)).y();
        };
        QVERIFY(top(u"calculatorQuickTools"_s) < top(u"calculatorDisplay"_s));
        QVERIFY(top(u"calculatorDisplay"_s) < top(u"calculatorKeypad"_s));
        QVERIFY(top(u"calculatorKeypad"_s) < top(u"calculatorPercentages"_s));
        // Every key fits the narrow width.
        for (CalculatorKey* key : page->findChildren<CalculatorKey*>())
            QVERIFY(key->mapTo(page.get(), QPoint(key->width(), 0)).x() <= 420);

        page->resize(1440, 900);
        QCoreApplication::sendPostedEvents();
        QVERIFY(page->isTwoColumns());
        QVERIFY(top(u"calculatorKeypad"_s) > top(u"calculatorDisplay"_s));
        QCOMPARE(page->toolPanel(), kept.data());
    }

    void arabicMirrorsAndWritesItsDigits() {
        // Set up before the language changes, so that a failing check, which returns early, still
        // restores it. The page is declared later and is therefore destroyed before the guard
        // runs.
        const auto restore = qScopeGuard([] {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        await(LangService::load(u"ar"_s));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        auto page = shownPage(420);
        QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(page->findChild<CalculatorKey*>(u"calculatorKey7"_s)->text(), u"٧"_s);
        // Digits of the language typed on the keyboard count as digits.
        QTest::sendKeyEvent(QTest::Click, page.get(), Qt::Key_unknown, u"١"_s, Qt::NoModifier);
        // These digits have no plain char for keyClicks, so the event carries an unknown key code
        // with the digit as its text. The page must read the text.
        QTest::sendKeyEvent(QTest::Click, page.get(), Qt::Key_unknown, u"٢"_s, Qt::NoModifier);
        QTest::keyClicks(page.get(), u"+3="_s);
        // The calculator holds Latin digits, 12 + 3 = 15, and the page translates them to the
        // language's own when it shows them.
        QCOMPARE(page->calculator().display(), u"15"_s);
        QCOMPARE(page->shownNumber(), u"١٥"_s);
        QCOMPARE(page->shownWords(), t(u"calculator_num_fifteen"_s));
        // The header's history button stands at the left edge of a mirrored page.
        auto* history = page->findChild<QWidget*>(u"calculatorHistoryButton"_s);
        auto* title = page->findChild<QWidget*>(u"calculatorTitle"_s);
        QVERIFY(history->mapTo(page.get(), QPoint(0, 0)).x() < title->mapTo(page.get(), QPoint(0, 0)).x());
        openTool(*page, u"tax"_s);
        QVERIFY2(
            ShownTexts::withLatinWords(ShownTexts::of(page.get()), {u"AC"_s}).isEmpty(),
            qPrintable(ShownTexts::withLatinWords(ShownTexts::of(page.get()), {u"AC"_s}).join(u" | "_s)));
    }

    void hindiShowsNoEnglish() {
        const auto restore = qScopeGuard([] { await(LangService::load(u"en"_s)); });
        await(LangService::load(u"hi"_s));
        auto page = shownPage(1100);
        // Dividing by zero and opening a tool put the error word and the panel's labels on the
        // page, so the search for English covers them as well.
        QTest::keyClicks(page.get(), u"9/0="_s);
        openTool(*page, u"profit"_s);
        const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(page.get()), {u"AC"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        QCOMPARE(page->shownNumber(), t(u"calculator_error"_s));
    }

    void shownAsTheShopsCalculatorTab() {
        TestBackend backend;
        backend.signUp(u"owner@example.com"_s);
        auto shell = std::make_unique<HomeStockPage>();
        shell->resize(1440, 900);
        shell->show();
        // The shell has the calculator's page before its tab is first visited, but keeps it hidden
        // until then.
        auto* page = qobject_cast<CalculatorPage*>(shell->tabPage(ShopTabs::calculator));
        QVERIFY(page);
        QVERIFY(!page->isVisible());
        shell->_onNav(ShopTabs::calculator);
        QCOMPARE(shell->tabStack()->currentWidget(), page);
        QVERIFY(page->isVisible());
        QTest::keyClicks(page, u"7+8="_s);
        QCOMPARE(page->shownNumber(), u"15"_s);
        // A tab kept alive keeps its calculator across tab changes and the narrow frame.
        shell->_onNav(ShopTabs::dashboard);
        // The shell narrows while another tab is in front, so the calculator must take up the
        // single column although it was hidden during the resize.
        shell->resize(420, 900);
        shell->_onNav(ShopTabs::calculator);
        QCOMPARE(shell->tabPage(ShopTabs::calculator), page);
        QCOMPARE(page->shownNumber(), u"15"_s);
        QVERIFY(!page->isTwoColumns());
        // The shell is destroyed first, so the backend settles with no page left that could use
        // it.
        shell.reset();
        backend.settle();
    }
};

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestCalculatorPage)
#include "tst_calculator_page.moc"
