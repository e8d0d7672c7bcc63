/*
 * Lays out the four stat cards by hand instead of with a layout. A resize leads to place(), which
 * picks the columns for the width, sets each card's geometry and then fixes the widget's height to
 * match. heightForWidth() and place() share columnsFor() and cardHeight(), so the height reserved
 * is the height the cards fill.
 */
#include "Pages/stock/products/product_desktop_stats.h"

#include "Pages/stock/products/product_stat_card.h"
#include "Pages/stock/products/products_theme.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Cards keep their shape up to this height; wider cards grow no taller, so the stats never push
// the table off a short window.
constexpr int kMaxCardHeight = 96;

// The gaps are taken off before the width is shared out. With 14 px gaps and an aspect of 2.5, 700
// px in two columns give cards 343 px wide; their 137 px of height is cut to 96.
int cardHeight(int width, int columns) {
    const int cardWidth = (width - (columns - 1) * T::Size::statSpacing) / columns;
    return std::min(int(std::lround(cardWidth / T::Size::statAspect)), kMaxCardHeight);
}

} // namespace

ProductDesktopStats::ProductDesktopStats(const Palette& palette, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"productsStats"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The order must match the list of values in setInputs(), which is matched to the cards by
    // index.
    const QList<ProductStatSpec> specs{
        {T::Icon::box, LangService::t(u"products_title"_s), u"0"_s, QColor(T::Colour::tealFrom),
         QColor(T::Colour::tealTo)},
        {T::Icon::warning, LangService::t(u"products_low_stock"_s), u"0"_s, QColor(T::Colour::amberFrom),
         QColor(T::Colour::amberTo)},
        {T::Icon::noStock, LangService::t(u"products_out_of_stock"_s), u"0"_s, QColor(T::Colour::redFrom),
         QColor(T::Colour::redTo)},
        {T::Icon::trendUp, LangService::t(u"products_profit"_s), QString(), QColor(T::Colour::indigoFrom),
         QColor(T::Colour::indigoTo)},
    };
    for (int i = 0; i < specs.size(); ++i) {
        auto* card = new ProductStatCard(specs.at(i), palette, this);
        card->setObjectName(u"productsStat_%1"_s.arg(i));
        m_cards.append(card);
    }
}

void ProductDesktopStats::setInputs(const ProductDesktopInputs& inputs, const QString& moneyText) {
    const QLocale figures = LangService::locale();
    const QStringList values{figures.toString(inputs.productCount), figures.toString(inputs.lowStockCount),
                             figures.toString(inputs.outOfStockCount), moneyText};
    for (int i = 0; i < m_cards.size(); ++i) {
        // Starts from the card's present look and replaces only the value, so its icon, label and
        // colours stay.
        ProductStatSpec look = m_cards.at(i)->look();
        look.value = values.at(i);
        m_cards.at(i)->setSpec(look);
    }
}

void ProductDesktopStats::setShopPalette(const Palette& palette) {
    for (ProductStatCard* card : std::as_const(m_cards))
        card->setShopPalette(palette);
}

int ProductDesktopStats::columnsFor(int width) {
    if (width >= T::Layout::statsFourFrom)
        return 4;
    return width >= T::Layout::statsTwoFrom ? 2 : 1;
}

int ProductDesktopStats::heightForWidth(int width) const {
    const int columns = columnsFor(width);
    // Division rounded up, so a part-filled row counts as a row: four cards make one row in four
    // columns (7 / 4), two in two (5 / 2) and four in one.
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    return rows * cardHeight(width, columns) + (rows - 1) * T::Size::statSpacing;
}

QSize ProductDesktopStats::sizeHint() const {
    return {1000, heightForWidth(1000)};
}

void ProductDesktopStats::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ProductDesktopStats::place() {
    const int columns = columnsFor(width());
    const int cardWidth = (width() - (columns - 1) * T::Size::statSpacing) / columns;
    const int height = cardHeight(width(), columns);
    for (int i = 0; i < m_cards.size(); ++i) {
        // Cards fill the grid row by row: in two columns, card 3 lands in row 1, column 1, both
        // counted from 0.
        const int row = i / columns;
        const int column = i % columns;
        m_cards.at(i)->setGeometry(column * (cardWidth + T::Size::statSpacing),
                                   row * (height + T::Size::statSpacing), cardWidth, height);
    }
    // The height follows the width; the width never depends on it, so this settles at once.
    if (this->height() != heightForWidth(width()))
        setFixedHeight(heightForWidth(width()));
}
