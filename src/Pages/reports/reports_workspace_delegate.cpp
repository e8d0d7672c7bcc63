/*
 * Paints one workspace entry as an icon, a bold name and a capsule with the type's label. The list
 * gets there through the delegate's paint, which reads name and type from the model's roles; the
 * closed picker calls the same static function with its own box, so both look alike. The pill is
 * measured before the name is drawn, because the name is cut to the room the pill leaves.
 */
#include "Pages/reports/reports_workspace_delegate.h"

#include "Pages/reports/reports_pill.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QFontMetricsF>
#include <QPainter>

namespace T = ReportsTheme::Picker;

char32_t ReportsWorkspaceDelegate::iconFor(const QString& type) {
    // Only the exact text "personal" counts. An empty or unknown type is shown as business, here
    // and in typeLabel, so icon and label agree.
    return type == QStringLiteral("personal") ? ReportsTheme::Icon::person : ReportsTheme::Icon::business;
}

QString ReportsWorkspaceDelegate::typeLabel(const QString& type) {
    return LangService::t(type == QStringLiteral("personal")
                              ? QStringLiteral("reports_workspace_type_personal")
                              : QStringLiteral("reports_workspace_type_business"));
}

void ReportsWorkspaceDelegate::paintEntry(QPainter& painter, const QRectF& box, const QString& name,
                                          const QString& type, const QFont& font) {
    // Placed from the left, then mirrored inside `box` in a right-to-left layout; the texts are
    // aligned absolutely, as the painter of a right-to-left widget would mirror them once more.
    const bool rtl = painter.layoutDirection() == Qt::RightToLeft;
    const auto place = [&](const QRectF& r) {
        // Swaps the distances to the two edges: in a box from 0 to 200, a rectangle from 10 to 30
        // lands at 170 to 190.
        return rtl ? QRectF(box.left() + box.right() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    const QString pill = typeLabel(type);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(IconFont::font(T::iconSize));
    painter.setPen(QColor::fromRgba(T::icon));
    const QRectF iconBox(box.left(), box.top(), T::iconSize + 4, box.height());
    painter.drawText(place(iconBox), Qt::AlignCenter, IconFont::glyph(iconFor(type)));

    QFont pillFont = font;
    pillFont.setPixelSize(T::pillTextSize);
    pillFont.setBold(true);
    // The 16 is twice the side padding of 8 that ReportsPill::paint adds, and must change with it.
    // That function starts at the box's left edge and uses its own width, so a mismatch would
    // shift the mirrored pill.
    const qreal pillWidth = QFontMetricsF(pillFont).horizontalAdvance(pill) + 16;
    QFont nameFont = font;
    nameFont.setPixelSize(T::textSize);
    nameFont.setBold(true);
    const QFontMetricsF metrics(nameFont);
    const qreal nameLeft = iconBox.right() + 10;
    // In a box 300 wide the name starts at 22 + 10 = 32; a pill of 60 and its gap of 10 leave 198.
    // A box too narrow gives 0, not a negative width.
    const qreal nameRoom = std::max<qreal>(0, box.right() - nameLeft - pillWidth - 10);
    const QString shown = metrics.elidedText(name, Qt::ElideRight, nameRoom);
    painter.setFont(nameFont);
    painter.setPen(QColor::fromRgba(T::text));
    painter.drawText(place(QRectF(nameLeft, box.top(), nameRoom, box.height())),
                     (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, shown);

    painter.setFont(pillFont);
    const qreal pillHeight = QFontMetricsF(pillFont).height() + 6;
    // Follows the text as shown, not the room kept for it, so a short name has its pill close by.
    const qreal pillLeft = nameLeft + metrics.horizontalAdvance(shown) + 10;
    ReportsPill::paint(painter,
                       place(QRectF(pillLeft, box.center().y() - pillHeight / 2, pillWidth, pillHeight)),
                       pill, QColor::fromRgba(T::pillText), QColor::fromRgba(T::pillFill));
    painter.restore();
}

void ReportsWorkspaceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    painter->save();
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
        painter->fillRect(option.rect, QColor::fromRgba(T::highlight));
    painter->restore();
    const QRectF box = QRectF(option.rect).adjusted(14, 0, -14, 0);
    paintEntry(*painter, box, index.data(Qt::DisplayRole).toString(), index.data(typeRole).toString(),
               option.font);
}

QSize ReportsWorkspaceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Raises a row to at least 44 px; a taller one from the base class stays.
    size.setHeight(std::max(size.height(), 44));
    return size;
}
