/*
 * Builds the whole sidebar once in the constructor and afterwards only updates it: setInputs()
 * rewrites the figures, the width and the selected filter, and setShopPalette() recolours the
 * parts. The stat rows live in parallel lists (tiles, labels, values, colours) that share one
 * index, which is also the number in their object names. Clicks change nothing here; they go out
 * through the actions, and a tile becomes selected when setInputs() brings the new filter back.
 */
#include "Pages/stock/products/product_desktop_sidebar.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_line.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_sidebar_action_button.h"
#include "Pages/stock/products/product_sidebar_filter_tile.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Indexed by the number of the ProductFilter, so the order must follow that enum and there must be
// an icon for each number below ProductCatalogue::filterCount.
const char32_t kFilterIcons[] = {T::Icon::grid, T::Icon::warning, T::Icon::star, T::Icon::box};

} // namespace

ProductDesktopSidebar::ProductDesktopSidebar(const Palette& palette, const ProductDesktopActions& actions,
                                             QWidget* parent)
    : QScrollArea(parent)
    , m_palette(palette)
    , m_actions(actions)
    , m_body(new QWidget) {
    setObjectName(u"productsSidebar"_s);
    setFrameShape(QFrame::NoFrame);
    // The body is stretched to the viewport's width. As the horizontal bar is off, anything that
    // forced the body wider would be cut off and out of reach.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(T::Size::sidebarFull);
    m_body->setObjectName(u"productsSidebarBody"_s);

    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(18, 22, 18, 22);
    column->setSpacing(6);

    m_title = new QLabel(LangService::t(u"products_title"_s), m_body);
    m_title->setObjectName(u"sidebarTitle"_s);
    m_title->setFont(ProductPaint::font(T::Font::title - 2, true));
    column->addWidget(m_title);
    m_title->setMinimumWidth(0);
    // With the Ignored policy the layout disregards the label's own width, so a long translated
    // title cannot widen the body past the sidebar. The count below gets the same policy for the
    // same reason.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count = new QLabel(m_body);
    m_count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count->setObjectName(u"sidebarCount"_s);
    m_count->setFont(ProductPaint::font(T::Font::body));
    column->addWidget(m_count);
    column->addSpacing(14);

    m_card = new QWidget(m_body);
    m_card->setObjectName(u"sidebarCard"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(12, 6, 12, 6);
    card->setSpacing(0);
    // The colours, icons and keys are matched by index, and setInputs() fills the values in the
    // same order: 0 for all products, 1 for low stock, 2 for out of stock. A change of order must
    // be made in all of them.
    const QList<QColor> colours{m_palette.primary, m_palette.warning, QColor(T::Colour::danger)};
    const char32_t statIcons[] = {T::Icon::box, T::Icon::warning, T::Icon::noStock};
    const QString statKeys[] = {u"products_title"_s, u"products_low_stock"_s, u"products_out_of_stock"_s};
    for (int i = 0; i < 3; ++i) {
        // A divider goes before each row but the first, so three rows get two dividers.
        if (i > 0) {
            auto* line = new QWidget(m_card);
            line->setObjectName(u"sidebarDivider"_s);
            line->setFixedHeight(1);
            line->setAttribute(Qt::WA_StyledBackground);
            card->addWidget(line);
        }
        // Kept so that restyle() can colour the tile and its glyph again; it must be appended in
        // step with the tile that statRow() adds.
        m_statColours.append(colours.at(i));
        card->addWidget(statRow(i, statIcons[i], colours.at(i), LangService::t(statKeys[i])));
    }
    column->addWidget(m_card);
    column->addSpacing(18);

    auto heading = [this, column](const QString& text) {
        auto* label = new QLabel(text.toUpper(), m_body);
        label->setObjectName(u"sidebarHeading"_s);
        label->setFont(ProductPaint::font(T::Font::small, true));
        column->addWidget(label);
        column->addSpacing(4);
    };
    heading(LangService::t(u"stock_quick_actions"_s));
    auto* add = new ProductSidebarActionButton(
        T::Icon::plus, LangService::t(u"products_add"_s), true, m_palette,
        [this] {
            // An action that was left unset makes the click do nothing.
            if (m_actions.onAdd)
                m_actions.onAdd();
        },
        m_body);
    add->setObjectName(u"sidebarAdd"_s);
    auto* refresh = new ProductSidebarActionButton(
        T::Icon::refresh, LangService::t(u"products_retry"_s), false, m_palette,
        [this] {
            if (m_actions.onRefresh)
                m_actions.onRefresh();
        },
        m_body);
    refresh->setObjectName(u"sidebarRefresh"_s);
    // setShopPalette() casts the entries of this list to ProductHoverButton without a check, so
    // only buttons of that class may be added.
    m_buttons = {add, refresh};
    column->addWidget(add);
    column->addWidget(refresh);
    column->addSpacing(18);

    heading(LangService::t(u"products_all"_s));
    for (int i = 0; i < ProductCatalogue::filterCount; ++i) {
        // The loop number serves as filter value, icon index and object name suffix at once.
        // setInputs() relies on this too when it turns a tile's position back into a filter.
        const auto filter = ProductFilter(i);
        auto* tile = new ProductSidebarFilterTile(
            LangService::t(ProductCatalogue::filterKey(filter)), kFilterIcons[i], i == 0, m_palette,
            [this, filter] {
                if (m_actions.onFilter)
                    m_actions.onFilter(filter);
            },
            m_body);
        tile->setObjectName(u"sidebarFilter_%1"_s.arg(i));
        m_tiles.append(tile);
        column->addWidget(tile);
    }
    // Takes up the spare height of a tall window, so the parts above stay together at the top.
    column->addStretch(1);
    // The scroll area takes ownership of the body here, which was created without a parent.
    // restyle() comes last because it walks the lists filled above.
    setWidget(m_body);
    restyle();
}

// Builds one line of the card and appends its tile, label and value to the lists, so the calls
// must come in index order. The glyph is a child of the tile, which is how restyle() finds it
// again.
QWidget* ProductDesktopSidebar::statRow(int index, char32_t icon, const QColor& colour,
                                        const QString& label) {
    auto* row = new QWidget(m_card);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 9, 0, 9);
    line->setSpacing(10);
    auto* tile = new QWidget(row);
    tile->setObjectName(u"sidebarStatTile_%1"_s.arg(index));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setFixedSize(T::Size::sidebarStatTile, T::Size::sidebarStatTile);
    auto* inTile = new QHBoxLayout(tile);
    inTile->setContentsMargins(0, 0, 0, 0);
    inTile->addWidget(shopGlyph(icon, 16, colour, tile), 0, Qt::AlignCenter);
    m_statTiles.append(tile);
    line->addWidget(tile);
    auto* name = productLine(label, ProductPaint::font(T::Font::body), m_palette.textSecondary, row);
    // The name takes the stretch and may shrink below its text's width, so in the compact sidebar
    // the figure beside it keeps its room.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_statLabels.append(name);
    line->addWidget(name, 1);
    auto* value = new QLabel(u"0"_s, row);
    value->setObjectName(u"sidebarStat_%1"_s.arg(index));
    value->setFont(ProductPaint::font(T::Font::body + 2, true));
    m_statValues.append(value);
    line->addWidget(value);
    return row;
}

void ProductDesktopSidebar::setInputs(const ProductDesktopInputs& inputs) {
    setFixedWidth(inputs.compact ? T::Size::sidebarCompact : T::Size::sidebarFull);
    const QLocale figures = LangService::locale();
    const QString all = figures.toString(inputs.productCount);
    m_count->setText(all + u" "_s + LangService::t(u"products_count_suffix"_s));
    m_statValues.at(0)->setText(all);
    m_statValues.at(1)->setText(figures.toString(inputs.lowStockCount));
    m_statValues.at(2)->setText(figures.toString(inputs.outOfStockCount));
    // Each tile is set, not just the new one, so the former selection is cleared: with filter 2,
    // tile 2 is selected and the others are not.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setSelected(ProductFilter(i) == inputs.filter);
}

// The colours of the first two rows follow the palette, while the third keeps the theme's fixed
// danger colour. They must be replaced before restyle() reads them.
void ProductDesktopSidebar::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_statColours[0] = palette.primary;
    m_statColours[1] = palette.warning;
    for (QWidget* button : std::as_const(m_buttons))
        static_cast<ProductHoverButton*>(button)->setShopPalette(palette);
    for (ProductSidebarFilterTile* tile : std::as_const(m_tiles))
        tile->setShopPalette(palette);
    restyle();
}

void ProductDesktopSidebar::restyle() {
    const Palette& p = m_palette;
    // One sheet for the whole body, its parts picked by name: a sheet of their own on each label
    // and tile made each its own style, built and polished apart, most of the sidebar's cost.
    QString sheet = u"#productsSidebarBody { background: %1; }"
                    "#sidebarTitle { color: %2; }"
                    "#sidebarCount { color: %3; }"
                    "#sidebarCard { background: %1; border: 1px solid %4; border-radius: 14px; }"
                    "#sidebarDivider { background: %4; }"
                    "#sidebarHeading { color: %5; letter-spacing: 1px; }"_s.arg(
                        T::css(p.surface), T::css(p.textPrimary), T::css(p.textSecondary), T::css(p.border),
                        T::css(p.textMuted));
    // For row 1 this adds rules for "#sidebarStatTile_1" and "#sidebarStat_1", the names given in
    // statRow(). The glyph and the label take their colours by call instead of from the sheet.
    for (int i = 0; i < m_statTiles.size(); ++i) {
        sheet += u"#sidebarStatTile_%1 { background: %2; border-radius: 9px; }"
                 "#sidebarStat_%1 { color: %3; }"_s.arg(
                     QString::number(i), T::css(ShopPaint::withAlpha(m_statColours.at(i), 0.14)),
                     T::css(p.textPrimary));
        if (auto* glyph = m_statTiles.at(i)->findChild<IconGlyph*>())
            glyph->setColour(m_statColours.at(i));
        m_statLabels.at(i)->setColour(p.textSecondary);
    }
    m_body->setStyleSheet(sheet);
    // The viewport and the scroll bar lie outside the body, so the body's sheet does not reach
    // them and they need their own.
    viewport()->setStyleSheet(u"background: %1;"_s.arg(T::css(p.surface)));
    verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 8px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 4px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"_s.arg(T::css(p.border)));
    update();
}
