/*
 * Shows one workspace's bills as a stack of three pages: loading, error and content. Tab, search
 * text and day filter together form a view, which showView hands to the service; rows come back
 * through listChanged to onList, which fills the model and has rebuild redraw whatever depends on
 * the state. Clicks, swipes, the context menu and keys on the list end in toggle, edit or
 * confirmDelete, which go through the same service. The page itself keeps the tab, the filter and
 * the state of a mouse press.
 */
#include "Pages/planning/bills/bills_page.h"

#include "Pages/planning/bills/bill_card_delegate.h"
#include "Pages/planning/bills/bill_card_motion.h"
#include "Pages/planning/bills/bill_date_picker.h"
#include "Pages/planning/bills/bill_sheet.h"
#include "Pages/planning/bills/bills_model.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/look_change.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/style_colour.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/planning/bills_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The style sheets in buildContent write this colour out as #1F6F78, so a new value has to go in
// both places.
constexpr QRgb kTeal = 0x1F6F78;
constexpr QRgb kGrey = 0x6B7280;
// These numbers lie in Unicode's private use area, so they give the intended pictures only in the
// icon font they are drawn with.
constexpr char32_t kReceipt = 0xE3EC;
constexpr char32_t kChartLine = 0xE154;
constexpr char32_t kHourglass = 0xE2B2;
constexpr char32_t kWarning = 0xE4E0;
constexpr char32_t kCalendar = 0xE108;
constexpr char32_t kSearch = 0xE30C;
constexpr char32_t kClose = 0xE4F6;
// The page's column on a wide window: the cards read as cards, not as bands across the screen.
constexpr int kContentMaxWidth = 880;
// Below this width the sums card leaves out its icon tiles.
constexpr int kSumTilesFrom = 520;
constexpr std::chrono::milliseconds kLookChange{200};
constexpr std::chrono::milliseconds kAreaFade{220};
// A drag toward the start over this share of a card's width lets the card go, as a swipe would.
constexpr double kSwipeShare = 0.35;
// A press that moves less than this is still a click.
constexpr int kClickSlop = 10;

// The loading and error pages need a back button of their own, because the one in the content
// header is hidden with its page. Adding `body` to the layout moves it under the holder, which
// then owns it.
QWidget* withBack(QWidget* page, QWidget* body, const QString& backName) {
    auto* holder = new QWidget(page);
    auto* column = new QVBoxLayout(holder);
    QToolButton* back = Navigator::createBackButton(holder);
    back->setObjectName(backName);
    back->setAccessibleName(LangService::t(u"bill_back"_s));
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addWidget(body, 1);
    return holder;
}

// A segment of the tab bar, `share` of the way from plain (faded white text on the header's teal)
// to selected (white with teal text).
QString tabStyle(double share) {
    // The colours blend with `share`, but the font weight has just two steps and flips halfway:
    // 0.49 still gives 400, 0.5 gives 600.
    return u"QPushButton { background: %1; color: %2; border: none; border-radius: 9px; padding: 7px 6px;"
           " font-weight: %3; }"_s.arg(
               StyleColour::rgba(StyleColour::blend(QColor(255, 255, 255, 0), Qt::white, share)),
               StyleColour::rgba(
                   StyleColour::blend(QColor(255, 255, 255, 190), QColor::fromRgb(kTeal), share)),
               share >= 0.5 ? u"600"_s : u"400"_s);
}

// The date button, `share` of the way from no filter (grey on white) to a filter (white on teal).
QString dateStyle(double share) {
    return u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: 8px 12px; }"_s
        .arg(StyleColour::rgba(StyleColour::blend(Qt::white, QColor::fromRgb(kTeal), share)),
             StyleColour::rgba(StyleColour::blend(QColor::fromRgb(kGrey), Qt::white, share)));
}

// One cell of the sums card: a tile with the cell's icon, its caption and its amount.
QLabel* sumCell(QWidget* parent, QHBoxLayout* row, char32_t icon, const QString& key, const QString& name,
                QRgb strong, QRgb light, QList<QWidget*>& tiles) {
    // The caller gets the amount label back, still empty, and showSums writes into it later. The
    // tile goes into `tiles`, through which eventFilter shows and hides it.
    auto* cell = new QHBoxLayout;
    cell->setSpacing(10);
    IconGlyph::Look look;
    look.iconSize = 16;
    look.side = 34;
    look.tile = QColor::fromRgb(light);
    look.tileRadius = 10;
    auto* tile = new IconGlyph(icon, QColor::fromRgb(strong), look, parent);
    // Shown once the card is known to be wide enough, so the tiles never widen a narrow window.
    tile->hide();
    tiles.append(tile);
    cell->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = new QLabel(LangService::t(key), parent);
    label->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(QColor::fromRgb(strong).name()));
    texts->addWidget(label);
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    texts->addWidget(value);
    cell->addLayout(texts, 1);
    // The same stretch for every cell shares the card's width evenly between the sums; the
    // dividers keep their fixed width.
    row->addLayout(cell, 1);
    return value;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedWidth(1);
    line->setStyleSheet(u"background: #E5E7EB;"_s);
    return line;
}

} // namespace

// The pages are built first, then the signals are connected, and binding the service comes last.
// onList, onFailed and rebuild write to widgets that buildContent and buildError create, so an
// earlier connection could reach them before they exist.
BillsPage::BillsPage(qint64 workspaceId, Client& client, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_service(new BillsService(client, clock, this))
    , m_workspaceId(workspaceId) {
    setObjectName(u"billsPage"_s);
    m_states = new QStackedWidget(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_states);
    m_loading = buildLoading();
    m_states->addWidget(m_loading);
    // Has to stay the second page of the stack, because onFailed selects it by index 1.
    m_states->addWidget(withBack(this, buildError(), u"billsErrorBack"_s));
    m_content = buildContent();
    m_states->addWidget(m_content);

    connect(m_service, &BillsService::listChanged, this, &BillsPage::onList);
    connect(m_service, &BillsService::failed, this, &BillsPage::onFailed);
    connect(m_service, &BillsService::summaryChanged, this,
            [this] { showSums(CurrencyProvider::of(this).fmt()); });
    CurrencyProvider::of(this, [this] { rebuild(); });
    m_states->setCurrentWidget(m_loading);
    // The view is set before bind, so the service already knows the tab's status when it is given
    // the workspace.
    m_service->setView(currentView());
    m_service->bind(m_workspaceId);
}

BillsPage::~BillsPage() {
    // Runs while the page's members still exist. The service is a child object and is deleted only
    // afterwards, by the base class's destructor.
    m_service->dispose();
}

QWidget* BillsPage::buildLoading() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    // This stretch and the equal one after the spinner keep it in the middle of the height.
    column->addStretch(1);
    auto* spinner = new BusySpinner(36, QColor::fromRgb(kTeal), body);
    spinner->setObjectName(u"billsSpinner"_s);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    return withBack(this, body, u"billsLoadingBack"_s);
}

QWidget* BillsPage::buildError() {
    ErrorView::Parts parts;
    auto* message = new PlainLabel(this);
    message->setObjectName(u"billsErrorText"_s);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(u"color: #DC2626;"_s);
    parts.text = message;
    parts.message = message;
    auto* retryButton = new QPushButton(LangService::t(u"common_retry"_s), this);
    retryButton->setObjectName(u"billsRetry"_s);
    parts.retry = retryButton;
    m_error = new ErrorView({.textStretch = 1}, parts, this);
    m_error->setObjectName(u"billsErrorView"_s);
    connect(m_error, &ErrorView::retryRequested, this, &BillsPage::retry);
    // The constructor wraps this in a holder with a back button, so the stack contains the holder
    // and m_error cannot be passed to setCurrentWidget.
    return m_error;
}

// Creates the widgets and connects them once. Texts that depend on the tab, the day filter or the
// currency stay unset here and are filled in by rebuild and showSums, so a later change needs no
// rebuilding of widgets.
QWidget* BillsPage::buildContent() {
    auto* content = new QWidget(this);
    auto* page = new QVBoxLayout(content);

    // Header: back, titles, the count pill and the chart mark, with the tab bar on its teal.
    auto* header = new QFrame(content);
    header->setObjectName(u"billsHeader"_s);
    // The rules find their widgets by object name, so renaming the header, the pill or the tab bar
    // also means changing this sheet.
    header->setStyleSheet(u"#billsHeader { background: #1F6F78; border-radius: 14px; } #billsHeader QLabel, "
                          "#billsHeader QToolButton { color: white; } #billsCountPill { background: "
                          "rgba(255, 255, 255, 40); border-radius: 12px; } #billsTabBar { background: "
                          "rgba(0, 0, 0, 46); border-radius: 12px; }"_s);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setSpacing(10);
    auto* headerRow = new QHBoxLayout;
    QToolButton* back = Navigator::createBackButton(header);
    back->setObjectName(u"billsBack"_s);
    back->setAccessibleName(LangService::t(u"bill_back"_s));
    headerRow->addWidget(back);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(LangService::t(u"bill_title"_s), header);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Relative to the inherited size: a 10 point font gives a 13 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(new QLabel(LangService::t(u"bill_subtitle"_s), header));
    headerRow->addLayout(titles, 1);
    auto* pill = new QFrame(header);
    pill->setObjectName(u"billsCountPill"_s);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(6);
    pillRow->addWidget(new IconGlyph(kReceipt, Qt::white, {.iconSize = 14, .side = 16}, pill));
    m_count = new QLabel(pill);
    m_count->setObjectName(u"billsCount"_s);
    pillRow->addWidget(m_count);
    headerRow->addWidget(pill, 0, Qt::AlignVCenter);
    headerRow->addWidget(new IconGlyph(kChartLine, Qt::white, {.iconSize = 20, .side = 28}, header), 0,
                         Qt::AlignVCenter);
    headerColumn->addLayout(headerRow);

    auto* tabBar = new QFrame(header);
    tabBar->setObjectName(u"billsTabBar"_s);
    auto* tabs = new QHBoxLayout(tabBar);
    tabs->setContentsMargins(4, 4, 4, 4);
    tabs->setSpacing(4);
    // Buttons are appended in the order of BillTabs::all, so button i belongs to tab i. selectTab
    // and rebuild both rely on that match.
    for (BillTab tab : BillTabs::all) {
        auto* button = new QPushButton(LangService::t(BillTabs::labelKey(tab)), tabBar);
        button->setObjectName(u"billsTab_"_s + BillTabs::name(tab));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // A click selects without leaving a focus frame on the segment; Tab still reaches it.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
        tabs->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    headerColumn->addWidget(tabBar);
    page->addWidget(header);

    // The rest stands in a centred column.
    auto* centre = new QHBoxLayout;
    auto* inner = new QWidget(content);
    // In a row 1000 wide the column takes 880 and leaves 60 on either side.
    inner->setMaximumWidth(kContentMaxWidth);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);
    centre->addWidget(inner, 1);
    page->addLayout(centre, 1);

    // Sums.
    auto* sums = new QFrame(inner);
    sums->setObjectName(u"billsSummary"_s);
    // Naming the card in the selector keeps its border and rounding off the labels and dividers
    // inside it.
    sums->setStyleSheet(
        u"#billsSummary { background: white; border: 1px solid #E5E7EB; border-radius: 14px; }"_s);
    auto* sumRow = new QHBoxLayout(sums);
    sumRow->setContentsMargins(14, 12, 14, 12);
    sumRow->setSpacing(14);
    m_pendingSum = sumCell(sums, sumRow, kHourglass, u"bill_pending"_s, u"billsPendingSum"_s, 0xB45309,
                           0xFEF3C7, m_sumTiles);
    sumRow->addWidget(divider(sums));
    m_overdueSum = sumCell(sums, sumRow, kWarning, u"bill_overdue"_s, u"billsOverdueSum"_s, 0xDC2626,
                           0xFEE2E2, m_sumTiles);
    sumRow->addWidget(divider(sums));
    m_monthSum = sumCell(sums, sumRow, kCalendar, u"bill_this_month"_s, u"billsThisMonthSum"_s, kTeal,
                         0xE0F2F1, m_sumTiles);
    // A narrow card gives its amounts the tiles' room, so no sum is cut.
    sums->installEventFilter(this);
    // eventFilter compares against this pointer to recognise the card's resize events.
    m_sums = sums;
    column->addWidget(sums);

    // Search and day filter.
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search = new QLineEdit(inner);
    m_search->setObjectName(u"billsSearch"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(
        u"QLineEdit { background: white; border: none; border-radius: 12px; padding: 8px 6px; }"_s);
    m_search->addAction(IconFont::icon(kSearch, 16, QColor::fromRgb(kGrey)), QLineEdit::LeadingPosition);
    // Any change of the text goes straight to showView without a delay, so typing three letters
    // can ask the service for three views.
    connect(m_search, &QLineEdit::textChanged, this, [this] { showView(); });
    searchRow->addWidget(m_search, 1);
    m_dateButton = new QPushButton(inner);
    m_dateButton->setObjectName(u"billsDateFilter"_s);
    m_dateButton->setCursor(Qt::PointingHandCursor);
    m_dateButton->setFocusPolicy(Qt::TabFocus);
    m_dateButton->setStyleSheet(dateStyle(0));
    m_dateButton->setIcon(IconFont::icon(kCalendar, 16, QColor::fromRgb(kGrey)));
    connect(m_dateButton, &QPushButton::clicked, this, [this] {
        // The picker opens on the day already filtered by, or on the service's today without one.
        // Its callback may run after the page is gone, hence the guarded pointer.
        BillDatePicker::open(this, m_dateFilter.value_or(m_service->today()),
                             [self = QPointer(this)](const QDate& day) {
                                 if (self)
                                     self->setDateFilter(day);
                             });
    });
    searchRow->addWidget(m_dateButton);
    m_dateClear = new QPushButton(inner);
    m_dateClear->setObjectName(u"billsDateClear"_s);
    m_dateClear->setAccessibleName(LangService::t(u"bill_date_filter_clear"_s));
    m_dateClear->setIcon(IconFont::icon(kClose, 12, Qt::white));
    m_dateClear->setCursor(Qt::PointingHandCursor);
    // The radius of 13 in the style sheet is half this side and makes the button round, so the two
    // change together.
    m_dateClear->setFixedSize(26, 26);
    m_dateClear->setStyleSheet(u"QPushButton { background: #1F6F78; border: none; border-radius: 13px; }"_s);
    connect(m_dateClear, &QPushButton::clicked, this, [this] { setDateFilter(std::nullopt); });
    searchRow->addWidget(m_dateClear, 0, Qt::AlignVCenter);
    column->addLayout(searchRow);

    auto* explanationRow = new QHBoxLayout;
    m_explanation = new QLabel(inner);
    m_explanation->setObjectName(u"billsExplanation"_s);
    m_explanation->setWordWrap(true);
    explanationRow->addWidget(m_explanation, 1);
    auto* hint = new QLabel(LangService::t(u"bill_hint_bar"_s), inner);
    hint->setStyleSheet(u"background: #E0F2F1; color: #1F6F78; border-radius: 9px; padding: 3px 9px;"
                        " font-size: 12px;"_s);
    explanationRow->addWidget(hint);
    column->addLayout(explanationRow);

    // List, or the empty state.
    m_model = new BillsModel(this);
    m_motion = new BillCardMotion(this);
    m_delegate = new BillCardDelegate(m_motion, this);
    m_view = new QListView(inner);
    m_view->setObjectName(u"billsList"_s);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    // The view measures one row and uses that size for the others, so the delegate has to give
    // every card the same height.
    m_view->setUniformItemSizes(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll bar count in pixels, which loadMoreAtEnd needs for its quarter of a page.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setStyleSheet(u"QListView { background: transparent; } QListView::item:selected { background: "
                          "transparent; }"_s);
    m_view->viewport()->setAutoFillBackground(false);
    // Two filters are needed: key presses arrive at the view itself, mouse events at its viewport.
    // eventFilter tells them apart by the watched object.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_motion, &BillCardMotion::changed, m_view->viewport(), qOverload<>(&QWidget::update));
    // The next page comes when the list is scrolled to its end.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadMoreAtEnd(); });
    // A change in the number of rows can move the end of the list without moving the scroll
    // position, so the range is watched as well.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { loadMoreAtEnd(); });
    // A first page shorter than the view has no scrolling to ask for the next one.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        // Queued, so it runs after setBills has finished. A direct call would come in the middle
        // of its moves and inserts, and might ask for a page while the model is still changing.
        QMetaObject::invokeMethod(
            this, [this] { loadMoreAtEnd(); }, Qt::QueuedConnection);
    });
    column->addWidget(m_view, 1);

    // Has the same stretch as the list. rebuild shows one of the two at a time, so they take the
    // same place in the column.
    m_empty = new QWidget(inner);
    m_empty->setObjectName(u"billsEmpty"_s);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    m_emptyTitle = new QLabel(m_empty);
    m_emptyTitle->setObjectName(u"billsEmptyTitle"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    auto* emptyHint = new QLabel(LangService::t(u"bill_empty_hint"_s), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyHint);
    m_emptyAdd = new QPushButton(m_empty);
    m_emptyAdd->setObjectName(u"billsEmptyAdd"_s);
    // The tab is read at the moment of the click, not when the button is built, so the sheet opens
    // for the tab then selected.
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { BillSheet::openAdd(this, *m_service, m_tab); });
    emptyColumn->addWidget(m_emptyAdd, 0, Qt::AlignCenter);
    column->addWidget(m_empty, 1);

    m_add = new QPushButton(inner);
    m_add->setObjectName(u"billsAdd"_s);
    m_add->setShortcut(QKeySequence::New);
    m_add->setStyleSheet(u"background: #1F6F78; color: white; padding: 10px; border-radius: 10px;"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { BillSheet::openAdd(this, *m_service, m_tab); });
    column->addWidget(m_add);
    return content;
}

// The tab, search text and day filter stay as they are and apply to the new workspace too. The old
// rows are dropped at once, and the loading page stays until onList or onFailed replaces it.
void BillsPage::setWorkspaceId(qint64 workspaceId) {
    if (workspaceId == m_workspaceId)
        return;
    m_workspaceId = workspaceId;
    m_model->setBills({});
    m_states->setCurrentWidget(m_loading);
    m_service->bind(workspaceId);
}

// Binds the same workspace again. setWorkspaceId cannot serve for this, as it returns early when
// the id has not changed.
void BillsPage::retry() {
    m_states->setCurrentWidget(m_loading);
    m_service->bind(m_workspaceId);
}

const QList<Bill>& BillsPage::shown() const {
    return m_model->bills();
}

// Takes every list the service announces, whether a first page, a further page or a change. The
// rows and the waiting flag are set before rebuild, which decides from both whether the empty
// state shows.
void BillsPage::onList(const QList<Bill>& bills) {
    m_model->setBills(bills);
    m_awaitingList = false;
    m_states->setCurrentWidget(m_content);
    rebuild();
}

BillView BillsPage::currentView() const {
    // Status, text and day form one value, so showView can compare it with the service's view.
    // Without a search field the text counts as empty.
    return BillView{BillTabs::status(m_tab), m_search ? m_search->text() : QString(), m_dateFilter};
}

void BillsPage::showView() {
    const BillView view = currentView();
    // Nothing to load when the service already has this view, so only the texts and looks are
    // refreshed.
    if (view == m_service->view())
        return rebuild();
    // The entries of the earlier view leave at once; the new view's first page follows.
    m_model->setBills({});
    // Set before setView, so a listChanged sent from within that call would still clear it in
    // onList. Before the first load it stays false, as the loading page covers the area then.
    m_awaitingList = m_service->hasLoaded();
    m_service->setView(view);
    rebuild();
}

void BillsPage::loadMoreAtEnd() {
    // The next page is asked for a quarter of a view early: with a maximum of 1000 and a page step
    // of 400, from 900 on. With too few rows to scroll, value and maximum are both 0 and the test
    // holds at once.
    const QScrollBar* bar = m_view->verticalScrollBar();
    // Also when the loaded rows do not fill the area: then no scrolling would ever ask.
    if (m_service->hasMore() && bar->value() >= bar->maximum() - bar->pageStep() / 4)
        m_service->loadMore();
}

void BillsPage::onFailed(const QString& message) {
    // The message stands on a page of its own, so a failure hides the list until a retry or a new
    // list brings the content back.
    m_error->setMessage(LangService::t(u"error_generic"_s) + u": "_s + message);
    m_states->setCurrentIndex(1);
}

void BillsPage::selectTab(BillTab tab) {
    if (tab == m_tab)
        return;
    // Finds a tab's button through its place in BillTabs::all, so Lent gives index 3. value()
    // answers null for a place without a button, which is why both pointers are tested below.
    auto buttonOf = [this](BillTab of) {
        return m_tabButtons.value(
            int(std::find(BillTabs::all.begin(), BillTabs::all.end(), of) - BillTabs::all.begin()));
    };
    QPushButton* const before = buttonOf(m_tab);
    QPushButton* const after = buttonOf(tab);
    // A change cut short by the next one leaves no segment half drawn.
    for (QPushButton* button : std::as_const(m_tabButtons))
        if (button != before && button != after)
            button->setStyleSheet(tabStyle(0));
    // Started before showView, because rebuild leaves the segments' style alone only while this
    // animation is running. Otherwise it would draw the end state at once.
    if (before && after)
        LookChange::run(
            m_tabLook, this,
            [before, after](double t) {
                before->setStyleSheet(tabStyle(1 - t));
                after->setStyleSheet(tabStyle(t));
            },
            kLookChange);
    // Changed only after `before` has been looked up, which needs the earlier tab.
    m_tab = tab;
    m_dateFilter.reset();
    // Clearing the search rebuilds through textChanged; an already empty one does not.
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    // One call carries the new tab, the removed day filter and the emptied search together, so the
    // service gets a single new view instead of one for each change.
    showView();
    fadeInArea();
}

void BillsPage::fadeInArea() {
    // The list area comes in from clear; its opacity effects go once it is whole, so scrolling a
    // long list never draws through them.
    auto* listFade = new QGraphicsOpacityEffect(m_view);
    auto* emptyFade = new QGraphicsOpacityEffect(m_empty);
    // The widget takes ownership of the effect and deletes the one it had. The pointers captured
    // below are therefore good only while these effects stay installed.
    m_view->setGraphicsEffect(listFade);
    m_empty->setGraphicsEffect(emptyFade);
    LookChange::run(
        m_areaFade, this,
        [this, listFade, emptyFade](double t) {
            // Setting null deletes both effects, so this last step has to return before it reaches
            // the setOpacity calls.
            if (t >= 1) {
                m_view->setGraphicsEffect(nullptr);
                m_empty->setGraphicsEffect(nullptr);
                return;
            }
            listFade->setOpacity(t);
            emptyFade->setOpacity(t);
        },
        kAreaFade);
}

// An empty value removes the filter. Both the picker and the clear button come through here;
// selectTab resets the member itself, since it calls showView anyway.
void BillsPage::setDateFilter(const std::optional<QDate>& day) {
    m_dateFilter = day;
    showView();
}

// Brings whatever depends on the tab, the day filter, the currency or today up to date, without
// asking the service for rows. It can be called at any time after the widgets are built, and
// repeated calls with the same state lead to the same look.
void BillsPage::rebuild() {
    const QDate today = m_service->today();
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    const QLocale shown = LangService::locale();
    showSums(fmt);

    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool selected = BillTabs::all[size_t(i)] == m_tab;
        m_tabButtons[i]->setChecked(selected);
        // A change of tab is drawn by its own animation until it ends.
        if (m_tabLook.state() != QAbstractAnimation::Running)
            m_tabButtons[i]->setStyleSheet(tabStyle(selected ? 1 : 0));
    }
    const QString tabLabel = LangService::t(BillTabs::labelKey(m_tab));
    // The label follows another word here, so it is put in lower case by the rules of the shown
    // language.
    m_search->setPlaceholderText(LangService::t(u"common_search"_s) + u' ' + shown.toLower(tabLabel) +
                                 u"…"_s);
    m_dateButton->setText(m_dateFilter ? shown.toString(*m_dateFilter, u"dd MMM"_s)
                                       : LangService::t(u"common_date"_s));
    m_dateButton->setIcon(
        IconFont::icon(kCalendar, 16, m_dateFilter ? QColor(Qt::white) : QColor::fromRgb(kGrey)));
    const double dateShare = m_dateFilter ? 1 : 0;
    if (dateShare != m_dateShare) {
        const double from = m_dateShare;
        // Stored before the animation starts, so another rebuild during it sees no difference and
        // does not start it again.
        m_dateShare = dateShare;
        LookChange::run(
            m_dateLook, this,
            [this, from, dateShare](double t) {
                // Runs from the old share to the new one: with the filter being cleared, from 1 to
                // 0, a t of 0.25 gives 0.75.
                m_dateButton->setStyleSheet(dateStyle(from + (dateShare - from) * t));
            },
            kLookChange);
    }
    m_dateClear->setVisible(m_dateFilter.has_value());
    m_explanation->setText(LangService::t(BillTabs::explanationKey(m_tab)));
    m_add->setText(LangService::t(BillTabs::addKey(m_tab)));
    m_emptyAdd->setText(m_add->text());
    m_emptyTitle->setText(LangService::t(u"bill_empty_prefix"_s) + u' ' + shown.toLower(tabLabel));

    // Comes after the callers have changed the rows, so the remaining rows are repainted with the
    // tab, day and format now in force.
    m_model->setContext(m_tab, today, fmt);
    m_view->setAccessibleName(tabLabel);
    // While a new view's first page is on its way neither the list nor the empty state shows.
    const bool empty = m_model->rowCount() == 0 && !m_awaitingList;
    m_view->setVisible(!empty);
    m_empty->setVisible(empty);
    // Passing between the list and the empty state fades the area as a change of tab does.
    if (empty != m_showsEmpty) {
        // Remembered even when no fade is started, so the next rebuild compares with what is on
        // screen.
        m_showsEmpty = empty;
        // A fade already running covers this change too; starting another would take the area back
        // to clear.
        if (m_areaFade.state() != QAbstractAnimation::Running)
            fadeInArea();
    }
}

void BillsPage::showSums(const MoneyFormat& fmt) {
    // Until a summary has arrived the optional is empty and the labels show the sign for no
    // amount, so a missing sum cannot be mistaken for zero.
    const std::optional<BillSums>& sums = m_service->summary();
    // The count is the store's, over every bill of the workspace: pages do not change it.
    m_count->setText(sums ? LangService::locale().toString(sums->count) : MoneyFormat::noAmount);
    m_pendingSum->setText(sums ? fmt.format(sums->pending.amount()) : MoneyFormat::noAmount);
    m_overdueSum->setText(sums ? fmt.format(sums->overdue.amount()) : MoneyFormat::noAmount);
    m_monthSum->setText(sums ? fmt.format(sums->thisMonth.amount()) : MoneyFormat::noAmount);
}

// The new status follows from the selected tab and not from the entry: on the Due tab any entry
// becomes paid, on the Lent tab any becomes returned.
void BillsPage::toggle(const Bill& bill) {
    // The entry moves at once; a failed write is shown and the next full load tells the truth.
    startGuarded(this, m_service->updateBillStatus(bill.id(), BillTabs::toggledStatus(m_tab)),
                 snackBarErrors(this));
}

void BillsPage::edit(const Bill& bill) {
    BillSheet::openEdit(this, *m_service, bill);
}

// Answers whether the move belongs to a swipe, in which case eventFilter keeps it from the view. A
// press that hit no card has no id and cannot become one.
bool BillsPage::dragTo(const QPoint& at) {
    if (!m_pressedId)
        return false;
    const QPoint moved = at - m_pressAt;
    // Only the start of a swipe is tested: a move of 12 across and 5 down begins one, 12 across
    // and 15 down does not, nor does exactly 10 across.
    if (!m_dragging) {
        // A mostly vertical move is a scroll or a click that wobbled, not a swipe.
        if (std::abs(moved.x()) <= kClickSlop || std::abs(moved.x()) < std::abs(moved.y()))
            return false;
        // From here on the direction is no longer checked, so a hand that drifts up or down keeps
        // hold of the card.
        m_dragging = true;
    }
    // Only toward the start: the left, or the right in a right-to-left layout.
    const int offset = layoutDirection() == Qt::RightToLeft ? std::max(moved.x(), 0) : std::min(moved.x(), 0);
    // A move the other way is held at 0: in a left-to-right layout 30 to the right leaves the card
    // in place, yet still counts as part of the swipe.
    m_motion->drag(*m_pressedId, offset);
    return true;
}

// May be called only after dragTo has answered true, which guarantees that m_pressedId holds a
// value.
void BillsPage::endDrag() {
    m_dragging = false;
    const qint64 id = *m_pressedId;
    // The row is looked up by id, because the list may have changed during the drag. If the entry
    // has left, only its motion state is reset.
    const int row = m_model->rowOf(id);
    if (row < 0)
        return m_motion->reset(id);
    const QRect rect = m_view->visualRect(m_model->index(row));
    // For a card 800 wide the limit is 280: let go at 281 it asks about deleting, at 280 it
    // springs back.
    if (std::abs(m_motion->offset(id)) > rect.width() * kSwipeShare)
        // The card stays where it was let go while the question is open.
        return confirmDelete(m_model->at(row), true);
    m_motion->springBack(id);
}

void BillsPage::clickRow(int row, const QPoint& at) {
    // A copy, because at() gives a reference into the model's list and the actions below can lead
    // to that list changing.
    const Bill bill = m_model->at(row);
    const QRect rect = m_view->visualRect(m_model->index(row));
    if (std::abs(at.x() - m_pressAt.x()) > kClickSlop || std::abs(at.y() - m_pressAt.y()) > kClickSlop)
        return;
    // The areas are worked out from the row's present rectangle and the layout direction.
    const BillCardDelegate::Regions parts =
        BillCardDelegate::regions(rect, m_model->index(row), layoutDirection());
    // The point of the press decides, not that of the release. Toggle and remove are tested before
    // the card, so they win wherever they overlap it.
    if (parts.toggle.contains(m_pressAt))
        toggle(bill);
    else if (parts.remove.contains(m_pressAt))
        confirmDelete(bill, false);
    else if (parts.card.contains(m_pressAt))
        edit(bill);
}

void BillsPage::showMenu(int row, const QPoint& globalPos) {
    const Bill bill = m_model->at(row);
    auto* menu = new QMenu(this);
    menu->setObjectName(u"billMenu"_s);
    // popup() returns at once, so the menu cannot be deleted at the end of this method and deletes
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* toggleAction = menu->addAction(LangService::t(BillTabs::toggleKey(m_tab)));
    toggleAction->setObjectName(u"billToggleAction"_s);
    // The shortcuts in this menu name the same keys that eventFilter handles on the list, so a
    // change there belongs here too.
    toggleAction->setShortcut(Qt::Key_Space);
    QAction* editAction = menu->addAction(LangService::t(u"common_edit"_s));
    editAction->setObjectName(u"billEditAction"_s);
    editAction->setShortcut(Qt::Key_Return);
    QAction* deleteAction = menu->addAction(LangService::t(u"common_delete"_s));
    deleteAction->setObjectName(u"billDeleteAction"_s);
    deleteAction->setShortcut(QKeySequence::Delete);
    // The actions hold their own copy of the entry, since they fire after this method has returned
    // and the row may have moved by then.
    connect(toggleAction, &QAction::triggered, this, [this, bill] { toggle(bill); });
    connect(editAction, &QAction::triggered, this, [this, bill] { edit(bill); });
    connect(deleteAction, &QAction::triggered, this, [this, bill] { confirmDelete(bill, false); });
    menu->popup(globalPos);
}

// Answering true keeps an event from the widget it was meant for; breaking out of a switch lets
// the widget handle it as usual.
bool BillsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sums && event->type() == QEvent::Resize) {
        // At a width of 520 the tiles show, at 519 they are hidden. The event is passed on, as the
        // card still has to handle its own resize.
        const bool roomy = m_sums->width() >= kSumTilesFrom;
        for (QWidget* tile : std::as_const(m_sumTiles))
            tile->setVisible(roomy);
        return false;
    }
    // The sums card gets its filter before m_view is created, so events can arrive here while
    // there is no list yet.
    if (m_view && watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // In viewport coordinates, as indexAt and visualRect use them. It is the starting
                // point for both the swipe distance and the click test.
                m_pressAt = mouse->position().toPoint();
                m_pressed = true;
                m_dragging = false;
                const QModelIndex index = m_view->indexAt(m_pressAt);
                // The id is kept and not the row number, which could name another entry if the
                // list changes before the release.
                m_pressedId = index.isValid() ? std::optional(m_model->at(index.row()).id()) : std::nullopt;
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Once a swipe has begun the view no longer sees the moves, so it cannot treat them as
            // a selection drag.
            if (m_pressed && (mouse->buttons() & Qt::LeftButton) && dragTo(mouse->position().toPoint()))
                return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release without a noted left press, or of another button, is left to the view.
            if (mouse->button() != Qt::LeftButton || !m_pressed)
                break;
            m_pressed = false;
            // Where it was let go counts as the drag's last move.
            if (dragTo(mouse->position().toPoint())) {
                // A finished swipe must not go on to clickRow, which would treat the release as a
                // possible click.
                endDrag();
                return true;
            }
            const QModelIndex index = m_view->indexAt(m_pressAt);
            if (!index.isValid())
                break;
            // Makes the clicked card the current one, so the keys handled below act on it next.
            m_view->setCurrentIndex(index);
            clickRow(index.row(), mouse->position().toPoint());
            return true;
        }
        case QEvent::ContextMenu: {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const QModelIndex index = menuEvent->reason() == QContextMenuEvent::Keyboard
                                          ? m_view->currentIndex()
                                          : m_view->indexAt(menuEvent->pos());
            if (!index.isValid())
                break;
            const QPoint at = menuEvent->reason() == QContextMenuEvent::Keyboard
                                  ? m_view->viewport()->mapToGlobal(m_view->visualRect(index).center())
                                  : menuEvent->globalPos();
            showMenu(index.row(), at);
            return true;
        }
        default:
            break;
        }
    } else if (m_view && watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        // Without a current row the keys have no entry to act on and go to the view.
        if (current.isValid()) {
            const Bill bill = m_model->at(current.row());
            switch (static_cast<QKeyEvent*>(event)->key()) {
            // Handled before the view sees the key, since an item view has its own use for Space
            // and Return.
            case Qt::Key_Space:
                toggle(bill);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                edit(bill);
                return true;
            case Qt::Key_Delete:
                confirmDelete(bill, false);
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Asks first and deletes after a yes. `fromSwipe` only shortens the question; what follows the
// answer is the same for a click, a key and a swipe.
void BillsPage::confirmDelete(const Bill& bill, bool fromSwipe) {
    QString text = LangService::t(u"bill_delete_confirm_prefix"_s) + u" \""_s + bill.name() + u"\"?"_s;
    if (!fromSwipe)
        text += u' ' + LangService::t(u"bill_delete_confirm_suffix"_s);
    // The text and the id are copied before the first wait. endDrag passes a reference into the
    // model's list, which may no longer be valid when the answer comes.
    runGuarded(this,
               [this, self = QPointer(this), text, id = bill.id()]() -> QCoro::Task<void> {
                   const bool yes = co_await Dialogs::confirmDelete(
                       this, LangService::t(u"bill_delete_title"_s), text, LangService::t(u"common_delete"_s),
                       LangService::t(u"common_cancel"_s));
                   // The page can be closed while the question is open, so neither m_motion nor
                   // m_service may be touched before this test.
                   if (!self)
                       co_return;
                   if (!yes) {
                       // A card held aside by a swipe returns to its place.
                       m_motion->springBack(id);
                       co_return;
                   }
                   try {
                       co_await m_service->deleteBill(id);
                   } catch (...) {
                       // The entry has left the list already; the next full load brings it back.
                   }
                   // Tested again, as the page may also go away during the delete. The motion
                   // state is reset after success and failure alike, so a card that comes back is
                   // not left held aside.
                   if (self)
                       m_motion->reset(id);
               },
               {});
}
