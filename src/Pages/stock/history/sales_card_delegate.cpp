/*
 * Paints a sale as a card directly from the model's record instead of through item data roles.
 * paint() sets everything at fixed offsets from the card's inner top, so a change to one block or
 * to cardHeight means checking the others. Right-to-left placement is worked out by hand for the
 * tile, the name, the pill and the figures. The delegate holds no state of its own, so texts are
 * measured and translated at each paint.
 */
#include "Pages/stock/history/sales_card_delegate.h"

#include "Pages/stock/history/sales_history_format.h"
#include "Pages/stock/history/sales_history_model.h"
#include "Pages/stock/history/sales_history_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
namespace F = SalesHistoryFormat;
namespace T = SalesHistoryTheme;

namespace {

// A label over its value. The colour is the value's alone; labels are drawn in grey.
struct Figure {
    QString label;
    QString value;
    QColor colour;
};

// Three figures side by side, each an equal share of `area`.
void drawFigures(QPainter* painter, const QRect& area, const QList<Figure>& figures, const QFont& base,
                 Qt::LayoutDirection direction) {
    // The list must not be empty, or this divides by zero. With three figures in 300 pixels each
    // share is 100, and the cells start at 0, 100 and 200, each 94 wide so that neighbours keep 6
    // pixels apart.
    const int share = area.width() / int(figures.size());
    for (int i = 0; i < figures.size(); ++i) {
        // Right to left the order is reversed: of three figures, number 0 goes into slot 2, at the
        // right.
        const int slot = direction == Qt::RightToLeft ? int(figures.size()) - 1 - i : i;
        const QRect cell(area.left() + slot * share, area.top(), share - 6, area.height());
        QFont label = base;
        label.setPixelSize(11);
        painter->setFont(label);
        painter->setPen(QColor::fromRgb(T::grey));
        const Qt::Alignment align = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        // The two texts meet near the middle of the cell. At a height of 38 the label sits at the
        // bottom of the upper 19 pixels and the value starts at 21.
        painter->drawText(cell.adjusted(0, 0, 0, -cell.height() / 2), align | Qt::AlignBottom,
                          QFontMetrics(label).elidedText(figures.at(i).label, Qt::ElideRight, cell.width()));
        QFont value = base;
        value.setPixelSize(13);
        value.setBold(true);
        painter->setFont(value);
        painter->setPen(figures.at(i).colour);
        painter->drawText(cell.adjusted(0, cell.height() / 2 + 2, 0, 0), align | Qt::AlignTop,
                          QFontMetrics(value).elidedText(figures.at(i).value, Qt::ElideRight, cell.width()));
    }
}

} // namespace

// The gap below the card belongs to the row: 196 + 12 = 208 pixels. paint() takes it off again,
// which leaves the space between cards.
QSize SalesCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), cardHeight + gap};
}

void SalesCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The index has to come straight from a SalesHistoryModel; behind a proxy model the cast gives
    // null and the row stays blank. Both early exits come before save(), so save and restore stay
    // paired.
    const auto* model = qobject_cast<const SalesHistoryModel*>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const SaleRecord& sale = model->at(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QColor ink = option.palette.color(QPalette::Text);
    const QColor surface = option.palette.color(QPalette::Base);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(14, 0, -14, -gap);
    QPainterPath outline;
    // The half pixel puts the one-pixel outline on pixel centres, which keeps its straight edges
    // sharp under antialiasing.
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter->fillPath(outline, surface);
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->drawPath(outline);

    // The content box is 168 pixels high (196 less 14 twice); the vertical offsets below count
    // from its top.
    const QRect inner = card.adjusted(14, 14, -14, -14);
    // The tile, the name with its pill, and the code.
    const QRect tile(rtl ? inner.right() - 46 : inner.left(), inner.top(), 46, 46);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(T::tealTint));
    painter->drawRoundedRect(tile, 12, 12);
    painter->setFont(IconFont::font(22));
    painter->setPen(QColor::fromRgb(T::tealDark));
    painter->drawText(tile, Qt::AlignCenter, IconFont::glyph(T::Icons::receipt));

    // The tile's 46 pixels and a gap of 12: name and code both start 58 pixels in.
    const int textStart = 46 + 12;
    QRect nameArea = rtl ? QRect(inner.left(), inner.top(), inner.width() - textStart, 22)
                         : QRect(inner.left() + textStart, inner.top(), inner.width() - textStart, 22);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QFont pillFont = option.font;
    pillFont.setPixelSize(11);
    pillFont.setBold(true);
    if (sale.isLowStock()) {
        // The pill keeps its room however long the name is.
        const QString low = LangService::t(u"sales_history_low_stock"_s);
        // The text plus 8 pixels on either side. A text 40 pixels wide makes a pill of 56, and the
        // name then gives up 64, the pill and a gap of 8.
        const int width = QFontMetrics(pillFont).horizontalAdvance(low) + 16;
        const QRect pill(rtl ? nameArea.left() : nameArea.right() - width, nameArea.top(), width, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgb(T::amberTint));
        painter->drawRoundedRect(pill, 10, 10);
        painter->setFont(pillFont);
        painter->setPen(QColor::fromRgb(T::amberText));
        painter->drawText(pill, Qt::AlignCenter, low);
        nameArea = rtl ? nameArea.adjusted(width + 8, 0, 0, 0) : nameArea.adjusted(0, 0, -(width + 8), 0);
    }
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(ink);
    // Drawn after the pill, because only then is the width left for the name known; a longer name
    // is cut with an ellipsis.
    painter->drawText(nameArea, align,
                      QFontMetrics(nameFont).elidedText(sale.name, Qt::ElideRight, nameArea.width()));
    QFont small = option.font;
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(QColor::fromRgb(T::grey));
    const QRect codeArea =
        rtl ? QRect(inner.left(), inner.top() + 24, inner.width() - textStart, 20)
            : QRect(inner.left() + textStart, inner.top() + 24, inner.width() - textStart, 20);
    painter->drawText(
        codeArea, align,
        QFontMetrics(small).elidedText(F::barcode(sale, LangService::t(u"sales_history_no_barcode"_s)),
                                       Qt::ElideRight, codeArea.width()));

    // The rule lies at 56, clear of the tile, which ends at 46, and of the code line, which ends
    // at 44.
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->drawLine(inner.left(), inner.top() + 56, inner.right(), inner.top() + 56);

    // The figure rows cover 64 to 102 and 108 to 146. The details panel uses the same format
    // helpers, so a sale reads alike in both places.
    const QRect firstRow(inner.left(), inner.top() + 64, inner.width(), 38);
    drawFigures(
        painter, firstRow,
        {{LangService::t(u"sales_history_qty_sold"_s), F::count(sale.quantity), ink},
         {LangService::t(u"sales_history_unit_price"_s), F::money(index.model(), sale.unitPrice), ink},
         {LangService::t(u"sales_history_discount"_s), F::discount(sale), F::discountColour(sale, ink)}},
        option.font, option.direction);
    const QRect secondRow(inner.left(), inner.top() + 108, inner.width(), 38);
    drawFigures(painter, secondRow,
                {{LangService::t(u"sales_history_profit"_s), F::money(index.model(), sale.profit()),
                  F::profitColour(sale)},
                 {LangService::t(u"sales_history_total_sale"_s), F::money(index.model(), sale.totalAmount),
                  QColor::fromRgb(T::teal)},
                 {LangService::t(u"sales_history_stock_left"_s), F::count(sale.stockQuantity),
                  F::stockColour(sale, ink)}},
                option.font, option.direction);
    painter->setFont(small);
    painter->setPen(QColor::fromRgb(T::grey));
    // Placed from the bottom: in a box of 168 pixels it starts at 149, just under the second row's
    // end at 146. A lower cardHeight would push the two into each other.
    painter->drawText(QRect(inner.left(), inner.bottom() - 18, inner.width(), 18), align,
                      F::longDate(sale.createdAt));
    painter->restore();
}
