/*
 * Draws a record directly with a painter, so a long list needs no widgets per row. sizeHint()
 * reserves the card height plus a gap, cardRect() takes the gap off again, and the delete, amount
 * and edit rectangles are all derived from that card. paint() uses these same functions, so code
 * that tests a click against them agrees with what is on screen. The format set through
 * setFormat() is shared by the drawn amount and its measured width.
 */
#include "Pages/records/record_row_delegate.h"

#include "Pages/records/all_records_model.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {

// The paddings equal the left and right margins of the card layout in RecordRow, which this
// drawing has to resemble; change them together.
constexpr int kPadStart = 12;
constexpr int kPadEnd = 14;
constexpr int kDeleteWidth = 30;
constexpr int kEditWidth = 90;

// A rectangle laid out from the leading edge, mirrored for right-to-left.
QRect mirrored(const QRect& inside, const QRect& r, Qt::LayoutDirection direction) {
    // Only an explicit RightToLeft mirrors; any other value leaves the rectangle as laid out.
    if (direction != Qt::RightToLeft)
        return r;
    // Keeps the size and swaps the distances to the two edges. Inside a card spanning 0 to 399, a
    // rectangle from 12 to 51 gets left = 0 + 399 - 51 = 348 and ends at 387, again 12 pixels from
    // its edge.
    return QRect(inside.left() + inside.right() - r.right(), r.top(), r.width(), r.height());
}

} // namespace

RecordRowDelegate::RecordRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_fmt(QString(), QString()) {}

QSize RecordRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The gap belongs to the item itself, so rows are spaced without any spacing set on the view.
    // Both this and cardRect() must use kGap, or cards would overlap the gap or come out too
    // short.
    return QSize(option.rect.width(), T::Size::rowHeight + kGap);
}

QRect RecordRowDelegate::cardRect(const QRect& row) {
    return row.adjusted(0, 0, 0, -kGap);
}

// QRect::right() is the last pixel inside, hence the + 1. For a card from 0 to 399 the left edge
// is 399 - 14 - 30 + 1 = 356, so the button covers 356 to 385 and leaves 14 pixels free. It takes
// the full card height as its area.
QRect RecordRowDelegate::deleteRect(const QRect& row, Qt::LayoutDirection direction) {
    const QRect card = cardRect(row);
    return mirrored(card,
                    QRect(card.right() - kPadEnd - kDeleteWidth + 1, card.top(), kDeleteWidth, card.height()),
                    direction);
}

QRect RecordRowDelegate::amountRect(const QRect& row, const Record& record,
                                    Qt::LayoutDirection direction) const {
    const QRect card = cardRect(row);
    // Must use the font and text that paint() uses, or the amount would not fit its rectangle.
    const int width =
        QFontMetrics(S::font(T::Size::amountSize, true)).horizontalAdvance(S::signedAmount(record, m_fmt));
    // Ends 12 pixels before the delete button: with a card from 0 to 399 that is 399 - 14 - 30 -
    // 12 = 343, and an amount 60 wide covers 284 to 343.
    const int right = card.right() - kPadEnd - kDeleteWidth - 12;
    return mirrored(card, QRect(right - width + 1, card.top() + 12, width, 24), direction);
}

// Ends at the same edge as the amount. The width is fixed, so the function can be static and needs
// neither record nor format. The amount occupies rows 12 to 35 of the card and this hint 38 to 57,
// so the two do not touch.
QRect RecordRowDelegate::editRect(const QRect& row, Qt::LayoutDirection direction) {
    const QRect card = cardRect(row);
    const int right = card.right() - kPadEnd - kDeleteWidth - 12;
    return mirrored(card, QRect(right - kEditWidth + 1, card.top() + 38, kEditWidth, 20), direction);
}

void RecordRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The cast looks at the index's own model. With a proxy model between view and source it would
    // fail, and the item would stay blank.
    const auto* model = qobject_cast<const AllRecordsModel*>(index.model());
    if (!model)
        return;
    const Record& record = model->at(index.row());
    const Qt::LayoutDirection direction = option.direction;
    const QRect card = cardRect(option.rect);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const QRgb accent = record.isSale() ? T::Colour::sale : T::Colour::expense;

    // The view's painter is shared between items, so pen, brush, font and direction have to be put
    // back by the restore() at the end. The early return above comes before this, which keeps the
    // two calls paired.
    painter->save();
    // Lets the painter resolve the leading and trailing text alignments below; rectangles are not
    // affected and go through mirrored().
    painter->setLayoutDirection(direction);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel inward, a 1px pen centred on the path fills whole pixels; on the integer edge
    // it would blur over two.
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), T::Size::rowRadius,
                           T::Size::rowRadius);
    painter->fillPath(outline, QColor::fromRgb(T::Colour::surface));
    painter->setPen(QPen(QColor::fromRgb(focused ? T::Colour::profit : T::Colour::border), focused ? 2 : 1));
    painter->drawPath(outline);

    // Badge.
    const QRect badge = mirrored(card,
                                 QRect(card.left() + kPadStart, card.center().y() - T::Size::badgeSize / 2,
                                       T::Size::badgeSize, T::Size::badgeSize),
                                 direction);
    painter->setPen(Qt::NoPen);
    painter->setBrush(S::tint(accent, T::Tint::badge));
    painter->drawRoundedRect(badge, T::Size::badgeRadius, T::Size::badgeRadius);
    painter->setPen(QColor::fromRgb(accent));
    painter->setFont(IconFont::font(T::Size::badgeIconSize));
    painter->drawText(badge, Qt::AlignCenter,
                      IconFont::glyph(record.isSale() ? T::Icon::sale : T::Icon::expense));

    // Trailing column: amount over the edit hint, then the delete button.
    const QRect amount = amountRect(option.rect, record, direction);
    const QRect edit = editRect(option.rect, direction);
    const QRect remove = deleteRect(option.rect, direction);
    const Qt::Alignment trailing = Qt::AlignTrailing | Qt::AlignVCenter;
    // No pen is set here: the amount takes the accent colour still active from the badge glyph, so
    // a setPen() in between would recolour it.
    painter->setFont(S::font(T::Size::amountSize, true));
    painter->drawText(amount, trailing, S::signedAmount(record, m_fmt));
    const QString editText = LangService::t(u"record_edit"_s);
    const QFont small = S::font(T::Size::smallSize);
    const int editWidth = QFontMetrics(small).horizontalAdvance(editText);
    painter->setPen(QColor::fromRgb(T::Colour::faint));
    painter->setFont(small);
    painter->drawText(edit, trailing, editText);
    // The pencil sits beside the text as measured, not beside the 90 pixel rectangle. Left to
    // right, with the rectangle ending at 343 and text 30 wide, the text covers 314 to 343 and the
    // pencil starts at 343 - 30 - 16 = 297 and ends at 310.
    const QRect pencil = direction == Qt::RightToLeft
                             ? QRect(edit.left() + editWidth + 2, edit.top(), 14, edit.height())
                             : QRect(edit.right() - editWidth - 16, edit.top(), 14, edit.height());
    painter->setFont(IconFont::font(12));
    painter->drawText(pencil, Qt::AlignCenter, IconFont::glyph(T::Icon::pencil));
    painter->setFont(IconFont::font(18));
    painter->drawText(remove, Qt::AlignCenter, IconFont::glyph(T::Icon::trash));

    // Middle: label, note, date pill.
    const int textStart = card.left() + kPadStart + T::Size::badgeSize + 12;
    const int textEnd = std::min(amount.left(), edit.left()) - 12;
    QRect middle(textStart, card.top() + 10, std::max(0, textEnd - textStart), card.height() - 20);
    middle = mirrored(card, middle, direction);
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    const QString note = record.note().value_or(QString());
    const QFont labelFont = S::font(T::Size::labelSize, true);
    const QFont noteFont = S::font(T::Size::noteSize);
    const QFont pillFont = S::font(T::Size::pillSize, true);
    // Running top edge for the three lines. Starting at 10, a label 20 high moves it to 32 and a
    // note 17 high to 51; without a note the pill moves up to 32.
    int y = middle.top();
    painter->setPen(QColor::fromRgb(T::Colour::text));
    painter->setFont(labelFont);
    const int labelHeight = QFontMetrics(labelFont).height();
    painter->drawText(QRect(middle.left(), y, middle.width(), labelHeight), leading,
                      QFontMetrics(labelFont).elidedText(record.label(), Qt::ElideRight, middle.width()));
    y += labelHeight + 2;
    if (!note.isEmpty()) {
        painter->setPen(QColor::fromRgb(T::Colour::muted));
        painter->setFont(noteFont);
        const int noteHeight = QFontMetrics(noteFont).height();
        painter->drawText(QRect(middle.left(), y, middle.width(), noteHeight), leading,
                          QFontMetrics(noteFont).elidedText(note, Qt::ElideRight, middle.width()));
        y += noteHeight + 2;
    }
    const QString when = S::whenText(record, m_fmt);
    const QFontMetrics pillMetrics(pillFont);
    // Text width plus 16, but no wider than the column. Text of 80 gives a pill of 96 and is drawn
    // whole; if the column allows only 60, the text is elided to 52.
    QRect pill(middle.left(), y, std::min(middle.width(), pillMetrics.horizontalAdvance(when) + 16),
               pillMetrics.height() + 4);
    if (direction == Qt::RightToLeft)
        pill.moveRight(middle.right());
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(T::Colour::chip));
    painter->drawRoundedRect(pill, 8, 8);
    painter->setPen(QColor::fromRgb(T::Colour::muted));
    painter->setFont(pillFont);
    painter->drawText(pill, Qt::AlignCenter, pillMetrics.elidedText(when, Qt::ElideRight, pill.width() - 8));
    painter->restore();
}
