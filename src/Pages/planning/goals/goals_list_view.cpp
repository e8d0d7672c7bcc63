/*
 * Turns mouse, keyboard and context-menu input on the painted goal rows into edit, add-money and
 * delete requests, emitted with the goal's id for the owner to carry out. A press records the
 * goal, the part hit and the position; a move may turn it into a swipe; the release then settles
 * the swipe or hands the click to the motion object. That object's activated signal comes back
 * here as an edit or add-money request. Moves and releases act only while a pressed part is
 * recorded, and hit tests use the rectangles the delegate computes.
 */
#include "Pages/planning/goals/goals_list_view.h"

#include "Pages/planning/goals/goal_card_delegate.h"
#include "Pages/planning/goals/goals_model.h"
#include "services/lang_service.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {
// How far a drag must go along the row before it is a swipe rather than a press.
constexpr int kSwipeSlop = 12;
} // namespace

GoalsListView::GoalsListView(GoalsModel* model, GoalCardMotion* motion, int bottomSpace, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_motion(motion)
    , m_bottomSpace(bottomSpace) {
    setModel(model);
    setItemDelegate(new GoalCardDelegate(model, motion, this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With uniform sizes the view would measure one row and use its height for the whole list, but
    // headings and cards differ.
    setUniformItemSizes(false);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    // Press and swipe progress live outside the model, so no dataChanged announces them; the
    // viewport repaints on each change instead.
    connect(motion, &GoalCardMotion::changed, viewport(), qOverload<>(&QWidget::update));
    // Clicks from the mouse and from the keyboard both go through the motion object, so this is
    // the one place where they become requests.
    connect(motion, &GoalCardMotion::activated, this, [this](const QString& id, GoalCardMotion::Part part) {
        if (part == GoalCardMotion::Part::AddMoney)
            emit addMoneyRequested(id);
        else
            emit editRequested(id);
    });
}

// An unknown id gives row -1, which goalAt() answers with null, so the result is an empty
// rectangle. The rectangle is in viewport coordinates and goes stale as the list scrolls.
QRect GoalsListView::cardRect(const QString& id) const {
    const int row = m_model->rowOf(id);
    const Goal* goal = m_model->goalAt(row);
    if (!goal)
        return {};
    return GoalCardDelegate::geometry(visualRect(m_model->index(row)), *goal, layoutDirection()).card;
}

QRect GoalsListView::addMoneyRect(const QString& id) const {
    const int row = m_model->rowOf(id);
    const Goal* goal = m_model->goalAt(row);
    if (!goal)
        return {};
    return GoalCardDelegate::geometry(visualRect(m_model->index(row)), *goal, layoutDirection()).addMoney;
}

void GoalsListView::resetSwipe(const QString& id) {
    m_motion->setSwipe(id, 0);
}

// Without a current index the row is -1, and a heading has no goal; both give an empty id, which
// callers read as nothing to act on.
QString GoalsListView::currentGoalId() const {
    const Goal* goal = m_model->goalAt(currentIndex().row());
    return goal ? goal->id() : QString();
}

void GoalsListView::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    // Cleared before the early returns, so a press with another button or on a heading cannot
    // leave an earlier press in force.
    m_pressedPart.reset();
    m_swiping = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const Goal* goal = m_model->goalAt(index.row());
    if (!goal)
        return;
    m_pressedPart =
        GoalCardDelegate::partAt(visualRect(index), *goal, layoutDirection(), event->position().toPoint());
    if (!m_pressedPart)
        return;
    // The goal is kept by id, not by row or pointer, because the model may reload between press
    // and release.
    m_pressedId = goal->id();
    m_pressedAt = event->position().toPoint();
    m_motion->press(m_pressedId, *m_pressedPart);
}

void GoalsListView::mouseMoveEvent(QMouseEvent* event) {
    // While a press is tracked the base class sees no moves, so a drag does not also change the
    // selection.
    if (!m_pressedPart || !(event->buttons() & Qt::LeftButton))
        return QListView::mouseMoveEvent(event);
    const QPoint delta = event->position().toPoint() - m_pressedAt;
    // Only a card swipes, and only toward the start of the line.
    const int towardStart = layoutDirection() == Qt::RightToLeft ? delta.x() : -delta.x();
    // The drag must pass the slop and be more horizontal than vertical. Left to right, moving from
    // x 200 to 185 gives 15 toward the start, above 12, so it swipes if the vertical travel is
    // under 15; exactly 12 is still a press.
    if (!m_swiping && *m_pressedPart == GoalCardMotion::Part::Card && towardStart > kSwipeSlop &&
        std::abs(delta.x()) > std::abs(delta.y())) {
        m_swiping = true;
        // A swipe is no click, so the press ends here with its last argument false, the value a
        // release outside the part also gives.
        m_motion->release(m_pressedId, *m_pressedPart, false);
    }
    // The offset keeps its sign, negative when swiping left. Dragging back past the starting point
    // holds the card at 0, but the gesture stays a swipe, so letting go there does not open the
    // goal.
    if (m_swiping)
        m_motion->setSwipe(m_pressedId, towardStart > 0 ? delta.x() : 0);
}

void GoalsListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (!m_pressedPart || event->button() != Qt::LeftButton)
        return;
    const GoalCardMotion::Part part = *m_pressedPart;
    // Copied and cleared before any signal goes out, so a slot that leads back into the mouse
    // handlers finds no press in progress.
    m_pressedPart.reset();
    const QString id = m_pressedId;
    if (m_swiping) {
        m_swiping = false;
        const QRect card = cardRect(id);
        // A card 300 wide must be dragged more than 100; at exactly 100 it slides back. On a
        // delete request the offset is left alone, and resetSwipe() returns the card if the user
        // declines.
        if (std::abs(m_motion->swipe(id)) > card.width() / 3.0)
            emit deleteRequested(id);
        else
            m_motion->setSwipe(id, 0);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const Goal* goal = m_model->goalAt(index.row());
    // Counts as a click only when released on the same part of the same goal: pressing the card
    // and letting go on its button does nothing.
    const bool inside = goal && goal->id() == id &&
                        GoalCardDelegate::partAt(visualRect(index), *goal, layoutDirection(),
                                                 event->position().toPoint()) == part;
    m_motion->release(id, part, inside);
}

void GoalsListView::keyPressEvent(QKeyEvent* event) {
    const QString id = currentGoalId();
    if (!id.isEmpty()) {
        const Goal* goal = m_model->goalById(id);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            m_motion->click(id, GoalCardMotion::Part::Card);
            return;
        case Qt::Key_Plus:
            // A completed goal takes no more money, so the key is swallowed without effect, just
            // as the menu leaves that entry out.
            if (goal && !goal->isCompleted())
                m_motion->click(id, GoalCardMotion::Part::AddMoney);
            return;
        case Qt::Key_Delete:
            emit deleteRequested(id);
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

void GoalsListView::contextMenuEvent(QContextMenuEvent* event) {
    QString id;
    QPoint at = event->globalPos();
    // A right click acts on the row under the pointer and makes it current; the keyboard acts on
    // the current goal and opens the menu at its card's centre. A heading leaves the id empty, so
    // no menu opens.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(event->pos());
        if (const Goal* goal = m_model->goalAt(index.row())) {
            id = goal->id();
            setCurrentIndex(index);
        }
    } else {
        id = currentGoalId();
        at = viewport()->mapToGlobal(cardRect(id).center());
    }
    if (id.isEmpty())
        return;
    openMenu(id, at);
}

void GoalsListView::openMenu(const QString& id, const QPoint& globalPos) {
    const Goal* goal = m_model->goalById(id);
    if (!goal)
        return;
    // popup() returns at once, so the menu deletes itself on closing and its actions capture the
    // id by value; the goal pointer may be gone by the time one is chosen.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"goalMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit =
        menu->addAction(LangService::t(u"goal_edit"_s), this, [this, id] { emit editRequested(id); });
    edit->setObjectName(u"goalMenuEdit"_s);
    if (!goal->isCompleted()) {
        QAction* add = menu->addAction(LangService::t(u"goal_add_money"_s), this,
                                       [this, id] { emit addMoneyRequested(id); });
        add->setObjectName(u"goalMenuAddMoney"_s);
    }
    QAction* remove =
        menu->addAction(LangService::t(u"common_delete"_s), this, [this, id] { emit deleteRequested(id); });
    remove->setObjectName(u"goalMenuDelete"_s);
    menu->popup(globalPos);
}

void GoalsListView::updateGeometries() {
    QListView::updateGeometries();
    // Room below the last card, so the floating button never covers it; a list that fits has it.
    const int overflow = contentsSize().height() - viewport()->height();
    // The base class has just set the range, so this must follow it. Contents of 1000 in a
    // viewport of 600 with a bottom space of 90 scroll to 490 instead of 400.
    if (overflow > 0)
        verticalScrollBar()->setRange(0, overflow + m_bottomSpace);
}

void GoalsListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Row heights follow the width (the headings' hint wraps).
    scheduleDelayedItemsLayout();
}
