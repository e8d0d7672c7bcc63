/*
 * Runs the checkout: codes and card taps fill m_cart, and _completeSale hands it to SalesService.
 * The methods change plain state (cart, discount, scanner, lists), and applyScanner, applyProducts
 * and applyCart then redraw the widgets from it. Lookups, searches, loads and the sale are
 * coroutines, which check after each wait that the page still exists. While m_completing is set,
 * the methods that change the cart's lines refuse to act. The scanner field takes the focus back
 * through _refocusScanner whenever mayTakeFocus allows.
 */
#include "Pages/stock/checkout/sales_page.h"

#include "Pages/stock/checkout/checkout_grid.h"
#include "Pages/stock/checkout/checkout_theme.h"
#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/products/add_product_sheet.h"
#include "platform/device/app_paths.h"
#include "platform/device/number_parser.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>

using namespace Qt::StringLiterals;
namespace T = CheckoutTheme;

namespace {

// Writes the colour as #AARRGGBB, which Qt style sheets read, so that half-transparent colours
// keep their alpha.
QString css(const QColor& colour) {
    return colour.name(QColor::HexArgb);
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

PlainLabel* label(const QString& name, int pixels, bool bold, QWidget* parent = nullptr) {
    auto* text = new PlainLabel(parent);
    text->setObjectName(name);
    QFont f = text->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    text->setFont(f);
    return text;
}

// Covers labels (WindowText) and input fields (Text) in one call.
void setColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

// A field of text a person types into: the scanner field gives way to it.
bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

// The options are moved into m_options first, and m_service is then built from m_options, not from
// the emptied parameter. Members are initialised in the order of their declaration, so m_options
// has to be declared before m_service.
SalesPage::SalesPage(const ShopTabContext& context, Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_service(m_options.client ? *m_options.client : supabase(),
                m_options.clock ? *m_options.clock : systemClock())
    , m_palette(context.palette) {
    setObjectName(u"salesPage"_s);
    Clock& clock = m_options.clock ? *m_options.clock : systemClock();
    // The three timers come from the clock in the options if one is given, so whoever supplies
    // that clock also controls the scan pause, the search delay and the refocusing.
    m_scanTimer = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_scanTimer->setObjectName(u"salesScanTimer"_s);
    m_searchTimer = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_searchTimer->setObjectName(u"salesSearchTimer"_s);
    m_refocusTimer = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_refocusTimer->setObjectName(u"salesRefocusTimer"_s);
    // Fires when the scan field has been quiet for the pause. It passes on the code stored by
    // _onScanFieldChanged, copied so that later typing cannot change it.
    connect(m_scanTimer, &ClockTimer::timeout, this, [this] {
        const QString code = m_pendingCode;
        startGuarded(this, _processBarcode(code), {});
    });
    // Reads the field when the delay has run out, so the search uses the last text typed and not
    // the one that started the timer.
    connect(m_searchTimer, &ClockTimer::timeout, this, [this] {
        const QString text = m_searchField->text().trimmed();
        startGuarded(this, runSearch(text), {});
    });
    connect(m_refocusTimer, &ClockTimer::timeout, this, &SalesPage::_refocusScanner);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_left = buildLeftPane();
    m_divider = new QFrame(this);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    m_sidebar = buildSidebar();
    row->addWidget(m_left, 1);
    row->addWidget(m_divider);
    row->addWidget(m_sidebar);

    // Must follow both build calls: applyColours styles nearly every widget of the two panes and
    // ends by running the three apply methods, which fill them.
    applyColours(m_palette);
    context.follow(this, [this](const Palette& palette) { applyColours(palette); });
    // Amounts are written into the cards and cart lines as finished text, so a new currency means
    // building both again.
    CurrencyProvider::of(this, [this] {
        applyProducts();
        applyCart();
    });
    // A sale, a restock or an edit elsewhere changes the stock the cards show.
    auto* changes =
        new TableChanges(m_options.client ? *m_options.client : supabase(), {u"products"_s}, this);
    // A reload refreshes the grid and, if the search holds a text, repeats the search as well,
    // because its results carry their own copies of the stock.
    auto* stale = new StaleReload(this, [this] {
        _loadProductGrid();
        if (!m_searchField->text().trimmed().isEmpty())
            startGuarded(this, runSearch(m_searchField->text().trimmed()), {});
    });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);

    applyScanner();
    applyProducts();
    applyCart();
    _loadProductGrid();
}

// A create-product sheet that is still open goes away with the page that opened it.
SalesPage::~SalesPage() {
    if (m_sheet)
        m_sheet->close();
}

// Builds the sale controls, which stay in place, above a scrolling area with the search and the
// products. The cart button sits at the bottom, outside the scrolling part, so it can be reached
// from anywhere in the list. Texts that change and the visibility of the parts are left to the
// apply methods.
QWidget* SalesPage::buildLeftPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(u"salesLeftPane"_s);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 20, 20, 0);
    column->setSpacing(0);

    m_title = label(u"salesTitle"_s, T::titleFont, true, pane);
    m_title->setText(LangService::t(u"sales_checkout"_s));
    column->addWidget(m_title);
    column->addSpacing(14);

    auto* saleRow = new QHBoxLayout;
    saleRow->setSpacing(12);
    m_startNewSale = new QPushButton(LangService::t(u"sales_start_new_sale"_s), pane);
    m_startNewSale->setObjectName(u"salesStartNewSale"_s);
    m_startNewSale->setFixedHeight(T::buttonHeight);
    m_startNewSale->setCursor(Qt::PointingHandCursor);
    m_startNewSale->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_startNewSale->setToolTip(LangService::t(u"sales_start_new_sale"_s) + u" (Ctrl+N)"_s);
    connect(m_startNewSale, &QPushButton::clicked, this, &SalesPage::_startNewSale);
    saleRow->addWidget(m_startNewSale);
    m_pill = new QFrame(pane);
    m_pill->setObjectName(u"salesScannerPill"_s);
    m_pill->setFixedHeight(T::buttonHeight);
    auto* pillRow = new QHBoxLayout(m_pill);
    pillRow->setContentsMargins(14, 0, 14, 0);
    pillRow->setSpacing(8);
    m_pillDot = new QLabel(m_pill);
    m_pillDot->setFixedSize(9, 9);
    m_pillText = label(u"salesScannerPillText"_s, T::bodyFont, true, m_pill);
    pillRow->addWidget(m_pillDot);
    pillRow->addWidget(m_pillText);
    saleRow->addWidget(m_pill);
    saleRow->addStretch(1);
    column->addLayout(saleRow);
    column->addSpacing(14);

    m_scanLabel = label(u"salesScanLabel"_s, T::bodyFont, true, pane);
    m_scanLabel->setText(LangService::t(u"sales_scan_field_label"_s));
    column->addWidget(m_scanLabel);
    column->addSpacing(6);
    m_scanBox = new QFrame(pane);
    m_scanBox->setObjectName(u"salesScanBox"_s);
    m_scanBox->setFixedHeight(T::scanBoxHeight);
    auto* scanRow = new QHBoxLayout(m_scanBox);
    scanRow->setContentsMargins(16, 0, 16, 0);
    scanRow->setSpacing(12);
    m_scanIcon = shopGlyph(T::Icons::barcode, 24, m_palette.textSecondary, m_scanBox);
    scanRow->addWidget(m_scanIcon);
    m_scanField = new QLineEdit(m_scanBox);
    m_scanField->setObjectName(u"salesScanField"_s);
    m_scanField->setAccessibleName(LangService::t(u"sales_scan_field_label"_s));
    m_scanField->setFrame(false);
    QFont scanFont = m_scanField->font();
    scanFont.setPixelSize(T::scanFont);
    scanFont.setBold(true);
    scanFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_scanField->setFont(scanFont);
    // The filter lets the page see the field gain and lose the focus: this drives the border of
    // the scan box and the return of the focus.
    m_scanField->installEventFilter(this);
    // There are two ways to end a code: a scanner that sends Enter goes through returnPressed at
    // once, one that sends only the characters is caught by the pause after the last of them.
    connect(m_scanField, &QLineEdit::textChanged, this, &SalesPage::_onScanFieldChanged);
    connect(m_scanField, &QLineEdit::returnPressed, this, &SalesPage::_onScanFieldSubmitted);
    scanRow->addWidget(m_scanField, 1);
    m_lastScannedBox = new QWidget(m_scanBox);
    auto* lastColumn = new QVBoxLayout(m_lastScannedBox);
    lastColumn->setContentsMargins(0, 0, 0, 0);
    lastColumn->setSpacing(0);
    auto* lastTitle = label(u"salesLastScannedTitle"_s, T::smallFont, false, m_lastScannedBox);
    lastTitle->setText(LangService::t(u"sales_last_scanned"_s));
    lastTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lastScannedCode = label(u"salesLastScanned"_s, T::bodyFont, true, m_lastScannedBox);
    m_lastScannedCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lastColumn->addWidget(lastTitle);
    lastColumn->addWidget(m_lastScannedCode);
    scanRow->addWidget(m_lastScannedBox);
    column->addWidget(m_scanBox);
    column->addSpacing(16);

    // Below the controls the search and the products scroll as one.
    auto* scroll = new QScrollArea(pane);
    scroll->setObjectName(u"salesProductScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so with the horizontal bar off the grid wraps
    // to the room there is and only grows downwards.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(u"salesProductContent"_s);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 4, 20);
    contentColumn->setSpacing(0);

    m_searchBox = new QFrame(content);
    m_searchBox->setObjectName(u"salesSearchBox"_s);
    m_searchBox->setFixedHeight(T::buttonHeight);
    auto* searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(14, 0, 14, 0);
    searchRow->setSpacing(10);
    searchRow->addWidget(shopGlyph(T::Icons::search, 18, m_palette.textSecondary, m_searchBox));
    m_searchField = new QLineEdit(m_searchBox);
    m_searchField->setObjectName(u"salesSearchField"_s);
    m_searchField->setFrame(false);
    m_searchField->setPlaceholderText(LangService::t(u"sales_search_hint"_s));
    m_searchField->setAccessibleName(LangService::t(u"sales_search_hint"_s));
    m_searchField->setClearButtonEnabled(true);
    connect(m_searchField, &QLineEdit::textChanged, this, &SalesPage::_onSearchChanged);
    searchRow->addWidget(m_searchField, 1);
    m_searchSpinner = new BusySpinner(14, m_palette.primary, m_searchBox);
    m_searchSpinner->setObjectName(u"salesSearchSpinner"_s);
    searchRow->addWidget(m_searchSpinner);
    contentColumn->addWidget(m_searchBox);
    contentColumn->addSpacing(16);

    // The spinner, the "no results" text and the titled grid share this column; applyProducts
    // shows at most one of the three.
    m_gridSpinnerBox = new QWidget(content);
    auto* spinnerColumn = new QVBoxLayout(m_gridSpinnerBox);
    spinnerColumn->setContentsMargins(0, 60, 0, 60);
    auto* gridSpinner = new BusySpinner(28, m_palette.primary, m_gridSpinnerBox);
    gridSpinner->setObjectName(u"salesGridSpinner"_s);
    spinnerColumn->addWidget(gridSpinner, 0, Qt::AlignCenter);
    contentColumn->addWidget(m_gridSpinnerBox);
    m_noResults = label(u"salesNoResults"_s, T::bodyFont, false, content);
    m_noResults->setText(LangService::t(u"sales_no_results"_s));
    contentColumn->addWidget(m_noResults);
    m_sectionTitle = label(u"salesSectionTitle"_s, 15, true, content);
    contentColumn->addWidget(m_sectionTitle);
    contentColumn->addSpacing(10);
    m_grid = new CheckoutGrid(content);
    m_grid->setObjectName(u"salesProductGrid"_s);
    contentColumn->addWidget(m_grid);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    m_cartButton = new QPushButton(pane);
    m_cartButton->setObjectName(u"salesCartButton"_s);
    m_cartButton->setFixedHeight(T::buttonHeight);
    m_cartButton->setCursor(Qt::PointingHandCursor);
    // Hidden until applyNarrow finds the window too narrow for both panes.
    m_cartButton->setVisible(false);
    connect(m_cartButton, &QPushButton::clicked, this, [this] { showCart(true); });
    column->addSpacing(10);
    column->addWidget(m_cartButton);
    column->addSpacing(14);
    return pane;
}

// Builds the cart pane: a header, a scrolling body with the lines and messages, and a footer with
// the discount, the figures and the button that completes the sale. The footer is outside the
// scrolling part, so the total stays in view with a long cart. applyCart fills all of it.
QWidget* SalesPage::buildSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(u"salesCartSidebar"_s);
    sidebar->setFixedWidth(T::sidebarWidth);
    sidebar->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(18, 20, 18, 18);
    column->setSpacing(0);

    m_cartBack = new QPushButton(sidebar);
    m_cartBack->setObjectName(u"salesCartBack"_s);
    m_cartBack->setFlat(true);
    m_cartBack->setCursor(Qt::PointingHandCursor);
    m_cartBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    // "‹" is mirrored in a right-to-left text, so it points back in Arabic too.
    m_cartBack->setText(u"‹ "_s + LangService::t(u"sales_checkout"_s));
    m_cartBack->setAccessibleName(LangService::t(u"sales_checkout"_s));
    m_cartBack->setVisible(false);
    connect(m_cartBack, &QPushButton::clicked, this, [this] { showCart(false); });
    column->addWidget(m_cartBack, 0, Qt::AlignLeading);

    auto* header = new QHBoxLayout;
    m_cartHeader = label(u"salesCartHeader"_s, 17, true, sidebar);
    header->addWidget(m_cartHeader, 1);
    m_clearAll = new QPushButton(LangService::t(u"sales_clear_all"_s), sidebar);
    m_clearAll->setObjectName(u"salesClearAll"_s);
    m_clearAll->setFlat(true);
    m_clearAll->setCursor(Qt::PointingHandCursor);
    connect(m_clearAll, &QPushButton::clicked, this, &SalesPage::_clearAll);
    header->addWidget(m_clearAll);
    column->addLayout(header);
    column->addSpacing(12);

    auto* scroll = new QScrollArea(sidebar);
    scroll->setObjectName(u"salesCartScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cartBody = new QWidget;
    m_cartBody->setObjectName(u"salesCartBody"_s);
    auto* body = new QVBoxLayout(m_cartBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The lines get a layout of their own inside the body, so applyCart can empty it without
    // touching the empty-cart box and the banner below.
    m_cartLines = new QVBoxLayout;
    m_cartLines->setSpacing(10);
    body->addLayout(m_cartLines);
    m_emptyCart = new QFrame(m_cartBody);
    m_emptyCart->setObjectName(u"salesEmptyCart"_s);
    auto* empty = new QVBoxLayout(m_emptyCart);
    empty->setContentsMargins(20, 40, 20, 40);
    empty->addWidget(shopGlyph(T::Icons::cart, 36, m_palette.textMuted, m_emptyCart), 0, Qt::AlignCenter);
    auto* emptyText = label(u"salesEmptyCartText"_s, T::bodyFont, false, m_emptyCart);
    emptyText->setText(LangService::t(u"sales_empty_cart"_s));
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    body->addWidget(m_emptyCart);
    body->addSpacing(8);
    // Shows m_stockError, the reason why the last attempt to add a unit was refused. It is
    // separate from the marks that cartLine puts on a line that is short.
    m_stockBanner = new QFrame(m_cartBody);
    m_stockBanner->setObjectName(u"salesStockBanner"_s);
    auto* banner = new QHBoxLayout(m_stockBanner);
    banner->setContentsMargins(12, 10, 12, 10);
    banner->addWidget(shopGlyph(T::Icons::warning, 16, m_palette.danger, m_stockBanner));
    m_stockBannerText = label(u"salesStockBannerText"_s, T::bodyFont, false, m_stockBanner);
    m_stockBannerText->setWordWrap(true);
    banner->addWidget(m_stockBannerText, 1);
    body->addWidget(m_stockBanner);
    body->addStretch(1);
    scroll->setWidget(m_cartBody);
    column->addWidget(scroll, 1);

    m_footer = new QWidget(sidebar);
    m_footer->setObjectName(u"salesCartFooter"_s);
    auto* footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 14, 0, 0);
    footer->setSpacing(14);
    auto* discountRow = new QHBoxLayout;
    auto* discountLabel = label(u"salesDiscountLabel"_s, T::bodyFont, true, m_footer);
    discountLabel->setText(LangService::t(u"sales_discount"_s));
    discountRow->addWidget(discountLabel);
    auto* discountBox = new QFrame(m_footer);
    discountBox->setObjectName(u"salesDiscountBox"_s);
    discountBox->setFixedHeight(T::discountHeight);
    auto* discountInner = new QHBoxLayout(discountBox);
    discountInner->setContentsMargins(12, 0, 12, 0);
    // The starting text is set before the signal is connected. onDiscountEdited ends in applyCart,
    // which writes to figures and a button that are only created further down.
    m_discountField = new QLineEdit(u"0"_s, discountBox);
    m_discountField->setObjectName(u"salesDiscountField"_s);
    m_discountField->setAccessibleName(LangService::t(u"sales_discount"_s));
    m_discountField->setFrame(false);
    m_discountField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_discountField, &QLineEdit::textChanged, this, &SalesPage::onDiscountEdited);
    discountInner->addWidget(m_discountField, 1);
    auto* percent = label(u"salesDiscountPercent"_s, T::bodyFont, false, discountBox);
    percent->setText(u"%"_s);
    discountInner->addWidget(percent);
    discountRow->addWidget(discountBox, 1);
    footer->addLayout(discountRow);

    auto* summary = new QFrame(m_footer);
    summary->setObjectName(u"salesSummary"_s);
    auto* rows = new QVBoxLayout(summary);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(8);
    // Adds one caption and value row to the summary and returns the value label for applyCart to
    // fill. Rows appear in the order of the calls, so the total, called after the rule, stands
    // below it.
    const auto figure = [&](const QString& key, const QString& name, bool large) {
        auto* line = new QHBoxLayout;
        auto* caption = label(name + u"Label"_s, large ? T::totalFont : T::bodyFont, large, summary);
        caption->setText(LangService::t(key));
        auto* value = label(name, large ? T::totalFont : T::bodyFont, true, summary);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(caption, 1);
        line->addWidget(value);
        rows->addLayout(line);
        return value;
    };
    m_totalItems = figure(u"sales_total_items_label"_s, u"salesTotalItems"_s, false);
    m_subtotal = figure(u"sales_subtotal"_s, u"salesSubtotal"_s, false);
    m_discountAmount = figure(u"sales_discount"_s, u"salesDiscountAmount"_s, false);
    m_estimatedProfit = figure(u"sales_estimated_profit"_s, u"salesEstimatedProfit"_s, false);
    auto* rule = new QFrame(summary);
    rule->setObjectName(u"salesSummaryRule"_s);
    rule->setFixedHeight(1);
    rows->addWidget(rule);
    m_totalAmount = figure(u"sales_total_amount_label"_s, u"salesTotalAmount"_s, true);
    footer->addWidget(summary);

    BusyButton::Look look;
    look.spinnerDiameter = 20;
    m_complete = new BusyButton(LangService::t(u"sales_complete_sale"_s), look, m_footer);
    m_complete->setObjectName(u"salesCompleteSale"_s);
    m_complete->spinner()->setObjectName(u"salesCompleteSpinner"_s);
    m_complete->setFixedHeight(T::completeHeight);
    m_complete->setCursor(Qt::PointingHandCursor);
    m_complete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(m_complete, &QPushButton::clicked, this, [this] { startGuarded(this, _completeSale(), {}); });
    footer->addWidget(m_complete);
    column->addWidget(m_footer);
    return sidebar;
}

// Two kinds of window count: the not-found dialog, tracked by a flag, and the create-product
// sheet, tracked by its pointer. Focus handling relies on both.
bool SalesPage::isDialogOpen() const {
    return m_dialogOpen || m_sheet;
}

// Takes what is needed to carry on with the sale later. The discount is kept as typed and not as a
// number, and search results are not kept, only the search text. The values must be listed in the
// order of HeldSale's fields.
SalesPage::HeldSale SalesPage::heldSale() const {
    return {m_cart, m_discountField->text(), m_scannerArmed, m_lastScanned, m_searchField->text()};
}

// The counterpart of heldSale: it puts the state back first and redraws at the end.
void SalesPage::resumeSale(const HeldSale& sale) {
    m_cart = sale.cart;
    m_scannerArmed = sale.started;
    m_lastScanned = sale.lastScanned;
    // The discount is read again from its text, in the number locale now in use.
    m_discountField->setText(sale.discountText);
    // Called directly as well, because setText emits nothing when the text is the same as before,
    // and the same text can read differently in another number locale.
    onDiscountEdited(m_discountField->text());
    // Setting the text starts the search delay through _onSearchChanged, so the results are
    // fetched anew.
    if (!sale.searchText.isEmpty())
        m_searchField->setText(sale.searchText);
    applyScanner();
    applyCart();
}

// Resets the sale and arms the scanner; besides resumeSale this is the only place that arms it. It
// is refused while a sale is being written, since clearing the cart then would hide what is being
// sold.
void SalesPage::_startNewSale() {
    if (m_completing)
        return;
    // The cart is emptied before the discount text changes, as that change may run applyCart
    // through onDiscountEdited and would otherwise draw the old lines once more.
    m_cart.clear();
    m_discountPercent = 0;
    m_discountField->setText(u"0"_s);
    m_stockError.reset();
    m_lastScanned.reset();
    m_scannerArmed = true;
    applyScanner();
    applyCart();
    // The button asked for it: the field takes the focus even from the search or the discount.
    if (isVisible() && !isDialogOpen())
        m_scanField->setFocus(Qt::OtherFocusReason);
}

// Restarts the pause with each change. If a scanner sends 13 digits 10 ms apart, the 80 ms timer
// is restarted 13 times and fires once, with the whole code.
void SalesPage::_onScanFieldChanged(const QString& text) {
    m_scanTimer->stop();
    // An emptied field only stops the timer. _processBarcode clears the field itself, and that
    // must not start another lookup.
    if (text.trimmed().isEmpty())
        return;
    m_pendingCode = text;
    m_scanTimer->start(std::chrono::milliseconds(T::scanPauseMs));
}

void SalesPage::_onScanFieldSubmitted() {
    // Without this the pause would also run out after Enter and send the same code a second time.
    m_scanTimer->stop();
    startGuarded(this, _processBarcode(m_scanField->text()), {});
}

// Looks up one code and ends in a cart line, the not-found dialog or an error message. The code is
// taken by value because the coroutine is suspended during the request and the caller's string may
// be gone by then.
QCoro::Task<void> SalesPage::_processBarcode(QString code) {
    code = code.trimmed();
    // One lookup at a time, and none during a sale: a code that arrives in between is discarded,
    // not queued.
    if (code.isEmpty() || m_lookingUp || m_completing) {
        // Dropped without a beep: what was typed meanwhile is lost.
        m_scanField->clear();
        co_return;
    }
    m_lookingUp = true;
    // Shown before the answer is known, so the user sees what was read even if the lookup fails or
    // finds nothing.
    m_lastScanned = code;
    applyScanner();
    // The page can be closed while the request runs. The pointer then turns null, which is the
    // only thing that may be tested after the wait; the service is copied into the coroutine so
    // the request does not depend on the page's member.
    QPointer<SalesPage> self(this);
    const SalesService service = m_service;
    // The request is on its way before the beep starts, so a slow sound never holds it up.
    QCoro::Task<std::optional<ProductModel>> lookup = service.findProductByBarcode(code);
    playBeep();
    std::optional<ProductModel> found;
    std::optional<QString> failure;
    // A failure is only noted here as text. Showing it needs the page, and whether that still
    // exists is checked after the try block.
    try {
        found = co_await std::move(lookup);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // Removes the code just handled along with anything typed since. If that empties the field,
    // its change signal also stops a pause that is still running.
    m_scanField->clear();
    m_lookingUp = false;
    // A failed request and an unknown code are kept apart: only a request that succeeded without a
    // match leads to the offer to create the product.
    if (failure)
        showSnack(LangService::t(u"sales_scan_lookup_failed"_s, {{u"error"_s, *failure}}), true);
    else if (!found)
        showNotFound(code);
    else
        _addProductToCart(*found);
    // Has no effect when the not-found dialog has just opened, because mayTakeFocus refuses while
    // a dialog is open.
    _refocusScanner();
    emit lookupFinished();
}

// Decides whether the scan field may take the focus. The scanner must be armed and the page
// visible, its window must be the active one, and no dialog, modal window or popup may be open;
// otherwise keys meant for those would land in the scan field.
bool SalesPage::mayTakeFocus() const {
    if (!m_scannerArmed || isDialogOpen() || !isVisible())
        return false;
    if (!window()->isActiveWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // Typing in the search or the discount is not cut short.
    const QWidget* focus = QApplication::focusWidget();
    // Allowed when nothing has the focus, when the scan field has it already, or when it rests on
    // something that takes no text, such as a button that was just clicked.
    return !focus || focus == m_scanField || !isTextInput(focus);
}

void SalesPage::_refocusScanner() {
    if (mayTakeFocus() && !m_scanField->hasFocus())
        m_scanField->setFocus(Qt::OtherFocusReason);
}

// Only watches: the event is passed on, so the field handles its focus as usual.
bool SalesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scanField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The return is delayed by a moment because the next widget does not have the focus yet at
        // this point. When the timer fires, mayTakeFocus sees where it went and leaves it there if
        // the user is now in another text field.
        if (event->type() == QEvent::FocusOut && m_scannerArmed && !isDialogOpen())
            m_refocusTimer->start(std::chrono::milliseconds(T::refocusMs));
        // Applied after the field's own handling, so hasFocus() tells the new state.
        QMetaObject::invokeMethod(this, &SalesPage::applyScanner, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

bool SalesPage::event(QEvent* event) {
    // Back in the window after a dialog or another window: the scanner may take the focus again.
    if (event->type() == QEvent::WindowActivate && m_scannerArmed)
        QMetaObject::invokeMethod(this, &SalesPage::_refocusScanner, Qt::QueuedConnection);
    return QWidget::event(event);
}

// Uses the timer and not a direct call, since the window may not be active yet at the moment the
// page is shown, and mayTakeFocus would refuse.
void SalesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_scannerArmed)
        m_refocusTimer->start(std::chrono::milliseconds(T::refocusMs));
}

// The width is far beyond any screen, so a parent that goes by the hint gives the page all the
// width it has. The height is the ordinary one from the layout.
QSize SalesPage::sizeHint() const {
    return {QWIDGETSIZE_MAX / 2, QWidget::sizeHint().height()};
}

void SalesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Acts only when the width crosses the limit: 839 px is narrow, 840 px is not. Other resizes
    // leave the panes to the layout.
    const bool narrow = width() < T::narrowBelow;
    if (narrow != m_narrow) {
        m_narrow = narrow;
        applyNarrow();
    }
}

// Switches between products and cart in the narrow form. The choice is remembered in the wide form
// too, where both are visible anyway. Going back to the products returns the focus to the scanner.
void SalesPage::showCart(bool shown) {
    m_cartShown = shown;
    applyNarrow();
    if (!shown)
        _refocusScanner();
}

// Sets the visibility of the panes from m_narrow and m_cartShown. Wide shows both with the
// divider; narrow shows one of them, with the cart button on the products side and the back button
// on the cart side.
void SalesPage::applyNarrow() {
    // The same two panes in both forms, so the cart and the typed texts stay as they are.
    const bool cartOnly = m_narrow && m_cartShown;
    if (m_narrow) {
        // setFixedWidth sets both the minimum and the maximum, so both limits have to be lifted
        // before the cart can fill a narrow window.
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_sidebar->setFixedWidth(T::sidebarWidth);
    }
    m_left->setVisible(!cartOnly);
    m_sidebar->setVisible(!m_narrow || m_cartShown);
    m_divider->setVisible(!m_narrow);
    m_cartButton->setVisible(m_narrow);
    m_cartBack->setVisible(m_narrow);
}

// Used by scans and card taps alike. Adds one unit, either as a new line or on the line that
// already has this product id, so a product never has two lines.
void SalesPage::_addProductToCart(const ProductModel& product) {
    if (m_completing)
        return;
    const auto line = std::find_if(m_cart.begin(), m_cart.end(),
                                   [&](const CartItem& item) { return item.product.id == product.id; });
    // The quantity the line would have afterwards is compared with the stock of the product passed
    // in. With 3 in stock and 3 in the cart, 4 is wanted: the line stays at 3 and the banner says
    // why. A product with no stock is refused at its first unit.
    const qint64 wanted = line == m_cart.end() ? 1 : line->quantity + 1;
    if (product.stockQuantity < wanted) {
        m_stockError = product.name + u": "_s + LangService::t(u"sales_insufficient_stock"_s);
    } else {
        if (line == m_cart.end())
            m_cart.append(CartItem{product, 1});
        else
            line->quantity = wanted; // the line keeps the product it was made with
        m_stockError.reset();
    }
    applyCart();
}

// The plus button's step. It compares with the stock stored in the line when the line was made and
// asks the store nothing.
void SalesPage::_incrementQty(qint64 productId) {
    if (m_completing)
        return;
    for (CartItem& item : m_cart) {
        if (item.product.id != productId)
            continue;
        if (item.quantity + 1 <= item.product.stockQuantity) {
            ++item.quantity;
            m_stockError.reset();
        } else {
            m_stockError = item.product.name + u": "_s + LangService::t(u"sales_insufficient_stock"_s);
        }
        // Ids are unique in the cart, so the search can end at the first match.
        break;
    }
    applyCart();
}

// The minus button's step. Going down from 1 removes the line, so no line is left with a quantity
// of 0. An earlier stock message is cleared, as there is now less in the cart.
void SalesPage::_decrementQty(qint64 productId) {
    if (m_completing)
        return;
    // Goes by index because the line may be removed; the loop is left right after that, so the
    // shifted indexes are not used.
    for (qsizetype i = 0; i < m_cart.size(); ++i) {
        if (m_cart[i].product.id != productId)
            continue;
        if (m_cart[i].quantity > 1)
            --m_cart[i].quantity;
        else
            m_cart.removeAt(i);
        m_stockError.reset();
        break;
    }
    applyCart();
}

// Drops the whole line whatever its quantity. An id that is not in the cart changes nothing.
void SalesPage::_removeItem(qint64 productId) {
    if (m_completing)
        return;
    m_cart.removeIf([&](const CartItem& item) { return item.product.id == productId; });
    applyCart();
}

// Empties the cart only. The discount, the last code and the armed scanner stay, unlike in
// _startNewSale.
void SalesPage::_clearAll() {
    if (m_completing)
        return;
    m_cart.clear();
    applyCart();
}

void SalesPage::onDiscountEdited(const QString& text) {
    // Read as the user writes numbers; what does not read is no discount, and the text stays.
    const std::optional<double> value = NumberParser::parseNumber(
        text, NumberParseOptions().withNegative().withLocale(CurrencyProvider::of(this).fmt().locale()));
    // The percentage is kept between 0 and 100: "150" counts as 100 and "-5" as 0. The field still
    // shows what was typed; only the figures use the bounded value.
    m_discountPercent = value && std::isfinite(*value) ? std::clamp(*value, 0.0, 100.0) : 0.0;
    applyCart();
}

// Each change puts the search off again, so it runs once the typing has paused for 350 ms.
void SalesPage::_onSearchChanged() {
    m_searchTimer->stop();
    const QString text = m_searchField->text().trimmed();
    if (text.isEmpty()) {
        // Clearing the text also makes the answer to a running search outdated. That search will
        // then return without resetting m_searching, so it is reset here; otherwise the spinner
        // would keep turning.
        m_searches.invalidate();
        m_searchResults.clear();
        m_searching = false;
    } else {
        m_searchTimer->start(std::chrono::milliseconds(T::searchDelayMs));
    }
    applyProducts();
}

// Fetches the products for a text. Every run takes a new token, and only the holder of the latest
// one may touch the results.
QCoro::Task<void> SalesPage::runSearch(QString text) {
    const LoadGeneration::Token token = m_searches.next();
    QPointer<SalesPage> self(this);
    m_searching = true;
    applyProducts();
    const SalesService service = m_service;
    std::optional<QList<ProductModel>> found;
    try {
        found = co_await service.searchProducts(text);
    } catch (...) {
        // The earlier results stay.
    }
    // If "mil" is answered after "milk" was started, its token is no longer current and the answer
    // is dropped. m_searching is left alone in that case, because it now belongs to the newer
    // search.
    if (!self || !m_searches.isCurrent(token))
        co_return;
    m_searching = false;
    // Empty only after a failure. A search without matches gives an empty list, which does replace
    // the earlier results.
    if (found)
        m_searchResults = std::move(*found);
    applyProducts();
    emit searchFinished();
}

// Starts the load and returns at once; callers do not wait for the cards.
void SalesPage::_loadProductGrid() {
    startGuarded(this, loadGrid(), {});
}

// Loads the first page of products, at most gridLimit of them. As in runSearch, a token lets only
// the latest of several overlapping loads write its result.
QCoro::Task<void> SalesPage::loadGrid() {
    const LoadGeneration::Token token = m_gridLoads.next();
    QPointer<SalesPage> self(this);
    // A reload keeps the cards it shows until its answer comes.
    if (m_gridProducts.isEmpty()) {
        m_gridLoading = true;
        applyProducts();
    }
    const SalesService service = m_service;
    std::optional<QList<ProductModel>> products;
    try {
        products = co_await service.productPage(0, gridLimit);
    } catch (...) {
    }
    if (!self || !m_gridLoads.isCurrent(token))
        co_return;
    m_gridLoading = false;
    // After a failure the products already shown stay; on a first load that failed the grid is
    // simply empty.
    if (products)
        m_gridProducts = std::move(*products);
    applyProducts();
    emit gridLoaded();
}

// Writes the sale and then either clears the page for the next one or leaves it ready for another
// try. saleFinished is emitted in both cases, but not when one of the checks at the start turns
// the call away.
QCoro::Task<void> SalesPage::_completeSale() {
    if (m_cart.isEmpty() || m_completing)
        co_return;
    // The button is disabled in this case, but the check is repeated here so that the rule does
    // not depend on the state of a button.
    if (totals().hasStockIssue) {
        showSnack(LangService::t(u"sales_insufficient_stock_multiple"_s), true);
        co_return;
    }
    // Set before the wait: from here on the cart methods return early, and applyCart disables the
    // buttons that lead to them.
    m_completing = true;
    applyCart();
    QPointer<SalesPage> self(this);
    const SalesService service = m_service;
    // The sale works on its own copy of the lines, so it does not depend on the page's list while
    // the request is under way.
    const QList<CartItem> items = m_cart;
    std::optional<QString> failure;
    try {
        co_await service.completeSale(items, m_discountPercent);
    } catch (const InsufficientStockException& shortage) {
        // A shortage found while the sale is written brings its own text; other errors are wrapped
        // in a general message.
        failure = shortage.text();
    } catch (...) {
        failure = LangService::t(u"sales_could_not_complete_sale"_s,
                                 {{u"error"_s, CoroutineGuard::describe(std::current_exception())}});
    }
    if (!self)
        co_return;
    // Reset before applyCart in either branch, since applyCart reads it to enable the buttons
    // again.
    m_completing = false;
    if (failure) {
        // The cart and the discount stay, so the same sale can be tried again: none of it was written.
        applyCart();
        showSnack(*failure, true);
    } else {
        m_cart.clear();
        m_discountField->setText(u"0"_s);
        m_discountPercent = 0;
        m_lastScanned.reset();
        applyScanner();
        applyCart();
        showSnack(LangService::t(u"sales_sale_completed"_s), false);
        _refocusScanner();
        // The sale has lowered the stock, so the numbers on the cards are fetched again.
        _loadProductGrid();
    }
    emit saleFinished();
}

// Offers to create the product for an unknown code. The dialog is opened without blocking, so the
// answer arrives through its finished signal.
void SalesPage::showNotFound(const QString& code) {
    // Raised before the dialog opens, so that the scan field does not take the focus from it.
    m_dialogOpen = true;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"salesNotFoundDialog"_s);
    dialog->setWindowTitle(LangService::t(u"sales_product_not_found_title"_s));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    auto* title = label(u"salesNotFoundTitle"_s, 17, true, dialog);
    title->setText(LangService::t(u"sales_product_not_found_title"_s));
    auto* text = label(u"salesNotFoundText"_s, T::bodyFont, false, dialog);
    text->setWordWrap(true);
    text->setText(LangService::t(u"sales_no_product_match"_s, {{u"barcode"_s, code}}));
    column->addWidget(title);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(LangService::t(u"common_cancel"_s), dialog);
    cancel->setObjectName(u"salesNotFoundCancel"_s);
    cancel->setFlat(true);
    auto* create = new QPushButton(LangService::t(u"common_create_product"_s), dialog);
    create->setObjectName(u"salesCreateProduct"_s);
    create->setDefault(true);
    create->setStyleSheet(
        u"QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 16px; }"_s.arg(
            css(m_palette.primary)));
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(create, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer<SalesPage> self(this);
    // Runs for every way of closing the dialog, and only the create button counts as accepted. The
    // flag is lowered first; if the sheet then opens, m_sheet takes over its part in isDialogOpen
    // and the refocus call has no effect.
    connect(dialog, &QDialog::finished, this, [this, code](int result) {
        m_dialogOpen = false;
        if (result == QDialog::Accepted)
            openCreateProduct(code);
        _refocusScanner();
    });
    dialog->open();
}

// Opens the product sheet with the scanned code filled in and with this page's client, clock,
// colours and beep.
void SalesPage::openCreateProduct(const QString& code) {
    AddProductSheetOptions options;
    options.client = m_options.client;
    options.clock = m_options.clock;
    options.palette = m_palette;
    options.beep = m_options.beep;
    options.barcode = code;
    // The checkout holds no catalogue: the store's barcode check still refuses a duplicate code.
    m_sheet = AddProductSheet::open(this, std::nullopt, {}, options);
    // Without a sheet there is nothing to wait for, and connecting to it would fail.
    if (!m_sheet)
        return;
    // A true result means the products have changed, so the grid is loaded again. The product is
    // not put in the cart by this. The focus returns by the timer, as m_sheet may still be set
    // while this signal is handled.
    connect(m_sheet, &BottomSheet::closed, this, [this](const QVariant& result) {
        if (result.toBool())
            _loadProductGrid();
        m_refocusTimer->start(std::chrono::milliseconds(T::refocusMs));
    });
}

void SalesPage::showSnack(const QString& message, bool error) {
    SnackBar::showStyled(this, message, error ? m_palette.danger : m_palette.success, Qt::white, 10);
}

// A beep function in the options replaces the sound file.
void SalesPage::playBeep() {
    if (m_options.beep) {
        m_options.beep();
        return;
    }
    m_player.play(AppPaths::asset(QString::fromUtf16(T::beepAsset)));
}

QString SalesPage::money(double amount) const {
    return CurrencyProvider::of(this).fmt().formatExact(amount);
}

// For prices that may be unknown: a missing amount shows the formatter's placeholder, not zero.
QString SalesPage::money(const std::optional<double>& amount) const {
    return amount ? money(*amount) : MoneyFormat::noAmount;
}

// Puts a new palette on the whole page. Plain surfaces and texts get it through QPalette, buttons
// and framed boxes through style sheets.
void SalesPage::applyColours(const Palette& palette) {
    // Stored first, because the apply methods called at the end draw with m_palette.
    m_palette = palette;
    // The parameter hides QWidget::palette(), hence the explicit this.
    QPalette p = this->palette();
    p.setColor(QPalette::Window, palette.background);
    setPalette(p);
    setAutoFillBackground(true);
    QPalette side = m_sidebar->palette();
    side.setColor(QPalette::Window, palette.surface);
    m_sidebar->setPalette(side);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, palette.border);
    m_divider->setPalette(line);
    setColour(m_title, palette.textPrimary);
    setColour(m_scanLabel, palette.textSecondary);
    setColour(m_cartHeader, palette.textPrimary);
    setColour(m_noResults, palette.textSecondary);
    setColour(m_sectionTitle, palette.textPrimary);
    m_startNewSale->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
        " padding: 0 18px; font-weight: 600; }"
        "QPushButton:hover { background: %2; }"
        "QPushButton:disabled { background: %3; }"_s.arg(css(palette.primary), css(palette.primaryDark),
                                                         css(withAlpha(palette.primary, 0.5))));
    // Copies the sheet set just above, so the order of the two statements matters.
    m_cartButton->setStyleSheet(m_startNewSale->styleSheet());
    m_cartBack->setStyleSheet(u"QPushButton { color: %1; border: none; background: transparent;"
                              " font-weight: 600; padding: 0 0 10px 0; }"_s.arg(css(palette.primary)));
    m_searchBox->setStyleSheet(
        u"#salesSearchBox { background: %1; border: 1px solid %2; border-radius: 12px; }"
        "QLineEdit { background: transparent; color: %3; }"_s.arg(css(palette.surface), css(palette.border),
                                                                  css(palette.textPrimary)));
    m_emptyCart->setStyleSheet(
        u"#salesEmptyCart { background: %1; border: 1px solid %2; border-radius: 12px; }"
        "QLabel { color: %3; border: none; }"_s.arg(css(palette.surface), css(palette.border),
                                                    css(palette.textSecondary)));
    m_stockBanner->setStyleSheet(
        u"#salesStockBanner { background: %1; border-radius: 10px; } QLabel { color: %2; }"_s.arg(
            css(palette.dangerSoft), css(palette.danger)));
    m_clearAll->setStyleSheet(
        u"QPushButton { color: %1; border: none; background: transparent; }"_s.arg(css(palette.danger)));
    // One sheet on the footer reaches the boxes inside it by their object names, so renaming one
    // of them loses its border and fill.
    m_footer->setStyleSheet(
        u"#salesCartFooter { border-top: 1px solid %1; }"
        "#salesDiscountBox, #salesSummary { background: %2; border: 1px solid %1; border-radius: 10px; }"
        "#salesSummaryRule { background: %1; }"
        "QLineEdit { background: transparent; color: %3; }"_s.arg(css(palette.border), css(palette.surface),
                                                                  css(palette.textPrimary)));
    m_complete->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
        " font-weight: 700; font-size: 15px; }"
        "QPushButton:disabled { background: %2; }"_s.arg(css(palette.success),
                                                         css(withAlpha(palette.success, 0.45))));
    m_searchSpinner->setColour(palette.primary);
    // Cards, cart lines and the scanner box carry colours fixed when they were drawn, so they are
    // drawn again.
    applyScanner();
    applyProducts();
    applyCart();
}

// Redraws the scanner area from three things: whether it is armed (pill and placeholder), whether
// the field has the focus (icon and border) and the last code. It changes no state, so it can be
// called at any time.
void SalesPage::applyScanner() {
    const bool focused = m_scanField->hasFocus();
    m_pillText->setText(LangService::t(m_scannerArmed ? u"sales_scanner_ready"_s : u"sales_scanner_idle"_s));
    const QColor tone = m_scannerArmed ? m_palette.success : m_palette.textSecondary;
    setColour(m_pillText, tone);
    m_pillDot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(css(tone)));
    m_pill->setStyleSheet(
        u"#salesScannerPill { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            css(m_scannerArmed ? m_palette.successSoft : m_palette.surfaceAlt),
            css(m_scannerArmed ? m_palette.success : m_palette.border)));
    m_scanField->setPlaceholderText(
        LangService::t(m_scannerArmed ? u"sales_waiting_for_barcode"_s : u"sales_press_new_sale_hint"_s));
    m_scanIcon->setColour(focused ? m_palette.primary : m_palette.textSecondary);
    m_scanBox->setStyleSheet(u"#salesScanBox { background: %1; border: %2px solid %3; border-radius: 14px; }"
                             "QLineEdit { background: transparent; color: %4; }"_s.arg(
                                 css(m_palette.surface), focused ? u"2"_s : u"1"_s,
                                 css(focused ? m_palette.primary : m_palette.border),
                                 css(m_palette.textPrimary)));
    m_lastScannedBox->setVisible(m_lastScanned.has_value());
    m_lastScannedCode->setText(m_lastScanned.value_or(QString()));
    setColour(m_lastScannedCode, m_palette.textPrimary);
    // Follows the sale in progress, which is why applyCart ends by coming through here.
    m_startNewSale->setEnabled(!m_completing);
}

// Chooses what the product area shows. An empty search shows the loaded grid, any other text the
// search results.
void SalesPage::applyProducts() {
    const bool searchEmpty = m_searchField->text().trimmed().isEmpty();
    m_searchSpinner->setVisible(m_searching);
    // The large spinner belongs to the first load of the grid. A running search has its own small
    // spinner and leaves earlier results in view.
    const bool spinner = searchEmpty && m_gridLoading;
    const bool noResults = !searchEmpty && m_searchResults.isEmpty() && !m_searching;
    const QList<ProductModel>& shown = searchEmpty ? m_gridProducts : m_searchResults;
    const bool cards = !spinner && !noResults && !shown.isEmpty();
    m_gridSpinnerBox->setVisible(spinner);
    m_noResults->setVisible(noResults);
    m_sectionTitle->setVisible(cards);
    m_sectionTitle->setText(
        LangService::t(searchEmpty ? u"sales_product_grid_title"_s : u"sales_search_hint"_s));
    // The cards are built anew on each call and handed over to the grid, which deletes the
    // previous ones. With nothing to show, the empty list clears it.
    QList<QWidget*> list;
    if (cards) {
        list.reserve(shown.size());
        for (const ProductModel& product : shown)
            list.append(productCard(product));
    }
    m_grid->setCards(list);
    m_grid->setVisible(cards);
}

// Returns a card without a parent; CheckoutGrid::setCards adopts it. The whole card is one button,
// and its content lies on top in a layout.
QWidget* SalesPage::productCard(const ProductModel& product) {
    auto* card = new QPushButton;
    card->setObjectName(u"salesProductCard"_s);
    card->setProperty("productId", product.id);
    card->setAccessibleName(product.name);
    card->setCursor(Qt::PointingHandCursor);
    card->setEnabled(!m_completing);
    card->setStyleSheet(u"#salesProductCard { background: %1; border: 1px solid %2; border-radius: 12px;"
                        " text-align: left; }"
                        "#salesProductCard:hover { border-color: %3; }"_s.arg(
                            css(m_palette.surface), css(m_palette.border), css(m_palette.primary)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(shopGlyph(T::Icons::box, 18, m_palette.primary, card));
    top->addStretch(1);
    top->addWidget(shopGlyph(T::Icons::addCircle, 18, m_palette.primary, card));
    column->addLayout(top);
    auto* name = label(u"salesProductName"_s, T::bodyFont, true, card);
    name->setText(product.name);
    name->setWordWrap(true);
    // Leaves room for two lines of the name, so a long one cannot push the stock and the price out
    // of a card whose height is fixed by the grid.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    setColour(name, m_palette.textPrimary);
    column->addWidget(name);
    column->addStretch(1);
    auto* stock = label(u"salesProductStock"_s, T::smallFont, false, card);
    stock->setText(Shop::count(this, product.stockQuantity) + u" "_s + LangService::t(u"sales_in_stock"_s));
    // A stock at the reorder level already warns: with a level of 5, 5 is marked and 6 is not.
    setColour(stock,
              product.stockQuantity <= product.reorderLevel ? m_palette.warning : m_palette.textSecondary);
    column->addWidget(stock);
    auto* price = label(u"salesProductPrice"_s, T::bodyFont, true, card);
    price->setText(money(product.sellingPrice));
    setColour(price, m_palette.primary);
    column->addWidget(price);
    // The labels cover most of the button, so they let the mouse through; otherwise a click on the
    // name or price could miss it.
    for (QLabel* text : card->findChildren<QLabel*>())
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The click handler keeps its own copy, since the list the reference points into can be
    // replaced by a reload.
    const ProductModel copy = product;
    connect(card, &QPushButton::clicked, this, [this, copy] { _addProductToCart(copy); });
    return card;
}

// Builds the widget of one cart line. It keeps no state of its own: its buttons call the cart
// methods, which change m_cart and have every line built again.
QWidget* SalesPage::cartLine(const CartItem& item) {
    // A line whose quantity exceeds its stock is marked in three places: the border, the stock
    // text and a warning below.
    const bool shortLine = item.isShort();
    auto* card = new QFrame;
    card->setObjectName(u"salesCartLine"_s);
    card->setProperty("productId", item.product.id);
    card->setStyleSheet(
        u"#salesCartLine { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            css(m_palette.surface), css(shortLine ? withAlpha(m_palette.danger, 0.4) : m_palette.border)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto* first = new QHBoxLayout;
    first->addWidget(shopGlyph(T::Icons::box, 18, m_palette.primary, card));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* name = label(u"salesCartLineName"_s, T::bodyFont, true, card);
    // Cut to 200 px by the label's own font, so the font must be set before. The tooltip holds the
    // full name.
    name->setText(name->fontMetrics().elidedText(item.product.name, Qt::ElideRight, 200));
    name->setToolTip(item.product.name);
    setColour(name, m_palette.textPrimary);
    auto* code = label(u"salesCartLineBarcode"_s, T::smallFont, false, card);
    code->setText(item.product.barcode && !item.product.barcode->isEmpty()
                      ? *item.product.barcode
                      : LangService::t(u"sales_no_barcode"_s));
    setColour(code, m_palette.textSecondary);
    names->addWidget(name);
    names->addWidget(code);
    first->addLayout(names, 1);
    auto* total = label(u"salesCartLineTotal"_s, T::bodyFont, true, card);
    total->setText(money(item.lineTotal()));
    setColour(total, m_palette.textPrimary);
    first->addWidget(total);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    auto* stock = label(u"salesCartLineStock"_s, T::smallFont, shortLine, card);
    stock->setText(LangService::t(u"sales_stock_label"_s) + u": "_s +
                   Shop::count(this, item.product.stockQuantity));
    setColour(stock, shortLine ? m_palette.danger : m_palette.textSecondary);
    second->addWidget(stock);
    second->addSpacing(10);
    auto* profit = label(u"salesCartLineProfit"_s, T::smallFont, false, card);
    profit->setText(LangService::t(u"sales_profit_per_unit"_s) + u": "_s + money(item.profitPerUnit()));
    setColour(profit, m_palette.textSecondary);
    second->addWidget(profit);
    second->addStretch(1);
    // The handlers capture the id and not the item, because entries of m_cart move or disappear as
    // the cart changes.
    const qint64 id = item.product.id;
    // Makes the minus and plus buttons alike. The icon is a child widget, so it passes the mouse
    // on to the button, and since the button has no text the accessible name tells what it does.
    const auto stepButton = [&](const QString& objectName, char32_t icon, const QString& accessible) {
        auto* button = new QPushButton(card);
        button->setObjectName(objectName);
        button->setFixedSize(T::stepButton, T::stepButton);
        button->setAccessibleName(accessible);
        button->setToolTip(accessible);
        button->setCursor(Qt::PointingHandCursor);
        button->setEnabled(!m_completing);
        button->setStyleSheet(
            u"QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; }"_s.arg(
                css(m_palette.surfaceAlt), css(m_palette.border)));
        auto* glyph = shopGlyph(icon, T::stepIcon, m_palette.textPrimary, button);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inner = new QHBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(glyph, 0, Qt::AlignCenter);
        return button;
    };
    auto* minus =
        stepButton(u"salesQtyMinus"_s, T::Icons::minus, LangService::t(u"sales_quantity_decrease"_s));
    connect(minus, &QPushButton::clicked, this, [this, id] { _decrementQty(id); });
    auto* quantity = label(u"salesQty"_s, T::bodyFont, true, card);
    quantity->setFixedWidth(T::stepQuantityWidth);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setText(Shop::count(this, item.quantity));
    setColour(quantity, m_palette.textPrimary);
    auto* plus = stepButton(u"salesQtyPlus"_s, T::Icons::plus, LangService::t(u"sales_quantity_increase"_s));
    connect(plus, &QPushButton::clicked, this, [this, id] { _incrementQty(id); });
    second->addWidget(minus);
    second->addWidget(quantity);
    second->addWidget(plus);
    column->addLayout(second);

    if (shortLine) {
        auto* warning = label(u"salesCartLineShort"_s, T::smallFont, true, card);
        warning->setText(LangService::t(u"sales_insufficient_stock_qty"_s));
        setColour(warning, m_palette.danger);
        column->addWidget(warning);
    }
    auto* remove = new QPushButton(LangService::t(u"sales_remove_item"_s), card);
    remove->setObjectName(u"salesRemoveItem"_s);
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setEnabled(!m_completing);
    remove->setStyleSheet(
        u"QPushButton { color: %1; border: none; background: transparent; }"_s.arg(css(m_palette.danger)));
    connect(remove, &QPushButton::clicked, this, [this, id] { _removeItem(id); });
    column->addWidget(remove, 0, Qt::AlignRight);
    return card;
}

// Redraws the cart pane from m_cart, the discount, m_stockError and m_completing. The methods that
// change one of these call it afterwards, so they need not know which widgets are affected.
void SalesPage::applyCart() {
    const CartTotals figures = totals();
    const qsizetype lines = m_cart.size();
    // Counts lines and not units: one product taken three times is 1 and gets the singular.
    m_cartHeader->setText(LangService::t(u"sales_cart_title"_s) + u" · "_s + Shop::count(this, lines) +
                          u" "_s +
                          LangService::t(lines == 1 ? u"sales_item_singular"_s : u"sales_item_plural"_s));
    m_clearAll->setVisible(lines > 0);
    m_clearAll->setEnabled(!m_completing);
    // In the narrow form this button stands in for the hidden cart, so it also carries the total,
    // but only when there is something to pay.
    m_cartButton->setText(lines > 0 ? m_cartHeader->text() + u" · "_s + money(figures.finalTotal)
                                    : m_cartHeader->text());
    m_cartButton->setAccessibleName(m_cartButton->text());

    while (QLayoutItem* item = m_cartLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CartItem& item : m_cart)
        m_cartLines->addWidget(cartLine(item));
    m_emptyCart->setVisible(lines == 0);
    m_stockBanner->setVisible(m_stockError.has_value());
    m_stockBannerText->setText(m_stockError.value_or(QString()));

    m_footer->setVisible(lines > 0);
    m_totalItems->setText(Shop::count(this, figures.totalItems));
    m_subtotal->setText(money(figures.subtotal));
    // Puts a true minus sign (U+2212) before the amount, to show it as taken off the subtotal.
    m_discountAmount->setText(QString(QChar(0x2212)) + money(figures.discountAmount));
    m_estimatedProfit->setText(money(figures.estimatedProfit));
    m_totalAmount->setText(money(figures.finalTotal));
    setColour(m_totalItems, m_palette.textPrimary);
    setColour(m_subtotal, m_palette.textPrimary);
    setColour(m_discountAmount, m_palette.danger);
    setColour(m_estimatedProfit, m_palette.success);
    setColour(m_totalAmount, m_palette.primaryDark);
    m_complete->setBusy(m_completing);
    // While the sale runs, the button keeps the text it had when it was pressed.
    if (!m_completing)
        m_complete->setText(LangService::t(u"sales_complete_sale"_s) + u" · "_s + money(figures.finalTotal));
    // The sale can be completed only with at least one line, no line beyond its stock and no other
    // sale in progress.
    m_complete->setEnabled(lines > 0 && !figures.hasStockIssue && !m_completing);
    applyScanner();
    // Cards are not tapped while a sale is being completed.
    for (QWidget* card : m_grid->findChildren<QWidget*>(u"salesProductCard"_s, Qt::FindDirectChildrenOnly))
        card->setEnabled(!m_completing);
}
