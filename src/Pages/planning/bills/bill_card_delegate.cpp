/*
 * Draws a bill row pixel by pixel instead of with widgets. Boxes are worked out for left-to-right
 * and then flipped by mirrored(), so the arithmetic exists once for both directions. regions()
 * places the card and its three buttons; paint() draws into those places and the page hit-tests
 * against them, so both agree as long as they go through it. lookOf() picks one set of colours per
 * bill for the badge, tile and amount. The card's offset is read from BillCardMotion at paint time
 * and not stored here.
 */
#include "Pages/planning/bills/bill_card_delegate.h"

#include "Pages/planning/bills/bill_card_motion.h"
#include "Pages/planning/bills/bills_model.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPad = 14;
constexpr int kButtonHeight = 28;
constexpr int kButtonPad = 12;
constexpr int kRadius = 12;

constexpr QRgb kTeal = 0x1F6F78;
constexpr QRgb kMuted = 0x6B7280;
constexpr QRgb kText = 0x111827;
constexpr QRgb kRed = 0xDC2626;
constexpr QRgb kBorder = 0xE5E7EB;
constexpr QRgb kOverdueBorder = 0xFCA5A5;
constexpr QRgb kChip = 0xE0F2F1;
constexpr char32_t kTrash = 0xE4A6;
constexpr char32_t kCheckCircle = 0xE184;
constexpr char32_t kWarning = 0xE4E0;
constexpr char32_t kArrowOut = 0xE092;
constexpr char32_t kArrowIn = 0xE040;
constexpr char32_t kReceipt = 0xE3EC;
constexpr char32_t kCalendar = 0xE108;
constexpr char32_t kRepeat = 0xE3F6;
constexpr char32_t kPencil = 0xE3B4;
constexpr char32_t kUndo = 0xE08A;
constexpr char32_t kCheck = 0xE182;
constexpr int kTile = 40;
// buttonWidth() reserves this width plus a 5 pixel gap and drawButton() takes the same away again,
// so the two must change together.
constexpr int kButtonIcon = 14;

// The background fills the badge and the tile; the foreground draws the badge text, the icon and
// the amount.
struct StatusLook {
    QRgb background;
    QRgb foreground;
    char32_t icon;
};

// The first match wins, so the order is the priority: a lent bill that is also overdue gets the
// red look, not the violet one. A bill matching none of the tests falls through to the amber
// receipt.
StatusLook lookOf(const Bill& bill, const QDate& today) {
    if (bill.isDone())
        return {0xDCFCE7, 0x166534, kCheckCircle};
    if (bill.isOverdue(today))
        return {0xFEE2E2, kRed, kWarning};
    if (bill.isLent())
        return {0xEDE9FE, 0x6D28D9, kArrowOut};
    if (bill.isTheyReturned())
        return {0xE0F2FE, 0x0369A1, kArrowIn};
    return {0xFEF3C7, 0xB45309, kReceipt};
}

// The toggle's icon: an undo arrow where it takes a paid bill back, a check mark elsewhere.
char32_t toggleIconOf(BillTab tab) {
    return tab == BillTab::Paid ? kUndo : kCheck;
}

// Sizes follow the application font: at 10 points, a factor of 0.85 gives 8.5. Measuring and
// drawing must use the same factor and weight, or the text no longer fits its box.
QFont scaled(double factor, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QFont buttonFont() {
    return scaled(0.95, true);
}

// A rectangle laid out from the leading edge, mirrored for right-to-left.
QRect mirrored(const QRect& inside, const QRect& r, Qt::LayoutDirection direction) {
    if (direction != Qt::RightToLeft)
        return r;
    // Reflects about the middle of `inside`, keeping the size. In a card spanning 0 to 299, a 40
    // wide box at 14 ends at 53 and moves to 0 + 299 - 53 = 246, so it ends at 285, again 14 from
    // the edge.
    return QRect(inside.left() + inside.right() - r.right(), r.top(), r.width(), r.height());
}

int buttonWidth(const QString& text, bool withIcon) {
    return QFontMetrics(buttonFont()).horizontalAdvance(text) + 2 * kButtonPad +
           (withIcon ? kButtonIcon + 5 : 0);
}

// An outlined chip; with an icon, the icon leads the text, both centred together.
void drawButton(QPainter* painter, const QRect& box, const QString& text, QRgb colour, char32_t icon = 0) {
    painter->setPen(QPen(QColor::fromRgb(colour), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->setFont(buttonFont());
    if (!icon)
        return painter->drawText(box, Qt::AlignCenter, text);
    const QRect content = box.adjusted(kButtonPad, 0, -kButtonPad, 0);
    // The split follows the painter's direction, which paint() sets beforehand. Text 50 wide gives
    // a box of 50 + 24 + 19 = 93; placed at 0, its content runs from 12 to 80, the icon takes 12
    // to 25 and the text 31 to 80, the 50 it was measured at. Right to left, the icon takes 67 to
    // 80 instead.
    const bool rtl = painter->layoutDirection() == Qt::RightToLeft;
    const QRect iconBox = rtl ? QRect(content.right() - kButtonIcon + 1, box.top(), kButtonIcon, box.height())
                              : QRect(content.left(), box.top(), kButtonIcon, box.height());
    const QRect textBox =
        rtl ? content.adjusted(0, 0, -(kButtonIcon + 5), 0) : content.adjusted(kButtonIcon + 5, 0, 0, 0);
    painter->drawText(textBox, Qt::AlignCenter, text);
    painter->setFont(IconFont::font(kButtonIcon));
    painter->drawText(iconBox, Qt::AlignCenter, IconFont::glyph(icon));
}

// What a card dragged toward the start uncovers: red, with the delete icon and word at the end
// side, where the card has moved away from.
void drawDeleteStrip(QPainter* painter, const QRect& card, Qt::LayoutDirection direction) {
    QPainterPath strip;
    strip.addRoundedRect(QRectF(card), kRadius, kRadius);
    painter->fillPath(strip, QColor::fromRgb(kRed));
    const QString word = LangService::t(u"common_delete"_s);
    const QFont wordFont = scaled(1.0, true);
    const int iconSize = 18;
    const int wordWidth = QFontMetrics(wordFont).horizontalAdvance(word);
    const int end = card.right() - kPad - 6;
    const QRect wordBox(end - wordWidth + 1, card.top(), wordWidth, card.height());
    const QRect iconBox(wordBox.left() - 6 - iconSize, card.top(), iconSize, card.height());
    painter->setPen(Qt::white);
    painter->setFont(IconFont::font(iconSize));
    painter->drawText(mirrored(card, iconBox, direction), Qt::AlignCenter, IconFont::glyph(kTrash));
    painter->setFont(wordFont);
    painter->drawText(mirrored(card, wordBox, direction), Qt::AlignCenter, word);
}

} // namespace

// `motion` may be null, and cards are then painted at rest. It is not owned, so otherwise it has
// to outlive the delegate.
BillCardDelegate::BillCardDelegate(const BillCardMotion* motion, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_motion(motion) {}

// The gap belongs to the row: 150 + 8 = 158 tall. regions() takes the 8 off again at the bottom.
QSize BillCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), cardHeight + gap);
}

// Gives the places at rest; a drag offset is not added. Widths come from the translated texts, so
// a result holds for the row and language it was computed with.
BillCardDelegate::Regions BillCardDelegate::regions(const QRect& row, const QModelIndex& index,
                                                    Qt::LayoutDirection direction) {
    Regions out;
    out.card = row.adjusted(0, 0, 0, -gap);
    // QRect::bottom() is the last pixel row inside, hence the + 1. For a card at 0, bottom is 149
    // and top is 149 - 14 - 28 + 1 = 108; the button covers 108 to 135 and leaves 14 below.
    const int top = out.card.bottom() - kPad - kButtonHeight + 1;
    const int toggleWidth = buttonWidth(index.data(BillsModel::ToggleTextRole).toString(), true);
    const int editWidth = buttonWidth(LangService::t(u"common_edit"_s), true);
    const int deleteWidth = buttonWidth(LangService::t(u"common_delete"_s), false);
    const int start = out.card.left() + kPad;
    out.toggle = mirrored(out.card, QRect(start, top, toggleWidth, kButtonHeight), direction);
    out.edit = mirrored(out.card, QRect(start + toggleWidth + 8, top, editWidth, kButtonHeight), direction);
    out.remove =
        mirrored(out.card, QRect(out.card.right() - kPad - deleteWidth + 1, top, deleteWidth, kButtonHeight),
                 direction);
    return out;
}

void BillCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // Needs the BillsModel itself on the view: behind a proxy model the cast gives null and the
    // row stays blank.
    const auto* model = qobject_cast<const BillsModel*>(index.model());
    if (!model)
        return;
    const Bill& bill = model->at(index.row());
    const Qt::LayoutDirection direction = option.direction;
    const Regions parts = regions(option.rect, index, direction);
    const QRect& card = parts.card;
    const bool overdue = index.data(BillsModel::OverdueRole).toBool();
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const StatusLook look = lookOf(bill, model->today());

    painter->save();
    painter->setLayoutDirection(direction);
    painter->setRenderHint(QPainter::Antialiasing);
    // The strip is painted before translate(), so it stays in place while everything after it
    // moves with the card. At offset 0 it is not painted.
    if (const double offset = m_motion ? m_motion->offset(bill.id()) : 0.0; offset != 0) {
        drawDeleteStrip(painter, card, direction);
        painter->translate(offset, 0);
    }
    if (overdue) {
        // A soft red shadow under an overdue card: a few widening rings, fainter outward.
        painter->setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 3; ++ring) {
            // Alpha runs 25, 16, 7 for rings 1 to 3. The vertical terms push each ring 1.5 pixels
            // down, so ring 3 reaches 0.5 above the card and 3.5 below it.
            painter->setPen(QPen(QColor(220, 38, 38, 34 - ring * 9), 1));
            painter->drawRoundedRect(QRectF(card).adjusted(-ring + 0.5, -ring + 2.5, ring - 0.5, ring + 0.5),
                                     kRadius + ring, kRadius + ring);
        }
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->fillPath(outline, Qt::white);
    // Focus outranks overdue for the border; the shadow and the red due text still mark an overdue
    // card.
    const QRgb border = focused ? kTeal : overdue ? kOverdueBorder : kBorder;
    painter->setPen(QPen(QColor::fromRgb(border), focused ? 2 : 1));
    painter->drawPath(outline);

    const QRect inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;

    // Badge at the trailing end of the first line.
    const QString badge = index.data(BillsModel::StatusTextRole).toString();
    const QFont badgeFont = scaled(0.85, true);
    const QFontMetrics badgeMetrics(badgeFont);
    const int badgeWidth = badgeMetrics.horizontalAdvance(badge) + 16;
    const int lineHeight = std::max(QFontMetrics(scaled(1.0, true)).height(), badgeMetrics.height() + 4);
    const QRect badgeBox = mirrored(
        card, QRect(inner.right() - badgeWidth + 1, inner.top(), badgeWidth, badgeMetrics.height() + 4),
        direction);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(look.background));
    painter->drawRoundedRect(badgeBox, 8, 8);
    painter->setPen(QColor::fromRgb(look.foreground));
    painter->setFont(badgeFont);
    painter->drawText(badgeBox, Qt::AlignCenter, badge);

    // The status tile, then the name, struck through once paid.
    const QRect tile = mirrored(card, QRect(inner.left(), inner.top(), kTile, kTile), direction);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(look.background));
    painter->drawRoundedRect(tile, 10, 10);
    painter->setPen(QColor::fromRgb(look.foreground));
    painter->setFont(IconFont::font(20));
    painter->drawText(tile, Qt::AlignCenter, IconFont::glyph(look.icon));
    const int textStart = inner.left() + kTile + 10;
    QFont nameFont = scaled(1.0, true);
    nameFont.setStrikeOut(bill.isDone());
    // The name gets what the badge leaves: with inner from 14 to 285 and a 60 wide badge, 285 - 64
    // - 60 - 8 = 153. On a very narrow row max() keeps the width from going negative.
    const QRect nameBox = mirrored(
        card,
        QRect(textStart, inner.top(), std::max(0, inner.right() - textStart - badgeWidth - 8), lineHeight),
        direction);
    painter->setFont(nameFont);
    painter->setPen(QColor::fromRgb(bill.isDone() ? kMuted : kText));
    painter->drawText(nameBox, leading,
                      QFontMetrics(nameFont).elidedText(bill.name(), Qt::ElideRight, nameBox.width()));

    // Due day and recurrence, each behind its icon.
    int y = inner.top() + lineHeight + 2;
    // x advances in left-to-right terms and boxes are mirrored when drawn. With no due text it
    // stays put, and the interval chip takes that place.
    int x = textStart;
    const QString due = index.data(BillsModel::DueTextRole).toString();
    const QFont dueFont = scaled(0.9, overdue);
    const int detailHeight = QFontMetrics(dueFont).height() + 2;
    const int detailIcon = 13;
    if (!due.isEmpty()) {
        const int width = QFontMetrics(dueFont).horizontalAdvance(due);
        painter->setPen(QColor::fromRgb(overdue ? kRed : kMuted));
        painter->setFont(IconFont::font(detailIcon));
        painter->drawText(mirrored(card, QRect(x, y, detailIcon, detailHeight), direction), Qt::AlignCenter,
                          IconFont::glyph(kCalendar));
        x += detailIcon + 4;
        painter->setFont(dueFont);
        painter->drawText(mirrored(card, QRect(x, y, width, detailHeight), direction), leading, due);
        x += width + 8;
    }
    const QString interval = index.data(BillsModel::IntervalTextRole).toString();
    if (!interval.isEmpty()) {
        const QFont chipFont = scaled(0.85, false);
        const int chipIcon = 11;
        const int textWidth = QFontMetrics(chipFont).horizontalAdvance(interval);
        // 7 pixels of padding on each side: text 40 wide gives 11 + 4 + 40 + 14 = 69. `chip` stays
        // unmirrored because the icon and text boxes are derived from it and mirrored on their
        // own; starting from shownChip would flip them twice.
        const QRect chip = QRect(x, y, chipIcon + 4 + textWidth + 14, detailHeight);
        const QRect shownChip = mirrored(card, chip, direction);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgb(kChip));
        painter->drawRoundedRect(shownChip, 8, 8);
        painter->setPen(QColor::fromRgb(kTeal));
        painter->setFont(IconFont::font(chipIcon));
        painter->drawText(mirrored(card, QRect(chip.left() + 7, y, chipIcon, detailHeight), direction),
                          Qt::AlignCenter, IconFont::glyph(kRepeat));
        painter->setFont(chipFont);
        painter->drawText(
            mirrored(card, QRect(chip.left() + 7 + chipIcon + 4, y, textWidth, detailHeight), direction),
            leading, interval);
    }
    // The amount starts below both the detail line and the tile: with inner.top() at 14, an 18
    // high first line and 16 high details, 50 loses to 54 and y becomes 60.
    y = std::max(y + detailHeight, inner.top() + kTile) + 6;

    // The exact amount, in the status colour.
    const QFont amountFont = scaled(1.4, true);
    const QRect amountBox =
        mirrored(card, QRect(inner.left(), y, inner.width(), QFontMetrics(amountFont).height()), direction);
    painter->setFont(amountFont);
    painter->setPen(QColor::fromRgb(look.foreground));
    painter->drawText(amountBox, leading, index.data(BillsModel::AmountTextRole).toString());

    // A rule between the figures and the actions.
    const int ruleY = parts.toggle.top() - 9;
    painter->setPen(QPen(QColor::fromRgb(kBorder), 1));
    painter->drawLine(QPointF(inner.left(), ruleY + 0.5), QPointF(inner.right() + 1, ruleY + 0.5));

    drawButton(painter, parts.toggle, index.data(BillsModel::ToggleTextRole).toString(), kTeal,
               toggleIconOf(model->tab()));
    drawButton(painter, parts.edit, LangService::t(u"common_edit"_s), kMuted, kPencil);
    drawButton(painter, parts.remove, LangService::t(u"common_delete"_s), kRed);
    // Undoes the translation and direction, which would otherwise carry over to the next row.
    painter->restore();
}
