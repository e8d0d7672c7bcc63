/*
 * Lays out and paints the task list's rows without a widget per row, so the mouse side has to ask
 * which part of a row was hit. The geometry function splits a row into rects, and both the card
 * painter and the hit test use it, which keeps what is drawn and what is hit in step. The size
 * hint adds up the height on its own from the same constants, so a change to the vertical spacing
 * has to be made in both places. Painting applies the list's opacity first, then hands the row to
 * the heading or the card painter.
 */
#include "Pages/planning/tasks/task_card_delegate.h"

#include "Pages/planning/tasks/task_due.h"
#include "Pages/planning/tasks/task_list_model.h"
#include "Pages/planning/tasks/task_motion.h"
#include "Pages/planning/tasks/tasks_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Qt::StringLiterals;
namespace T = TasksTheme;

namespace {

constexpr int kPadding = 12;
constexpr int kStrip = 3;
constexpr int kButton = 28;
constexpr int kChevron = 16;
constexpr int kTitleHeight = 20;
constexpr int kLineHeight = 18;
constexpr int kPillHeight = 22;
constexpr int kRadius = 14;

QColor colour(QRgb rgb) {
    return QColor::fromRgba(rgb);
}

// Blends each channel, alpha included; the clamp keeps a t outside 0 to 1 from giving an invalid
// colour. At 0.5, a red of 0.2 and one of 0.6 give 0.4.
QColor mix(const QColor& from, const QColor& to, double t) {
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The row's cards sit in the page's centred column.
QRect column(const QRect& row) {
    // The page padding comes off both sides first; what is still too wide is capped, with half the
    // excess left on either side.
    QRect inner = row.adjusted(T::Size::pagePadding, 0, -T::Size::pagePadding, 0);
    if (inner.width() > T::Size::contentMaxWidth)
        inner = QRect(inner.left() + (inner.width() - T::Size::contentMaxWidth) / 2, inner.top(),
                      T::Size::contentMaxWidth, inner.height());
    return inner;
}

// Rows span the viewport, which is asked directly because option.rect may not hold the row's final
// width while sizes are being worked out.
int viewWidth(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

struct Pill {
    QColor fore;
    QColor back;
};

Pill pillOf(TaskDue::Tone tone) {
    switch (tone) {
    case TaskDue::Tone::Grey:
        return {colour(T::Colour::grey), colour(T::Colour::greySoft)};
    case TaskDue::Tone::Red:
        return {colour(T::Colour::red), colour(T::Colour::rose)};
    case TaskDue::Tone::Orange:
        return {colour(T::Colour::orange), colour(T::Colour::orangeSoft)};
    case TaskDue::Tone::Slate:
        break;
    }
    return {colour(T::Colour::slate), colour(T::Colour::greySoft)};
}

// Adds the clock, a gap of 4, the label, 8 of padding at each end and 6 to spare: a clock of 12
// and a label of 60 need 98.
int pillWidth(const QFont& font, const QString& label) {
    // A few pixels to spare: the view's painter may round the label a pixel wider than these
    // metrics, and an exact fit is then cut to "Overdue 1…".
    return QFontMetrics(IconFont::font(12)).horizontalAdvance(IconFont::glyph(T::Icon::clock)) + 4 +
           QFontMetrics(font).horizontalAdvance(label) + 16 + 6;
}

} // namespace

// The motion object is kept by reference and must outlive the delegate.
TaskCardDelegate::TaskCardDelegate(const TaskMotion& motion, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_motion(motion) {}

// Works inward from both ends of the card and leaves the middle to the texts. For a card from 0 to
// 599 the inner end is 587: an open task has its chevron at 572 to 587, the button at 541 to 568,
// and texts ending at 533. Without a chevron the button moves to 560 to 587 and the texts end at
// 552. The +1 terms are needed because QRect's right is left + width - 1.
TaskCardDelegate::Geometry TaskCardDelegate::geometry(const QRect& row, Qt::LayoutDirection direction,
                                                      bool completed) {
    Geometry g;
    const QRect card = column(row).adjusted(0, gap, 0, -gap);
    g.card = card;
    g.wide = card.width() >= wideFrom;
    // Laid out left to right, then mirrored as a whole.
    g.strip = QRect(card.left(), card.top(), kStrip, card.height());
    const int middle = card.top() + card.height() / 2;
    g.check = QRect(card.left() + kStrip + 14, middle - T::Size::checkBox / 2, T::Size::checkBox,
                    T::Size::checkBox);
    int end = card.right() - kPadding;
    if (!completed) {
        g.chevron = QRect(end - kChevron + 1, middle - kChevron / 2, kChevron, kChevron);
        end = g.chevron.left() - 4;
    }
    g.remove = QRect(end - kButton + 1, middle - kButton / 2, kButton, kButton);
    g.text = QRect(QPoint(g.check.right() + 1 + kPadding, card.top() + kPadding),
                   QPoint(g.remove.left() - 8, card.bottom() - kPadding));
    if (direction == Qt::RightToLeft) {
        // The card needs no mirroring, being centred in the row; a completed task's chevron is a
        // null rect and stays one.
        for (QRect* r : {&g.strip, &g.check, &g.remove, &g.chevron, &g.text})
            if (!r->isNull())
                *r = QStyle::visualRect(direction, row, *r);
    }
    return g;
}

// The card is tested first, so the gap between rows hits nothing, even next to the box. Callers
// must pass the same row rect, direction and completed state that the row was painted with, or the
// hit areas shift.
TaskCardDelegate::Part TaskCardDelegate::partAt(const QRect& row, Qt::LayoutDirection direction,
                                                bool completed, const QPoint& point) {
    const Geometry g = geometry(row, direction, completed);
    if (!g.card.contains(point))
        return Part::None;
    // The box and the button take a little more than they show, so they are easy to hit.
    if (g.check.adjusted(-6, -6, 6, 6).contains(point))
        return Part::Check;
    if (g.remove.contains(point))
        return Part::Delete;
    return Part::Card;
}

QSize TaskCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = viewWidth(option);
    if (index.data(TaskListModel::IsHeaderRole).toBool())
        return {width, headerHeight};
    const auto* model = qobject_cast<const TaskListModel*>(index.model());
    const Task* task = model ? model->taskAt(index.row()) : nullptr;
    if (!task)
        return {width, 0};
    // Has to reach the same wide or narrow answer as geometry, so it measures the column for the
    // full view width.
    const bool wide = column(QRect(0, 0, width, 1)).width() >= wideFrom;
    const bool described = task->description() && !task->description()->isEmpty();
    const bool dated = task->dueDate().has_value();
    // A title alone adds up to 44 and is raised to 60, or 68 with the gaps. With a description it
    // is 66, and a narrow dated row adds 28 for the pill, giving 94, or 102 with the gaps.
    int height = kPadding + kTitleHeight + (described ? 4 + kLineHeight : 0) + kPadding;
    if (!wide && dated)
        height += 6 + kPillHeight;
    return {width, qMax(height, 60) + 2 * gap};
}

void TaskCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The view uses one painter for its rows, so the opacity, the swipe's shift and the fonts must
    // not leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_motion.listOpacity());
    if (index.data(TaskListModel::IsHeaderRole).toBool())
        paintHeader(painter, option, index);
    else
        paintCard(painter, option, index);
    painter->restore();
}

void TaskCardDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const Qt::LayoutDirection direction = option.direction;
    const QRect row = column(option.rect).adjusted(4, 8, -4, 0);
    const bool completed = index.data(TaskListModel::CompletedRole).toBool();
    const QColor tone = colour(completed ? T::Colour::teal : T::Colour::orange);
    // Everything is placed left to right and mirrored only when drawn, so the arithmetic stays in
    // unmirrored coordinates.
    const auto place = [&](const QRect& r) { return QStyle::visualRect(direction, option.rect, r); };

    const int middle = row.top() + row.height() / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(tone);
    painter->drawEllipse(place(QRect(row.left(), middle - 3, 7, 7)));

    const QFont font = sized(option.font, 12, QFont::Bold);
    painter->setFont(font);
    const QString count = LangService::locale().toString(index.data(TaskListModel::CountRole).toLongLong());
    const int countWidth = QFontMetrics(font).horizontalAdvance(count) + 16;
    const QRect pill(row.right() - countWidth + 1, middle - 10, countWidth, 20);
    QColor soft = tone;
    soft.setAlphaF(0.14f);
    painter->setBrush(soft);
    painter->drawRoundedRect(place(pill), 10, 10);
    painter->setPen(tone);
    painter->drawText(place(pill), Qt::AlignCenter, count);

    // Starts 8 past the 7 pixel dot and stops 8 short of the count, which is where the 15 and the
    // 23 come from.
    const QRect title(row.left() + 15, row.top(), pill.left() - row.left() - 23, row.height());
    const QString text = LangService::locale().toUpper(index.data(Qt::DisplayRole).toString());
    painter->drawText(place(title), Qt::AlignVCenter | Qt::AlignLeading,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, title.width()));
}

void TaskCardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const TaskListModel*>(index.model());
    const Task* task = model ? model->taskAt(index.row()) : nullptr;
    if (!task)
        return;
    const Qt::LayoutDirection direction = option.direction;
    const bool rtl = direction == Qt::RightToLeft;
    const bool done = task->isCompleted();
    const bool overdue = task->isOverdueOn(model->today());
    const QString& id = task->id();
    Geometry g = geometry(option.rect, direction, done);

    // Dragged aside: the rose panel with the delete mark shows at the card's end.
    const double swipe = m_motion.swipeOffset(id);
    // The panel is painted where the card rests and the painter is shifted afterwards, so the rest
    // of this method draws the card moved aside and uncovers the panel.
    if (swipe > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour(T::Colour::rose));
        painter->drawRoundedRect(QRectF(g.card), kRadius, kRadius);
        const QFont label = sized(option.font, 13, QFont::DemiBold);
        const QString text = LangService::t(u"common_delete"_s);
        const int textWidth = QFontMetrics(label).horizontalAdvance(text);
        const QRect mark(g.card.right() - 20 - textWidth - 24, g.card.top(), textWidth + 24, g.card.height());
        const QRect placed = QStyle::visualRect(direction, option.rect, mark);
        painter->setPen(colour(T::Colour::red));
        painter->setFont(IconFont::font(16));
        painter->drawText(placed, Qt::AlignVCenter | Qt::AlignLeading, IconFont::glyph(T::Icon::trash));
        painter->setFont(label);
        painter->drawText(placed, Qt::AlignVCenter | Qt::AlignTrailing, text);
        painter->translate(rtl ? swipe : -swipe, 0);
    }

    // Multiplied onto the list's opacity, so a card can fade while the whole list is fading too;
    // setting it alone would replace the list's.
    painter->setOpacity(painter->opacity() * m_motion.cardOpacity(id, done));
    QPainterPath shape;
    // Half a pixel inwards puts a one pixel border on whole pixels and inside the card's rect.
    shape.addRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    painter->setPen(QPen(colour(focused ? T::Colour::teal : (overdue ? T::Colour::rose : T::Colour::border)),
                         focused ? 2.0 : 1.0));
    painter->setBrush(colour(T::Colour::surface));
    painter->drawPath(shape);
    if (!done) {
        painter->save();
        painter->setClipPath(shape);
        painter->fillRect(g.strip, colour(overdue ? T::Colour::red : T::Colour::teal));
        painter->restore();
    }

    // The tick box: its fill, border and tick follow the fill; the press scales it about its centre.
    const QColor tick = colour(overdue ? T::Colour::red : T::Colour::teal);
    const double fill = m_motion.tickFill(id, done);
    const double scale = m_motion.pressScale(id);
    painter->save();
    const QPointF centre = QRectF(g.check).center();
    // Scaling works from the painter's origin, so the origin is moved to the box's centre for it
    // and back afterwards.
    painter->translate(centre);
    painter->scale(scale, scale);
    painter->translate(-centre);
    const QRectF box = QRectF(g.check).adjusted(0.75, 0.75, -0.75, -0.75);
    if (fill > 0) {
        QColor shadow = tick;
        shadow.setAlphaF(float(0.18 * qBound(0.0, fill, 1.0)));
        painter->setPen(Qt::NoPen);
        painter->setBrush(shadow);
        painter->drawRoundedRect(box.adjusted(-3, -2, 3, 4), 8, 8);
    }
    QColor filled = tick;
    filled.setAlphaF(float(qBound(0.0, fill, 1.0)));
    painter->setPen(QPen(mix(colour(T::Colour::faint), tick, fill), 1.5));
    painter->setBrush(fill > 0 ? QBrush(filled) : QBrush(colour(T::Colour::surface)));
    painter->drawRoundedRect(box, 6, 6);
    if (fill > 0.05) {
        painter->setOpacity(painter->opacity() * qBound(0.0, fill, 1.0));
        painter->setPen(colour(T::Colour::white));
        QFont glyph = IconFont::font(14);
        // The tick grows as it fades in: a fill of 0.5 gives 14 * 0.8, cut to 11 pixels, and a
        // full box gives 14.
        glyph.setPixelSize(qMax(6, int(14 * (0.6 + 0.4 * fill))));
        painter->setFont(glyph);
        painter->drawText(g.check, Qt::AlignCenter, IconFont::glyph(T::Icon::check));
    }
    painter->restore();

    // The texts: title, the description's first line, and the due pill below or beside them.
    const QString due = TaskDue::text(*task, model->today());
    const QFont pillFont = sized(option.font, 12);
    // Placed left to right in the unmirrored rects, then mirrored as the rest is.
    QRect texts = geometry(option.rect, Qt::LeftToRight, done).text;
    QRect pill;
    if (!due.isEmpty()) {
        // The pill never gets wider than the text area; a label that no longer fits is elided
        // further down.
        const int width = qMin(pillWidth(pillFont, due), texts.width());
        if (g.wide) {
            // The pill takes the trailing end and the texts give way: with the texts ending at
            // 533, a pill of 98 covers 436 to 533 and the texts then end at 424.
            pill = QRect(texts.right() - width + 1, g.card.top() + (g.card.height() - kPillHeight) / 2, width,
                         kPillHeight);
            texts.setRight(pill.left() - kPadding);
        } else {
            pill = QRect(texts.left(), texts.bottom() - kPillHeight + 1, width, kPillHeight);
        }
    }
    if (rtl) {
        texts = QStyle::visualRect(direction, option.rect, texts);
        if (!pill.isNull())
            pill = QStyle::visualRect(direction, option.rect, pill);
    }
    const bool described = task->description() && !task->description()->isEmpty();
    // Absolute: the painter of a right-to-left view mirrors a plain left or right once more.
    const int alignment = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QFont titleFont = sized(option.font, 15, QFont::DemiBold);
    titleFont.setStrikeOut(done);
    painter->setFont(titleFont);
    painter->setPen(colour(done ? T::Colour::grey : T::Colour::text));
    // With no pill underneath, title and description are centred as one block: a card 66 high with
    // both leaves 24 over, so they start 12 down. A narrow dated card starts at the top of the
    // text area instead, since the pill sits at its bottom.
    int top = g.wide || due.isEmpty()
                  ? g.card.top() + (g.card.height() - kTitleHeight - (described ? 4 + kLineHeight : 0)) / 2
                  : texts.top();
    const QRect titleRect(texts.left(), top, texts.width(), kTitleHeight);
    painter->drawText(titleRect, alignment,
                      QFontMetrics(titleFont).elidedText(task->title(), Qt::ElideRight, titleRect.width()));
    if (described) {
        const QFont font = sized(option.font, 13);
        painter->setFont(font);
        painter->setPen(colour(T::Colour::muted));
        const QRect line(texts.left(), top + kTitleHeight + 4, texts.width(), kLineHeight);
        painter->drawText(line, alignment,
                          QFontMetrics(font).elidedText(task->description()->section(u'\n', 0, 0),
                                                        Qt::ElideRight, line.width()));
    }
    if (!due.isEmpty()) {
        // The tone is taken from the clock at each paint, so it can change from one repaint to the
        // next without the model changing.
        const Pill look = pillOf(TaskDue::tone(*task, QDateTime::currentDateTime()));
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.back);
        painter->drawRoundedRect(QRectF(pill), 8, 8);
        painter->setPen(look.fore);
        const QRect inner = pill.adjusted(8, 0, -8, 0);
        painter->setFont(IconFont::font(12));
        painter->drawText(inner, alignment, IconFont::glyph(T::Icon::clock));
        const int icon =
            QFontMetrics(IconFont::font(12)).horizontalAdvance(IconFont::glyph(T::Icon::clock)) + 4;
        painter->setFont(pillFont);
        const QRect label = rtl ? inner.adjusted(0, 0, -icon, 0) : inner.adjusted(icon, 0, 0, 0);
        painter->drawText(label, alignment,
                          QFontMetrics(pillFont).elidedText(due, Qt::ElideRight, label.width()));
    }

    // Drawn last and still under the swipe's shift and the card's fade, so both marks move and
    // fade with the card.
    painter->setFont(IconFont::font(16));
    painter->setPen(colour(T::Colour::faint));
    painter->drawText(g.remove, Qt::AlignCenter, IconFont::glyph(T::Icon::trash));
    if (!done)
        painter->drawText(g.chevron, Qt::AlignCenter,
                          IconFont::glyph(rtl ? T::Icon::caretStart : T::Icon::caretEnd));
}
