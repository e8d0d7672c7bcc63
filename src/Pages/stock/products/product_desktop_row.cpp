/*
 * Paints the lines of the catalogue table and says where their parts sit. paint() takes a row's
 * map and stripe flag from the model, turns the map into texts through cellTexts(), and places
 * them in the cells that ProductTableHeader::cellRects() gives for the line's size. The static
 * rectangles for the name and the two buttons come from those same cells and paint() draws with
 * them, so a click tested against them agrees with the picture.
 */
#include "Pages/stock/products/product_desktop_row.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_table_header.h"
#include "Pages/stock/products/product_table_model.h"
#include "Pages/stock/products/products_theme.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <tuple>

#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Only a null or invalid value gives the fallback; an empty string that is present comes back
// empty, which is why cellTexts() tests the barcode for emptiness as well.
QString textOr(const QVariant& value, const QString& fallback) {
    if (value.isNull() || !value.isValid())
        return fallback;
    return value.toString();
}

QString statusLabel(product::StockStatus status) {
    switch (status) {
    case product::StockStatus::OutOfStock:
        return LangService::t(u"products_out_of_stock"_s);
    case product::StockStatus::LowStock:
        return LangService::t(u"products_low_stock"_s);
    case product::StockStatus::InStock:
        break;
    }
    return LangService::t(u"products_in_stock"_s, {}, u"In Stock"_s);
}

} // namespace

ProductDesktopRow::ProductDesktopRow(const Palette& palette, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_palette(palette) {}

// Only stores the colours: lines already on screen change when the view next paints them. The same
// holds for the currency symbol.
void ProductDesktopRow::setShopPalette(const Palette& palette) {
    m_palette = palette;
}

void ProductDesktopRow::setCurrencySymbol(const QString& symbol) {
    m_symbol = symbol;
}

// cellRects() is given only a width and a height, so the line's own left and top are added here.
// The button is centred by height: a 32 px button in a 56 px line would start 12 px down.
QRect ProductDesktopRow::editRect(const QRect& line) {
    const QRect actions = ProductTableHeader::cellRects(line.width(), line.height()).last();
    const int top = line.top() + (line.height() - T::Size::rowButton) / 2;
    return QRect(line.left() + actions.left() + 6, top, T::Size::rowButton, T::Size::rowButton);
}

QRect ProductDesktopRow::deleteRect(const QRect& line) {
    return editRect(line).translated(T::Size::rowButton + 6, 0);
}

// The 4 px inset must match the cell lambda in paint(), which puts the icon tile at the inset left
// edge; the name then starts 10 px after the tile.
QRect ProductDesktopRow::nameRect(const QRect& line) {
    const QRect first = ProductTableHeader::cellRects(line.width(), line.height())
                            .first()
                            .translated(line.topLeft())
                            .adjusted(4, 0, -4, 0);
    return first.adjusted(T::Size::rowIconTile + 10, 0, 0, 0);
}

QStringList ProductDesktopRow::cellTexts(const QVariantMap& row) const {
    const QString barcode = textOr(row.value(u"barcode"_s), QString());
    // paint() picks these texts by position, so their order must stay that of the header's
    // columns. There are nine texts for ten cells, as the last cell holds the buttons.
    return {textOr(row.value(u"name"_s), LangService::t(u"products_unnamed"_s)),
            barcode.isEmpty() ? u"—"_s : barcode,
            textOr(row.value(u"category_name"_s), u"—"_s),
            textOr(row.value(u"supplier_name"_s), u"—"_s),
            QString::number(product::_toInt(row.value(u"stock_quantity"_s))),
            productMoney(m_symbol, product::_toDouble(row.value(u"buying_price"_s))),
            productMoney(m_symbol, product::_toDouble(row.value(u"selling_price"_s))),
            productMoney(m_symbol, product::profitOf(row)),
            statusLabel(product::stockStatusOf(row))};
}

QSize ProductDesktopRow::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // No width of its own: a line is as wide as the list, so its cells (and the buttons at its end)
    // never reach past what the list shows.
    return {0, T::Size::rowHeight};
}

void ProductDesktopRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariantMap row = index.data(ProductTableModel::RowRole).toMap();
    const bool striped = index.data(ProductTableModel::StripedRole).toBool();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const Palette& p = m_palette;
    const QRect line = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The hover tint is mixed from the plain surface and replaces the stripe, so striped and plain
    // lines look alike under the pointer.
    QColor fill = striped ? p.surfaceAlt : p.surface;
    if (hovered)
        fill = ProductPaint::mix(p.surface, p.primary, p.isDark ? 0.14 : 0.06);
    // The fill covers the whole line, so it comes first. The divider then takes the last pixel row
    // inside it: a line from 100, 50 px high, has bottom() 149.
    painter->fillRect(line, fill);
    // The hairline divider between lines.
    painter->fillRect(QRect(line.left(), line.bottom(), line.width(), 1), p.border);

    const QStringList texts = cellTexts(row);
    const QList<QRect> cells = ProductTableHeader::cellRects(line.width(), line.height());
    const auto cell = [&](int i) { return cells.at(i).translated(line.topLeft()).adjusted(4, 0, -4, 0); };
    const product::StockStatus status = product::stockStatusOf(row);
    const product::StockStatusColors colours = product::stockStatusColors(status);
    const QFont regular = ProductPaint::font(T::Font::body);
    const QFont bold = ProductPaint::font(T::Font::body, true);

    // 1: the icon tile and the name.
    const QRect first = cell(0);
    // QRect::center() is a whole pixel, and the 0.5 moves to that pixel's middle: a cell from 0,
    // 57 px high, has its centre at 28 and its true middle at 28.5.
    const QRectF tile(first.left(), first.center().y() - T::Size::rowIconTile / 2.0 + 0.5,
                      T::Size::rowIconTile, T::Size::rowIconTile);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ShopPaint::withAlpha(p.primary, p.isDark ? 0.22 : 0.12));
    painter->drawRoundedRect(tile, 9, 9);
    ShopPaint::glyph(*painter, tile, T::Icon::box, 17, p.primary);
    const QRect nameBox = nameRect(line);
    painter->setFont(bold);
    painter->setPen(p.textPrimary);
    painter->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(texts.at(0), Qt::ElideRight, nameBox.width()));

    // 2 to 4, 6, 7: plain texts.
    painter->setFont(regular);
    // These indices count from 0, one less than the numbers in the comments. 4 and 7 are left out
    // because they take colours of their own.
    for (int i : {1, 2, 3, 5, 6}) {
        painter->setPen(i <= 3 ? p.textSecondary : p.textPrimary);
        painter->drawText(cell(i), Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(texts.at(i), Qt::ElideRight, cell(i).width()));
    }
    // 5: the stock in the status colour.
    painter->setFont(bold);
    painter->setPen(colours.text);
    painter->drawText(cell(4), Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(texts.at(4), Qt::ElideRight, cell(4).width()));
    // 8: the profit, green from 0, red below.
    const double profit = product::profitOf(row);
    painter->setPen(QColor(profit >= 0 ? T::Colour::profitUp : T::Colour::profitDown));
    painter->drawText(cell(7), Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(texts.at(7), Qt::ElideRight, cell(7).width()));
    // 9: the status badge.
    const QFont badgeFont = ProductPaint::font(T::Font::small - 1, true);
    painter->setFont(badgeFont);
    const QFontMetrics badgeMetrics(badgeFont);
    const QRect statusCell = cell(8);
    // The 14 px leave 7 px at each side of the text. In a 100 px cell the text gets at most 86 px,
    // and a 50 px text makes a 64 px badge.
    const QString badgeText = badgeMetrics.elidedText(texts.at(8), Qt::ElideRight, statusCell.width() - 14);
    const int badgeWidth = std::min(statusCell.width(), badgeMetrics.horizontalAdvance(badgeText) + 14);
    const QRectF badge(statusCell.left(), statusCell.center().y() - 12 + 0.5, badgeWidth, 24);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.background);
    painter->drawRoundedRect(badge, 12, 12);
    painter->setPen(colours.text);
    painter->drawText(badge, Qt::AlignCenter, badgeText);
    // 10: edit and delete.
    for (const auto& [box, icon, colour] :
         {std::tuple{editRect(line), T::Icon::edit, p.primary},
          std::tuple{deleteRect(line), T::Icon::trash, QColor(T::Colour::danger)}}) {
        // The badge text left its pen set, which would otherwise outline the button.
        painter->setPen(Qt::NoPen);
        painter->setBrush(ShopPaint::withAlpha(colour, hovered ? 0.14 : 0.08));
        painter->drawRoundedRect(QRectF(box), 8, 8);
        ShopPaint::glyph(*painter, box, icon, 16, colour);
    }
    painter->restore();
}
