/*
 * Drives the shop shell through clicks, resizes, language changes and clock changes, and checks
 * which tab, frame, palette and texts result. init() gives each test a new backend with a
 * signed-up owner, and the helpers that write products and sales do so for that owner, so they
 * need init() to have run. A test builds a shell, moves it with _onNav(), setWidth() or mouse
 * clicks, then compares page pointers and widget state. Language, currency format and layout
 * direction are shared by the whole process, so the tests that change them put them back for those
 * that follow.
 */
#include "Pages/coach/ai_page.h"
#include "Pages/stock/alerts/alerts_page.h"
#include "Pages/stock/checkout/sales_page.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/common/stock_placeholder.h"
#include "Pages/stock/dashboard/stock_dashboard_page.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "Pages/stock/shell/mini_calendar.h"
#include "Pages/stock/shell/mini_stat_row.h"
#include "Pages/stock/shell/mobile_tab_bar.h"
#include "Pages/stock/shell/premium_desktop_shell.h"
#include "Pages/stock/shell/right_panel.h"
#include "Pages/stock/shell/sidebar.h"
#include "Pages/stock/shell/sidebar_tile.h"
#include "Pages/stock/shell/status_bar.h"
#include "Pages/stock/shell/toolbar_icon_button.h"
#include "Pages/stock/shell/top_toolbar.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/sales_store_functions.h"
#include "platform/ui/coroutine_guard.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Whether `page` is shown inside `frame` (the frame the shell shows now).
bool shownIn(QWidget* page, QWidget* frame) {
    // All three parts are needed: isVisibleTo() ignores whether the frame itself is hidden, so a
    // page parked in the frame that is not shown would pass the first two. A page that is in the
    // right frame but is not the current one of the stack fails the second.
    return frame->isAncestorOf(page) && page->isVisibleTo(frame) && frame->isVisible();
}

// The list is in tab order, so two equal lists mean the same widget objects still stand at the
// same tabs.
QList<QWidget*> pagesOf(const HomeStockPage& shell) {
    QList<QWidget*> pages;
    for (int i = 0; i < ShopTabs::count; ++i) {
        pages.append(shell.tabPage(i));
    }
    return pages;
}

// Inserts a product for the signed-in owner and returns its new id, which addSale() needs. The
// session is used without a null check, so a user must be signed up first. A reply that is not an
// object gives 0.
qint64 addProduct(const QString& name, qint64 stock, qint64 reorder) {
    const QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"name"_s, name},
                          {u"stock_quantity"_s, stock},
                          {u"reorder_level"_s, reorder},
                          {u"buying_price"_s, 500},
                          {u"selling_price"_s, 1000}};
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// Writes the sale row straight into the table, with a time the caller chooses, so a test can place
// sales in the past.
void addSale(qint64 productId, qint64 quantity, const QDateTime& at) {
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"quantity"_s, quantity},
                          {u"unit_price"_s, 1000},
                          {u"discount_percent"_s, 0},
                          {u"total_amount"_s, double(quantity) * 1000},
                          {u"created_at"_s, at.toUTC().toString(Qt::ISODateWithMs)}};
    await(supabase().from(u"sales"_s).insert(row).execute());
}

// What `root` shows: its labels, buttons and fields, and the names of the painted views.
QStringList shownTexts(const QWidget* root) {
    QStringList texts = ShownTexts::of(root);
    // Views that paint their own text have no label to read, so their accessible name stands for
    // what they show. Hidden widgets are left out, which keeps the frame not in use from adding
    // its texts.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(root) && !widget->accessibleName().isEmpty())
            texts << widget->accessibleName();
    }
    return texts;
}

// The digits a text holds that `figures` does not write.
QString foreignDigits(const QStringList& texts, const QLocale& figures) {
    // Decimal digits of a script follow each other in Unicode, so the zero of the locale is enough
    // to know all ten.
    const QChar zero = figures.zeroDigit().at(0);
    QString found;
    for (const QString& text : texts) {
        for (const QChar c : text) {
            // isDigit() is true for the digits of every script, and the range test then singles
            // out the foreign ones. With a zero of '0' the range is U+0030 to U+0039, so an
            // Arabic-Indic three, U+0663, is reported.
            if (c.isDigit() && (c.unicode() < zero.unicode() || c.unicode() > zero.unicode() + 9)) {
                found += text + u" | "_s;
                // One foreign digit is enough to list the text, so it is not added again for its
                // other digits. An empty result means that none was found.
                break;
            }
        }
    }
    return found;
}

} // namespace

// The shop shell: tab changes through _onNav, the 900 px frame threshold, the tab pages moving
// between the two frames without being recreated, and the collapsed and dark flags.
class TestHomeStockPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;

    // A shown shell at `width`; the tabs that load find a signed-in owner.
    std::unique_ptr<HomeStockPage> shownShell(int width) {
        auto shell = std::make_unique<HomeStockPage>();
        // Sized before it is shown, so the first visible layout already has the frame for this
        // width. The caller owns the shell, which is destroyed when the test function returns,
        // before cleanup() drops the backend.
        shell->resize(width, 800);
        shell->show();
        return shell;
    }

    void setWidth(HomeStockPage& shell, int width) {
        shell.resize(width, shell.height());
        // Lets posted layout and resize events run, so callers can check the frame directly after
        // the call.
        QCoreApplication::processEvents();
    }

private slots:
    // The sidebar tests compare its width right after a click, without waiting, so they count on
    // motion being off.
    void initTestCase() { ShopMotion::setEnabled(false); }

    // Runs before every test function and every data row, so rows stored by one test never add to
    // the counts of another.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        m_backend->signUp(u"owner@example.com"_s);
    }

    // Dropping the backend here means the old one is gone before init() constructs the next; the
    // assignment alone would build the new one first.
    void cleanup() { m_backend.reset(); }

    void startsOnTheDashboardWithEightPages() {
        auto shell = shownShell(1280);
        QCOMPARE(shell->currentIndex(), 0);
        QVERIFY(!shell->isDark());
        QVERIFY(!shell->isCollapsed());
        const QList<QWidget*> pages = pagesOf(*shell);
        // No tab is without a page, and the set below shows that no two tabs share one.
        QCOMPARE(pages.count(nullptr), 0);
        QCOMPARE(QSet<QWidget*>(pages.begin(), pages.end()).size(), ShopTabs::count);
        // An index just outside either end gives null rather than a neighbouring page.
        QVERIFY(!shell->tabPage(-1));
        QVERIFY(!shell->tabPage(ShopTabs::count));
        QCOMPARE(shell->tabStack()->currentWidget(), shell->tabPage(0));
    }

    // The coach answers on the last tab.
    void aiTabIsTheCoach() {
        auto shell = shownShell(1280);
        QVERIFY(qobject_cast<AiPage*>(shell->tabPage(ShopTabs::ai)));
    }

    // What stands in for a tab whose page has not landed: a title and a text, nothing to press.
    void placeholderShowsOnlyTitleAndText() {
        const ShopTabEntry& entry = ShopTabs::entries().at(ShopTabs::ai);
        // Built directly, without a shell, because the shell's own page at this index is the
        // coach. The tab entry supplies only the label key and the icon.
        auto placeholder =
            std::make_unique<StockPlaceholder>(LangService::t(entry.labelKey), entry.icon, Palette::light());
        QCOMPARE(placeholder->title(), LangService::t(u"stock_ai"_s));
        QCOMPARE(placeholder->findChild<QLabel*>(u"stockPlaceholderText"_s)->text(),
                 LangService::t(u"stock_coming_soon"_s));
        QVERIFY(placeholder->findChildren<QAbstractButton*>().isEmpty());
        QVERIFY(placeholder->findChildren<QLineEdit*>().isEmpty());
    }

    void sidebarTileSelectsItsTab_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < ShopTabs::count; ++i) {
            QTest::addRow("tab %d", i) << i;
        }
    }

    void sidebarTileSelectsItsTab() {
        QFETCH(int, index);
        auto shell = shownShell(1280);
        // Starts from a different tab, so the click has to change something. Without this, the row
        // for tab 0 would pass even if the tile did nothing, since the shell opens there.
        shell->_onNav(index == 0 ? 1 : 0);
        SidebarTile* tile = shell->desktopFrame()->sidebar()->tabTile(index);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(shell->currentIndex(), index);
        QCOMPARE(shell->tabStack()->currentWidget(), shell->tabPage(index));
        for (int i = 0; i < ShopTabs::count; ++i) {
            // Checks all tiles and not just the clicked one, which also catches a previous tile
            // that stays selected.
            QCOMPARE(shell->desktopFrame()->sidebar()->tabTile(i)->isSelected(), i == index);
        }
        // The right panel stands beside the dashboard only.
        QCOMPARE(shell->desktopFrame()->rightPanel()->isVisible(), index == ShopTabs::dashboard);
        // The narrow chips follow the same selection.
        QCOMPARE(shell->mobileTabBar()->selectedIndex(), index);
    }

    // Uses the same rows, one for each tab index, for the narrow layout.
    void chipSelectsItsTab_data() { sidebarTileSelectsItsTab_data(); }

    void chipSelectsItsTab() {
        QFETCH(int, index);
        auto shell = shownShell(420);
        shell->_onNav(index == 0 ? 1 : 0);
        QTest::mouseClick(shell->mobileTabBar()->chip(index), Qt::LeftButton);
        QCOMPARE(shell->currentIndex(), index);
        // The parent of the tab bar is the compact frame; the other tests reach it the same way.
        QVERIFY(shownIn(shell->tabPage(index), shell->mobileTabBar()->parentWidget()));
    }

    // The revenue and profit rows expect 0, where the shell already is, so they check that the
    // click does not lead away from the dashboard. The other rows need a real change of tab.
    void bellAndPanelLinksNavigate_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("expected");
        QTest::addRow("compact bell") << 420 << u"shopMobileBell"_s << 4;
        QTest::addRow("revenue row") << 1280 << u"shopSummaryRow0"_s << 0;
        QTest::addRow("profit row") << 1280 << u"shopSummaryRow1"_s << 0;
        QTest::addRow("low stock row") << 1280 << u"shopSummaryRow2"_s << 4;
        QTest::addRow("view all activity") << 1280 << u"shopViewAllActivity"_s << 2;
    }

    void bellAndPanelLinksNavigate() {
        QFETCH(int, width);
        QFETCH(QString, control);
        QFETCH(int, expected);
        auto shell = shownShell(width);
        auto* button = shell->findChild<QAbstractButton*>(control);
        QVERIFY(button);
        // findChild() searches both frames, so the control has to be shown at this width before a
        // click on it means anything.
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shell->currentIndex(), expected);
    }

    // 900 and 899 stand on either side of the threshold: 900 itself still gets the desktop frame,
    // and one pixel less does not.
    void frameFollowsTheOfferedWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addRow("1280") << 1280 << true;
        QTest::addRow("900 exactly") << 900 << true;
        QTest::addRow("899") << 899 << false;
        QTest::addRow("420") << 420 << false;
    }

    void frameFollowsTheOfferedWidth() {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        // The width offered inside a wider window counts, not the window's.
        QWidget window;
        // Wider than every row. If the shell measured its window, the 899 and 420 rows would
        // wrongly get the desktop frame.
        window.resize(1600, 800);
        // Owned by the window, which deletes it at the end of the test.
        auto* shell = new HomeStockPage(&window);
        shell->setGeometry(0, 0, width, 800);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(shell->isDesktopFrame(), desktop);
        QCOMPARE(shell->desktopFrame()->isVisible(), desktop);
        QCOMPARE(shell->mobileTabBar()->isVisible(), !desktop);
        // The cast gives both branches of the conditional the same pointer type.
        QWidget* frame =
            desktop ? static_cast<QWidget*>(shell->desktopFrame()) : shell->mobileTabBar()->parentWidget();
        QVERIFY(shownIn(shell->tabPage(0), frame));
    }

    // Crossing 900 px either way keeps every page, and what a user typed in one, in place.
    void crossingTheThresholdKeepsThePages_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addRow("wide, narrow, wide") << QList<int>{1280, 899, 900};
        QTest::addRow("narrow, wide, narrow") << QList<int>{420, 900, 899};
        QTest::addRow("back and forth") << QList<int>{900, 899, 900, 899, 1400, 420};
    }

    // The field is a child of the products page, so it survives only if the page itself does. Text
    // typed into it shows that the state is kept too, not merely an equal page built again.
    void crossingTheThresholdKeepsThePages() {
        QFETCH(QList<int>, widths);
        auto shell = shownShell(widths.first());
        shell->_onNav(ShopTabs::products);
        QWidget* page = shell->tabPage(ShopTabs::products);
        auto* form = new QLineEdit(page);
        form->setObjectName(u"halfFilledForm"_s);
        form->setGeometry(10, 10, 200, 30);
        form->show();
        QTest::keyClicks(form, u"Half a product name"_s);
        // Taken before the first crossing; every later step compares against these same pointers.
        const QList<QWidget*> pages = pagesOf(*shell);
        QStackedWidget* stack = shell->tabStack();

        // The first width was used to open the shell, so only the following ones are crossings. In
        // the first row, 1280 opens it, 899 moves the pages to the compact frame and 900 moves
        // them back.
        for (int width : widths.mid(1)) {
            setWidth(*shell, width);
            const bool desktop = width >= 900;
            QCOMPARE(shell->isDesktopFrame(), desktop);
            QCOMPARE(pagesOf(*shell), pages);
            QCOMPARE(shell->tabStack(), stack);
            QCOMPARE(shell->tabPage(ShopTabs::products)->findChild<QLineEdit*>(u"halfFilledForm"_s), form);
            QCOMPARE(form->text(), u"Half a product name"_s);
            QCOMPARE(shell->currentIndex(), ShopTabs::products);
            QWidget* frame = desktop ? static_cast<QWidget*>(shell->desktopFrame())
                                     : shell->mobileTabBar()->parentWidget();
            QVERIFY(shownIn(form, frame));
        }
    }

    // A field being typed in keeps the keyboard focus when its page moves to the other frame.
    void crossingKeepsTheFocusedField() {
        auto shell = shownShell(1280);
        // A widget reports focus only while its window is active, so without this wait the first
        // hasFocus() could fail for reasons unrelated to the crossing.
        QVERIFY(QTest::qWaitForWindowActive(shell.get()));
        // Placed on the dashboard because that is the tab shown at the start; a field on a hidden
        // page could not take the focus.
        auto* field = new QLineEdit(shell->tabPage(ShopTabs::dashboard));
        field->show();
        field->setFocus();
        QVERIFY(field->hasFocus());
        setWidth(*shell, 899);
        QVERIFY(field->hasFocus());
        // Typing between the two crossings shows that the field still receives keys in the compact
        // frame, and the last check that the text comes back with it.
        QTest::keyClicks(field, u"abc"_s);
        setWidth(*shell, 900);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), u"abc"_s);
    }

    void flagsSurviveTheCrossing() {
        auto shell = shownShell(1280);
        // Both flags are set through the controls of the desktop frame, which is hidden after the
        // next resize. The shell has to hold them itself for the values to last.
        QTest::mouseClick(shell->desktopFrame()->sidebar()->collapseTile(), Qt::LeftButton);
        QTest::mouseClick(shell->desktopFrame()->toolbar()->themeButton(), Qt::LeftButton);
        shell->_onNav(ShopTabs::history);
        QVERIFY(shell->isCollapsed());
        QVERIFY(shell->isDark());

        setWidth(*shell, 899);
        QVERIFY(!shell->isDesktopFrame());
        QVERIFY(shell->isCollapsed());
        QVERIFY(shell->isDark());
        QCOMPARE(shell->currentIndex(), ShopTabs::history);
        QCOMPARE(shell->mobileTabBar()->selectedIndex(), ShopTabs::history);

        setWidth(*shell, 900);
        // Back in the wide frame, the widgets are checked and not just the flags of the shell: it
        // must have applied the stored state to them.
        Sidebar* sidebar = shell->desktopFrame()->sidebar();
        QVERIFY(sidebar->isCollapsed());
        QCOMPARE(sidebar->width(), ShopTheme::Sidebar::collapsedWidth);
        // The button shows the mode it would switch to, so in dark mode it carries the light icon.
        QCOMPARE(shell->desktopFrame()->toolbar()->themeButton()->glyph(), ShopTheme::Icon::lightMode);
        QCOMPARE(shell->desktopFrame()->shopPalette(), Palette::dark());
        QVERIFY(sidebar->tabTile(ShopTabs::history)->isSelected());
    }

    void collapseToggleNarrowsTheSidebar() {
        auto shell = shownShell(1280);
        Sidebar* sidebar = shell->desktopFrame()->sidebar();
        QCOMPARE(sidebar->width(), ShopTheme::Sidebar::expandedWidth);
        QTest::mouseClick(sidebar->collapseTile(), Qt::LeftButton);
        QVERIFY(shell->isCollapsed());
        QCOMPARE(sidebar->width(), ShopTheme::Sidebar::collapsedWidth);
        // The two flags are independent: collapsing leaves the theme, and the tab, as they were.
        QVERIFY(!shell->isDark());
        QCOMPARE(shell->currentIndex(), 0);
        QTest::mouseClick(sidebar->collapseTile(), Qt::LeftButton);
        QVERIFY(!shell->isCollapsed());
        QCOMPARE(sidebar->width(), ShopTheme::Sidebar::expandedWidth);
    }

    // The theme button switches the frame and hands the other palette to the tabs; the compact
    // layout keeps its fixed light background.
    void themeToggleSwitchesThePaletteOfTheTabs() {
        auto shell = shownShell(1280);
        // The spy stays in place across both resizes below. Its final count of 2, one for each
        // click, therefore also shows that changing frames does not emit the signal.
        QSignalSpy spy(shell.get(), &HomeStockPage::paletteChanged);
        auto* dashboard = qobject_cast<StockDashboardPage*>(shell->tabPage(ShopTabs::dashboard));
        QCOMPARE(dashboard->shopPalette(), Palette::light());

        QTest::mouseClick(shell->desktopFrame()->toolbar()->themeButton(), Qt::LeftButton);
        QVERIFY(shell->isDark());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Palette>(), Palette::dark());
        QCOMPARE(dashboard->shopPalette(), Palette::dark());
        QCOMPARE(shell->shopPalette(), Palette::dark());
        QCOMPARE(shell->desktopFrame()->shopPalette(), Palette::dark());

        setWidth(*shell, 420);
        QCOMPARE(shell->mobileTabBar()->parentWidget()->palette().color(QPalette::Window),
                 QColor(ShopTheme::Mobile::pageBackground));
        QCOMPARE(dashboard->shopPalette(), Palette::dark());

        setWidth(*shell, 1280);
        QTest::mouseClick(shell->desktopFrame()->toolbar()->themeButton(), Qt::LeftButton);
        QVERIFY(!shell->isDark());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(dashboard->shopPalette(), Palette::light());
    }

    // The date texts are those of the last change of the shell; no timer moves them.
    void dateTextsChangeOnlyWithTheShell() {
        // Five past midnight and, later, five past noon are the two hours that a 12-hour format
        // writes as 12, with AM and PM. The clock is declared before the shell because the shell
        // goes on reading it, and so it must be destroyed after it.
        ManualClock clock(QDateTime(QDate(2025, 3, 3), QTime(0, 5)));
        auto shell = shownShell(1280);
        shell->setClock(clock);
        TopToolbar* toolbar = shell->desktopFrame()->toolbar();
        StatusBar* status = shell->desktopFrame()->statusBar();
        const QString lastSync = LangService::t(u"stock_last_sync"_s) + u": "_s;
        // Holds directly after setClock(), with no navigation in between, so setting a clock
        // refreshes the texts by itself.
        QCOMPARE(toolbar->dateLabel()->text(), u"Mon, 3 Mar"_s);
        QCOMPARE(status->syncLabel()->text(), lastSync + u"12:05 AM"_s);
        QCOMPARE(shell->desktopFrame()->rightPanel()->calendar()->date(), QDate(2025, 3, 3));

        // Moving the clock alone must change nothing. The new date appears only after the next
        // _onNav().
        clock.setNow(QDateTime(QDate(2025, 4, 1), QTime(12, 5)));
        QCOMPARE(toolbar->dateLabel()->text(), u"Mon, 3 Mar"_s);
        shell->_onNav(ShopTabs::products);
        QCOMPARE(toolbar->dateLabel()->text(), u"Tue, 1 Apr"_s);
        QCOMPARE(status->syncLabel()->text(), lastSync + u"12:05 PM"_s);
        // The right panel is visible on the dashboard only, so the calendar is checked after going
        // back there.
        shell->_onNav(ShopTabs::dashboard);
        QCOMPARE(shell->desktopFrame()->rightPanel()->calendar()->date(), QDate(2025, 4, 1));
    }

    // In Hindi and Arabic nothing the shop shows is English, on the frame and on the tabs in
    // both widths, and every figure is written in the digits of the money format.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        const std::pair<const char*, int> tabs[] = {{"dashboard", ShopTabs::dashboard},
                                                    {"alerts", ShopTabs::alerts}};
        // Two tabs, two widths and two languages make eight rows.
        for (const auto& [name, tab] : tabs) {
            for (const int width : {1280, 420}) {
                QTest::addRow("Hindi, %s, %d", name, width) << u"hi"_s << u"en_IN"_s << width << tab;
                QTest::addRow("Arabic, %s, %d", name, width) << u"ar"_s << u"ar_SA"_s << width << tab;
            }
        }
        // Separates the digits from the language: the texts are Arabic, but the money format is
        // en_IN, so the figures must be written with 0 to 9.
        QTest::addRow("Arabic with rupees, dashboard") << u"ar"_s << u"en_IN"_s << 1280 << 0;
    }

    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        QFETCH(int, width);
        QFETCH(int, tab);
        // The folder is needed only for the load and is cleared right after it. Loading comes
        // before the shell is built, so all its texts are created in this language.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(code));
        LangService::setTableFolder({});
        // The symbol ¤ holds neither a Latin letter nor a digit, so it cannot trip either check;
        // only the locale matters here.
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyCode(u"X"_s).withCurrencySymbol(u"¤"_s).withCurrencyLocale(locale));
        // The three products lie below their reorder level, at zero and well above it, so the
        // pages have different stock states to put into words.
        const qint64 tea = addProduct(u"Tea"_s, 2, 10);
        addProduct(u"Rice"_s, 0, 5);
        addProduct(u"Soap"_s, 30, 5);
        // One sale is two minutes old and the other three days, which gives the pages both a
        // recent and an older time to write.
        addSale(tea, 1, QDateTime::currentDateTime().addSecs(-120));
        addSale(tea, 2, QDateTime::currentDateTime().addDays(-3));

        auto shell = shownShell(width);
        shell->_onNav(tab);
        // Figures arrive after the page is built. Reading the texts too early would check an empty
        // page and pass without proving anything.
        if (auto* dashboard = shell->findChild<StockDashboardPage*>())
            QTRY_VERIFY(!dashboard->isLoading());
        if (tab == ShopTabs::alerts) {
            auto* alerts = shell->findChild<AlertsPage*>();
            QVERIFY(alerts);
            QTRY_VERIFY(!alerts->isLoading());
        }
        QCoreApplication::processEvents();

        const QStringList texts = shownTexts(shell.get());
        // The listed words may stay in Latin letters; they include the three product names stored
        // above, which are data and not translated.
        const QStringList english = ShownTexts::withLatinWords(
            texts, {u"Quenvar"_s, u"AI"_s, u"Tea"_s, u"Rice"_s, u"Soap"_s, u"Ctrl"_s});
        const QString digits = foreignDigits(texts, QLocale(locale));
        // Both results are already held in local strings. A failing QVERIFY2 returns at once, so
        // resetting after it would leave the language and currency in place for the next tests.
        LangService::reset();
        CurrencyProvider::notifier().update(UserPreferences());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        QVERIFY2(digits.isEmpty(), qPrintable(digits));
    }

    // A language change builds the frames and the tabs anew, the history (which follows the
    // language itself) aside, and keeps the tab and the flags. A checkout that is writing its sale
    // keeps its page until the answer is in, so the rebuilt one does not carry the sold lines on.
    void aLanguageChangeRebuildsTheTabsButNotASaleBeingWritten() {
        // Registered before the checkout runs, since the sale is really written to the backend and
        // counted at the end.
        registerSalesFunctions(m_backend->backend().functions());
        addProduct(u"Tea"_s, 5, 1);
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        auto shell = shownShell(1280);
        shell->_onNav(ShopTabs::newSale);
        shell->toggleDark();
        shell->toggleCollapsed();
        // A QPointer turns null when its widget is deleted, which is how the test sees that a page
        // or frame was replaced. The history page is held by a plain pointer because it has to
        // survive.
        QPointer<SalesPage> checkout = qobject_cast<SalesPage*>(shell->tabPage(ShopTabs::newSale));
        QPointer<QWidget> dashboard = shell->tabPage(ShopTabs::dashboard);
        QWidget* history = shell->tabPage(ShopTabs::history);
        QPointer<PremiumDesktopShell> frame = shell->desktopFrame();
        // The product grid loads asynchronously, and the steps below take its first entry.
        QTRY_COMPARE(checkout->gridProducts().size(), 1);
        checkout->_startNewSale();
        checkout->_addProductToCart(checkout->gridProducts().first());
        // Brings the line to more than one piece; the stock of 5 leaves room for it.
        checkout->_incrementQty(checkout->cart().first().product.id);
        // Connected before the sale starts, so the signal cannot be missed.
        QSignalSpy finished(checkout.data(), &SalesPage::saleFinished);

        // The table is read first, so the change is published while the sale is still written.
        await(LangService::load(u"sw"_s));
        LangService::setTableFolder({});
        // Started without awaiting it. Waiting for the result here would finish the sale first,
        // and the language change would no longer fall in the middle of it.
        startGuarded(checkout, checkout->_completeSale(), {});
        QVERIFY(checkout->isCompleting());
        LangService::langNotifier().setValue(u"sw"_s);
        // Checked at once, without a retry: the page must not be deleted by the language change
        // while its sale is running.
        QVERIFY(checkout);

        QCOMPARE(shell->currentIndex(), int(ShopTabs::newSale));
        QVERIFY(shell->isDark());
        QVERIFY(shell->isCollapsed());
        // The retry leaves room for deletion from the event loop, after the language change has
        // returned.
        QTRY_VERIFY(!dashboard);
        QTRY_VERIFY(!frame);
        QVERIFY(shell->desktopFrame()->isVisible());
        QVERIFY(shell->desktopFrame()->isAncestorOf(shell->tabStack()));
        QCOMPARE(shell->tabPage(ShopTabs::history), history);
        // The order matters: the old checkout reports its sale first, and only then may its page
        // disappear.
        QTRY_COMPARE(finished.size(), 1);
        QTRY_VERIFY(!checkout);
        auto* rebuilt = qobject_cast<SalesPage*>(shell->tabPage(ShopTabs::newSale));
        QVERIFY(rebuilt);
        QVERIFY(rebuilt->isVisible());
        // The sold lines were not carried over, so the same sale cannot be completed a second time
        // from the new page.
        QVERIFY(rebuilt->cart().isEmpty());
        // The button text may go on after a " · " separator, so only the part before the first one
        // is compared: "A · B" gives "A".
        QCOMPARE(rebuilt->findChild<QAbstractButton*>(u"salesCompleteSale"_s)->text().section(u" · "_s, 0, 0),
                 LangService::t(u"sales_complete_sale"_s));
        // One cart line gives one row whatever its quantity, so this shows that the sale was
        // neither lost nor written twice.
        QCOMPARE(await(supabase().from(u"sales"_s).select(u"quantity"_s).execute()).toArray().size(), 1);
        LangService::reset();
    }

    // Right to left the whole frame mirrors: the sidebar stands at the right edge, the panel at
    // the left, the collapse caret and the panel's row carets point the other way.
    void mirrorsRightToLeft() {
        // Set before the shell is built, so the whole frame is laid out in this direction from the
        // start.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        auto shell = shownShell(1280);
        QCoreApplication::processEvents();
        Sidebar* sidebar = shell->desktopFrame()->sidebar();
        RightPanel* panel = shell->desktopFrame()->rightPanel();
        // The positions are mapped to the shell, because the sidebar, the panel and the tile each
        // have a different parent and could not be compared otherwise.
        const QRect side(sidebar->mapTo(shell.get(), QPoint(0, 0)), sidebar->size());
        const QRect right(panel->mapTo(shell.get(), QPoint(0, 0)), panel->size());
        const QRect tile(sidebar->tabTile(0)->mapTo(shell.get(), QPoint(0, 0)), sidebar->tabTile(0)->size());
        const bool collapseLeft = sidebar->collapseTile()->glyph() == ShopTheme::Icon::caretLeft;
        const bool forwardLeft = ShopPaint::forwardCaret(sidebar) == ShopTheme::Icon::caretLeft;
        // Everything needed is measured by now. Restoring the direction before the checks keeps a
        // failed one, which returns at once, from leaving later tests mirrored.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // QRect::right() is the last pixel inside the rectangle, so for a width of 1280 the right
        // edge is at 1279.
        QCOMPARE(side.right(), shell->width() - 1);
        QCOMPARE(right.left(), 0);
        QVERIFY(tile.left() >= side.left());
        QVERIFY(!collapseLeft); // expanded, it points toward the sidebar's edge, right
        QVERIFY(forwardLeft);
    }

    // Pictures of the frames to look at; only when TALLYROW_SHOT_DIR names a folder.
    void screenshots() {
        const QString folder = qEnvironmentVariable("TALLYROW_SHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("TALLYROW_SHOT_DIR is not set");
        }
        // Despite its name, this variable holds a folder of language tables, not a language code;
        // the table loaded from it is always "en".
        const QString table = qEnvironmentVariable("TALLYROW_SHOT_LANG");
        if (!table.isEmpty()) {
            LangService::setTableFolder(table);
            await(LangService::load(u"en"_s));
        }
        // One picture: the file name without its extension, the final width, the two flags and the
        // tab.
        struct Shot {
            const char* name;
            int width;
            bool dark;
            bool collapsed;
            int tab;
        };
        const Shot shots[] = {
            {"wide-light", 1280, false, false, 0},          {"wide-dark", 1280, true, false, 0},
            {"wide-light-collapsed", 1280, false, true, 0}, {"wide-dark-collapsed", 1280, true, true, 7},
            {"wide-light-tab7", 1280, false, false, 7},     {"wide-900", 900, false, false, 0},
            {"narrow-light", 420, false, false, 0},         {"narrow-dark", 420, true, false, 7},
            {"narrow-alerts", 420, false, false, 4},
        };
        // A fixed time keeps the date and time texts the same from one run to the next.
        ManualClock clock(QDateTime(QDate(2026, 3, 3), QTime(0, 5)));
        for (const Shot& shot : shots) {
            auto shell = std::make_unique<HomeStockPage>();
            shell->setClock(clock);
            // Every shell starts wide and is narrowed only after its flags and tab are set, so the
            // narrow pictures show a shell that has crossed the threshold.
            shell->resize(1280, 800);
            shell->show();
            if (shot.dark) {
                shell->toggleDark();
            }
            if (shot.collapsed) {
                shell->toggleCollapsed();
            }
            shell->_onNav(shot.tab);
            setWidth(*shell, shot.width);
            // save() does not create the folder; if it is missing or cannot be written to, the
            // test fails here.
            QVERIFY(shell->grab().save(folder + u'/' + QString::fromLatin1(shot.name) + u".png"_s));
        }
        LangService::reset();
    }

    // The nearest invalid values on either side of the valid tabs 0 to 7.
    void outOfRangeIndexChangesNothing_data() {
        QTest::addColumn<int>("index");
        QTest::addRow("-1") << -1;
        QTest::addRow("8") << 8;
    }

    void outOfRangeIndexChangesNothing() {
        QFETCH(int, index);
        auto shell = shownShell(1280);
        // Tab 3 is neither the first nor the last, so an index that was clamped or reset to 0
        // would show up as a change.
        shell->_onNav(3);
        shell->_onNav(index);
        QCOMPARE(shell->currentIndex(), 3);
    }
};

// Supplies main() with an application object. The include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestHomeStockPage)
#include "tst_home_stock_page.moc"
