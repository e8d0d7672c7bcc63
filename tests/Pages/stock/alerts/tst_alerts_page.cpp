/*
 * Checks the stock alerts page from the outside: rows are inserted into a test store through the
 * shared client, the page loads them, and the tests read its widgets back by object name. init()
 * signs up a user before a test starts, and the seeding helpers depend on that session for the
 * owner of the rows. Host puts the page in a window and resolves lookups in the layout on screen,
 * so the same check can run wide or narrow. Loading is asynchronous and already under way when
 * Host is built, so seeding comes first and the tests wait for the load before they compare lists
 * and counts.
 */
#include "Pages/stock/alerts/alert_activity_row.h"
#include "Pages/stock/alerts/alert_count_card.h"
#include "Pages/stock/alerts/alert_pill.h"
#include "Pages/stock/alerts/alert_rows.h"
#include "Pages/stock/alerts/alerts_page.h"
#include "Pages/stock/alerts/alerts_sidebar.h"
#include "Pages/stock/alerts/alerts_theme.h"
#include "Pages/stock/alerts/alerts_top_bar.h"
#include "client/client.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/test_backend.h"

#include <memory>

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Expected texts are looked up by key instead of being spelled out, so the checks do not depend on
// the wording of a language table.
QString t(const QString& key) {
    return LangService::t(key);
}

// The count to pass is the sum of the four summary numbers: seedShop() gives 7 + 2 + 1 + 1 = 11. A
// product that is both low and dead therefore counts twice.
QString attention(qint64 count) {
    return LangService::plural(u"alerts_need_attention"_s, count);
}

// Needs a signed-in user, because the current session is dereferenced unconditionally. Call it
// after init() and not after a sign-out.
QString uid() {
    return supabase().auth().currentSession()->user.id;
}

// Converting to UTC first puts a Z on the text, so the stored time means the same moment whatever
// the time zone of the machine.
QString iso(const QDateTime& at) {
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// Returns the new row's id, which the sale and movement helpers need to refer to the product.
qint64 addProduct(const QString& name, qint64 stock, qint64 reorder) {
    const QJsonObject row{{u"user_id"_s, uid()},
                          {u"name"_s, name},
                          {u"stock_quantity"_s, stock},
                          {u"reorder_level"_s, reorder}};
    // single() asks for one object instead of an array of one, which is why the id can be read
    // straight from toObject() below.
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// The price is fixed at 10 and the total follows from it, so 25 units store a total of 250. The
// time is passed in because the alerts depend on how recent a sale is.
void addSale(qint64 productId, qint64 quantity, const QDateTime& at) {
    const QJsonObject row{{u"product_id"_s, productId},       {u"user_id"_s, uid()},
                          {u"quantity"_s, quantity},          {u"unit_price"_s, 10},
                          {u"total_amount"_s, quantity * 10}, {u"created_at"_s, iso(at)}};
    await(supabase().from(u"sales"_s).insert(row).execute());
}

// The quantity carries its own sign: seedShop() passes -1 for a sale and 10 for a restock. Unlike
// the other two helpers, this row names no user, just the product.
void addMovement(qint64 productId, const QString& type, qint64 quantity, const QDateTime& at) {
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"movement_type"_s, type},
                          {u"quantity"_s, quantity},
                          {u"created_at"_s, iso(at)}};
    await(supabase().from(u"stock_movements"_s).insert(row).execute());
}

// Fetches the ids and counts them. Comparing the result before and after an action shows whether
// the action added rows to the table.
qsizetype rowCount(const QString& table) {
    return await(supabase().from(table).select(u"id"_s).execute()).toArray().size();
}

// A shop with every kind of alert: 7 low (each sold once yesterday, so 7 reorder suggestions),
// 2 out of stock, 1 fast seller, 1 dead product, and 12 stock movements.
void seedShop() {
    // One clock reading serves the whole seed, so the gaps between the rows' times are exact.
    const QDateTime now = QDateTime::currentDateTime();
    // Stock 2 against a reorder level of 5 makes these low. The single sale brings them into the
    // reorder suggestions and keeps them out of dead stock, where an unsold product with stock
    // would land.
    for (int i = 1; i <= 7; ++i) {
        const qint64 id = addProduct(u"Low %1"_s.arg(i), 2, 5);
        addSale(id, 1, now.addDays(-1));
    }
    // Products with no stock count as out of stock and are not counted again as low or dead,
    // although they have no sale either.
    addProduct(u"Out A"_s, 0, 3);
    addProduct(u"Out B"_s, 0, 3);
    // 100 in stock against a level of 10 keeps the soap out of the low list, so its 25 units sold
    // two days ago put it in the fast-selling list alone.
    const qint64 soap = addProduct(u"Fast Soap"_s, 100, 10);
    addSale(soap, 25, now.addDays(-2));
    // Stock 4 is above the level of 1 and nothing was sold, so this is the one dead product.
    addProduct(u"Old Lamp"_s, 4, 1);
    // Even steps are sales and odd ones restocks, an hour apart going back. Step 0, a sale of -1
    // one hour ago, is thus the newest movement. Twelve is more than either layout lists, so the
    // limits on activity rows are put to use.
    for (int i = 0; i < 12; ++i)
        addMovement(soap, i % 2 ? u"restock"_s : u"sale"_s, i % 2 ? 10 : -1, now.addSecs(-3600 * (i + 1)));
}

// The page inside a window of a chosen width, beside a filler that stands for the shell's frame.
struct Host {
    // The page and the filler are children of this window and are destroyed with it, so a Host
    // must outlive any widget pointer taken from it.
    QWidget window;
    AlertsPage* page = nullptr;

    // The filler has a fixed width and the page takes the rest through its stretch of 1. The size
    // is set before show(), so the page first appears at the width under test.
    explicit Host(int windowWidth, int fillerWidth = 0, const ShopTabContext& context = {}) {
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (fillerWidth > 0) {
            auto* filler = new QWidget(&window);
            filler->setFixedWidth(fillerWidth);
            row->addWidget(filler);
        }
        page = new AlertsPage(context, &window);
        row->addWidget(page, 1);
        window.resize(windowWidth, 820);
        window.show();
    }

    // Gives false when the wait times out, so callers wrap it in QVERIFY. It returns at once if
    // the page is not loading; after a click that reloads, it is of use because the page reports
    // loading before the click returns.
    bool loaded() {
        return QTest::qWaitFor([this] { return !page->isLoading(); });
    }
    // Decided anew on each call, so after a resize across the threshold the same lookup goes to
    // the other layout.
    QWidget* view() const { return page->isWide() ? page->wideView() : page->narrowView(); }
    // Searches the current layout alone, which matters because names such as alertsSection1 exist
    // in both. The result is null when nothing matches, and some tests use that to show that a box
    // is gone. Hidden widgets are found too, so visibility needs its own check.
    template <class T = QWidget>
    T* find(const QString& name) const {
        return view()->findChild<T*>(name);
    }
    // The result is compared with kSpinner, kError and kContent below; both layouts stack their
    // body in that order.
    int bodyIndex() const {
        return view()
            ->findChild<QStackedWidget*>(page->isWide() ? u"alertsWideBody"_s : u"alertsNarrowBody"_s)
            ->currentIndex();
    }
    // The two layouts hold this text in different widgets: the wide one hands it out through its
    // top bar, the narrow one shows it in a label of its own.
    QString subtitle() const {
        return page->isWide() ? page->wideView()->findChild<AlertsTopBar*>()->subtitle()
                              : find<PlainLabel>(u"alertsNarrowSubtitle"_s)->text();
    }
};

// Lets layouts and fades settle first: this writes pictures for a person, it checks nothing.
void shot(QWidget& window, const QString& path) {
    QTest::qWait(250);
    window.grab().save(path);
}

// Positions in the page's body stacks. They have to change together with the order in which the
// page adds its spinner, error view and content.
constexpr int kSpinner = 0;
constexpr int kError = 1;
constexpr int kContent = 2;

// findChildren() also matches derived classes and looks at any depth, so the different kinds of
// row are counted together. The cast lets QCOMPARE set the result against a plain int.
int rowsIn(const QWidget* section) {
    return int(section->findChildren<AlertRow*>().size());
}

// An empty result stands for a missing pill as well as for a pill without text; the tests treat
// both as a section that shows no count.
QString pillOf(const QWidget* section) {
    const auto* pill = section->findChild<AlertPill*>(u"alertsSectionCount"_s);
    return pill ? pill->text() : QString();
}

} // namespace

// The alerts page over a real store: the narrow header while loading and after, the layout chosen
// by the window's width, the wide sidebar's sections and overview, the reorder reminder, a newer
// load winning over an older answer, and a failed reload that keeps the last counts.
class TestAlertsPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    // Set by anOlderAnswerIsDropped() alone, which drops m_backend first so that the two stores do
    // not exist side by side.
    std::unique_ptr<HeldStore> m_held;

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows stored by
    // one case are not there for the next.
    void init() {
        LangService::reset();
        m_backend = std::make_unique<TestBackend>();
        m_backend->signUp(u"ada@example.com"_s);
    }

    void cleanup() {
        // A failed check leaves a test function early, perhaps with answers still held back. They
        // are let go here, before the store is taken down.
        if (m_held)
            m_held->backend().release();
        // screenshots() points the service at a temporary folder that is gone by now, so the
        // setting is cleared for the next test.
        LangService::setTableFolder(QString());
        LangService::reset();
        // Widgets scheduled with deleteLater() are destroyed now, while the store still exists,
        // and not at some point in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        m_held.reset();
    }

    // A shop's counts run to five figures: the overview's stat cards keep each count whole, four
    // in a row where they have the room and two rows of two where they do not.
    void statCardsKeepTheirCountsWhole_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addRow("wide") << 1200 << 4;
        QTest::addRow("beside two sidebars at 1100") << 500 << 2;
        // Here not even two cards fit side by side, so the grid falls back to a single column.
        QTest::addRow("narrowest") << 200 << 1;
    }
    void statCardsKeepTheirCountsWhole() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The order is low, out, fast, dead. The numbers mix four and five digits with a zero, so
        // a width that suits just short counts would fail.
        AlertSummaryGrid grid(AlertSummary{4013, 3133, 0, 42922});
        grid.resize(width, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The column count may settle a layout pass after the window is exposed, hence the
        // retrying comparison.
        QTRY_COMPARE(grid.columns(), columns);
        for (auto* card : grid.findChildren<AlertCountCard*>()) {
            const auto* count = card->findChild<PlainLabel*>(u"alertCardCount"_s);
            // A label narrower than its text's advance in its own font would cut digits off. The
            // card's name and count go into the message, since the loop alone would not tell which
            // card failed.
            QTRY_VERIFY2(count->width() >= count->fontMetrics().horizontalAdvance(count->text()),
                         qPrintable(card->objectName() + u": "_s + count->text()));
        }
    }

    void narrowHeaderWhileLoadingAndAfter() {
        seedShop();
        // No wait may come between this line and the loading checks below: running the event loop
        // could let answers in and end the loading state.
        Host host(420);
        QVERIFY(!host.page->isWide());
        // The six reads have started and none has answered yet.
        QVERIFY(host.page->isLoading());
        QCOMPARE(host.subtitle(), t(u"alerts_loading"_s));
        QCOMPARE(host.bodyIndex(), kSpinner);
        QCOMPARE(host.find<PlainLabel>(u"alertsNarrowTitle"_s)->text(), t(u"alerts_title"_s));

        QVERIFY(host.loaded());
        // These are the totals of seedShop() in the order low, out, fast, dead.
        QCOMPARE(host.page->summary(), (AlertSummary{7, 2, 1, 1}));
        QCOMPARE(host.subtitle(), attention(11));
        QCOMPARE(host.bodyIndex(), kContent);

        const QStringList cards{u"Low"_s, u"Out"_s, u"Fast"_s, u"Dead"_s};
        const QStringList counts{u"7"_s, u"2"_s, u"1"_s, u"1"_s};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(host.find<AlertCountCard>(u"alertsSummaryCard"_s + cards[i])->countText(), counts[i]);
        // Four 130-wide cards do not fit 420: the strip scrolls sideways.
        QTRY_VERIFY(host.find<QScrollArea>(u"alertsSummaryStrip"_s)->horizontalScrollBar()->maximum() > 0);

        // Every section lists all of its rows; the five product lists count in their heads.
        const QList<int> rows{7, 2, 1, 1, 7, 10};
        // The last section has no count, hence the empty entry. Its 10 rows are fewer than the 12
        // seeded movements, as the list is capped.
        const QStringList pills{u"7"_s, u"2"_s, u"1"_s, u"1"_s, u"7"_s, QString()};
        // Section numbers start at 1, because 0 is the wide layout's overview; the expected lists
        // start at 0, hence the shift by one.
        for (int section = 1; section <= 6; ++section) {
            const QWidget* box = host.find(u"alertsSection%1"_s.arg(section));
            QVERIFY2(box, qPrintable(QString::number(section)));
            QCOMPARE(rowsIn(box), rows[section - 1]);
            QCOMPARE(pillOf(box), pills[section - 1]);
        }
        // The activity runs from newest to oldest, so its first row is the sale of one unit seeded
        // an hour ago.
        const auto activity = host.find(u"alertsSection6"_s)->findChildren<ActivityRow*>();
        QCOMPARE(activity.first()->quantityText(), u"-1"_s);
        QCOMPARE(activity.first()->movementText(), t(u"alerts_movement_sold"_s));
    }

    void emptyShopShowsEveryEmptyText_data() {
        QTest::addColumn<int>("width");
        // 420 and 1280 lie on either side of the 900 at which the layout changes.
        QTest::addRow("narrow") << 420;
        QTest::addRow("wide") << 1280;
    }

    void emptyShopShowsEveryEmptyText() {
        QFETCH(int, width);
        // Nothing is seeded: the user from init() has no products, sales or movements.
        Host host(width);
        QVERIFY(host.loaded());
        QCOMPARE(host.subtitle(), attention(0));
        if (host.page->isWide()) {
            // The pill still exists when nothing needs attention, so the check is that it is
            // hidden and not that it is missing.
            QVERIFY(!host.find<AlertPill>(u"alertsAttentionPill"_s)->isVisible());
            for (int section = 1; section <= 5; ++section)
                QCOMPARE(host.page->wideView()->findChild<AlertsSidebar*>()->item(section)->countText(),
                         QString());
        }
        // The wide layout opens on the overview, whose boxes have names of their own. The narrow
        // one lists its sections directly.
        const QString prefix = host.page->isWide() ? u"alertsOverview"_s : u"alertsSection"_s;
        const QStringList emptyKeys{u"alerts_empty_low_stock"_s,    u"alerts_empty_out_of_stock"_s,
                                    u"alerts_empty_fast_selling"_s, u"alerts_empty_dead_stock"_s,
                                    u"alerts_empty_reorder"_s,      u"alerts_empty_recent_activity"_s};
        for (int section = 1; section <= 6; ++section) {
            const QWidget* box = host.find(prefix + QString::number(section));
            QVERIFY(box);
            QCOMPARE(rowsIn(box), 0);
            QCOMPARE(pillOf(box), QString());
            QCOMPARE(box->findChild<PlainLabel*>(u"alertsSectionEmptyText"_s)->text(),
                     t(emptyKeys[section - 1]));
        }
    }

    void windowWidthDecidesTheLayout_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("wide");
        // The threshold is 900 and includes 900 itself. It applies to the window: a page of 652 or
        // 480 beside a frame is still wide, while a page of 899 in a window of 899 is narrow.
        QTest::addRow("900 alone") << 900 << 0 << true;
        QTest::addRow("899 alone") << 899 << 0 << false;
        QTest::addRow("900 beside a wide frame: page 652") << 900 << 248 << true;
        QTest::addRow("899 beside a wide frame") << 899 << 248 << false;
        QTest::addRow("1280 beside a frame: page 480") << 1280 << 800 << true;
    }

    void windowWidthDecidesTheLayout() {
        QFETCH(int, window);
        QFETCH(int, frame);
        QFETCH(bool, wide);
        Host host(window, frame);
        QVERIFY(host.loaded());
        // Makes sure the frame really took its share, for example 900 - 248 = 652. Otherwise the
        // rows with a frame would not tell the window's width from the page's.
        QCOMPARE(host.page->width(), window - frame);
        QCOMPARE(host.page->isWide(), wide);
        QCOMPARE(host.page->wideView()->isVisible(), wide);
        QCOMPARE(host.page->narrowView()->isVisible(), !wide);
    }

    void resizingTheWindowSwitchesAndKeepsTheSection() {
        seedShop();
        Host host(899, 248);
        QVERIFY(host.loaded());
        QVERIFY(!host.page->isWide());
        host.window.resize(900, 820);
        QTRY_VERIFY(host.page->isWide());
        // This pointer is used again after two layout changes, so the wide view has to live on
        // while the narrow one is shown.
        auto* sidebar = host.page->wideView()->findChild<AlertsSidebar*>();
        QTest::mouseClick(sidebar->item(3), Qt::LeftButton);
        QCOMPARE(host.page->selectedSection(), 3);
        host.window.resize(899, 820);
        QTRY_VERIFY(!host.page->isWide());
        host.window.resize(1100, 820);
        QTRY_VERIFY(host.page->isWide());
        // The section survives the round trip, and no layout change loads again.
        QCOMPARE(host.page->selectedSection(), 3);
        QVERIFY(!host.page->isLoading());
        QVERIFY(host.find(u"alertsSection3"_s));
        QVERIFY(sidebar->item(3)->isSelected());
    }

    void wideSidebarSwitchesTheContent_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<int>("rows");
        QTest::addRow("low stock") << 1 << u"alerts_section_low_stock"_s << 7;
        QTest::addRow("out of stock") << 2 << u"alerts_out_of_stock"_s << 2;
        QTest::addRow("fast selling") << 3 << u"alerts_fast_selling"_s << 1;
        QTest::addRow("dead stock") << 4 << u"alerts_dead_stock"_s << 1;
        QTest::addRow("reorder suggestions") << 5 << u"alerts_section_reorder"_s << 7;
        // A section opened by itself lists 10 movements, against 8 in the overview.
        QTest::addRow("recent activity") << 6 << u"alerts_section_recent_activity"_s << 10;
    }

    void wideSidebarSwitchesTheContent() {
        QFETCH(int, section);
        QFETCH(QString, titleKey);
        QFETCH(int, rows);
        seedShop();
        Host host(1280);
        QVERIFY(host.loaded());
        QVERIFY(host.page->isWide());
        auto* sidebar = host.page->wideView()->findChild<AlertsSidebar*>();
        // Item 0 is the overview, which is chosen when the page opens.
        QVERIFY(sidebar->item(0)->isSelected());

        QTest::mouseClick(sidebar->item(section), Qt::LeftButton);
        QCOMPARE(host.page->selectedSection(), section);
        QVERIFY(sidebar->item(section)->isSelected());
        QVERIFY(!sidebar->item(0)->isSelected());
        // The overview must leave the widget tree when a section opens. Hiding it would not pass,
        // because findChild() sees hidden children.
        QVERIFY(!host.find(u"alertsOverview1"_s));
        const QWidget* box = host.find(u"alertsSection%1"_s.arg(section));
        QVERIFY(box);
        QCOMPARE(box->findChild<PlainLabel*>(u"alertsSectionTitle"_s)->text(), t(titleKey));
        QCOMPARE(rowsIn(box), rows);

        QTest::mouseClick(sidebar->item(0), Qt::LeftButton);
        QCOMPARE(host.page->selectedSection(), 0);
        QVERIFY(host.find(u"alertsOverview1"_s));
    }

    void wideOverviewShowsShortLists() {
        seedShop();
        Host host(1280);
        QVERIFY(host.loaded());
        QCOMPARE(host.page->wideView()->findChild<AlertsTopBar*>()->subtitle(), attention(11));
        const auto* pill = host.find<AlertPill>(u"alertsAttentionPill"_s);
        QVERIFY(pill->isVisible());
        QCOMPARE(pill->text(), attention(11));

        // Sidebar counts: the five product lists; none on the overview and the activity.
        auto* sidebar = host.page->wideView()->findChild<AlertsSidebar*>();
        // Seven entries, for items 0 to 6, so the section number is the index here without a
        // shift.
        const QStringList counts{QString(), u"7"_s, u"2"_s, u"1"_s, u"1"_s, u"7"_s, QString()};
        for (int section = 0; section <= 6; ++section)
            QCOMPARE(sidebar->item(section)->countText(), counts[section]);

        const QStringList stats{u"Low"_s, u"Out"_s, u"Fast"_s, u"Dead"_s};
        const QStringList statCounts{u"7"_s, u"2"_s, u"1"_s, u"1"_s};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(host.find<AlertCountCard>(u"alertsStatCard"_s + stats[i])->countText(), statCounts[i]);

        // At most 5 rows of each alert list and 8 activities; every reorder suggestion. The pills
        // count whole lists; the activity has none.
        const QList<int> rows{5, 2, 1, 1, 7, 8};
        const QStringList pills{u"7"_s, u"2"_s, u"1"_s, u"1"_s, u"7"_s, QString()};
        for (int section = 1; section <= 6; ++section) {
            const QWidget* box = host.find(u"alertsOverview%1"_s.arg(section));
            QVERIFY(box);
            QCOMPARE(rowsIn(box), rows[section - 1]);
            QCOMPARE(pillOf(box), pills[section - 1]);
        }
        // The first rows, in list order.
        const auto low = host.find(u"alertsOverview1"_s)->findChildren<LowStockRow*>();
        QCOMPARE(low.first()->title(), u"Low 1"_s);
        // Five of the seven low products are listed, which makes Low 5 the last one.
        QCOMPARE(low.last()->title(), u"Low 5"_s);
    }

    void reorderButtonShowsTheReminderOnly_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("section");
        QTest::addRow("narrow low stock") << 420 << u"alertsSection1"_s;
        QTest::addRow("narrow out of stock") << 420 << u"alertsSection2"_s;
        QTest::addRow("wide reorder suggestions") << 1280 << u"alertsOverview5"_s;
    }

    void reorderButtonShowsTheReminderOnly() {
        QFETCH(int, width);
        QFETCH(QString, section);
        seedShop();
        Host host(width);
        QVERIFY(host.loaded());
        const qsizetype movements = rowCount(u"stock_movements"_s);
        const qsizetype sales = rowCount(u"sales"_s);
        const AlertSummary before = host.page->summary();
        // Created after the first load has ended, so that load's own signal is not counted.
        QSignalSpy loads(host.page, &AlertsPage::loadFinished);

        // findChild() gives one button although the section has several rows with one; any of them
        // serves here.
        auto* button = host.find(section)->findChild<QPushButton*>(u"alertReorderButton"_s);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        SnackBar* bar = SnackBar::current(host.page);
        QVERIFY(bar);
        QCOMPARE(bar->text(), t(u"alerts_reorder_snack"_s));
        QVERIFY(bar->property("alertsReorderSnack").toBool());

        // Nothing is ordered, stored or reloaded.
        QVERIFY(!host.page->isLoading());
        QCOMPARE(loads.size(), 0);
        QCOMPARE(host.page->summary(), before);
        // The counts are read from the store again, not from the page, so a write that the page
        // did not show would still be noticed.
        QCOMPARE(rowCount(u"stock_movements"_s), movements);
        QCOMPARE(rowCount(u"sales"_s), sales);
        // The first low product was seeded with a stock of 2, and a reorder click must leave it
        // so.
        QCOMPARE(host.page->lowStock().first().stockQuantity, qint64(2));
    }

    void refreshAndPullShowTheNewRows_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pull");
        QTest::addRow("narrow refresh button") << 420 << false;
        QTest::addRow("narrow pull") << 420 << true;
        QTest::addRow("wide refresh button") << 1280 << false;
        QTest::addRow("wide pull") << 1280 << true;
    }

    void refreshAndPullShowTheNewRows() {
        QFETCH(int, width);
        QFETCH(bool, pull);
        Host host(width);
        QVERIFY(host.loaded());
        QCOMPARE(host.page->summary(), AlertSummary{});
        // Inserted after the first load, so the page does not have it yet. With stock 0 it raises
        // the out-of-stock count to 1 and nothing else.
        addProduct(u"Salt"_s, 0, 2);
        if (pull) {
            auto* wrapper =
                host.find<PullToRefresh>(host.page->isWide() ? u"alertsWidePull"_s : u"alertsNarrowPull"_s);
            // Asks the wrapper for a refresh directly in place of simulating a drag; a true result
            // means the request was accepted.
            QVERIFY(wrapper->requestRefresh());
        } else {
            QTest::mouseClick(host.find<QPushButton>(host.page->isWide() ? u"alertsTopBarRefresh"_s
                                                                         : u"alertsNarrowRefresh"_s),
                              Qt::LeftButton);
        }
        // Must hold as soon as the action returns. If loading began later, the wait below would
        // end at once and the counts would be compared too early.
        QVERIFY(host.page->isLoading());
        QCOMPARE(host.subtitle(), t(u"alerts_loading"_s));
        QVERIFY(host.loaded());
        QCOMPARE(host.page->summary().outOfStock, qint64(1));
        QCOMPARE(host.subtitle(), attention(1));
        // Searches the whole page and not just the current layout, so an indicator left running in
        // the hidden layout is caught as well.
        for (auto* wrapper : host.page->findChildren<PullToRefresh*>())
            QVERIFY(!wrapper->isRefreshing());
    }

    // Stock changed on another tab while the alerts were hidden: the counts are right when the
    // page is next shown, and the old lists stay on screen until the new ones arrive.
    void changesSinceTheLoadShowWhenNextShown() {
        Host host(1280);
        QVERIFY(host.loaded());
        QCOMPARE(host.subtitle(), attention(0));
        host.window.hide();
        addProduct(u"Rice"_s, 2, 5);
        addProduct(u"Salt"_s, 1, 5);
        addProduct(u"Tea"_s, 0, 5);
        // Gives pending work a chance to run, so the next check shows that the counts stay as they
        // were while the page is hidden.
        QCoreApplication::processEvents();
        QCOMPARE(host.page->summary(), AlertSummary{});

        host.window.show();
        // The refresh on showing does not put the page in its loading state, so the old lists stay
        // visible. Host::loaded() would return at once here, which is why the test waits for the
        // summary itself.
        QVERIFY(!host.page->isLoading());
        // Rice and Salt have stock and no sale, so they are dead stock too.
        QTRY_COMPARE(host.page->summary(), (AlertSummary{2, 1, 0, 2}));
        QCOMPARE(host.subtitle(), attention(5));
    }

    void anOlderAnswerIsDropped() {
        // A store whose answers can be held back, in place of the fixture's.
        m_backend.reset();
        // The new store has no users, so the test signs up its own. That and the first product
        // come before hold(), since await() needs their answers to arrive.
        m_held = std::make_unique<HeldStore>();
        HeldBackend& held = m_held->backend();
        await(supabase().auth().signUp(u"bob@example.com"_s, u"secret-123"_s, {}));
        addProduct(u"Tea"_s, 2, 5);

        // The first load reads one low product and is held back: its five calls (the fast-selling
        // and reorder lists share one).
        held.hold();
        Host host(420);
        // Waiting for the five calls makes sure the whole first load is caught before holding
        // stops. A call sent later would be answered normally and spoil the order.
        QTRY_COMPARE(held.held(), 5);
        // From here new requests are answered, while the five already caught stay back until
        // release().
        held.stopHolding();

        // The second load sees two and answers first.
        addProduct(u"Coffee"_s, 1, 4);
        QTest::mouseClick(host.find<QPushButton>(u"alertsNarrowRefresh"_s), Qt::LeftButton);
        // Loading ends although the first five answers are still outstanding, so the loading state
        // follows the newest load and not the number of open requests.
        QVERIFY(host.loaded());
        QCOMPARE(host.page->lowStock().size(), 2);
        const QString shown = host.subtitle();
        QCOMPARE(rowsIn(host.find(u"alertsSection1"_s)), 2);

        // The first load's answers arrive last and change nothing.
        held.release();
        // Waits until the store has nothing left to deliver; processEvents() then lets the page
        // handle what arrived. Without both, the checks could pass before the old answers had
        // reached the page.
        QTRY_COMPARE(held.inFlight(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(host.page->lowStock().size(), 2);
        QVERIFY(!host.page->isLoading());
        QCOMPARE(host.subtitle(), shown);
        QCOMPARE(rowsIn(host.find(u"alertsSection1"_s)), 2);
    }

    void aFailedReloadKeepsTheLastCounts() {
        seedShop();
        Host host(1280);
        QVERIFY(host.loaded());
        auto* sidebar = host.page->wideView()->findChild<AlertsSidebar*>();
        QTest::mouseClick(sidebar->item(5), Qt::LeftButton);

        // Without a user the next load fails, while the page still holds the counts of the first.
        m_backend->signOut();
        QTest::mouseClick(host.find<QPushButton>(u"alertsTopBarRefresh"_s), Qt::LeftButton);
        QVERIFY(host.loaded());
        QCOMPARE(host.page->errorText(), std::optional<QString>(u"AlertsService: no authenticated user."_s));
        QCOMPARE(host.bodyIndex(), kError);
        auto* error = host.find<ErrorView>(u"alertsWideError"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->message(), u"AlertsService: no authenticated user."_s);
        QCOMPARE(error->retryButton()->text(), t(u"alerts_retry"_s));

        // The bar and the sidebar keep the last success's counts and the chosen section.
        QCOMPARE(host.subtitle(), attention(11));
        QVERIFY(host.find<AlertPill>(u"alertsAttentionPill"_s)->isVisible());
        QCOMPARE(sidebar->item(1)->countText(), u"7"_s);
        QCOMPARE(sidebar->item(5)->countText(), u"7"_s);
        QCOMPARE(host.page->selectedSection(), 5);

        // So does the narrow header, over the same error view.
        host.window.resize(420, 820);
        QTRY_VERIFY(!host.page->isWide());
        QCOMPARE(host.subtitle(), attention(11));
        QCOMPARE(host.bodyIndex(), kError);
        QCOMPARE(host.find<ErrorView>(u"alertsNarrowError"_s)->message(),
                 u"AlertsService: no authenticated user."_s);

        // Signed in again, the retry shows the lists.
        m_backend->signIn(u"ada@example.com"_s);
        QTest::mouseClick(host.find<ErrorView>(u"alertsNarrowError"_s)->retryButton(), Qt::LeftButton);
        QVERIFY(host.loaded());
        // A successful load has to clear the error as well as bring the lists back.
        QCOMPARE(host.page->errorText(), std::nullopt);
        QCOMPARE(host.bodyIndex(), kContent);
        QCOMPARE(rowsIn(host.find(u"alertsSection1"_s)), 7);
    }

    // A list of a real shop's size shows its first rows and says how many more there are; its
    // head still counts them all.
    void aLongListShowsItsFirstRowsAndCountsTheRest() {
        // Built from the page's own limit, so the rest is 30 whatever that limit is. Stock 4 over
        // a level of 1 and no sales make these products dead stock and nothing else.
        const int idle = AlertsTheme::Overview::maxListRows + 30;
        for (int i = 0; i < idle; ++i)
            addProduct(u"Idle %1"_s.arg(i), 4, 1);
        Host host(420);
        QVERIFY(host.loaded());
        QCOMPARE(host.page->summary().deadStock, idle);
        auto* dead = host.find(u"alertsSection4"_s);
        QVERIFY(dead);
        QCOMPARE(rowsIn(dead), AlertsTheme::Overview::maxListRows);
        QCOMPARE(pillOf(dead), QString::number(idle));
        auto* more = dead->findChild<PlainLabel*>(u"alertsSectionMore"_s);
        QVERIFY(more);
        QCOMPARE(more->text(), LangService::plural(u"alerts_more_rows"_s, 30));
        // A list within the limit has no such line.
        QVERIFY(!host.find(u"alertsSection1"_s)->findChild<PlainLabel*>(u"alertsSectionMore"_s));

        // "Show more" brings the next page under the first, and the list is then whole.
        QSignalSpy pages(host.page, &AlertsPage::moreLoaded);
        auto* button = dead->findChild<QPushButton*>(u"alertsSectionShowMore"_s);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The next page comes from the store, so the test waits for the signal before it counts
        // rows.
        QTRY_COMPARE(pages.count(), 1);
        QCOMPARE(host.page->deadStock().size(), idle);
        // Looked up again, because the section may have been rebuilt with the new rows and the
        // earlier pointer would then be stale.
        dead = host.find(u"alertsSection4"_s);
        QCOMPARE(rowsIn(dead), idle);
        QCOMPARE(pillOf(dead), QString::number(idle));
        QVERIFY(!dead->findChild<PlainLabel*>(u"alertsSectionMore"_s));
        QVERIFY(!dead->findChild<QPushButton*>(u"alertsSectionShowMore"_s));
    }

    void darkPaletteFollowsTheShell() {
        // Keeps the callback that the page registers, so the test can play the shell and change
        // the palette. It is declared before the Host and so outlives the page.
        std::function<void(const Palette&)> apply;
        ShopTabContext context;
        context.followPalette = [&apply](QObject*, std::function<void(const Palette&)> f) {
            apply = std::move(f);
        };
        Host host(1280, 0, context);
        QVERIFY(host.loaded());
        QVERIFY(apply);
        apply(Palette::dark());
        // The sampled point has to fall on bare background in the wide layout. If a widget moves
        // there, this check fails though the palette is right.
        QCOMPARE(host.page->grab().toImage().pixelColor(300, 400), Palette::dark().background);
        apply(Palette::light());
        QCOMPARE(host.page->grab().toImage().pixelColor(300, 400),
                 QColor::fromRgb(AlertsTheme::Light::background));
    }

    // Not a check: ALERTS_SHOTS=<folder> writes the page's screenshots there for a person to look at.
    void screenshots() {
        const QString folder = qEnvironmentVariable("ALERTS_SHOTS");
        if (folder.isEmpty())
            QSKIP("set ALERTS_SHOTS to a folder to write screenshots");
        QDir().mkpath(folder);
        // The English texts as they will ship: the application's table and this page's new keys.
        QTemporaryDir tables;
        // insert() replaces an existing key, so where both files have the same key, the text of
        // the second one wins.
        QJsonObject english;
        for (const QString& path : {u"" TALLYROW_SOURCE_DIR "/assets/lang/en.json"_s,
                                    u"" TALLYROW_SOURCE_DIR "/docs/lang-keys/stock_alerts.json"_s}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = keys.begin(); it != keys.end(); ++it)
                english.insert(it.key(), it.value());
        }
        QFile table(tables.filePath(u"en.json"_s));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QJsonDocument(english).toJson());
        table.close();
        // The folder must be set before load(), which reads the table from it. The temporary
        // folder lasts until this function returns.
        LangService::setTableFolder(tables.path());
        await(LangService::load(u"en"_s));
        seedShop();
        // Shows how the rows deal with an overlong name. Stock 1 against a level of 3 places it
        // among the low products.
        addProduct(u"Extra long premium basmati rice imported family pack of twenty five kilograms"_s, 1, 3);
        for (const bool dark : {false, true}) {
            ShopTabContext context;
            context.palette = dark ? Palette::dark() : Palette::light();
            context.dark = dark;
            const QString look = dark ? u"dark"_s : u"light"_s;
            {
                // The braces end each Host before the next is built, so one window is open at a
                // time.
                Host host(1280, 0, context);
                // Taller than Host's usual 820, so that more of the overview fits in the picture.
                host.window.resize(1280, 1500);
                QVERIFY(host.loaded());
                shot(host.window, folder + u"/wide-overview-"_s + look + u".png"_s);
                host.page->selectSection(1);
                shot(host.window, folder + u"/wide-low-"_s + look + u".png"_s);
                host.page->selectSection(6);
                shot(host.window, folder + u"/wide-activity-"_s + look + u".png"_s);
                host.page->selectSection(5);
                host.find(u"alertsSection5"_s)->findChild<QPushButton*>(u"alertReorderButton"_s)->click();
                shot(host.window, folder + u"/wide-reorder-snack-"_s + look + u".png"_s);
            }
            {
                Host host(420, 0, context);
                host.window.resize(420, 2600);
                QVERIFY(host.loaded());
                shot(host.window, folder + u"/narrow-"_s + look + u".png"_s);
                host.window.resize(420, 860);
                shot(host.window, folder + u"/narrow-top-"_s + look + u".png"_s);
            }
            {
                // The page gets 1100 - 248 = 852 here, yet the layout is wide because the window
                // is over 900.
                Host host(1100, 248, context);
                QVERIFY(host.loaded());
                shot(host.window, folder + u"/wide-in-frame-"_s + look + u".png"_s);
            }
        }
        // Signed out before the page is built, so its very first load fails and the picture shows
        // the error with no earlier counts.
        m_backend->signOut();
        Host host(1280);
        QVERIFY(host.loaded());
        shot(host.window, folder + u"/wide-error.png"_s);
    }
};

// Supplies main() and runs the private slots as tests. The .moc include below is needed because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAlertsPage)
#include "tst_alerts_page.moc"
