/*
 * Shows the sales history in a wide, a medium and a narrow form and keeps them in step. Both
 * widget trees are built once and share one model, one search text, one filter and one sort, which
 * queryAt() turns into a request. Full loads read rows and period sums; a new search, filter or
 * sort reads only rows, and scrolling appends pages. Load tokens decide whether a late answer may
 * still be shown. The load flags, the error and the model's row count feed applyState(), which
 * picks the visible pages, while animateDetails() follows the selection and the layout.
 */
#include "Pages/stock/history/sales_history_page.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/history/sales_card_delegate.h"
#include "Pages/stock/history/sales_card_list.h"
#include "Pages/stock/history/sales_details_panel.h"
#include "Pages/stock/history/sales_filter_chip.h"
#include "Pages/stock/history/sales_history_model.h"
#include "Pages/stock/history/sales_icon_button.h"
#include "Pages/stock/history/sales_period_card.h"
#include "Pages/stock/history/sales_shimmer.h"
#include "Pages/stock/history/sales_table_delegate.h"
#include "Pages/stock/history/sales_table_header.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <algorithm>
#include <exception>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>

using namespace Qt::StringLiterals;
namespace T = SalesHistoryTheme;

namespace {

enum DesktopLayoutIndex { DesktopView = 0, NarrowView = 1 };
// Page numbers of both the table's and the narrow list's stack. Each must insert its pages in this
// order, as applyState() sets one value on both.
enum Body { Placeholder = 0, Failure = 1, Empty = 2, Rows = 3 };
enum Cards { Shimmers = 0, Figures = 1 };

struct FilterChoice {
    SaleFilter filter;
    const char16_t* key;
};
// A filter's position here is also its row in the combo box and its chip's id, so the handlers
// turn an index straight back into a filter. The first entry is the chip ticked at the start.
constexpr std::array<FilterChoice, 6> kFilters{{
    {SaleFilter::All, u"sales_history_filter_all"},
    {SaleFilter::Today, u"sales_history_today"},
    {SaleFilter::Week, u"sales_history_7_days"},
    {SaleFilter::Month, u"sales_history_30_days"},
    {SaleFilter::HighestRevenue, u"sales_history_highest_revenue"},
    {SaleFilter::Newest, u"sales_history_newest"},
}};

struct PeriodChoice {
    const char16_t* titleKey;
    const char16_t* statsKey;
    QRgb accent;
    QRgb tint;
};
// statsKey is looked up in the map that getSalesStats() returns and also ends the card's object
// name. The card arrays are declared with four places, so a fifth period needs them enlarged too.
constexpr std::array<PeriodChoice, 4> kPeriods{{
    {u"sales_history_today", u"today", T::teal, T::tealTint},
    {u"sales_history_last_7_days", u"week", T::violet, T::violetTint},
    {u"sales_history_last_30_days", u"month", T::amber, T::amberTint},
    {u"sales_history_all_time", u"allTime", T::green, T::greenTint},
}};

// Awaits a task and gives an empty optional instead of throwing, with the exception put in
// *failure. That lets load() await its second read after the first has failed. The pointer must
// outlive the wait, which holds while the caller keeps it in its own coroutine frame and awaits
// the result.
template <class T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, std::exception_ptr* failure) {
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        // The first failure wins, so in load() an error from the rows is not replaced by a later
        // one from the sums.
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return value;
}

PlainLabel* textLabel(int pixels, bool bold, QWidget* parent = nullptr) {
    auto* label = new PlainLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The retry button gets no label here; refreshTexts() finds it inside the view and sets its text
// in the shown language.
ErrorView* errorView(const QString& name, QWidget* parent) {
    auto* badge = shopGlyph(T::Icons::error, 36, QColor::fromRgb(T::red));
    auto* text = textLabel(14, false);
    text->setObjectName(name + u"Text"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* retry = new QPushButton;
    retry->setObjectName(name + u"Retry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    ErrorView::Parts parts;
    parts.badge = badge;
    parts.text = text;
    parts.retry = retry;
    auto* view = new ErrorView({}, parts, parent);
    view->setObjectName(name);
    return view;
}

// Called once for each layout. The labels are added to the two lists so that refreshTexts() can
// fill and later translate both copies.
QWidget* emptyState(const QString& name, QList<PlainLabel*>& titles, QList<PlainLabel*>& subtitles) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* icon = shopGlyph(T::Icons::receipt, 40, QColor::fromRgb(T::teal));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = textLabel(16, true);
    auto* subtitle = textLabel(13, false);
    title->setAlignment(Qt::AlignCenter);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(subtitle);
    column->addStretch(1);
    titles << title;
    subtitles << subtitle;
    return box;
}

// Builds the shimmer page and the figure page with the same spacing and number of places, so
// switching between them keeps the row's shape. The new cards are handed back through `cards`.
// Wide cards share the width equally, while narrow ones keep their own width.
QStackedWidget* cardRow(std::array<SalesPeriodCard*, 4>& cards, SalesPeriodCard::Kind kind,
                        const QString& name) {
    const bool narrow = kind == SalesPeriodCard::Kind::Narrow;
    auto* stack = new QStackedWidget;
    stack->setObjectName(name);
    auto* shimmers = new QWidget;
    auto* shimmerRow = new QHBoxLayout(shimmers);
    shimmerRow->setContentsMargins(0, 0, 0, 0);
    shimmerRow->setSpacing(narrow ? 10 : T::cardGap);
    auto* figures = new QWidget;
    auto* figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(narrow ? 10 : T::cardGap);
    for (size_t i = 0; i < kPeriods.size(); ++i) {
        auto* shimmer = new SalesShimmer(!narrow);
        shimmer->setObjectName(u"salesPeriodShimmer"_s);
        shimmer->setFixedHeight(narrow ? 88 : T::placeholderHeight);
        if (narrow)
            shimmer->setFixedWidth(140);
        shimmerRow->addWidget(shimmer, narrow ? 0 : 1);
        const PeriodChoice& period = kPeriods.at(i);
        cards[i] = new SalesPeriodCard(QString::fromUtf16(period.titleKey), period.accent, period.tint,
                                       T::Icons::calendar, kind);
        cards[i]->setObjectName(u"salesPeriodCard_"_s + QString::fromUtf16(period.statsKey));
        figureRow->addWidget(cards[i], narrow ? 0 : 1);
    }
    // The stretch at the end takes the spare width, so the narrow cards stay together at the
    // leading edge.
    if (narrow) {
        shimmerRow->addStretch(1);
        figureRow->addStretch(1);
    }
    stack->insertWidget(Shimmers, shimmers);
    stack->insertWidget(Figures, figures);
    return stack;
}

QPushButton* iconButton(char32_t icon, const QString& name) {
    auto* button = new SalesIconButton(icon);
    button->setObjectName(name);
    return button;
}

} // namespace

SalesHistoryPage::SalesHistoryPage(const ShopTabContext& context, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_service(supabase(), clock)
    , m_clock(&clock)
    , m_colours(T::Colours::of(context.palette)) {
    setObjectName(u"salesHistoryPage"_s);
    // The page is passed as the context as well as the parent, so amounts use the currency
    // provider found from this page.
    m_model = new SalesHistoryModel(this, this);
    // loadMore() lets its exception out, so this call passes an error handler. The rows already
    // shown stay in place, unlike after a failed full load, which sets m_error.
    connect(m_model, &SalesHistoryModel::moreWanted, this, [this] {
        runGuarded(
            this, [this] { return loadMore(); }, snackBarErrors(this));
    });
    connect(m_model, &SalesHistoryModel::viewRequested, this, &SalesHistoryPage::_handleViewSale);

    m_layouts = new QStackedWidget(this);
    m_layouts->setObjectName(u"salesHistoryLayouts"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_layouts);
    m_layouts->insertWidget(DesktopView, buildDesktop());
    m_layouts->insertWidget(NarrowView, buildNarrow());

    // The steps from here on touch widgets of both layouts, so they must come after buildDesktop()
    // and buildNarrow().
    applyColours(context.palette);
    context.follow(this, [this](const Palette& palette) { applyColours(palette); });
    CurrencyProvider::of(this, [this] { refreshTexts(); });
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, [this] { refreshTexts(); });
    // Coming back to the application reloads quietly, and only while the page is showing; a hidden
    // page reloads through showEvent().
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_isVisible)
            _loadData(true);
    });
    // A sale or a product changed elsewhere: the figures reload when the page is next seen.
    auto* changes = new TableChanges(supabase(), {u"sales"_s, u"products"_s}, this);
    auto* stale = new StaleReload(this, [this] { quietRefresh(); });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);

    refreshTexts();
    updateLayout();
    _loadData();
}

SalesHistoryPage::~SalesHistoryPage() = default;

QSize SalesHistoryPage::sizeHint() const {
    // Half of Qt's largest widget size, so a parent that goes by size hints gives the page
    // whatever width it has.
    return {QWIDGETSIZE_MAX / 2, QWidget::sizeHint().height()};
}

// Serves both the wide and the medium layout. updateLayout() later hides the titles, makes the
// cards compact and limits the table's height for the medium one.
QWidget* SalesHistoryPage::buildDesktop() {
    m_desktop = new QWidget;
    m_desktop->setObjectName(u"salesHistoryDesktop"_s);
    auto* column = new QVBoxLayout(m_desktop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar.
    auto* toolbar = new QWidget;
    toolbar->setObjectName(u"salesHistoryToolbar"_s);
    toolbar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(20, 12, 20, 12);
    bar->setSpacing(12);
    auto* tile = shopGlyph(T::Icons::receipt, 18, QColor::fromRgb(T::tealDark));
    tile->setFixedSize(38, 38);
    tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(QColor::fromRgb(T::tealTint).name()));
    bar->addWidget(tile);
    m_toolbarTitle = textLabel(16, true);
    m_toolbarTitle->setObjectName(u"salesHistoryToolbarTitle"_s);
    bar->addWidget(m_toolbarTitle);
    auto* searchBox = new QWidget;
    searchBox->setObjectName(u"salesHistorySearchBox"_s);
    searchBox->setAttribute(Qt::WA_StyledBackground);
    searchBox->setFixedHeight(40);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 0, 10, 0);
    searchRow->addWidget(shopGlyph(T::Icons::search, 16, QColor::fromRgb(T::grey)));
    m_search = new QLineEdit;
    m_search->setObjectName(u"salesHistorySearch"_s);
    m_search->setFrame(false);
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    m_searchHint = textLabel(11, true);
    m_searchHint->setObjectName(u"salesHistorySearchShortcut"_s);
    m_searchHint->setText(u"Ctrl+F"_s);
    searchRow->addWidget(m_searchHint);
    bar->addWidget(searchBox, 1);
    m_filterBox = new QComboBox;
    m_filterBox->setObjectName(u"salesHistoryFilter"_s);
    m_filterBox->setFixedHeight(40);
    // Items start without text; refreshTexts() names them, so a change of language needs no
    // rebuilding.
    for (size_t i = 0; i < kFilters.size(); ++i)
        m_filterBox->addItem({}, int(i));
    // activated fires for the user's choice and not for setCurrentIndex(), so setFilter() can move
    // the box without being called again.
    connect(m_filterBox, &QComboBox::activated, this,
            [this](int index) { setFilter(kFilters.at(size_t(index)).filter); });
    bar->addWidget(m_filterBox);
    // The position matters: the clicks below, the tooltips in refreshTexts() and the disabling of
    // button 0 in applyState() go by index.
    const std::array<std::pair<char32_t, QString>, 4> buttons{{
        {T::Icons::refresh, u"salesHistoryRefresh"_s},
        {T::Icons::grid, u"salesHistoryExport"_s},
        {T::Icons::printer, u"salesHistoryPrint"_s},
        {T::Icons::bell, u"salesHistoryNotifications"_s},
    }};
    for (size_t i = 0; i < buttons.size(); ++i) {
        m_toolbarButtons[i] = iconButton(buttons[i].first, buttons[i].second);
        bar->addWidget(m_toolbarButtons[i]);
    }
    connect(m_toolbarButtons[0], &QPushButton::clicked, this, [this] { _loadData(); });
    connect(m_toolbarButtons[1], &QPushButton::clicked, this,
            [this] { showNotice(u"sales_history_export_excel"_s); });
    connect(m_toolbarButtons[2], &QPushButton::clicked, this,
            [this] { showNotice(u"sales_history_print"_s); });
    connect(m_toolbarButtons[3], &QPushButton::clicked, this,
            [this] { showNotice(u"sales_history_notifications"_s); });
    auto* avatar = shopGlyph(T::Icons::person, 18, Qt::white);
    avatar->setFixedSize(38, 38);
    avatar->setStyleSheet(u"background: %1; border-radius: 19px;"_s.arg(QColor::fromRgb(T::teal).name()));
    bar->addWidget(avatar);
    column->addWidget(toolbar);
    auto* divider = new QFrame;
    divider->setObjectName(u"salesHistoryDivider"_s);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(divider);

    // The main area and the details panel beside it.
    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"salesHistoryMain"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* main = new QWidget;
    main->setObjectName(u"salesHistoryMainContent"_s);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(24, 20, 24, 24);
    mainColumn->setSpacing(16);
    m_titleBlock = new QWidget;
    auto* titles = new QVBoxLayout(m_titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    m_title = textLabel(24, true);
    m_title->setObjectName(u"salesHistoryTitle"_s);
    m_subtitle = textLabel(13, false);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    mainColumn->addWidget(m_titleBlock);
    m_desktopCards = cardRow(m_cards, SalesPeriodCard::Kind::Wide, u"salesHistoryCards"_s);
    mainColumn->addWidget(m_desktopCards);
    mainColumn->addWidget(buildTableSection(), 1);
    scroll->setWidget(main);
    below->addWidget(scroll, 1);
    m_details = new SalesDetailsPanel;
    // The panel is closed by a maximum width of 0 rather than hidden, which lets the animation
    // below open it by raising that maximum. The minimum of 0 lets the layout follow it down.
    m_details->setMaximumWidth(0);
    m_details->setMinimumWidth(0);
    connect(m_details, &SalesDetailsPanel::closeRequested, this, &SalesHistoryPage::closeDetails);
    connect(m_details, &SalesDetailsPanel::receiptRequested, this,
            [this] { showNotice(u"sales_history_print_receipt"_s); });
    below->addWidget(m_details);
    m_detailsAnimation = new QPropertyAnimation(m_details, "maximumWidth", this);
    m_detailsAnimation->setDuration(int(T::detailsAnimation.count()));
    m_detailsAnimation->setEasingCurve(QEasingCurve::OutCubic);
    column->addLayout(below, 1);

    // Ctrl+F anywhere inside the wide and medium layouts goes to the search.
    auto* find =
        new QShortcut(QKeySequence::Find, m_desktop, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, the next key typed replaces it.
        m_search->selectAll();
    });
    connect(m_search, &QLineEdit::textChanged, this, &SalesHistoryPage::setSearchText);
    return m_desktop;
}

QWidget* SalesHistoryPage::buildTableSection() {
    m_tableSection = new QFrame;
    m_tableSection->setObjectName(u"salesHistoryTableSection"_s);
    m_tableSection->setAttribute(Qt::WA_StyledBackground);
    m_tableSection->setMinimumHeight(0);
    auto* column = new QVBoxLayout(m_tableSection);
    // The 1 px margin keeps the table from covering the section's border.
    column->setContentsMargins(1, 1, 1, 1);
    m_tableBody = new QStackedWidget;
    m_tableBody->setObjectName(u"salesHistoryTableBody"_s);
    auto* shimmer = new QWidget;
    auto* bars = new QVBoxLayout(shimmer);
    for (int i = 0; i < 6; ++i) {
        auto* line = new SalesShimmer(false);
        line->setFixedHeight(44);
        bars->addWidget(line);
    }
    bars->addStretch(1);
    m_tableBody->insertWidget(Placeholder, shimmer);
    m_tableError = errorView(u"salesHistoryTableError"_s, nullptr);
    connect(m_tableError, &ErrorView::retryRequested, this, [this] { _loadData(); });
    m_tableBody->insertWidget(Failure, m_tableError);
    m_tableBody->insertWidget(Empty,
                              emptyState(u"salesHistoryTableEmpty"_s, m_emptyTitles, m_emptySubtitles));

    m_table = new QTableView;
    m_table->setObjectName(u"salesHistoryTable"_s);
    m_table->setModel(m_model);
    m_tableHeader = new SalesTableHeader(m_table);
    // Replaces the table's own header, which Qt then deletes. The settings and connections made
    // through horizontalHeader() further down must therefore come after this line.
    m_table->setHorizontalHeader(m_tableHeader);
    connect(m_tableHeader, &SalesTableHeader::selectAllRequested, this, &SalesHistoryPage::_selectAll);
    auto* delegate = new SalesTableDelegate(m_table);
    m_table->setItemDelegate(delegate);
    connect(delegate, &SalesTableDelegate::actionTriggered, this, &SalesHistoryPage::onRowAction);
    // The view's own selection is off because the selected sale lives in the model as an id and is
    // painted through its background and check roles.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    // Without tracking, entered would fire only while a mouse button is held, and the hover tint
    // would not follow the pointer.
    m_table->setMouseTracking(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(T::rowHeight);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    // Eleven columns never shrink below the table's least width; a narrower area scrolls sideways.
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (!SalesHistoryModel::isSortable(column))
            return;
        // A second click on the same column reverses the order; another column starts ascending.
        _onSort(column, m_sortColumn == column ? !m_sortAscending : true);
    });
    // Clicks in the actions column belong to the delegate, which reports them through
    // actionTriggered. Handling them here too would open the sale when its menu is wanted.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != SalesHistoryModel::Actions)
            _handleViewSale(index.row());
    });
    connect(m_table, &QTableView::entered, this, [this](const QModelIndex& index) {
        m_model->setHoveredRow(index.column() == SalesHistoryModel::Actions ? -1 : index.row());
    });
    // entered says nothing when the mouse leaves the table, so eventFilter() watches the viewport
    // for that and clears the hover.
    m_table->viewport()->installEventFilter(this);
    m_tableBody->insertWidget(Rows, m_table);
    column->addWidget(m_tableBody);
    return m_tableSection;
}

// Has its own search field, filter chips and period cards, but its list reads the same model as
// the table. Rows, selection and paging therefore carry over when the window changes size.
QWidget* SalesHistoryPage::buildNarrow() {
    m_narrow = new QWidget;
    m_narrow->setObjectName(u"salesHistoryNarrow"_s);
    auto* column = new QVBoxLayout(m_narrow);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    m_narrowSubtitle = textLabel(12, false);
    m_narrowTitle = textLabel(20, true);
    m_narrowTitle->setObjectName(u"salesHistoryNarrowTitle"_s);
    column->addWidget(m_narrowSubtitle);
    column->addWidget(m_narrowTitle);
    auto* cardsScroll = new QScrollArea;
    cardsScroll->setObjectName(u"salesHistoryNarrowCardsScroll"_s);
    cardsScroll->setFrameShape(QFrame::NoFrame);
    cardsScroll->setWidgetResizable(true);
    cardsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves 12 px beyond the 88 px that cardRow() gives the narrow shimmers; vertical scrolling
    // is switched off above.
    cardsScroll->setFixedHeight(88 + 12);
    m_narrowCards = cardRow(m_narrowCardList, SalesPeriodCard::Kind::Narrow, u"salesHistoryNarrowCards"_s);
    cardsScroll->setWidget(m_narrowCards);
    column->addWidget(cardsScroll);

    auto* searchBox = new QWidget;
    searchBox->setObjectName(u"salesHistoryNarrowSearchBox"_s);
    searchBox->setAttribute(Qt::WA_StyledBackground);
    searchBox->setFixedHeight(46);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->addWidget(shopGlyph(T::Icons::search, 16, QColor::fromRgb(T::grey)));
    m_narrowSearch = new QLineEdit;
    m_narrowSearch->setObjectName(u"salesHistoryNarrowSearch"_s);
    m_narrowSearch->setFrame(false);
    m_narrowSearch->setClearButtonEnabled(true);
    searchRow->addWidget(m_narrowSearch, 1);
    connect(m_narrowSearch, &QLineEdit::textChanged, this, &SalesHistoryPage::setSearchText);
    column->addWidget(searchBox);

    auto* chipsScroll = new QScrollArea;
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setFixedHeight(38 + 12);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    m_chips = new QButtonGroup(this);
    // Exclusive, so ticking one chip from setFilter() unticks the previous one.
    m_chips->setExclusive(true);
    for (size_t i = 0; i < kFilters.size(); ++i) {
        auto* chip = new SalesFilterChip;
        chip->setObjectName(u"salesHistoryChip%1"_s.arg(i));
        m_chips->addButton(chip, int(i));
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    m_chips->button(0)->setChecked(true);
    // idClicked follows a click and not setChecked(), so setFilter() can tick a chip without
    // starting a second change.
    connect(m_chips, &QButtonGroup::idClicked, this,
            [this](int id) { setFilter(kFilters.at(size_t(id)).filter); });
    chipsScroll->setWidget(chips);
    column->addWidget(chipsScroll);

    m_narrowBody = new QStackedWidget;
    m_narrowBody->setObjectName(u"salesHistoryNarrowBody"_s);
    auto* spinnerBox = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerBox);
    auto* spinner = new BusySpinner(32, QColor::fromRgb(T::teal), spinnerBox);
    spinner->setObjectName(u"salesHistorySpinner"_s);
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_narrowBody->insertWidget(Placeholder, spinnerBox);
    m_narrowError = errorView(u"salesHistoryNarrowError"_s, nullptr);
    connect(m_narrowError, &ErrorView::retryRequested, this, [this] { _loadData(); });
    m_narrowBody->insertWidget(Failure, m_narrowError);
    m_narrowBody->insertWidget(Empty,
                               emptyState(u"salesHistoryNarrowEmpty"_s, m_emptyTitles, m_emptySubtitles));
    m_list = new SalesCardList(T::listBottomSpace);
    m_list->setObjectName(u"salesHistoryList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SalesCardDelegate(m_list));
    // The list measures one card and uses its size for the rest, so a delegate that gave cards
    // different heights would be laid out wrongly.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pull = new PullToRefresh(m_list);
    m_pull->setObjectName(u"salesHistoryPull"_s);
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] {
        // With a silent load running, this call returns at once and m_loading stays false, so the
        // indicator ends below. With a loud load running, m_loading is true and that load ends the
        // indicator when it finishes.
        _loadData();
        // A refresh that could not start (a load runs) ends its indicator at once.
        if (!m_loading)
            m_pull->endRefresh();
    });
    m_narrowBody->insertWidget(Rows, m_pull);
    column->addWidget(m_narrowBody, 1);
    return m_narrow;
}

// ---- Loads -------------------------------------------------------------------------------------

SalesHistoryQuery SalesHistoryPage::queryAt(int offset) const {
    // Reads the search, filter and sort at the moment of the call. Pages fit together only when
    // they come from the same settings, which is why each change of them starts again at offset 0.
    SalesHistoryQuery query;
    query.search = m_searchText;
    query.filter = m_filter;
    query.sortColumn = m_sortColumn;
    query.ascending = m_sortAscending;
    query.offset = offset;
    query.limit = T::pageSize;
    return query;
}

// The gate in front of load(): one full load runs at a time, and a silent one is also dropped when
// the last success is too recent. A loud call skips the second test, so the refresh and retry
// buttons work at once.
void SalesHistoryPage::_loadData(bool silent) {
    if (m_isFetching)
        return;
    // A load that failed does not set m_lastLoadedAt, so it does not hold back the next one. The
    // monotonic clock keeps the gap right when the system time is changed.
    if (silent && m_lastLoadedAt && m_clock->monotonic() - *m_lastLoadedAt < T::quietReloadGap)
        return;
    // load() catches the failures of both reads and keeps them in m_error, so no error handler is
    // passed.
    runGuarded(this, [this, silent] { return load(silent); }, {});
}

void SalesHistoryPage::quietRefresh() {
    // The store changed: a running load may have read before the change, so one more follows it.
    if (m_isFetching) {
        // load() looks at this flag when it ends and then calls quietRefresh() again. Several
        // changes during one load lead to a single extra load.
        m_staleWhileFetching = true;
        return;
    }
    // Forgetting the last load time gets the silent call past the minimum gap, which would
    // otherwise drop it.
    m_lastLoadedAt.reset();
    _loadData(true);
}

// Reads the rows and the period sums and shows each as soon as it can. A loud load puts
// placeholders up first; a silent one leaves the current rows and figures in place until the new
// ones arrive.
QCoro::Task<void> SalesHistoryPage::load(bool silent) {
    // The page can be destroyed during a wait, so no member may be touched after a co_await until
    // this pointer has been checked.
    QPointer<SalesHistoryPage> self(this);
    // Set before the first wait, so that further calls of _loadData() are turned away while the
    // reads run.
    m_isFetching = true;
    m_staleWhileFetching = false;
    if (!silent) {
        // Two flags because the answers come apart: m_rowsPending ends with the rows, m_loading
        // lasts until the sums are in.
        m_loading = true;
        m_rowsPending = true;
        m_error.reset();
    }
    applyState();
    // Taking a new token makes earlier row reads stale, a page being fetched by loadMore()
    // included.
    const LoadGeneration::Token token = m_rowLoads.next();
    // The two reads start together; the copy keeps the client and clock the page had.
    const SalesHistoryService service = m_service;
    QCoro::Task<QList<SaleRecord>> rowsRead = service.getSalesHistory(queryAt(0));
    QCoro::Task<QMap<QString, SalesStats>> statsRead = service.getSalesStats();
    std::exception_ptr failure;
    // The rows answer first (the store runs requests in order) and show at once; the sums over
    // every sale follow.
    std::optional<QList<SaleRecord>> rows = co_await settled(std::move(rowsRead), &failure);
    if (!self)
        co_return;
    if (!failure) {
        // Every load closes the details panel, as the records shown are new ones.
        m_model->setSelectedId(std::nullopt);
        // A newer search or filter answers for the rows instead.
        if (m_rowLoads.isCurrent(token)) {
            // A full page is taken to mean that more may follow. With a page size of 50 and
            // exactly 100 sales, the second page still says yes, and the empty third one ends it
            // in appendRows().
            const bool more = rows->size() >= T::pageSize;
            // Replacing the rows resets the model, which sends the views back to the top, so the
            // scroll positions are put back around it.
            keepScroll([this, &rows, more] { m_model->setRows(std::move(*rows), more); });
        }
        m_rowsPending = false;
        applyState();
        animateDetails();
    }
    // Awaited even when the rows have failed, so both reads are finished before m_isFetching is
    // cleared.
    std::optional<QMap<QString, SalesStats>> stats = co_await settled(std::move(statsRead), &failure);
    if (!self)
        co_return;
    m_isFetching = false;
    m_loading = false;
    m_rowsPending = false;
    if (failure) {
        // A silent failure sets no error, so the rows already on screen are not replaced by the
        // error page.
        if (!silent)
            m_error = CoroutineGuard::describe(failure);
    } else {
        // No failure means that both optionals hold a value. If either read failed, the sums are
        // left as they were and the load time is not renewed.
        m_stats = std::move(*stats);
        m_lastLoadedAt = m_clock->monotonic();
    }
    // Called for each finished load, as this one may have been running when the user pulled the
    // list.
    m_pull->endRefresh();
    applyState();
    animateDetails();
    emit loadFinished();
    // Must follow the clearing of m_isFetching, or quietRefresh() would only set the flag again
    // and no load would start.
    if (m_staleWhileFetching)
        quietRefresh();
}

void SalesHistoryPage::_applyFilters() {
    runGuarded(this, [this] { return reloadRows(); }, {});
}

// Reads the first page again for a changed search, filter or sort, without the sums. It does not
// set m_isFetching, so several can overlap and the token picks the winner: typing "a" then "ab"
// starts two reads, and the answer for "a" is dropped even if it comes last.
QCoro::Task<void> SalesHistoryPage::reloadRows() {
    QPointer<SalesHistoryPage> self(this);
    const LoadGeneration::Token token = m_rowLoads.next();
    // The copy lives in the coroutine's frame, so the read does not depend on the page's member
    // staying alive.
    const SalesHistoryService service = m_service;
    std::exception_ptr failure;
    std::optional<QList<SaleRecord>> rows = co_await settled(service.getSalesHistory(queryAt(0)), &failure);
    // Late answers lose: a newer search, filter or load decides what shows.
    if (!self || !m_rowLoads.isCurrent(token))
        co_return;
    if (failure) {
        m_error = CoroutineGuard::describe(failure);
    } else {
        // Unlike a full load, this keeps the details open when the selected sale is among the new
        // rows. The search must run before setRows(), which moves the list away.
        const std::optional<qint64> selected = m_model->selectedId();
        const bool more = rows->size() >= T::pageSize;
        bool stillShown = false;
        for (const SaleRecord& sale : *rows)
            stillShown = stillShown || sale.id == selected;
        m_model->setRows(std::move(*rows), more);
        if (!stillShown)
            m_model->setSelectedId(std::nullopt);
    }
    applyState();
    animateDetails();
}

// Reads the page after the rows shown. It takes the current token instead of a new one, because it
// extends the present rows and must give way to any reload started meanwhile.
QCoro::Task<void> SalesHistoryPage::loadMore() {
    QPointer<SalesHistoryPage> self(this);
    const LoadGeneration::Token token = m_rowLoads.current();
    const SalesHistoryService service = m_service;
    QList<SaleRecord> rows;
    try {
        // The row count is the next offset: with 50 rows loaded, reading goes on from offset 50.
        rows = co_await service.getSalesHistory(queryAt(int(m_model->rowCount())));
    } catch (...) {
        // Clearing the mark lets the view ask for the same page again; otherwise paging would stop
        // after one failure. The exception then goes on to the handler set in the constructor.
        if (self)
            m_model->setFetching(false);
        throw;
    }
    // Appending a late page would mix the rows of two different queries.
    if (!self || !m_rowLoads.isCurrent(token))
        co_return;
    m_model->appendRows(rows, rows.size() >= T::pageSize);
}

// Both positions are read before the change, since a model reset moves both views. A scroll bar
// limits what it is given to its range, so a shorter list ends at its last position.
void SalesHistoryPage::keepScroll(const std::function<void()>& change) {
    const int list = m_list->verticalScrollBar()->value();
    const int table = m_table->verticalScrollBar()->value();
    change();
    m_list->verticalScrollBar()->setValue(list);
    m_table->verticalScrollBar()->setValue(table);
}

// ---- State -------------------------------------------------------------------------------------

void SalesHistoryPage::setSearchText(const QString& text) {
    // The field being typed in already holds the text, so only the other one is written and the
    // cursor is left alone.
    for (QLineEdit* field : {m_search, m_narrowSearch})
        if (field->text() != text) {
            // Without the blocker, setText() would emit textChanged and enter this function again.
            const QSignalBlocker block(field);
            field->setText(text);
        }
    m_searchHint->setVisible(text.isEmpty());
    // Tested after the fields are matched, so an unchanged text still brings them in line but
    // starts no read.
    if (text == m_searchText)
        return;
    m_searchText = text;
    _applyFilters();
}

void SalesHistoryPage::setFilter(SaleFilter filter) {
    // Brings the combo box and the chips to the same choice, whichever of them was used. Neither
    // call sets off the handlers that lead here.
    for (size_t i = 0; i < kFilters.size(); ++i)
        if (kFilters[i].filter == filter) {
            m_filterBox->setCurrentIndex(int(i));
            m_chips->button(int(i))->setChecked(true);
        }
    // Choosing the current filter again starts no read.
    if (filter == m_filter)
        return;
    m_filter = filter;
    _applyFilters();
}

void SalesHistoryPage::_onSort(int column, bool ascending) {
    if (!SalesHistoryModel::isSortable(column))
        return;
    // Once chosen, the column sort stays for every later search, filter and load.
    m_sortColumn = column;
    m_sortAscending = ascending;
    // The rows are not sorted here: the column and direction go out with the next query. The
    // indicator, hidden until the first sort, just shows the choice.
    QHeaderView* header = m_table->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    _applyFilters();
}

// Row clicks, ticked boxes, the view action and the heading's box all end here. The row is checked
// because it comes from outside and may not match the present rows.
void SalesHistoryPage::_handleViewSale(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->setSelectedId(m_model->at(row).id);
    // The other layouts mark the row without filling the panel; updateLayout() fills it if the
    // window becomes wide while the sale is still selected.
    if (m_layout == Layout::Wide)
        m_details->showSale(m_model->at(row));
    animateDetails();
}

void SalesHistoryPage::_selectAll() {
    // Each row not yet selected is selected in table order, so the last of them stays selected.
    for (int row = int(m_model->rowCount()) - 1; row >= 0; --row)
        if (m_model->at(row).id != m_model->selectedId()) {
            // Searching from the bottom gives the end result in one step. With rows A, B and C and
            // nothing selected it picks C; with C already selected it picks B.
            _handleViewSale(row);
            return;
        }
}

void SalesHistoryPage::closeDetails() {
    // The panel keeps its sale while it slides shut, as only the selection is cleared.
    m_model->setSelectedId(std::nullopt);
    animateDetails();
}

std::optional<qint64> SalesHistoryPage::selectedSaleId() const {
    return m_model->selectedId();
}

int SalesHistoryPage::detailsTargetWidth() const {
    // The panel is open only in the wide layout and with a selection; in the other cases the
    // target is 0.
    return m_layout == Layout::Wide && m_model->selectedId() ? T::detailsWidth : 0;
}

void SalesHistoryPage::animateDetails() {
    const int target = detailsTargetWidth();
    // Called after many changes, so it returns when the panel is already at the target or on its
    // way there; restarting would stretch the slide. Before the first run the end value is unset
    // and reads as 0, which matches the closed panel.
    if (m_detailsAnimation->endValue().toInt() == target &&
        (m_detailsAnimation->state() == QAbstractAnimation::Running || m_details->maximumWidth() == target))
        return;
    m_detailsAnimation->stop();
    // Starting from the present width lets a slide that is interrupted halfway turn round without
    // a jump.
    m_detailsAnimation->setStartValue(m_details->maximumWidth());
    m_detailsAnimation->setEndValue(target);
    m_detailsAnimation->start();
}

// View, edit and receipt are handled directly; another action opens the row's menu at the given
// screen position.
void SalesHistoryPage::onRowAction(int row, int action, const QPoint& globalPos) {
    switch (action) {
    case SalesTableDelegate::View:
        _handleViewSale(row);
        return;
    case SalesTableDelegate::Edit:
        showNotice(u"sales_history_edit_sale"_s);
        return;
    case SalesTableDelegate::Receipt:
        showNotice(u"sales_history_print_receipt"_s);
        return;
    default:
        break;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(u"salesHistoryRowMenu"_s);
    // A new menu is made for each click. Without this, each one would stay as a child of the page
    // until the page is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* receipt = menu->addAction(IconFont::icon(T::Icons::receipt, 16, QColor::fromRgb(T::grey)),
                                       LangService::t(u"sales_history_action_print_receipt"_s));
    receipt->setObjectName(u"salesHistoryMenuReceipt"_s);
    connect(receipt, &QAction::triggered, this, [this] { showNotice(u"sales_history_print_receipt"_s); });
    QAction* remove = menu->addAction(IconFont::icon(T::Icons::trash, 16, QColor::fromRgb(T::red)),
                                      LangService::t(u"sales_history_action_delete"_s));
    remove->setObjectName(u"salesHistoryMenuDelete"_s);
    // Nothing is deleted: the history only reads.
    connect(remove, &QAction::triggered, this, [this] { showNotice(u"sales_history_delete_sale"_s); });
    // popup() returns at once, so the choice arrives later through the triggered signals.
    menu->popup(globalPos);
}

void SalesHistoryPage::showNotice(const QString& key) {
    SnackBar::show(this, LangService::t(key));
}

void SalesHistoryPage::applyState() {
    // The order sets the priority: a pending read hides an old error, and an error hides rows that
    // the model still holds. Empty is reached only when nothing is pending and nothing failed.
    const Body body = m_rowsPending              ? Placeholder
                      : m_error                  ? Failure
                      : m_model->rowCount() == 0 ? Empty
                                                 : Rows;
    m_tableBody->setCurrentIndex(body);
    m_narrowBody->setCurrentIndex(body);
    const QString error = m_error.value_or(QString());
    m_tableError->setMessage(error);
    m_narrowError->setMessage(error);
    // The cards go by m_loading, not m_rowsPending, so their shimmers stay while the rows are
    // already showing and the sums are still being read.
    m_desktopCards->setCurrentIndex(m_loading ? Shimmers : Figures);
    m_narrowCards->setCurrentIndex(m_loading ? Shimmers : Figures);
    for (size_t i = 0; i < kPeriods.size(); ++i) {
        // A period missing from the map gives default figures, as before the first load.
        const SalesStats stats = m_stats.value(QString::fromUtf16(kPeriods[i].statsKey));
        m_cards[i]->setStats(stats);
        m_narrowCardList[i]->setStats(stats);
    }
    // Disabled during silent loads as well, since _loadData() would ignore the click.
    m_toolbarButtons[0]->setEnabled(!m_isFetching);
}

// ---- Layout, look and texts --------------------------------------------------------------------

void SalesHistoryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void SalesHistoryPage::updateLayout() {
    // Tested from the widest down, so a width equal to a limit belongs to the larger layout.
    const Layout layout = width() >= T::wideFrom     ? Layout::Wide
                          : width() >= T::mediumFrom ? Layout::Medium
                                                     : Layout::Narrow;
    // The medium table box leaves room for the toolbar and the cards.
    m_tableSection->setMaximumHeight(
        layout == Layout::Medium ? std::max(0, height() - T::mediumReservedHeight) : QWIDGETSIZE_MAX);
    m_tableSection->setMinimumHeight(layout == Layout::Wide ? 360 : 0);
    // The table's height limits above are set on each resize because the medium one depends on the
    // page's height. The rest is needed only when the kind of layout changes; m_layoutChosen lets
    // the first call through even if m_layout already holds the right value.
    if (m_layoutChosen && layout == m_layout)
        return;
    m_layoutChosen = true;
    m_layout = layout;
    m_layouts->setCurrentIndex(layout == Layout::Narrow ? NarrowView : DesktopView);
    // The hidden layout asks for no room, so a short window is not held to its height.
    m_narrow->setSizePolicy(layout == Layout::Narrow ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                            layout == Layout::Narrow ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_desktop->setSizePolicy(layout == Layout::Narrow ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                             layout == Layout::Narrow ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    for (SalesPeriodCard* card : m_cards)
        card->setCompact(layout == Layout::Medium);
    m_toolbarTitle->setVisible(layout == Layout::Wide);
    m_titleBlock->setVisible(layout == Layout::Wide);
    // The sale may have been selected in a layout that does not fill the panel, so it is looked up
    // by id and shown before the panel opens.
    if (layout == Layout::Wide && m_model->selectedId()) {
        for (const SaleRecord& sale : m_model->rows())
            if (sale.id == m_model->selectedId())
                m_details->showSale(sale);
    }
    animateDetails();
}

bool SalesHistoryPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Leave)
        m_model->setHoveredRow(-1);
    // The event is only observed; passing it on lets the viewport handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void SalesHistoryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    handleVisibilityChanged(true);
}

void SalesHistoryPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    handleVisibilityChanged(false);
}

void SalesHistoryPage::handleVisibilityChanged(bool visible) {
    // Only the change from hidden to shown reloads.
    if (visible && !m_isVisible) {
        m_isVisible = true;
        // Silent, so hiding and showing the page again within the minimum gap reads nothing.
        _loadData(true);
    } else if (!visible) {
        m_isVisible = false;
    }
}

void SalesHistoryPage::applyColours(const Palette& palette) {
    m_colours = T::Colours::of(palette);
    const T::Colours& c = m_colours;
    // The arguments are in fixed order: background, surface, field, border, ink, muted, and muted
    // at 40% for disabled buttons. The last is written with its alpha because a plain name() drops
    // it. The narrow search box has a second rule after the shared one, which replaces its
    // background and corner radius.
    setStyleSheet(
        u"QWidget#salesHistoryDesktop, QWidget#salesHistoryNarrow, QWidget#salesHistoryMainContent { "
        u"background: %1; }"
        " QWidget#salesHistoryToolbar { background: %2; }"
        " QFrame#salesHistoryDivider { background: %4; }"
        " QWidget#salesHistorySearchBox, QWidget#salesHistoryNarrowSearchBox { background: %3; border: 1px "
        "solid %4;"
        " border-radius: 10px; }"
        " QWidget#salesHistoryNarrowSearchBox { background: %2; border-radius: 16px; }"
        " QLineEdit { background: transparent; color: %5; }"
        " QComboBox#salesHistoryFilter { background: %3; border: 1px solid %4; border-radius: 10px; padding: "
        "0 12px;"
        " color: %5; }"
        " QPushButton:disabled { color: %7; }"
        " QFrame#salesHistoryTableSection { background: %2; border: 1px solid %4; border-radius: 18px; }"
        " QTableView { background: %2; color: %5; border: none; }"
        " QHeaderView::section { background: %3; color: %6; font-weight: bold; font-size: 12px; border: none;"
        " padding: 0 14px; height: 44px; }"
        " QListView { background: %1; }"_s.arg(
            c.background.name(), c.surface.name(), c.field.name(), c.border.name(), c.ink.name(),
            c.muted.name(),
            QColor::fromRgbF(c.muted.redF(), c.muted.greenF(), c.muted.blueF(), 0.4).name(QColor::HexArgb)));
    // The cast holds because iconButton() makes each of these buttons a SalesIconButton; one of
    // another type must not be put in the array. The same goes for the chips below, which
    // buildNarrow() creates.
    for (QPushButton* button : m_toolbarButtons)
        static_cast<SalesIconButton*>(button)->setColours(c.field, c.border, c.muted);
    for (QAbstractButton* chip : m_chips->buttons())
        static_cast<SalesFilterChip*>(chip)->setColours(c.surface, c.border, c.muted,
                                                        QColor::fromRgb(T::teal));
    for (auto* label : {m_subtitle, m_narrowSubtitle, m_searchHint})
        label->setStyleSheet(u"color: %1;"_s.arg(c.muted.name()));
    for (auto* label : {m_title, m_narrowTitle, m_toolbarTitle})
        label->setStyleSheet(u"color: %1;"_s.arg(c.ink.name()));
    // Starts from the list's own palette, so only the three roles set here change.
    QPalette cards = m_list->palette();
    cards.setColor(QPalette::Base, c.surface);
    cards.setColor(QPalette::Text, c.ink);
    cards.setColor(QPalette::Mid, c.border);
    m_list->setPalette(cards);
    for (size_t i = 0; i < kPeriods.size(); ++i) {
        m_cards[i]->setColours(c);
        m_narrowCardList[i]->setColours(c);
    }
    m_details->setColours(c);
    m_tableHeader->setFill(c.field);
    // The shimmers are not kept in members, so they are found by type, those on stack pages not
    // now shown included.
    for (SalesShimmer* shimmer : findChildren<SalesShimmer*>())
        shimmer->setColours(c.field, c.surface);
}

// Sets the texts that the builders leave blank, and runs again when the language or the currency
// changes. A new text must be set here too, or it would stay in the old language.
void SalesHistoryPage::refreshTexts() {
    // Set on the page and inherited by its children, so a right-to-left language mirrors both
    // layouts.
    setLayoutDirection(LangService::direction(LangService::currentLanguage()));
    const QString title = LangService::t(u"sales_history_title"_s);
    const QString subtitle = LangService::t(u"sales_history_subtitle"_s);
    m_title->setText(title);
    m_toolbarTitle->setText(title);
    m_narrowTitle->setText(title);
    m_subtitle->setText(subtitle);
    m_narrowSubtitle->setText(subtitle);
    for (QLineEdit* field : {m_search, m_narrowSearch}) {
        field->setPlaceholderText(LangService::t(u"sales_history_search_hint"_s));
        field->setAccessibleName(field->placeholderText());
    }
    for (size_t i = 0; i < kFilters.size(); ++i) {
        const QString label = LangService::t(QString::fromUtf16(kFilters[i].key));
        m_filterBox->setItemText(int(i), label);
        m_chips->button(int(i))->setText(label);
    }
    m_filterBox->setAccessibleName(m_filterBox->currentText());
    m_tableHeader->setBoxTip(LangService::t(u"sales_history_select_all"_s));
    // In the same order as the toolbar buttons.
    const std::array<QString, 4> tips{u"sales_history_retry"_s, u"sales_history_export_excel"_s,
                                      u"sales_history_print"_s, u"sales_history_notifications"_s};
    for (size_t i = 0; i < tips.size(); ++i) {
        m_toolbarButtons[i]->setToolTip(LangService::t(tips[i]));
        m_toolbarButtons[i]->setAccessibleName(m_toolbarButtons[i]->toolTip());
    }
    for (ErrorView* view : {m_tableError, m_narrowError})
        if (auto* retry = view->findChild<QPushButton*>())
            retry->setText(LangService::t(u"sales_history_retry"_s));
    for (PlainLabel* label : m_emptyTitles)
        label->setText(LangService::t(u"sales_history_no_sales"_s));
    for (PlainLabel* label : m_emptySubtitles)
        label->setText(LangService::t(u"sales_history_no_sales_subtitle"_s));
    for (size_t i = 0; i < kPeriods.size(); ++i) {
        m_cards[i]->refreshTexts();
        m_narrowCardList[i]->refreshTexts();
    }
    m_details->refreshTexts();
    m_model->refreshTexts();
    // Comes last because the columns are measured against the headings in the new language.
    fitColumns();
}

void SalesHistoryPage::fitColumns() {
    // Each column is at least its usual width and never narrower than its heading in the shown
    // language; the status column also holds its longest pill.
    static constexpr std::array<int, SalesHistoryModel::ColumnCount> usual{230, 130, 80,  110, 90, 120,
                                                                           110, 90,  150, 120, 130};
    // Measured in 11 px bold, so the result holds only while the pills are painted in that font.
    QFont pillFont = m_table->font();
    pillFont.setPixelSize(11);
    pillFont.setBold(true);
    int pill = 0;
    // The same three keys that SalesHistoryFormat::statusKey() can return; a new status must be
    // added here to be counted in the width.
    for (const auto* key :
         {u"sales_history_status_out_of_stock", u"sales_history_low_stock", u"sales_history_status_in_stock"})
        pill =
            std::max(pill, QFontMetrics(pillFont).horizontalAdvance(LangService::t(QString::fromUtf16(key))));
    for (int i = 0; i < SalesHistoryModel::ColumnCount; ++i) {
        int width = std::max(usual[size_t(i)], m_tableHeader->headingWidth(i));
        // The pill gets 44 px of extra room. A longest pill of 80 px needs 124 and widens the
        // usual 120; one of 60 px needs 104 and changes nothing.
        if (i == SalesHistoryModel::Status)
            width = std::max(width, pill + 20 + 8 + 16);
        m_tableHeader->resizeSection(i, width);
    }
}
