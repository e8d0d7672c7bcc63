/*
 * Lays out the wide products page, a sidebar beside a toolbar and a scrolled body with the figures
 * and the list, and feeds all of them from one set of inputs. setInputs replaces the stored inputs
 * and refresh passes them on, choosing between the message and the table. Scrolling, a changed
 * scroll range and a refresh each lead to askMoreNearEnd, which requests further rows; m_askedAt
 * remembers the row count of the last request. Resizing the body decides whether figures or list
 * come first.
 */
#include "Pages/stock/products/product_desktop_page.h"

#include "Pages/stock/products/product_desktop_sidebar.h"
#include "Pages/stock/products/product_desktop_stats.h"
#include "Pages/stock/products/product_desktop_table.h"
#include "Pages/stock/products/product_desktop_toolbar.h"
#include "Pages/stock/products/product_state_message.h"
#include "Pages/stock/products/products_theme.h"
#include "providers/currency_provider.h"
#include "services/stock/product_values.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

ProductDesktopPage::ProductDesktopPage(const ProductDesktopInputs& inputs, ProductSearchText* searchText,
                                       const ProductDesktopActions& actions, const Palette& palette,
                                       QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_actions(actions)
    , m_palette(palette) {
    setObjectName(u"productDesktopPage"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new ProductDesktopSidebar(palette, actions, this);
    row->addWidget(m_sidebar);
    m_sidebarLine = new QWidget(this);
    m_sidebarLine->setFixedWidth(1);
    m_sidebarLine->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(m_sidebarLine);

    auto* content = new QWidget(this);
    content->setObjectName(u"productsContent"_s);
    content->setMaximumWidth(T::Size::contentMaxWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new ProductDesktopToolbar(searchText, palette, actions, content);
    column->addWidget(m_toolbar);

    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName(u"productsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, and as there is no horizontal scroll bar its contents
    // have to fit that width. It also means that a resized page reaches order() as a resize of the
    // body.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    m_scrollBody = new QWidget;
    m_scrollBody->setObjectName(u"productsScrollBody"_s);
    auto* body = m_body = new QVBoxLayout(m_scrollBody);
    body->setContentsMargins(T::Size::pagePadding, T::Size::pagePadding - 4, T::Size::pagePadding,
                             T::Size::pagePadding);
    body->setSpacing(20);
    m_stats = new ProductDesktopStats(palette, m_scrollBody);
    body->addWidget(m_stats);
    m_tableArea = new QStackedWidget(m_scrollBody);
    m_tableArea->setObjectName(u"productsTableArea"_s);
    m_message = new ProductStateMessage(palette, [this] {
        if (m_actions.onRefresh)
            m_actions.onRefresh();
    });
    m_table = new ProductDesktopTable(palette, actions);
    m_tableArea->addWidget(m_message);
    m_tableArea->addWidget(m_table);
    body->addWidget(m_tableArea);
    body->addStretch(1);
    m_scroll->setWidget(m_scrollBody);
    m_scrollBody->installEventFilter(this);
    // Scrolling asks without comparing with m_askedAt, so moving near the end again can repeat a
    // request for the same row count. The automatic paths do compare, or they could ask over and
    // over without the user doing anything.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { askMoreNearEnd(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // A list shorter than the page shows no scroll bar to reach its end with.
        if (int(m_inputs.filteredProducts.size()) != m_askedAt)
            askMoreNearEnd();
    });
    column->addWidget(m_scroll, 1);

    // The content column is centred in what the sidebar leaves.
    row->addStretch(0);
    // Only the content has a stretch factor, so it takes the free width first; once it reaches its
    // maximum width, the two stretches share the rest equally.
    row->addWidget(content, 1);
    row->addStretch(0);

    // The callback needs no new inputs: refresh() reads the currency symbol afresh and rebuilds
    // the money texts from the stored ones.
    CurrencyProvider::of(this, [this] { refresh(); });
    // The parts were built in this palette and styled by their own constructors: styling them again
    // here repolished every one of them and was most of the page's first block.
    restyle();
}

void ProductDesktopPage::setInputs(const ProductDesktopInputs& inputs) {
    m_inputs = inputs;
    refresh();
}

void ProductDesktopPage::refresh() {
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    m_sidebar->setInputs(m_inputs);
    m_toolbar->setInputs(m_inputs);
    m_stats->setInputs(m_inputs, productMoney(symbol, m_inputs.avgProfit));
    // The order of the tests is the rule: loading hides an error or rows still present in the
    // inputs, and an error hides rows. The table is given rows only in the last branch, so in the
    // other states it keeps its former ones out of sight.
    if (m_inputs.loading) {
        m_message->showLoading();
        m_tableArea->setCurrentWidget(m_message);
    } else if (m_inputs.error) {
        m_message->showError(*m_inputs.error);
        m_tableArea->setCurrentWidget(m_message);
    } else if (m_inputs.filteredProducts.isEmpty()) {
        m_message->showEmpty();
        m_tableArea->setCurrentWidget(m_message);
    } else {
        m_table->setRows(m_inputs.filteredProducts, m_inputs.sortColumn, m_inputs.ascending, symbol);
        m_tableArea->setCurrentWidget(m_table);
    }
    // The stacked area takes the height of the page it shows, not of its tallest page.
    for (int i = 0; i < m_tableArea->count(); ++i) {
        QWidget* page = m_tableArea->widget(i);
        // A stacked layout counts a page with an ignored vertical policy as having no height. With
        // a table 2000 high and a message 300 high, the area asks for 300 while the message is
        // shown.
        page->setSizePolicy(QSizePolicy::Preferred, page == m_tableArea->currentWidget()
                                                        ? QSizePolicy::Preferred
                                                        : QSizePolicy::Ignored);
    }
    // Only the height follows at once: the width is the body's, and a width taken from the table's
    // hint would draw its lines wider than the page until the next layout pass.
    m_tableArea->resize(m_tableArea->width(), m_tableArea->sizeHint().height());
    m_tableArea->updateGeometry();
    // Covers the case where new rows leave the scroll bar's value and range unchanged, so that
    // neither signal fires. The zero timer waits for the event loop, which also keeps onMore from
    // running inside setInputs. The count is compared again when the timer fires, because a range
    // change may have sent the request in the meantime.
    if (m_inputs.hasMore && int(m_inputs.filteredProducts.size()) != m_askedAt)
        QTimer::singleShot(0, this, [this] {
            if (int(m_inputs.filteredProducts.size()) != m_askedAt)
                askMoreNearEnd();
        });
}

void ProductDesktopPage::askMoreNearEnd() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A list too short to scroll has value and maximum both 0 and so counts as being at its end,
    // which lets pages load until the view is filled or hasMore turns false.
    if (!m_inputs.hasMore || !showsTable() || bar->value() < bar->maximum() - kMoreMargin)
        return;
    // Recorded before the action runs, because the action may hand in new inputs at once and
    // refresh() compares against this count. After a request at 40 rows, a refresh that still has
    // 40 does not ask again, while one with 80 may.
    m_askedAt = int(m_inputs.filteredProducts.size());
    if (m_actions.onMore)
        m_actions.onMore();
}

// Only watches: the event goes on to the body as usual. The body already has its new width when
// the filter sees the resize.
bool ProductDesktopPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollBody && event->type() == QEvent::Resize)
        order();
    return QWidget::eventFilter(watched, event);
}

void ProductDesktopPage::order() {
    // The stats' width is the body's less its padding; it does not wait for the body's layout.
    const int statsWidth = m_scrollBody->width() - 2 * T::Size::pagePadding;
    const bool first = ProductDesktopStats::columnsFor(statsWidth) == 1;
    // Resizes come in quick succession, so the layout is touched only when the order really
    // changes.
    if (first == listFirst())
        return;
    // Once the figures are taken out, the table area is at index 0. Inserting at 1 then puts them
    // right after the list and still before the closing stretch, and inserting at 0 puts them
    // above it.
    m_body->removeWidget(m_stats);
    m_body->insertWidget(first ? 1 : 0, m_stats);
}

// Read from the layout itself, so there is no separate flag that could disagree with what is
// shown.
bool ProductDesktopPage::listFirst() const {
    return m_body->indexOf(m_tableArea) < m_body->indexOf(m_stats);
}

bool ProductDesktopPage::showsTable() const {
    return m_tableArea->currentWidget() == m_table;
}

QLineEdit* ProductDesktopPage::searchField() const {
    return m_toolbar->searchField();
}

// The palette is stored first because restyle() and paintEvent read it from the member. The parts
// restyle themselves; restyle() covers just the widgets this page made directly.
void ProductDesktopPage::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_sidebar->setShopPalette(palette);
    m_toolbar->setShopPalette(palette);
    m_stats->setShopPalette(palette);
    m_message->setShopPalette(palette);
    m_table->setShopPalette(palette);
    restyle();
}

void ProductDesktopPage::restyle() {
    const Palette& palette = m_palette;
    m_sidebarLine->setStyleSheet(u"background: %1;"_s.arg(T::css(palette.border)));
    m_scroll->viewport()->setStyleSheet(u"background: %1;"_s.arg(T::css(palette.background)));
    // The rule finds the body by its object name, so it must match the name set in the
    // constructor.
    m_scrollBody->setStyleSheet(u"#productsScrollBody { background: %1; }"_s.arg(T::css(palette.background)));
    m_scroll->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"_s.arg(T::css(palette.border)));
    update();
}

void ProductDesktopPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Also colours the strips beside the content when the page is wider than the content's
    // maximum.
    painter.fillRect(rect(), m_palette.background);
}
