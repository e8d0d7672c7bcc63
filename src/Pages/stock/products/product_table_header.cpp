/*
 * Draws the header cells and turns clicks into sort requests. cellRects() is the single source of
 * geometry for painting, hit testing and the cursor, while cellText() and cellColumn() give each
 * index its meaning, so their order has to agree. A click only reports a column through m_onSort;
 * the highlighted column and its arrow change when setSort() is called.
 */
#include "Pages/stock/products/product_table_header.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// The name gets the most room: names are what tell two products apart; codes, figures and the
// badge are short.
constexpr int kWeights[] = {12, 4, 3, 3, 3, 4, 4, 4, 4};
constexpr int kPadding = 16;

} // namespace

ProductTableHeader::ProductTableHeader(const Palette& palette, std::function<void(ProductSortColumn)> onSort,
                                       QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_onSort(std::move(onSort)) {
    setObjectName(u"productsTableHeader"_s);
    setFixedHeight(T::Size::headerHeight);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on plain hovering.
    setMouseTracking(true);
}

void ProductTableHeader::setSort(ProductSortColumn column, bool ascending) {
    m_column = column;
    m_ascending = ascending;
    update();
}

void ProductTableHeader::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

QString ProductTableHeader::cellText(int cell) {
    static const QStringList texts{u"Product"_s, u"Barcode"_s, u"Category"_s, u"Supplier"_s, u"Stock"_s,
                                   u"Buying"_s,  u"Selling"_s, u"Profit"_s,   u"Status"_s,   u"Actions"_s};
    return cell >= 0 && cell < texts.size() ? texts.at(cell) : QString();
}

std::optional<ProductSortColumn> ProductTableHeader::cellColumn(int cell) {
    // The indexes are positions in the list of cellText(), so a moved cell has to be moved here
    // too. Other cells, and the -1 that cellAt() returns for a miss, have no sort column.
    switch (cell) {
    case 0:
        return ProductSortColumn::name;
    case 4:
        return ProductSortColumn::stock;
    case 5:
        return ProductSortColumn::buying;
    case 6:
        return ProductSortColumn::selling;
    case 7:
        return ProductSortColumn::profit;
    default:
        return std::nullopt;
    }
}

QList<QRect> ProductTableHeader::cellRects(int width, int height) {
    QList<QRect> rects;
    // Clamped at zero so that a very narrow strip gives empty weighted cells rather than negative
    // widths; the actions cell keeps its full width.
    const int inner = std::max(0, width - 2 * kPadding - T::Size::actionsWidth);
    int weightSum = 0;
    for (int weight : kWeights)
        weightSum += weight;
    int x = kPadding;
    int used = 0;
    int weightSoFar = 0;
    // Each edge is computed from the running weight, not by adding rounded widths, so rounding
    // losses do not pile up. For a width of 900 and an actions width of 84, 784 px are shared by a
    // weight sum of 41: the first edges are 229 and 305, giving widths of 229 and 76.
    for (int weight : kWeights) {
        weightSoFar += weight;
        // Whole pixels that add up exactly to the shared width.
        const int end = inner * weightSoFar / weightSum;
        rects.append(QRect(x, 0, end - used, height));
        x += end - used;
        used = end;
    }
    rects.append(QRect(x, 0, T::Size::actionsWidth, height));
    return rects;
}

QRect ProductTableHeader::cellRect(int cell) const {
    const QList<QRect> rects = cellRects(width(), height());
    return cell >= 0 && cell < rects.size() ? rects.at(cell) : QRect();
}

QSize ProductTableHeader::sizeHint() const {
    return {900, T::Size::headerHeight};
}

int ProductTableHeader::cellAt(const QPoint& point) const {
    const QList<QRect> rects = cellRects(width(), height());
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(point))
            return i;
    }
    return -1;
}

void ProductTableHeader::mouseMoveEvent(QMouseEvent* event) {
    setCursor(cellColumn(cellAt(event->position().toPoint())) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ProductTableHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The cell under the pointer at release decides the column. A cell without one, or an
        // empty callback, does nothing here, and the event still goes on to the base class.
        if (const auto column = cellColumn(cellAt(event->position().toPoint())); column && m_onSort)
            m_onSort(*column);
    }
    QWidget::mouseReleaseEvent(event);
}

void ProductTableHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_palette.surfaceAlt);
    painter.fillRect(QRect(0, height() - 1, width(), 1), m_palette.border);
    const QFont font = ProductPaint::font(T::Font::small, true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QList<QRect> rects = cellRects(width(), height());
    for (int i = 0; i < rects.size(); ++i) {
        const auto column = cellColumn(i);
        // A cell without a sort column is never current, so the optional is tested before it is
        // read.
        const bool current = column && *column == m_column;
        painter.setPen(current ? m_palette.primary : m_palette.textSecondary);
        const QRect box = rects.at(i).adjusted(4, 0, -4, 0);
        // The current cell gives up 16 px of text width for the arrow, which is then placed 3 px
        // after the text as cut, not at the cell's edge.
        const QString text =
            metrics.elidedText(cellText(i), Qt::ElideRight, box.width() - (current ? 16 : 0));
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
        if (current) {
            const int x = box.left() + metrics.horizontalAdvance(text) + 3;
            ShopPaint::glyph(painter, QRectF(x, box.top(), 14, box.height()),
                             m_ascending ? T::Icon::arrowUp : T::Icon::arrowDown, 12, m_palette.primary);
        }
    }
}
