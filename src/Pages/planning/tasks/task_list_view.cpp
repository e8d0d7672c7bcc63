/*
 * Shows the task cards and turns keys, clicks and sideways drags into requests carrying a task id;
 * it changes no task itself. A press records the task, the part and the point, moves may turn it
 * into a swipe, and the release decides which signal to emit. Swipe distances are kept in
 * TaskMotion, whose changed() signal brings the repaint back here. Tasks are remembered by id and
 * looked up again when needed, as rows can shift between two events.
 */
#include "Pages/planning/tasks/task_list_view.h"

#include "Pages/planning/tasks/task_list_model.h"
#include "Pages/planning/tasks/task_motion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Past this much of a sideways drag the card is taken for a swipe, not a click.
constexpr int kSwipeStart = 10;

} // namespace

TaskListView::TaskListView(TaskListModel* model, TaskMotion* motion, int bottomSpace, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_motion(motion)
    , m_bottomSpace(bottomSpace) {
    setModel(model);
    setItemDelegate(new TaskCardDelegate(*motion, this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Repaints just the one card while its values move, or the whole viewport for an empty id. An
    // id no longer in the list is ignored.
    connect(motion, &TaskMotion::changed, this, [this](const QString& id) {
        if (id.isEmpty()) {
            viewport()->update();
            return;
        }
        const int row = m_model->rowOf(id);
        if (row >= 0)
            viewport()->update(visualRect(m_model->index(row)));
    });
}

// Headings and empty space have no task and give None, so a press there starts neither a click nor
// a swipe.
TaskCardDelegate::Part TaskListView::partAt(const QModelIndex& index, const QPoint& point) const {
    const Task* task = index.isValid() ? m_model->taskAt(index.row()) : nullptr;
    if (!task)
        return TaskCardDelegate::Part::None;
    return TaskCardDelegate::partAt(visualRect(index), layoutDirection(), task->isCompleted(), point);
}

QRect TaskListView::partRect(const QString& id, TaskCardDelegate::Part part) const {
    // An unknown id gives row -1, for which taskAt() returns null, so the one test below covers
    // both steps.
    const int row = m_model->rowOf(id);
    const Task* task = m_model->taskAt(row);
    if (!task)
        return {};
    const TaskCardDelegate::Geometry g =
        TaskCardDelegate::geometry(visualRect(m_model->index(row)), layoutDirection(), task->isCompleted());
    switch (part) {
    case TaskCardDelegate::Part::Check:
        return g.check;
    case TaskCardDelegate::Part::Delete:
        return g.remove;
    case TaskCardDelegate::Part::Card:
        return g.text;
    case TaskCardDelegate::Part::None:
        break;
    }
    return {};
}

QString TaskListView::currentTaskId() const {
    // A heading or a missing current index has no id and gives an empty string.
    return currentIndex().data(TaskListModel::TaskIdRole).toString();
}

void TaskListView::setCurrentTask(const QString& id) {
    // An empty or unknown id leaves the current row as it was.
    const int row = id.isEmpty() ? -1 : m_model->rowOf(id);
    if (row >= 0)
        setCurrentIndex(m_model->index(row));
}

void TaskListView::keyPressEvent(QKeyEvent* event) {
    // With no current task the keys below keep the list's own behaviour; handled keys return early
    // so the base class does not act on them too.
    const QString id = currentTaskId();
    if (!id.isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Space:
            emit toggleRequested(id);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit openRequested(id);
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

void TaskListView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first and updates the current row; then whatever an earlier press left
    // behind is cleared before the button is looked at.
    QListView::mousePressEvent(event);
    m_pressed.clear();
    m_swiping = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedPart = partAt(index, event->position().toPoint());
    if (m_pressedPart == TaskCardDelegate::Part::None)
        return;
    m_pressed = index.data(TaskListModel::TaskIdRole).toString();
    m_pressPoint = event->position().toPoint();
}

void TaskListView::mouseMoveEvent(QMouseEvent* event) {
    // While a card is held with the left button the base class gets no moves, so its own drag
    // handling does not compete with the swipe.
    if (m_pressed.isEmpty() || !(event->buttons() & Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - m_pressPoint;
    // Only toward the card's start: left, or right in a right-to-left layout.
    const int towardStart = layoutDirection() == Qt::RightToLeft ? moved.x() : -moved.x();
    // Starts only from the card's body, past the threshold and when the drag is more sideways than
    // vertical: 12 across and 5 down starts a swipe, 12 across and 20 down does not. Once started
    // it lasts until the release, whatever the direction.
    if (!m_swiping && m_pressedPart == TaskCardDelegate::Part::Card && towardStart > kSwipeStart &&
        qAbs(moved.x()) > qAbs(moved.y()))
        m_swiping = true;
    // Dragging back past the starting point counts as 0, so the card never moves the other way.
    if (m_swiping)
        m_motion->setSwipe(m_pressed, qMax(0, towardStart));
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    // The press is cleared before any signal goes out, so a slot that runs from here finds no
    // press pending.
    const QString pressed = std::exchange(m_pressed, QString());
    if (pressed.isEmpty() || event->button() != Qt::LeftButton)
        return;
    if (std::exchange(m_swiping, false)) {
        const int row = m_model->rowOf(pressed);
        // A task that has left the list gets width 0 and can only spring back.
        const int width = row >= 0 ? visualRect(m_model->index(row)).width() : 0;
        // A card 360 pixels wide must be at least 120 aside. On a delete request it stays where it
        // was dragged; whoever handles the request settles it.
        if (m_motion->swipeOffset(pressed) >= width / 3.0 && width > 0)
            emit deleteRequested(pressed);
        else
            m_motion->springBack(pressed);
        return;
    }
    // A click counts only if it ends on the same part of the same task as it began, so sliding off
    // a button cancels it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.data(TaskListModel::TaskIdRole).toString() != pressed ||
        partAt(index, event->position().toPoint()) != m_pressedPart)
        return;
    switch (m_pressedPart) {
    case TaskCardDelegate::Part::Check:
        emit toggleRequested(pressed);
        break;
    case TaskCardDelegate::Part::Delete:
        emit deleteRequested(pressed);
        break;
    case TaskCardDelegate::Part::Card:
        emit openRequested(pressed);
        break;
    case TaskCardDelegate::Part::None:
        break;
    }
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is a click again (a quick second tick), never an edit.
    mousePressEvent(event);
}

void TaskListView::updateGeometries() {
    // The base class may set a range of its own, so it has to run before the one below.
    QListView::updateGeometries();
    // The range is set from the cards each time, as the view does not always set it again itself;
    // a list that fits has room below it already.
    const int overflow = contentsSize().height() - viewport()->height();
    // Cards 1000 high in a viewport of 600 with a bottom space of 80 scroll from 0 to 480.
    if (overflow > 0)
        verticalScrollBar()->setRange(0, overflow + m_bottomSpace);
}
