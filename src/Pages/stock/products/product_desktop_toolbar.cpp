/*
 * Lays out the search box, two pills and two buttons in one row or two, and passes their use on to
 * the owner's actions. It filters and sorts nothing itself: a choice goes out through an action,
 * and setInputs brings back the state that the pills should show. Each resize runs arrange, which
 * moves the search box between the two rows only when m_stacked has to change. The colours are
 * read from m_palette, so it is stored before restyle runs.
 */
#include "Pages/stock/products/product_desktop_toolbar.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/products/product_add_button.h"
#include "Pages/stock/products/product_dropdown_pill.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_search_text.h"
#include "Pages/stock/products/product_toolbar_icon_button.h"
#include "Pages/stock/products/products_theme.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Narrower than this, the search box shows too little of what is typed to be of use.
constexpr int kSearchMinWidth = 240;

} // namespace

ProductDesktopToolbar::ProductDesktopToolbar(ProductSearchText* searchText, const Palette& palette,
                                             const ProductDesktopActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_actions(actions) {
    setObjectName(u"productsToolbar"_s);
    auto* rows = new QVBoxLayout(this);
    // The extra pixel at the bottom leaves room for the divider that paintEvent draws there.
    rows->setContentsMargins(T::Size::pagePadding, T::Size::toolbarPadding, T::Size::pagePadding,
                             T::Size::toolbarPadding + 1);
    rows->setSpacing(T::Size::gap);
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(T::Size::gap);
    m_controlsRow = new QHBoxLayout;
    m_controlsRow->setSpacing(T::Size::gap);
    rows->addLayout(m_topRow);
    rows->addLayout(m_controlsRow);
    // All controls start in this row and the top row starts empty. That matches m_stacked being
    // false, which arrange relies on for its first move.
    QBoxLayout* row = m_controlsRow;

    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(u"productsSearchBox"_s);
    // Lets this plain widget paint the background and border that restyle gives it by style sheet.
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    m_searchBox->setFixedHeight(T::Size::control);
    auto* box = new QHBoxLayout(m_searchBox);
    box->setContentsMargins(14, 0, 10, 0);
    box->setSpacing(10);
    m_searchIcon = shopGlyph(T::Icon::search, 18, palette.textMuted, m_searchBox);
    box->addWidget(m_searchIcon);
    m_field = new QLineEdit(m_searchBox);
    m_field->setObjectName(u"productsSearchField"_s);
    m_field->setPlaceholderText(LangService::t(u"products_search_hint"_s));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setFrame(false);
    m_field->setFont(ProductPaint::font(T::Font::body + 1));
    m_field->setClearButtonEnabled(false);
    box->addWidget(m_field, 1);
    m_key = new QLabel(u"⌃F"_s, m_searchBox);
    m_key->setObjectName(u"productsSearchKey"_s);
    m_key->setAlignment(Qt::AlignCenter);
    m_key->setFont(ProductPaint::font(T::Font::small, true));
    m_key->setFixedHeight(T::Size::keyCap - 4);
    m_key->setMinimumWidth(T::Size::keyCap + 6);
    box->addWidget(m_key);
    // The box is the one stretching item, so it takes all the width the other controls leave.
    row->addWidget(m_searchBox, 1);
    searchText->bind(m_field);

    QStringList filterLabels;
    // Labels are added in enum order from 0, so a pill index and a ProductFilter value are the
    // same number. The callback below and setInputs both cast on that basis; skipping or
    // reordering a label would select the wrong filter.
    for (int i = 0; i < ProductCatalogue::filterCount; ++i)
        filterLabels << LangService::t(ProductCatalogue::filterKey(ProductFilter(i)));
    m_filter = new ProductDropdownPill(
        T::Icon::filter, 0, filterLabels,
        [this](int index) {
            if (m_actions.onFilter)
                m_actions.onFilter(ProductFilter(index));
        },
        palette, this);
    m_filter->setObjectName(u"productsFilterPill"_s);
    row->addWidget(m_filter);

    QStringList sortLabels;
    // The same rule ties these labels to ProductSortColumn. Entry 0 and the up arrow are only
    // starting values until setInputs is called.
    for (int i = 0; i < ProductCatalogue::sortColumnCount; ++i)
        sortLabels << ProductCatalogue::sortLabel(ProductSortColumn(i));
    m_sort = new ProductDropdownPill(
        T::Icon::arrowUp, 0, sortLabels,
        [this](int index) {
            if (m_actions.onSort)
                m_actions.onSort(ProductSortColumn(index));
        },
        palette, this);
    m_sort->setObjectName(u"productsSortPill"_s);
    row->addWidget(m_sort);

    m_refresh = new ProductToolbarIconButton(
        T::Icon::refresh, LangService::t(u"products_retry"_s) + u" (⌃R)"_s, palette,
        [this] {
            if (m_actions.onRefresh)
                m_actions.onRefresh();
        },
        this);
    m_refresh->setObjectName(u"productsRefreshButton"_s);
    row->addWidget(m_refresh);
    m_add = new ProductAddButton(
        palette,
        [this] {
            if (m_actions.onAdd)
                m_actions.onAdd();
        },
        this);
    m_add->setObjectName(u"productsAddButton"_s);
    row->addWidget(m_add);
    // Comes last because it styles the search box, field and key cap, which must exist by then.
    restyle();
}

void ProductDesktopToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

// Decides between one row and two. The search box needs at least kSearchMinWidth: with 240 pixels
// left it stays beside the controls, with 239 it moves to the top row.
void ProductDesktopToolbar::arrange(int width) {
    // Four controls add four gaps, just the number between five items when the search box shares
    // their row.
    int controls = 0;
    for (QWidget* control : {static_cast<QWidget*>(m_filter), static_cast<QWidget*>(m_sort),
                             static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_add)})
        controls += control->sizeHint().width() + T::Size::gap;
    const int room = width - 2 * T::Size::pagePadding - controls;
    const bool stacked = room < kSearchMinWidth;
    // The moves below assume the opposite state. Repeating one would add a second stretch, or take
    // a real control out of the row in place of the stretch.
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    if (stacked) {
        m_controlsRow->removeWidget(m_searchBox);
        m_topRow->addWidget(m_searchBox, 1);
        // The add button keeps to the end of its row.
        m_controlsRow->insertStretch(m_controlsRow->indexOf(m_add), 1);
    } else {
        m_topRow->removeWidget(m_searchBox);
        // Stacked, the row holds filter 0, sort 1, refresh 2, stretch 3 and add 4, so the item
        // before the add button is the stretch. takeAt hands over ownership, hence the delete.
        delete m_controlsRow->takeAt(m_controlsRow->indexOf(m_add) - 1);
        m_controlsRow->insertWidget(0, m_searchBox, 1);
    }
}

// Setting a pill this way does not run its callback, so the owner can call this from inside
// onFilter or onSort without starting a loop.
void ProductDesktopToolbar::setInputs(const ProductDesktopInputs& inputs) {
    m_filter->setCurrent(int(inputs.filter));
    m_sort->setCurrent(int(inputs.sortColumn));
    m_sort->setIcon(inputs.ascending ? T::Icon::arrowUp : T::Icon::arrowDown);
}

// The pills, buttons and search icon take the palette themselves; restyle covers the parts
// coloured by style sheet.
void ProductDesktopToolbar::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_filter->setShopPalette(palette);
    m_sort->setShopPalette(palette);
    m_refresh->setShopPalette(palette);
    m_add->setShopPalette(palette);
    m_searchIcon->setColour(palette.textMuted);
    restyle();
}

void ProductDesktopToolbar::restyle() {
    const Palette& p = m_palette;
    // The rule names the box by its object name, so the border and rounding do not spread to the
    // field and key cap inside it.
    m_searchBox->setStyleSheet(
        u"#productsSearchBox { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            T::css(p.surfaceAlt), T::css(p.border)));
    m_field->setStyleSheet(
        u"QLineEdit { background: transparent; color: %1; border: none; }"_s.arg(T::css(p.textPrimary)));
    // The placeholder has its own palette role, which lets it be muted while typed text keeps the
    // primary colour.
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, p.textMuted);
    fieldPalette.setColor(QPalette::Text, p.textPrimary);
    m_field->setPalette(fieldPalette);
    m_key->setStyleSheet(
        u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px;"
        " padding: 0 6px; }"_s.arg(T::css(p.textSecondary), T::css(p.surface), T::css(p.border)));
    update();
}

void ProductDesktopToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.surface);
    // The divider is the last pixel row: at a height of 70 it lies at y = 69, in the extra margin
    // pixel.
    painter.fillRect(QRect(0, height() - 1, width(), 1), m_palette.border);
}
