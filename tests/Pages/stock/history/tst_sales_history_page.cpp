#include "Pages/stock/history/sales_details_panel.h"
#include "Pages/stock/history/sales_filter_chip.h"
#include "Pages/stock/history/sales_history_model.h"
#include "Pages/stock/history/sales_history_page.h"
#include "Pages/stock/history/sales_icon_button.h"
#include "Pages/stock/history/sales_period_card.h"
#include "Pages/stock/history/sales_table_header.h"
#include "platform/ui/error_view.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/sales_history_rows.h"
#include "support/test_backend.h"

#include <ctime>
#include <memory>

#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SalesHistoryRows;

namespace {

constexpr int kRows = 3; // the table body's index of the rows
constexpr int kFailure = 1;

QDateTime localAt(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace

// The sales history driven through its widgets over a real store: the three layouts by width,
// the table and its details panel, the quiet-reload gate on a manual clock, the search with
// pattern characters, the filter chips and a failed load's error.
class TestSalesHistoryPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<ManualClock> m_clock;
    qint64 m_pen = 0;

    std::unique_ptr<SalesHistoryPage> open(int width, int height = 800) {
        auto page = std::make_unique<SalesHistoryPage>(ShopTabContext{}, *m_clock);
        page->resize(width, height);
        page->show();
        return page;
    }
    static bool settled(SalesHistoryPage& page) {
        return QTest::qWaitFor([&page] { return !page.isFetching() && !page.isLoading(); });
    }
    template <class W>
    static W* child(QWidget& page, const QString& name) {
        return page.findChild<W*>(name);
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void init() {
        LangService::reset();
        m_clock = std::make_unique<ManualClock>(localAt(2026, 3, 29, 22, 30));
        m_backend = std::make_unique<TestBackend>();
        m_backend->signUp(u"ada@example.com"_s);
        m_pen = addProduct({u"Pen"_s, u"PEN-1"_s, 60, 3, 5});
        addSale(m_pen, 2, 100, localAt(2026, 3, 29, 10, 0), 10);
        addSale(addProduct({u"50% off mug"_s, std::nullopt, 2, 0, 1}), 1, 8, localAt(2026, 3, 28, 9, 0));
    }

    void cleanup() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        m_clock.reset();
        LangService::reset();
    }

    void layoutFollowsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<SalesHistoryPage::Layout>("layout");
        QTest::newRow("1200") << 1200 << SalesHistoryPage::Layout::Wide;
        QTest::newRow("1199") << 1199 << SalesHistoryPage::Layout::Medium;
        QTest::newRow("700") << 700 << SalesHistoryPage::Layout::Medium;
        QTest::newRow("699") << 699 << SalesHistoryPage::Layout::Narrow;
    }

    void layoutFollowsTheWidth() {
        QFETCH(int, width);
        QFETCH(SalesHistoryPage::Layout, layout);
        auto page = open(width);
        QCOMPARE(page->layout(), layout);
        QVERIFY(settled(*page));
        const bool narrow = layout == SalesHistoryPage::Layout::Narrow;
        QCOMPARE(child<QWidget>(*page, u"salesHistoryNarrow"_s)->isVisible(), narrow);
        QCOMPARE(child<QTableView>(*page, u"salesHistoryTable"_s)->isVisible(), !narrow);
        QCOMPARE(child<QWidget>(*page, u"salesHistoryTitle"_s)->isVisible(),
                 layout == SalesHistoryPage::Layout::Wide);
        QCOMPARE(page->model()->rowCount(), 2);
        // Crossing a breakpoint keeps the rows.
        page->resize(narrow ? 1300 : 500, 800);
        QCOMPARE(page->model()->rowCount(), 2);
    }

    void mediumTableBoxLeavesRoomAbove_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("boxHeight");
        QTest::newRow("300 high") << 300 << 40;
        QTest::newRow("under 260") << 200 << 0;
    }

    void mediumTableBoxLeavesRoomAbove() {
        QFETCH(int, height);
        QFETCH(int, boxHeight);
        // Inside a host, as in the shop's stack, the page takes the height it is given.
        QWidget host;
        auto* page = new SalesHistoryPage(ShopTabContext{}, *m_clock, &host);
        host.resize(900, 800);
        host.show();
        page->setGeometry(0, 0, 900, height);
        QCOMPARE(child<QWidget>(*page, u"salesHistoryTableSection"_s)->maximumHeight(), boxHeight);
        QVERIFY(settled(*page));
    }

    void tableShowsFiguresAndDetailsOpenAndClose() {
        auto page = open(1300);
        QVERIFY(settled(*page));
        auto* table = child<QTableView>(*page, u"salesHistoryTable"_s);
        QCOMPARE(child<QStackedWidget>(*page, u"salesHistoryTableBody"_s)->currentIndex(), kRows);
        const QAbstractItemModel* model = table->model();
        QCOMPARE(model->columnCount(), 11);
        QCOMPARE(model->index(0, SalesHistoryModel::Product).data().toString(), u"Pen"_s);
        QCOMPARE(model->index(0, SalesHistoryModel::Discount).data().toString(), u"10%"_s);
        QCOMPARE(model->index(1, SalesHistoryModel::Discount).data().toString(), u"—"_s);
        QCOMPARE(model->index(1, SalesHistoryModel::Barcode).data().toString(), u"—"_s);
        // Paid 180 for goods bought at 120: the profit is 60, not the list price's 80.
        QVERIFY(model->index(0, SalesHistoryModel::Profit).data().toString().contains(u"60"_s));
        QCOMPARE(model->index(0, SalesHistoryModel::Status).data().toString(),
                 LangService::t(u"sales_history_low_stock"_s));
        QCOMPARE(model->index(1, SalesHistoryModel::Status).data().toString(),
                 LangService::t(u"sales_history_status_out_of_stock"_s));
        auto* today = child<SalesPeriodCard>(*page, u"salesPeriodCard_today"_s);
        QVERIFY(today->revenueText().contains(u"180"_s));
        QVERIFY(today->itemsText().startsWith(u"2 "_s));

        // A click on a row opens its details; a second click keeps it open.
        const QRect cell = table->visualRect(model->index(0, SalesHistoryModel::Quantity));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(page->selectedSaleId(), std::optional<qint64>(page->model()->at(0).id));
        QCOMPARE(model->index(0, SalesHistoryModel::Product).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        auto* details = child<SalesDetailsPanel>(*page, u"salesDetailsPanel"_s);
        QCOMPARE(page->detailsTargetWidth(), 340);
        QTRY_COMPARE(details->maximumWidth(), 340);
        QCOMPARE(child<QLabel>(*details, u"salesDetailsName"_s)->text(), u"Pen"_s);
        QVERIFY(child<QWidget>(*details, u"salesDetailsLowStock"_s));

        QTest::mouseClick(child<QPushButton>(*details, u"salesDetailsClose"_s), Qt::LeftButton);
        QVERIFY(!page->selectedSaleId());
        QTRY_COMPARE(details->maximumWidth(), 0);

        // Every load closes the panel, as its records are new ones.
        _reopen(*page, *table);
        page->_loadData();
        QVERIFY(settled(*page));
        QVERIFY(!page->selectedSaleId());
    }

    // The heading's box selects the rows not yet selected in table order, so the last of them
    // stays selected; it never sorts and never deselects. Ticked once every shown row is.
    void headingBoxSelectsEveryRow() {
        auto page = open(1300);
        QVERIFY(settled(*page));
        auto* header = child<SalesTableHeader>(*page, u"salesHistoryTableHeader"_s);
        QVERIFY(header);
        QCOMPARE(page->model()->headerCheckState(), Qt::Unchecked);
        const QPoint box = header->boxRect().center();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(page->selectedSaleId(), std::optional<qint64>(page->model()->at(1).id));
        QCOMPARE(page->model()->headerCheckState(), Qt::PartiallyChecked);
        QVERIFY(!page->sortColumn());
        // With the last row selected, the first is the one left to select.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(page->selectedSaleId(), std::optional<qint64>(page->model()->at(0).id));
        QTRY_COMPARE(page->detailsTargetWidth(), 340);

        // One shown row: the box ticks once that row is selected, and a second press keeps it.
        QTest::keyClicks(child<QLineEdit>(*page, u"salesHistorySearch"_s), u"mug"_s);
        QTRY_COMPARE(page->model()->rowCount(), 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(page->model()->headerCheckState(), Qt::Checked);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(page->selectedSaleId(), std::optional<qint64>(page->model()->at(0).id));
        QCOMPARE(page->model()->headerCheckState(), Qt::Checked);
    }

    // A long narrow list scrolls on 90 px past its last card.
    void narrowListEndsWithFreeSpace() {
        for (int i = 0; i < 40; ++i)
            addSale(m_pen, 1, 100, localAt(2026, 3, 20, 10, i));
        auto page = open(500, 700);
        QVERIFY(settled(*page));
        auto* list = child<QListView>(*page, u"salesHistoryList"_s);
        QTRY_COMPARE(list->model()->rowCount(), 42);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const QRect last = list->visualRect(list->model()->index(41, 0));
        QCOMPARE(list->viewport()->height() - last.bottom() - 1, 90);
    }

    void sortingByAHeadingReordersInTheStore() {
        auto page = open(1300);
        QVERIFY(settled(*page));
        auto* table = child<QTableView>(*page, u"salesHistoryTable"_s);
        QHeaderView* header = table->horizontalHeader();
        const auto clickHeading = [header](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        };
        clickHeading(SalesHistoryModel::Total);
        QTRY_COMPARE(page->model()->rowCount() > 0 && page->model()->at(0).name == u"50% off mug"_s, true);
        QCOMPARE(page->sortColumn(), std::optional<int>(SalesHistoryModel::Total));
        clickHeading(SalesHistoryModel::Total);
        QVERIFY(!page->sortAscending());
        QTRY_COMPARE(page->model()->at(0).name, u"Pen"_s);
        // The barcode heading offers no sort.
        clickHeading(SalesHistoryModel::Barcode);
        QCOMPARE(page->sortColumn(), std::optional<int>(SalesHistoryModel::Total));
    }

    void quietReloadWaitsForTheGapAfterTheLastLoad() {
        auto page = open(1300);
        QVERIFY(settled(*page));
        addSale(m_pen, 1, 100, localAt(2026, 3, 29, 12, 0));
        // The store's change event marks the page stale; hide it first so only showing reloads.
        page->hide();
        QCoreApplication::processEvents();
        m_clock->advance(std::chrono::milliseconds(500));
        page->show();
        // The change of the store reloads once whatever the gap, as the figures are stale.
        QVERIFY(settled(*page));
        QTRY_COMPARE(page->model()->rowCount(), 3);

        // No change since: showing again within 0.6 s reloads nothing, after it reloads quietly.
        m_clock->advance(std::chrono::milliseconds(100));
        page->hide();
        page->show();
        QVERIFY(!page->isFetching());
        m_clock->advance(std::chrono::milliseconds(600));
        page->hide();
        page->show();
        QVERIFY(page->isFetching());
        // Quietly: no placeholders while it runs.
        QVERIFY(!page->isLoading());
        QCOMPARE(child<QStackedWidget>(*page, u"salesHistoryTableBody"_s)->currentIndex(), kRows);
        QVERIFY(settled(*page));
    }

    void narrowSearchAndChipsFilterInTheStore() {
        auto page = open(500);
        QVERIFY(settled(*page));
        auto* list = child<QListView>(*page, u"salesHistoryList"_s);
        QCOMPARE(list->model()->rowCount(), 2);
        // A percent sign is text, not a pattern.
        QTest::keyClicks(child<QLineEdit>(*page, u"salesHistoryNarrowSearch"_s), u"%"_s);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        QCOMPARE(page->model()->at(0).name, u"50% off mug"_s);
        // One search text serves both fields.
        QCOMPARE(child<QLineEdit>(*page, u"salesHistorySearch"_s)->text(), u"%"_s);
        child<QLineEdit>(*page, u"salesHistoryNarrowSearch"_s)->clear();
        QTRY_COMPARE(list->model()->rowCount(), 2);

        // Today keeps the sales after local midnight. The chosen chip turns teal with white text
        // and the one before goes back to the plain look, each in its own time.
        auto* all = child<SalesFilterChip>(*page, u"salesHistoryChip0"_s);
        auto* today = child<SalesFilterChip>(*page, u"salesHistoryChip1"_s);
        QCOMPARE(all->progress(), 1.0);
        QCOMPARE(today->progress(), 0.0);
        QTest::mouseClick(today, Qt::LeftButton);
        QCOMPARE(page->filter(), SaleFilter::Today);
        QTRY_COMPARE(today->progress(), 1.0);
        QCOMPARE(today->fillColour().rgb(), QColor::fromRgb(SalesHistoryTheme::teal).rgb());
        QCOMPARE(today->textColour().rgb(), QColor(Qt::white).rgb());
        QTRY_COMPARE(all->progress(), 0.0);
        QVERIFY(all->fillColour() != today->fillColour());
        QTRY_COMPARE(list->model()->rowCount(), 1);
        QCOMPARE(page->model()->at(0).name, u"Pen"_s);
        QCOMPARE(child<QComboBox>(*page, u"salesHistoryFilter"_s)->currentIndex(), 1);
    }

    void ctrlFGoesToTheSearch() {
        auto page = open(1300);
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        child<QTableView>(*page, u"salesHistoryTable"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(*page, u"salesHistorySearch"_s));
    }

    void failedLoadShowsItsErrorUntilALoudLoad() {
        m_backend->signOut();
        auto page = open(1300);
        QVERIFY(settled(*page));
        const QString expected = u"Bad state: SalesHistoryService: no authenticated user."_s;
        QCOMPARE(page->errorText(), std::optional<QString>(expected));
        QCOMPARE(child<QStackedWidget>(*page, u"salesHistoryTableBody"_s)->currentIndex(), kFailure);
        QCOMPARE(child<ErrorView>(*page, u"salesHistoryTableError"_s)->message(), expected);
        // The cards show zeros, not placeholders.
        QCOMPARE(child<SalesPeriodCard>(*page, u"salesPeriodCard_allTime"_s)->itemsText().left(2), u"0 "_s);

        // A quiet reload that succeeds refreshes the figures but keeps the error up.
        m_backend->signIn(u"ada@example.com"_s);
        page->hide();
        page->show();
        QVERIFY(settled(*page));
        QCOMPARE(page->stats().value(u"allTime"_s).itemsSold, 3);
        QCOMPARE(page->errorText(), std::optional<QString>(expected));
        // The retry is a loud load: the rows come back.
        QTest::mouseClick(child<QPushButton>(*page, u"salesHistoryTableErrorRetry"_s), Qt::LeftButton);
        QVERIFY(settled(*page));
        QVERIFY(!page->errorText());
        QCOMPARE(child<QStackedWidget>(*page, u"salesHistoryTableBody"_s)->currentIndex(), kRows);
    }

    // Every heading shows whole in the shown language, and the status column holds its pills.
    void headingsFitTheirColumns_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("English") << u"en"_s;
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void headingsFitTheirColumns() {
        QFETCH(QString, language);
        await(LangService::setLanguage(language));
        auto page = open(1000);
        QVERIFY(settled(*page));
        auto* table = child<QTableView>(*page, u"salesHistoryTable"_s);
        QHeaderView* header = table->horizontalHeader();
        QFont bold = header->font();
        bold.setPixelSize(12);
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int i = 0; i < header->count() - 1; ++i) {
            const QString text = page->model()->headerData(i, Qt::Horizontal).toString();
            // The text, 14 px of padding each side and room for the sort arrow.
            QVERIFY2(metrics.horizontalAdvance(text) + 28 + 8 <= header->sectionSize(i), qPrintable(text));
        }
        QFont pillFont = table->font();
        pillFont.setPixelSize(11);
        pillFont.setBold(true);
        for (const char16_t* key : {u"sales_history_status_out_of_stock", u"sales_history_low_stock",
                                    u"sales_history_status_in_stock"}) {
            const QString text = LangService::t(QString::fromUtf16(key));
            QVERIFY2(QFontMetrics(pillFont).horizontalAdvance(text) + 20 + 8 <=
                         header->sectionSize(SalesHistoryModel::Status),
                     qPrintable(text));
        }
    }

    // The period cards of the wide and medium layouts lay out their title under the icon row; the
    // medium ones are the compact cards.
    void periodCardsShowTheirTitle_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addRow("wide") << 1300 << false;
        QTest::addRow("medium") << 900 << true;
    }
    void periodCardsShowTheirTitle() {
        QFETCH(int, width);
        QFETCH(bool, compact);
        auto page = open(width);
        QVERIFY(settled(*page));
        auto* cards = child<QWidget>(*page, u"salesHistoryCards"_s);
        auto* card = cards->findChild<SalesPeriodCard*>(u"salesPeriodCard_today"_s);
        QCOMPARE(card->isCompact(), compact);
        QCoreApplication::processEvents();
        QLabel* title = nullptr;
        for (QLabel* label : card->findChildren<QLabel*>())
            if (label->text() == LangService::t(u"sales_history_today"_s))
                title = label;
        QVERIFY(title);
        QVERIFY(title->isVisible());
        // Below the icon tile (34 px) and inside the card.
        QVERIFY(title->y() >= 34);
        QVERIFY(card->rect().contains(title->geometry()));
    }

    void periodCardRisesWhileHovered_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("rise");
        QTest::newRow("wide") << int(SalesPeriodCard::Kind::Wide) << 3.0;
        QTest::newRow("medium") << int(SalesPeriodCard::Kind::Compact) << 3.0;
        QTest::newRow("narrow stays") << int(SalesPeriodCard::Kind::Narrow) << 0.0;
    }
    void periodCardRisesWhileHovered() {
        QFETCH(int, kind);
        QFETCH(double, rise);
        SalesPeriodCard card(u"sales_history_today"_s, 0x0D9488, 0xECFDF9, SalesHistoryTheme::Icons::trendUp,
                             SalesPeriodCard::Kind(kind));
        card.resize(card.sizeHint().expandedTo(QSize(220, 0)));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QSize size = card.size();
        const QRectF rest = card.boxRect();
        const QList<QWidget*> parts = card.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!parts.isEmpty());
        const int partTop = parts.first()->y();

        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card.mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(&card, &enter);
        QVERIFY(card.isHovered());
        QTRY_COMPARE(card.lift(), rise);
        QCOMPARE(card.boxRect(), rest.translated(0, -rise));
        // The contents ride with the box; the card keeps its size.
        QTRY_COMPARE(parts.first()->y(), partTop - int(rise));
        QCOMPARE(card.size(), size);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        QTRY_COMPARE(card.lift(), 0.0);
        QCOMPARE(card.boxRect(), rest);
        QTRY_COMPARE(parts.first()->y(), partTop);
    }

    // The toolbar's buttons grow while hovered, and one without its action does not react.
    void toolbarButtonsGrowWhileHovered() {
        auto page = open(1280);
        QVERIFY(settled(*page));
        auto* print = child<SalesIconButton>(*page, u"salesHistoryPrint"_s);
        const QRect place = print->geometry();
        QCOMPARE(print->scale(), 1.0);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), print->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(print, &enter);
        QTRY_COMPARE(print->scale(), 1.06);
        QCOMPARE(print->geometry(), place);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(print, &leave);
        QTRY_COMPARE(print->scale(), 1.0);

        print->setEnabled(false);
        QCoreApplication::sendEvent(print, &enter);
        QCOMPARE(print->scale(), 1.0);
    }

    void rowActionsOnlyShowNotices() {
        auto page = open(1300);
        QVERIFY(settled(*page));
        QTest::mouseClick(child<QPushButton>(*page, u"salesHistoryPrint"_s), Qt::LeftButton);
        QVERIFY(SnackBar::current(page.get()));
        QCOMPARE(SnackBar::current(page.get())->text(), LangService::t(u"sales_history_print"_s));
        QCOMPARE(page->model()->rowCount(), 2);
    }

private:
    void _reopen(SalesHistoryPage& page, QTableView& table) {
        const QRect cell = table.visualRect(table.model()->index(1, SalesHistoryModel::Quantity));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(page.selectedSaleId(), std::optional<qint64>(page.model()->at(1).id));
    }
};

QTEST_MAIN(TestSalesHistoryPage)
#include "tst_sales_history_page.moc"
