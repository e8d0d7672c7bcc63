/*
 * Paints the rows of a goal list, section headings and goal cards, directly with QPainter. The
 * row's kind in the model decides both the height given to the view and the paint routine used.
 * Painting and hit testing take the card and button rectangles from the same geometry function, so
 * a click lands on what is drawn. Positions are worked out left to right and flipped for
 * right-to-left layouts just before drawing. Swipe offset, press scale, opacity and bar length are
 * asked from the motion object at each paint, so the delegate keeps no animation state of its own.
 */
#include "Pages/planning/goals/goal_card_delegate.h"

#include "Pages/planning/goals/goals_model.h"
#include "Pages/planning/goals/goals_theme.h"
#include "platform/ui/icon_font.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
namespace T = GoalsTheme;

namespace {

constexpr int kSideMargin = 16;
// Left free above and below each card, inside the row's own height.
constexpr int kGap = 6;
constexpr int kPad = 14;
constexpr int kIconBox = 40;
// Row heights include both gaps, so a completed card is 144 pixels high. Its bar starts 129 below
// the card's top, which leaves 15 for the bar and the edge. Change this together with the offsets
// in paintCard().
constexpr int kCompletedHeight = 156;
// Gives a card of 188 pixels. The bar starts at 129 and the button at 141, so a bar higher than 12
// would run into the button.
constexpr int kActiveHeight = 200;
constexpr int kButtonHeight = 32;

// Sized in pixels, not points, because the rows and text boxes have fixed pixel heights.
QFont fontOf(int pixelSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// fromRgba() keeps the alpha channel, which the QColor constructor taking a QRgb ignores.
QColor colourOf(QRgb rgb) {
    return QColor::fromRgba(rgb);
}

QColor faint(QRgb rgb, int alpha) {
    return QColor::fromRgba(ThemePalette::withAlpha(rgb, alpha));
}

// High leaves the switch and takes the final return. Without a default label, a compiler that
// checks enum switches can point out a newly added band.
QRgb bandColour(Goal::Band band) {
    switch (band) {
    case Goal::Band::Low:
        return T::Colour::low;
    case Goal::Band::Middle:
        return T::Colour::middle;
    case Goal::Band::High:
        break;
    }
    return T::Colour::high;
}

// Completion is tested before the date, so a finished goal keeps the done colour even when its
// deadline has passed.
QRgb dueRgb(const Goal& goal, const QDate& today) {
    if (goal.isCompleted())
        return T::Colour::done;
    switch (goal.dueOn(today)) {
    case Goal::Due::None:
        return T::Colour::dueNone;
    case Goal::Due::Overdue:
        return T::Colour::low;
    case Goal::Due::Soon:
        return T::Colour::middle;
    case Goal::Due::Later:
        break;
    }
    return T::Colour::dueLater;
}

// Shared by geometry(), which measures the text, and paintCard(), which draws it, so the button's
// width always belongs to the text shown.
QString addMoneyText() {
    return LangService::t(u"goal_add_money"_s);
}

// Lays out in left-to-right terms inside `card`; mirrored() flips a rectangle for right to left.
struct Mirror {
    QRect card;
    bool rtl;
    // Keeps the size and swaps the distances to the two edges. In a card from 16 to 383, a box
    // from 30 to 69 moves to 330 to 369: 14 pixels from the left become 14 from the right.
    // Applying it twice gives the first rectangle back, which paintCard() relies on for the
    // button.
    QRect operator()(QRect r) const {
        if (rtl)
            r.moveLeft(card.left() + card.right() - r.right());
        return r;
    }
    Qt::Alignment start() const { return rtl ? Qt::AlignRight : Qt::AlignLeft; }
    Qt::Alignment end() const { return rtl ? Qt::AlignLeft : Qt::AlignRight; }
};

// Centres the card in its row. A row 400 wide gives a card of 368 starting at 16, unless
// contentMaxWidth is smaller. In a row narrower than both margins the width stops at 0 instead of
// turning negative.
QRect cardRect(const QRect& row) {
    const int width = std::min(row.width() - 2 * kSideMargin, T::Size::contentMaxWidth);
    return QRect(row.left() + (row.width() - width) / 2, row.top() + kGap, std::max(width, 0),
                 row.height() - 2 * kGap);
}

// Cuts text that is too long with an ellipsis, so a box measured too narrowly shows shortened text
// rather than overflowing. The font and pen stay set on the painter afterwards.
void drawText(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QFont& font,
              const QColor& colour, const QString& text) {
    painter->setFont(font);
    painter->setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    // The rectangles are mirrored already: the painter must not flip the alignment again.
    painter->drawText(rect, int(alignment | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine),
                      shown);
}

// Leaves the icon font on the painter, so text drawn next has to set its own font, as drawText()
// does.
void drawGlyph(QPainter* painter, const QRect& rect, char32_t icon, int size, const QColor& colour) {
    painter->setFont(IconFont::font(size));
    painter->setPen(colour);
    painter->drawText(rect, Qt::AlignCenter, IconFont::glyph(icon));
}

// A soft shadow or glow of `colour` around a rounded rectangle: faint rings that fade outward over
// `spread` pixels, dropped by `drop`, painted before the shape. `outsideOnly` keeps the rings off the
// shape itself, for a shape drawn faded that would otherwise take on their tint.
void softShadow(QPainter* painter, const QRectF& shape, qreal radius, QRgb colour, int spread, int alpha,
                qreal drop, bool outsideOnly) {
    QPainterPath inside;
    if (outsideOnly)
        inside.addRoundedRect(shape, radius, radius);
    // The rings overlap, so the tint builds up toward the shape. With spread 5 and alpha 0x50
    // (80), each ring adds 16: the outermost edge gets one layer, the pixels beside the shape get
    // five.
    for (int ring = spread; ring >= 1; --ring) {
        QPainterPath path;
        const QRectF grown = shape.adjusted(-ring, -ring + drop, ring, ring + drop);
        path.addRoundedRect(grown, radius + ring, radius + ring);
        painter->fillPath(outsideOnly ? path.subtracted(inside) : path, faint(colour, alpha / spread));
    }
}

// The pill-shaped bar: a light track and, from the start side, a fill in a gradient of the colour.
void drawBar(QPainter* painter, const QRectF& track, double fraction, const QColor& colour, bool rtl) {
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter->fillPath(trackPath, colourOf(T::Colour::track));
    // Clamped so that a fraction above 1 cannot draw past the end of the track.
    const qreal width = track.width() * std::clamp(fraction, 0.0, 1.0);
    // Stops before the shadow, which would otherwise leave a spot at the start of an empty bar.
    if (width <= 0)
        return;
    // On a track from 100 to 300, a quarter fills 100 to 150, or 250 to 300 right to left.
    const QRectF fill(rtl ? track.right() - width : track.left(), track.top(), width, track.height());
    // The fill casts a soft shadow of its own colour.
    softShadow(painter, fill, radius, colour.rgb(), 3, 0x48, 1.5, false);
    QColor soft = colour;
    soft.setAlphaF(0.7);
    // The gradient spans the fill, not the track, so the tip has the full colour at any length.
    QLinearGradient gradient(rtl ? fill.topRight() : fill.topLeft(), rtl ? fill.topLeft() : fill.topRight());
    gradient.setColorAt(0, soft);
    gradient.setColorAt(1, colour);
    QPainterPath fillPath;
    fillPath.addRoundedRect(fill, radius, radius);
    painter->fillPath(fillPath, gradient);
}

} // namespace

// Keeps plain pointers to the model and the motion object and uses them without a null check, so
// both must be valid whenever the view paints.
GoalCardDelegate::GoalCardDelegate(const GoalsModel* model, GoalCardMotion* motion, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_motion(motion) {}

QColor GoalCardDelegate::dueColour(const Goal& goal, const QDate& today) {
    return colourOf(dueRgb(goal, today));
}

// Returns rectangles that are already mirrored, for the card at rest: swipe and press scale are
// not included. A completed goal has no button, and its addMoney stays a null rectangle, which
// contains no point.
GoalCardDelegate::Geometry GoalCardDelegate::geometry(const QRect& row, const Goal& goal,
                                                      Qt::LayoutDirection direction) {
    Geometry geometry;
    geometry.card = cardRect(row);
    if (goal.isCompleted())
        return geometry;
    const Mirror mirror{geometry.card, direction == Qt::RightToLeft};
    // The 44 extra pixels hold the plus sign and the padding. A text 70 wide gives a button of
    // 114, in which paintCard() reserves 78 for the text.
    const int width = QFontMetrics(fontOf(13, true)).horizontalAdvance(addMoneyText()) + 20 + 24;
    const QRect button(geometry.card.right() - kPad - width, geometry.card.bottom() - kPad - kButtonHeight,
                       width, kButtonHeight);
    geometry.addMoney = mirror(button);
    return geometry;
}

// The button lies inside the card, so it must be tested first or it could never be hit. Points in
// the row's margins and gaps belong to no part.
std::optional<GoalCardMotion::Part> GoalCardDelegate::partAt(const QRect& row, const Goal& goal,
                                                             Qt::LayoutDirection direction,
                                                             const QPoint& pos) {
    const Geometry parts = geometry(row, goal, direction);
    if (parts.addMoney.contains(pos))
        return GoalCardMotion::Part::AddMoney;
    if (parts.card.contains(pos))
        return GoalCardMotion::Part::Card;
    return std::nullopt;
}

QSize GoalCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = option.widget ? option.widget->width() : 400;
    const GoalsModel::Kind kind = m_model->kindAt(index.row());
    if (kind == GoalsModel::Kind::Goal) {
        // A row without a goal gets the height of an active card.
        const Goal* goal = m_model->goalAt(index.row());
        return {width, goal && goal->isCompleted() ? kCompletedHeight : kActiveHeight};
    }
    // Room for the 26-pixel title line and the label row at the bottom, with the space above and
    // between them.
    int height = 20 + 26 + 22;
    if (kind == GoalsModel::Kind::ActiveHeading) {
        // Must wrap at the width paintHeading() draws with, or the hint could need more lines than
        // the row has room for. The 8 stands for that method's inset of 4 on each side: a width of
        // 400 gives 360, if contentMaxWidth allows it. The height of 1000 is only a generous bound
        // for measuring.
        const QRect text(0, 0, std::min(width - 2 * kSideMargin, T::Size::contentMaxWidth) - 8, 1000);
        height += QFontMetrics(fontOf(12))
                      .boundingRect(text, Qt::TextWordWrap, LangService::t(u"goal_active_hint"_s))
                      .height() +
                  4;
    }
    return {width, height};
}

void GoalCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The card painter changes the transform and opacity and returns early for completed goals, so
    // the restore at the end is what keeps those changes out of the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setLayoutDirection(option.direction);
    if (m_model->kindAt(index.row()) == GoalsModel::Kind::Goal) {
        if (const Goal* goal = m_model->goalAt(index.row()))
            paintCard(painter, option, *goal);
    } else {
        paintHeading(painter, option, index);
    }
    painter->restore();
}

void GoalCardDelegate::paintHeading(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const bool completed = m_model->kindAt(index.row()) == GoalsModel::Kind::CompletedHeading;
    // Widening the row by kGap cancels the gap that cardRect() takes off. The heading thus uses
    // the row's full height but lines up with the cards at the sides.
    QRect area = cardRect(option.rect.adjusted(0, -kGap, 0, kGap));
    area.adjust(4, 12, -4, 0);
    const Mirror mirror{area, option.direction == Qt::RightToLeft};
    // The pill shows the same text that the model offers as the row's accessible description.
    const QString count = index.data(Qt::AccessibleDescriptionRole).toString();
    const QFont countFont = fontOf(12);
    const int countWidth = QFontMetrics(countFont).horizontalAdvance(count) + 4;
    const QRect titleRow(area.left(), area.top(), area.width(), 26);
    drawGlyph(painter, mirror(QRect(titleRow.left(), titleRow.top(), 26, 26)),
              completed ? T::Icon::trophy : T::Icon::flag, 20,
              colourOf(completed ? T::Colour::done : T::Colour::primary));
    drawText(painter, mirror(QRect(titleRow.left() + 32, titleRow.top(), titleRow.width() - 32, 26)),
             mirror.start(), fontOf(17, true), colourOf(T::Colour::text),
             index.data(Qt::DisplayRole).toString());
    int y = titleRow.bottom() + 4;
    if (!completed) {
        const QString hint = LangService::t(u"goal_active_hint"_s);
        painter->setFont(fontOf(12));
        painter->setPen(colourOf(T::Colour::muted));
        // Ends 22 pixels above the row's bottom to stay clear of the label row. The height that
        // sizeHint() adds for a wrapped hint goes here.
        const QRect bounds(area.left(), y, area.width(), option.rect.bottom() - y - 22);
        painter->drawText(bounds, int(mirror.start() | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap),
                          hint);
        y = bounds.bottom();
    }
    // Anchored to the bottom of the row, so it sits directly above the first card however long the
    // hint is.
    const QRect labelRow(area.left(), option.rect.bottom() - 20, area.width(), 18);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colourOf(completed ? T::Colour::done : T::Colour::middle));
    painter->drawEllipse(mirror(QRect(labelRow.left() + 2, labelRow.center().y() - 3, 6, 6)));
    const QRgb sectionColour = completed ? T::Colour::done : T::Colour::middle;
    // The section label gives up this width and 8 pixels more, so a long translation is shortened
    // instead of running under the pill.
    const int pillWidth = countWidth + 16;
    drawText(painter,
             mirror(QRect(labelRow.left() + 14, labelRow.top(), labelRow.width() - 14 - pillWidth - 8, 18)),
             mirror.start(), fontOf(11, true), colourOf(sectionColour),
             LangService::t(completed ? u"goal_achieved"_s : u"goal_in_progress"_s).toUpper());
    // The section's count in a pill at the end of its label row.
    const QRect pill = mirror(QRect(labelRow.right() - pillWidth + 1, labelRow.top() - 1, pillWidth, 20));
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, 10, 10);
    painter->fillPath(pillPath, faint(sectionColour, 0x22));
    drawText(painter, pill, Qt::AlignCenter, countFont, colourOf(sectionColour), count);
}

// The order of steps matters: the delete strip is drawn first and stays in place, then the painter
// is moved, scaled and faded, and everything drawn later follows the card.
void GoalCardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                                 const Goal& goal) const {
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool completed = goal.isCompleted();
    const MoneyFormat fmt = CurrencyProvider::of(option.widget).fmt();
    const QDate today = m_model->today();
    const QColor progressColour = colourOf(bandColour(goal.band()));
    Geometry parts = geometry(option.rect, goal, option.direction);
    QRect card = parts.card;

    // A card dragged toward deletion shows the delete strip behind it.
    const double swipe = m_motion->swipe(goal.id());
    // The offset is signed: a positive one moves the card right and uncovers the strip at the
    // left.
    if (swipe != 0) {
        QPainterPath strip;
        strip.addRoundedRect(card, T::Size::cardRadius, T::Size::cardRadius);
        painter->fillPath(strip, colourOf(T::Colour::low));
        // The bin and the word at the side the card leaves.
        const QRect inStrip = card.adjusted(20, 0, -20, 0);
        const QString word = LangService::t(u"common_delete"_s);
        // At most the strip's width less 26, which keeps room for the bin of 20 and a gap of 6.
        const int wordWidth = std::min(QFontMetrics(fontOf(14, true)).horizontalAdvance(word) + 2,
                                       std::max(inStrip.width() - 26, 0));
        const bool atLeft = swipe > 0;
        // Right to left the strip shows at the left, as the mirror of the bin before the word.
        const QRect wordBox(atLeft ? inStrip.left() : inStrip.right() - wordWidth + 1, inStrip.top(),
                            wordWidth, inStrip.height());
        // Both sides leave six clear pixels between bin and word. right() is the last pixel inside
        // the box, hence 7 on one side; on the other, 26 is the bin's 20 plus the 6.
        const QRect binBox(atLeft ? wordBox.right() + 7 : wordBox.left() - 26, inStrip.top(), 20,
                           inStrip.height());
        drawGlyph(painter, binBox, T::Icon::trash, 18, colourOf(T::Colour::white));
        drawText(painter, wordBox, atLeft ? Qt::AlignRight : Qt::AlignLeft, fontOf(14, true),
                 colourOf(T::Colour::white), word);
        painter->translate(swipe, 0);
    }

    // The press shrinks the card about its centre.
    const double scale = m_motion->scale(goal.id(), GoalCardMotion::Part::Card);
    if (scale != 1) {
        // The painter applies these calls to a point in reverse order: to the origin, scale, and
        // back. With the centre at 200 and a scale of 0.98, an edge at 16 lands at 19.68.
        const QPointF centre = QRectF(card).center();
        painter->translate(centre);
        painter->scale(scale, scale);
        painter->translate(-centre);
    }
    const double opacity = m_motion->cardOpacity(goal.id(), completed);
    if (opacity != 1)
        painter->setOpacity(opacity);

    // A completed goal glows green about its border.
    if (completed)
        softShadow(painter, QRectF(card), T::Size::cardRadius, T::Colour::high, 5, 0x50, 0, true);
    // Inset by half a pixel so that the one-pixel border falls on whole pixels.
    QPainterPath body;
    body.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), T::Size::cardRadius,
                        T::Size::cardRadius);
    painter->fillPath(body, colourOf(T::Colour::surface));
    painter->setPen(QPen(colourOf(completed ? T::Colour::high : T::Colour::border), completed ? 2 : 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(body);
    // The focus ring lies inside the border, and its radius shrinks by the same 2 pixels to keep
    // the corners parallel.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colourOf(T::Colour::primary), 2));
        painter->drawRoundedRect(QRectF(card).adjusted(2, 2, -2, -2), T::Size::cardRadius - 2,
                                 T::Size::cardRadius - 2);
    }

    const QRect inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    // Boxes below are laid out left to right and go through this once, when drawn.
    const Mirror mirror{card, rtl};

    // First row: the icon, the title with its due line, "Done".
    const QRect iconBox(inner.left(), inner.top(), kIconBox, kIconBox);
    QPainterPath iconPath;
    iconPath.addRoundedRect(mirror(iconBox), 12, 12);
    painter->fillPath(iconPath, faint(completed ? T::Colour::high : bandColour(goal.band()), 0x22));
    drawGlyph(painter, mirror(iconBox), completed ? T::Icon::trophy : T::Icon::flag, 22,
              completed ? colourOf(T::Colour::high) : progressColour);
    // The width the title must leave free at the end of its row: the "Done" pill plus 8, or 28 for
    // the chevron of 20 and its gap.
    int doneWidth = 0;
    if (completed) {
        const QString done = LangService::t(u"goal_done"_s);
        // The extra 40 covers the check mark and padding: a text 30 wide makes a pill of 70 with a
        // text box of 40.
        doneWidth = QFontMetrics(fontOf(12, true)).horizontalAdvance(done) + 40;
        const QRect pill(inner.right() - doneWidth, inner.top() + 6, doneWidth, 24);
        QPainterPath pillPath;
        pillPath.addRoundedRect(mirror(pill), 12, 12);
        painter->fillPath(pillPath, faint(T::Colour::high, 0x22));
        const Mirror inPill{pill, rtl};
        drawGlyph(painter, mirror(QRect(pill.left() + 6, pill.top(), 18, 24)), T::Icon::check, 12,
                  colourOf(T::Colour::done));
        drawText(painter, mirror(QRect(pill.left() + 26, pill.top(), pill.width() - 30, 24)), inPill.start(),
                 fontOf(12, true), colourOf(T::Colour::done), done);
        doneWidth += 8;
    }
    if (!completed) {
        // An active goal's chevron: a click opens the goal.
        const QRect chevron(inner.right() - 20 + 1, inner.top() + 8, 20, 20);
        painter->setFont(IconFont::font(16));
        painter->setPen(colourOf(T::Colour::muted));
        // Mirroring only moves the box, so right to left needs the opposite caret.
        painter->drawText(mirror(chevron), Qt::AlignCenter,
                          IconFont::glyph(rtl ? T::Icon::caretStart : T::Icon::caretEnd));
        doneWidth = 28;
    }
    const int textLeft = iconBox.right() + 12;
    // In a card from 16 to 383, the text of an active goal starts at 81 and is 369 - 28 - 81 = 260
    // wide.
    const int textWidth = inner.right() - doneWidth - textLeft;
    drawText(painter, mirror(QRect(textLeft, inner.top(), textWidth, 22)), mirror.start(), fontOf(16, true),
             colourOf(completed ? T::Colour::done : T::Colour::text), goal.title());
    // Without a deadline the line stays blank and nothing below moves up, because later rows are
    // placed from the icon box.
    if (goal.deadline()) {
        const QColor due = dueColour(goal, today);
        drawGlyph(painter, mirror(QRect(textLeft, inner.top() + 22, 14, 18)), T::Icon::clock, 12, due);
        drawText(painter, mirror(QRect(textLeft + 18, inner.top() + 22, textWidth - 18, 18)), mirror.start(),
                 fontOf(12), due, goal.dueLabel(today));
    }

    // Second row: what is saved of the target, and the percentage.
    const int second = iconBox.bottom() + 10;
    // Rounded to a whole number, so 66.5 reads as 67, and written with the digits of the current
    // language.
    const QString percent = LangService::locale().toString(qint64(std::lround(goal.percentage()))) + u"%"_s;
    const int percentWidth = QFontMetrics(fontOf(13, true)).horizontalAdvance(percent) + 20;
    // The amounts yield to the percentage: with 340 pixels inside and a pill of 55, they get 277
    // and are shortened beyond that.
    const int amountsWidth = inner.width() - percentWidth - 8;
    drawText(painter, mirror(QRect(inner.left(), second, amountsWidth, 16)), mirror.start(), fontOf(12),
             colourOf(T::Colour::muted), LangService::t(u"goal_saved"_s));
    drawText(painter, mirror(QRect(inner.left(), second + 16, amountsWidth, 26)), mirror.start(),
             fontOf(20, true), colourOf(completed ? T::Colour::done : T::Colour::text),
             fmt.formatExact(goal.currentAmount()));
    drawText(painter, mirror(QRect(inner.left(), second + 42, amountsWidth, 16)), mirror.start(), fontOf(12),
             colourOf(T::Colour::muted),
             LangService::t(u"goal_of"_s) + u" "_s + fmt.formatExact(goal.targetAmount()));
    const QRect pill(inner.right() - percentWidth, second + 34, percentWidth, 24);
    QPainterPath pillPath;
    pillPath.addRoundedRect(mirror(pill), 12, 12);
    painter->fillPath(pillPath, faint(bandColour(goal.band()), 0x22));
    drawText(painter, mirror(pill), Qt::AlignHCenter, fontOf(13, true), progressColour, percent);

    // The bar.
    const int barTop = second + 66;
    // Not mirrored, since it spans the full inner width; drawBar() itself picks the side the fill
    // starts from.
    const QRectF track(inner.left(), barTop, inner.width(), T::Size::barHeight);
    drawBar(painter, track, m_motion->barFraction(goal.id(), goal.progress()), progressColour, rtl);

    // Last row of an open goal: what is still to go, and "Add money".
    if (completed)
        return;
    // geometry() has already mirrored the button, so mirroring again returns its left-to-right
    // place. The text beside it can then be laid out in the same terms as the other rows.
    const QRect buttonLtr = parts.addMoney.isNull() ? QRect() : mirror(parts.addMoney);
    // With nothing left to save the text is omitted, but the button is still drawn for a goal not
    // yet completed.
    if (goal.remaining() > 0) {
        const QRect left(inner.left(), buttonLtr.top(), buttonLtr.left() - inner.left() - 8, kButtonHeight);
        drawGlyph(painter, mirror(QRect(left.left(), left.top(), 14, kButtonHeight)), T::Icon::arrowUp, 12,
                  colourOf(T::Colour::muted));
        drawText(painter, mirror(QRect(left.left() + 18, left.top(), left.width() - 18, kButtonHeight)),
                 mirror.start(), fontOf(12), colourOf(T::Colour::muted),
                 fmt.formatExact(goal.remaining()) + u" "_s + LangService::t(u"goal_to_go"_s));
    }
    // Limits the button's own press scale to the button. It multiplies with a scale already
    // applied to the card.
    painter->save();
    const double buttonScale = m_motion->scale(goal.id(), GoalCardMotion::Part::AddMoney);
    if (buttonScale != 1) {
        const QPointF centre = QRectF(parts.addMoney).center();
        painter->translate(centre);
        painter->scale(buttonScale, buttonScale);
        painter->translate(-centre);
    }
    QPainterPath buttonPath;
    buttonPath.addRoundedRect(QRectF(parts.addMoney), 10, 10);
    painter->fillPath(buttonPath, colourOf(T::Colour::primary));
    // Flips within the button, not the card: the button is already in its mirrored place, and only
    // its plus sign and text still have to change sides.
    const Mirror inButton{parts.addMoney, rtl};
    drawGlyph(painter, inButton(QRect(parts.addMoney.left() + 10, parts.addMoney.top(), 16, kButtonHeight)),
              T::Icon::plus, 13, colourOf(T::Colour::white));
    drawText(painter,
             inButton(QRect(parts.addMoney.left() + 30, parts.addMoney.top(), parts.addMoney.width() - 36,
                            kButtonHeight)),
             inButton.start(), fontOf(13, true), colourOf(T::Colour::white), addMoneyText());
    painter->restore();
}
