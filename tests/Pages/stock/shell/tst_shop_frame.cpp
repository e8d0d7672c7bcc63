/*
 * Checks the shop's surrounding widgets and the helpers behind their texts. Qt Test runs each test
 * slot, once per row where a slot of the same name ending in _data supplies rows. The text and
 * month-grid helpers are called directly; the widgets get a palette, a fixed date or clock and
 * lambdas that record calls, then take synthetic mouse, key and hover events and are read back
 * through their accessors. The currency notifier, the default locale and the navigator's animation
 * switch are shared by the whole process, so a value set by one test has to be put back before the
 * next.
 */
#include "Pages/settings/settings_page.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/mini_calendar.h"
#include "Pages/stock/shell/mini_stat_row.h"
#include "Pages/stock/shell/mobile_tab_bar.h"
#include "Pages/stock/shell/profile_card.h"
#include "Pages/stock/shell/right_panel.h"
#include "Pages/stock/shell/search_field.h"
#include "Pages/stock/shell/sidebar.h"
#include "Pages/stock/shell/sidebar_tile.h"
#include "Pages/stock/shell/status_bar.h"
#include "Pages/stock/shell/toolbar_icon_button.h"
#include "Pages/stock/shell/toolbar_pill.h"
#include "Pages/stock/shell/top_toolbar.h"
#include "Pages/stock/shell/workspace_selector.h"
#include "platform/ui/navigator.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// The frame's views built alone with fake inputs: the fixed-English date texts, the month grid,
// the palettes, the money text, and what the sidebar, the panel and the toolbar do.
class TestShopFrame : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, and nothing here turns motion on again. The tests read
    // widths, colours and visibility straight after an event, without waiting for a transition to
    // end.
    void initTestCase() { ShopMotion::setEnabled(false); }

    // Qt Test calls this after each test and each data row, failed ones included, so a currency
    // set by the money tests cannot reach the next one.
    void cleanup() { CurrencyProvider::notifier().update(UserPreferences()); }

    void toolbarDate_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // The day carries no leading zero: 3, not 03.
        QTest::addRow("monday") << QDate(2025, 3, 3) << u"Mon, 3 Mar"_s;
        QTest::addRow("two-digit day") << QDate(2026, 12, 27) << u"Sun, 27 Dec"_s;
        QTest::addRow("leap day") << QDate(2024, 2, 29) << u"Thu, 29 Feb"_s;
        QTest::addRow("first of the year") << QDate(2026, 1, 1) << u"Thu, 1 Jan"_s;
    }

    void toolbarDate() {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(TopToolbar::dateText(date), expected);
        // The same text whatever the language of the process.
        const QLocale previous;
        // The default-constructed previous holds the default locale in force until here. With
        // French as the default, a text that followed it would name the day and month in French
        // and differ from the expected one.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(TopToolbar::dateText(date), expected);
        QLocale::setDefault(previous);
    }

    void statusBarTime_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        // Hour 0 is written as 12 AM and hour 12 as 12 PM; from 13 on, 12 is taken off, so 13:30
        // reads 1:30. Minutes keep two digits, hours do not.
        QTest::addRow("after midnight") << QTime(0, 5) << u"12:05 AM"_s;
        QTest::addRow("after noon") << QTime(12, 5) << u"12:05 PM"_s;
        QTest::addRow("morning") << QTime(9, 7) << u"9:07 AM"_s;
        QTest::addRow("before noon") << QTime(11, 59) << u"11:59 AM"_s;
        QTest::addRow("afternoon") << QTime(13, 30) << u"1:30 PM"_s;
        QTest::addRow("late") << QTime(23, 0) << u"11:00 PM"_s;
    }

    void statusBarTime() {
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(StatusBar::timeText(time), expected);
    }

    void statusBarShowsTheClockAtBuild() {
        ManualClock clock(QDateTime(QDate(2025, 3, 3), QTime(0, 5)));
        StatusBar bar(Palette::light(), clock);
        // The label is read without showing the bar or running the event loop, so the constructor
        // itself must have written the time. Five past midnight also takes the hour through its 0
        // to 12 case.
        QCOMPARE(bar.syncLabel()->text(), LangService::t(u"stock_last_sync"_s) + u": 12:05 AM"_s);
    }

    void monthGrid_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("heading");
        // Weeks start on Monday, so the leading cells are the weekday number of the 1st minus one,
        // and the cell count adds the days of the month. 1 June 2025 is a Sunday: 7 - 1 = 6
        // leading cells, and 6 + 30 = 36 in all.
        QTest::addRow("starts on a monday") << QDate(2025, 9, 17) << 0 << 30 << u"Sep 2025"_s;
        QTest::addRow("starts on a sunday") << QDate(2025, 6, 1) << 6 << 36 << u"Jun 2025"_s;
        QTest::addRow("february from a sunday") << QDate(2026, 2, 14) << 6 << 34 << u"Feb 2026"_s;
        QTest::addRow("leap february") << QDate(2024, 2, 29) << 3 << 32 << u"Feb 2024"_s;
        QTest::addRow("march from a sunday") << QDate(2026, 3, 3) << 6 << 37 << u"Mar 2026"_s;
    }

    void monthGrid() {
        QFETCH(QDate, date);
        QFETCH(int, leading);
        QFETCH(int, cells);
        QFETCH(QString, heading);
        QCOMPARE(MiniCalendar::leadingCells(date), leading);
        QCOMPARE(MiniCalendar::cellCount(date), cells);
        QCOMPARE(MiniCalendar::heading(date), heading);
        // Leading cells are empty; then the days run from 1 to the month's last.
        for (int i = 0; i < leading; ++i) {
            // Any number below 1 marks an empty cell; the exact value is left open. A month that
            // starts on a Monday has no such cells and skips this loop.
            QVERIFY(MiniCalendar::dayOfCell(date, i) < 1);
        }
        QCOMPARE(MiniCalendar::dayOfCell(date, leading), 1);
        // Cells count from 0, so the last is cells - 1. For February 2024 that is cell 31, which
        // lies 28 after leading cell 3 and so holds day 29.
        QCOMPARE(MiniCalendar::dayOfCell(date, cells - 1), date.daysInMonth());
    }

    void calendarHeightFollowsItsRows() {
        MiniCalendar fiveRows(Palette::light(), QDate(2025, 9, 1));
        MiniCalendar sixRows(Palette::light(), QDate(2025, 6, 1));
        QVERIFY(fiveRows.hasHeightForWidth());
        // September 2025 fills 30 cells, which fit in five rows of seven; June 2025 needs 36 and
        // so a sixth. Cells are as high as they are wide, 280 / 7 = 40, and the subtraction
        // cancels the height both calendars share outside the rows.
        QCOMPARE(sixRows.heightForWidth(280) - fiveRows.heightForWidth(280), 280 / 7);
    }

    void palettesKeepTheirRoles_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("primaryDark");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("accentStrong");
        QTest::addColumn<QColor>("surfaceAlt");
        QTest::addColumn<QColor>("background");
        // QColor built from such a number ignores the alpha byte and is opaque. The light primary
        // returns below as the dark palette's primaryDark, so the roles must be compared by name,
        // not just by the set of colours.
        QTest::addRow("light") << false << QColor(0x0D9488) << QColor(0x0A7A6F) << QColor(0x6366F1)
                               << QColor(0x4338CA) << QColor(0xF8FAFC) << QColor(0xF3F5F9);
        QTest::addRow("dark") << true << QColor(0x14B8A6) << QColor(0x0D9488) << QColor(0x818CF8)
                              << QColor(0xA5B4FC) << QColor(0x19233A) << QColor(0x0B1120);
    }

    void palettesKeepTheirRoles() {
        QFETCH(bool, dark);
        const Palette& p = Palette::forDark(dark);
        QCOMPARE(p.isDark, dark);
        // QTEST compares the value with the named column of the current row, so these columns need
        // no QFETCH.
        QTEST(p.primary, "primary");
        QTEST(p.primaryDark, "primaryDark");
        QTEST(p.accent, "accent");
        QTEST(p.accentStrong, "accentStrong");
        QTEST(p.surfaceAlt, "surfaceAlt");
        QTEST(p.background, "background");
        QVERIFY(!(Palette::light() == Palette::dark()));
    }

    void moneyText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        // Indian grouping takes the last three digits and then pairs: 12,34,567.
        QTest::addRow("indian grouping") << u"en_IN"_s << u"₹"_s << 1234567.0 << u"₹12,34,567"_s;
        QTest::addRow("us grouping") << u"en_US"_s << u"$"_s << 1234567.0 << u"$1,234,567"_s;
        // The minus sign goes before the symbol, not between the symbol and the number.
        QTest::addRow("negative") << u"en_IN"_s << u"₹"_s << -3.0 << u"-₹3"_s;
        // 2.5 tells the rounding rules apart: half away from zero gives 3, half to even would give
        // 2. The symbol is also not one that belongs to the locale, so it must come from the
        // preferences.
        QTest::addRow("half away from zero") << u"en_US"_s << u"TSh"_s << 2.5 << u"TSh3"_s;
    }

    void moneyText() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QObject view;
        // The preferences must reach the notifier before the amount is formatted, as the text call
        // is given only the view and the number.
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyLocale(locale).withCurrencySymbol(symbol));
        QCOMPARE(Shop::_tzs(&view, amount), expected);
    }

    void moneyTextFollowsACurrencyChange() {
        QObject view;
        QString shown;
        // The callback is the only place that writes shown, so a new text proves that the update
        // called it. It captures both locals by reference and must not run after they are gone,
        // though cleanup() updates the notifier once more.
        CurrencyProvider::of(&view, [&] { shown = Shop::_tzs(&view, 1500); });
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyLocale(u"en_US"_s).withCurrencySymbol(u"$"_s));
        QCOMPARE(shown, u"$1,500"_s);
        // Default preferences bring back the rupee sign. 1500 is grouped alike in both locales, so
        // only the symbol tells the two texts apart.
        CurrencyProvider::notifier().update(UserPreferences());
        QCOMPARE(shown, u"₹1,500"_s);
    }

    void tabTableInOrder() {
        const QStringList keys{u"stock_dashboard"_s, u"stock_products"_s, u"stock_new_sale"_s,
                               u"stock_history"_s,   u"stock_alerts"_s,   u"stock_calculator"_s,
                               u"stock_reports"_s,   u"stock_ai"_s};
        QStringList shown;
        for (const ShopTabEntry& entry : ShopTabs::entries()) {
            shown.append(entry.labelKey);
        }
        // A tab is known by its position: tap callbacks and selections carry plain indexes, such
        // as 4 for the alerts. Moving an entry changes what those numbers open.
        QCOMPARE(shown, keys);
        QCOMPARE(ShopTabs::entries().at(ShopTabs::ai).icon, ShopTheme::Icon::sparkle);
    }

    void sidebarCollapsedAndExpanded_data() {
        QTest::addColumn<bool>("collapsed");
        QTest::addRow("expanded") << false;
        QTest::addRow("collapsed") << true;
    }

    void sidebarCollapsedAndExpanded() {
        QFETCH(bool, collapsed);
        QList<int> taps;
        Sidebar sidebar(2, ShopTabs::entries(), [&](int i) { taps.append(i); }, Palette::light(), collapsed,
                        {});
        // No layout holds the sidebar, so it keeps the width it chose for itself and is given a
        // height in which its tiles can be laid out and clicked.
        sidebar.resize(sidebar.width(), 800);
        sidebar.show();
        QCOMPARE(sidebar.width(), collapsed ? 76 : 248);
        QCOMPARE(sidebar.workspaceSelector()->isVisible(), !collapsed);
        QCOMPARE(sidebar.profileCard()->isCollapsed(), collapsed);
        for (int i = 0; i < ShopTabs::count; ++i) {
            SidebarTile* tile = sidebar.tabTile(i);
            QCOMPARE(tile->isSelected(), i == 2);
            QCOMPARE(tile->isCollapsed(), collapsed);
            // The dot marks the alerts tab whichever tab is selected; here that is tab 2.
            QCOMPARE(tile->hasDot(), i == ShopTabs::alerts);
            // Tab tiles carry their label as a tooltip only while collapsed. The settings and
            // collapse tiles below have none in either state.
            QCOMPARE(tile->toolTip(),
                     collapsed ? LangService::t(ShopTabs::entries()[i].labelKey) : QString());
        }
        for (SidebarTile* tile : {sidebar.settingsTile(), sidebar.collapseTile()}) {
            QVERIFY(!tile->isSelected());
            QVERIFY(!tile->hasDot());
            QVERIFY(tile->toolTip().isEmpty());
            QCOMPARE(tile->isCollapsed(), collapsed);
        }
        // The caret points the way the edge would move: right to widen a collapsed sidebar, left
        // to narrow an open one.
        QCOMPARE(sidebar.collapseTile()->glyph(),
                 collapsed ? ShopTheme::Icon::caretRight : ShopTheme::Icon::caretLeft);
        QCOMPARE(sidebar.collapseTile()->text(), LangService::t(u"stock_collapse"_s));

        QTest::mouseClick(sidebar.tabTile(6), Qt::LeftButton);
        QTest::mouseClick(sidebar.settingsTile(), Qt::LeftButton);
        // Only the tab press reaches the callback. The settings tile is not a tab and reports no
        // index.
        QCOMPARE(taps, QList<int>{6});
    }

    // The settings tile opens the settings over the page stack the shop lies in.
    void sidebarSettingsOpensTheSettings() {
        // Declared before the navigator, so it is destroyed after the navigator and outlives the
        // pages that were opened on it.
        TestBackend store;
        store.signUp(u"ama@example.com"_s);
        // With animations off, the depth and the current page can be checked right after the
        // click.
        Navigator::setAnimationsEnabled(false);
        Navigator navigator;
        auto* sidebar = new Sidebar(0, ShopTabs::entries(), [](int) {}, Palette::light(), false, {});
        navigator.push(sidebar);
        navigator.resize(400, 800);
        navigator.show();
        // Nothing passed to the sidebar names the navigator, so the tile has to find it from the
        // place where the sidebar lies.
        QTest::mouseClick(sidebar->settingsTile(), Qt::LeftButton);
        // The sidebar is the first page and the settings the second, laid over it rather than put
        // in its place.
        QCOMPARE(navigator.depth(), 2);
        QVERIFY(qobject_cast<SettingsPage*>(navigator.current()));
        Navigator::setAnimationsEnabled(true);
    }

    void sidebarTileHoverLook() {
        SidebarTile tile(ShopTheme::Icon::grid, u"Dashboard"_s, false, false, false, Palette::light(), {});
        tile.resize(220, 42);
        tile.show();
        QVERIFY(!tile.isHovered());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // sendEvent delivers the event before it returns, so the hover state can be read on the
        // next line, with no real pointer involved.
        QCoreApplication::sendEvent(&tile, &enter);
        QVERIFY(tile.isHovered());
        // The point is halfway down the 42 pixel tile and near its right end, beyond the icon and
        // the short label, so it shows the hover fill and not the drawn content.
        QCOMPARE(tile.grab().toImage().pixelColor(200, 21), Palette::light().surfaceAlt);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &leave);
        QVERIFY(!tile.isHovered());
        QCOMPARE(tile.cursor().shape(), Qt::PointingHandCursor);
    }

    void toolbarButtonsAndThemeIcon_data() {
        QTest::addColumn<bool>("dark");
        QTest::addRow("light") << false;
        QTest::addRow("dark") << true;
    }

    void toolbarButtonsAndThemeIcon() {
        QFETCH(bool, dark);
        int toggles = 0;
        ManualClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        TopToolbar toolbar(
            Palette::forDark(dark), dark, [&] { ++toggles; }, clock);
        toolbar.resize(1000, 60);
        toolbar.show();
        // The glyph shows the theme that a press leads to, not the current one: a dark toolbar
        // offers lightMode.
        QCOMPARE(toolbar.themeButton()->glyph(),
                 dark ? ShopTheme::Icon::lightMode : ShopTheme::Icon::darkMode);
        QVERIFY(toolbar.notificationsButton()->hasDot());
        QVERIFY(!toolbar.mailButton()->hasDot());
        QVERIFY(!toolbar.themeButton()->hasDot());
        // Only the theme button acts; the others are there to be pressed without effect.
        QTest::mouseClick(toolbar.quickAdd(), Qt::LeftButton);
        QTest::mouseClick(toolbar.mailButton(), Qt::LeftButton);
        QTest::mouseClick(toolbar.notificationsButton(), Qt::LeftButton);
        // Checked before the theme button is pressed, so the count of 1 that follows can come from
        // that press alone.
        QCOMPARE(toggles, 0);
        QTest::mouseClick(toolbar.themeButton(), Qt::LeftButton);
        QCOMPARE(toggles, 1);
        QCOMPARE(toolbar.dateLabel()->text(), u"Mon, 3 Mar"_s);
    }

    void searchFieldKeepsItsTextToItself() {
        TopToolbar toolbar(Palette::light(), false, {});
        QLineEdit* edit = toolbar.findChild<QLineEdit*>(u"shopSearchEdit"_s);
        QVERIFY(edit);
        QCOMPARE(edit->placeholderText(), LangService::t(u"stock_search_hint"_s));
        QLabel* key = toolbar.findChild<QLabel*>(u"shopSearchKey"_s);
        QCOMPARE(key->text(), u"Ctrl+K"_s);
        // The keys go straight to the line edit, so the toolbar need not be shown or hold the
        // focus.
        QTest::keyClicks(edit, u"soap"_s);
        QCOMPARE(edit->text(), u"soap"_s);
        QVERIFY(toolbar.searchField()->maximumWidth() <= 420);
    }

    void rightPanelRowsSelectTabs() {
        QList<int> taps;
        ManualClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 0)));
        RightPanel panel(
            Palette::light(), [&](int i) { taps.append(i); }, clock);
        panel.resize(300, 800);
        panel.show();
        QCOMPARE(panel.width(), 300);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(panel.statRow(i), Qt::LeftButton);
        }
        QTest::mouseClick(panel.viewAllLink(), Qt::LeftButton);
        // Rows 0 and 1 both open tab 0, row 2 opens tab 4 and the link opens tab 2. The extra
        // parentheses keep the preprocessor from splitting the braced list at its commas.
        QCOMPARE(taps, (QList<int>{0, 0, 4, 2}));
        QCOMPARE(panel.calendar()->date(), QDate(2025, 6, 1));
        QCOMPARE(panel.statRow(0)->colour(), Palette::light().success);
        QCOMPARE(panel.statRow(1)->colour(), Palette::light().primary);
        QCOMPARE(panel.statRow(2)->colour(), Palette::light().warning);
        // The existing rows must take the new palette's colour for the same role; the panel is not
        // built again.
        panel.setShopPalette(Palette::dark());
        QCOMPARE(panel.statRow(2)->colour(), Palette::dark().warning);
    }

    void mobileBarChipsAndBell() {
        QList<int> taps;
        MobileTabBar bar(1, ShopTabs::entries(), [&](int i) { taps.append(i); });
        bar.resize(420, bar.sizeHint().height());
        bar.show();
        for (int i = 0; i < ShopTabs::count; ++i) {
            QVERIFY(bar.chip(i));
            QCOMPARE(bar.chip(i)->text(), LangService::t(ShopTabs::entries()[i].labelKey));
        }
        QTest::mouseClick(bar.bell(), Qt::LeftButton);
        QTest::mouseClick(bar.chip(0), Qt::LeftButton);
        // The bell is a second way to the alerts, so it reports their tab index, 4, through the
        // same callback as the chips.
        QCOMPARE(taps, (QList<int>{4, 0}));
        // The bar only shows what the shell selects.
        QCOMPARE(bar.selectedIndex(), 1);
        // 7 is the last of the eight tabs. The selection moves only through this call: the two
        // taps above left it at 1.
        bar.setSelectedIndex(7);
        QCOMPARE(bar.selectedIndex(), 7);
    }
};

// QTEST_MAIN creates the application object that widgets need and then runs the slots. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestShopFrame)
#include "tst_shop_frame.moc"
