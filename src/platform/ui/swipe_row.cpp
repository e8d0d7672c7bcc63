/*
 * Turns mouse drags into a horizontal offset that moves the content child, and decides on release
 * whether the row springs back or leaves. Press, move and release share two flags and the offset
 * held at the press; a long enough swipe then goes through requestDismiss(), which slides the row
 * out at once or waits for resolveDismiss(). Drags and animations both write through setOffset(),
 * which keeps content, background and signal in step. Once dismissed, the row starts no further
 * drags.
 */
#include "platform/ui/swipe_row.h"

#include "platform/ui/bottom_sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

SwipeRow::SwipeRow(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    setObjectName(u"swipeRow"_s);
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
}

QSize SwipeRow::sizeHint() const {
    return m_content ? m_content->sizeHint() : QWidget::sizeHint();
}

QSize SwipeRow::minimumSizeHint() const {
    return m_content ? m_content->minimumSizeHint() : QWidget::minimumSizeHint();
}

void SwipeRow::setBackground(QWidget* background) {
    delete m_background;
    m_background = background;
    if (m_background) {
        m_background->setParent(this);
        m_background->setGeometry(rect());
        m_background->setVisible(m_offset != 0);
        m_background->lower();
    }
    update();
}

int SwipeRow::outside() const {
    // Leaves toward the layout's start even from offset 0: a row 300 wide goes to -300, or to 300
    // when laid out right to left.
    if (m_direction == Direction::EndToStart) {
        return layoutDirection() == Qt::RightToLeft ? width() : -width();
    }
    return m_offset < 0 ? -width() : width();
}

int SwipeRow::clamped(int offset) const {
    if (m_direction == Direction::Both) {
        return offset;
    }
    return layoutDirection() == Qt::RightToLeft ? std::max(offset, 0) : std::min(offset, 0);
}

void SwipeRow::setOffset(int offset) {
    if (offset == m_offset) {
        return;
    }
    m_offset = offset;
    if (m_content) {
        m_content->move(m_offset, 0);
    }
    if (m_background) {
        m_background->setVisible(m_offset != 0);
    }
    update();
    emit offsetChanged(m_offset);
}

void SwipeRow::dismiss() {
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    // A direct dismiss() also ends a pending question, so a later resolveDismiss() is ignored.
    m_awaiting = false;
    animateTo(outside(), true);
}

void SwipeRow::requestDismiss() {
    if (m_dismissed || m_awaiting) {
        return;
    }
    if (!m_confirm) {
        dismiss();
        return;
    }
    m_awaiting = true;
    emit dismissRequested();
}

void SwipeRow::resolveDismiss(bool confirmed) {
    if (!m_awaiting) {
        return;
    }
    m_awaiting = false;
    if (confirmed) {
        dismiss();
    } else {
        animateTo(0, false);
    }
}

void SwipeRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) {
        m_content->setGeometry(m_offset, 0, width(), height());
    }
    if (m_background) {
        m_background->setGeometry(rect());
    }
}

void SwipeRow::paintEvent(QPaintEvent*) {
    if (m_offset == 0 || m_background) {
        return;
    }
    // The strip the row uncovers while it moves.
    QPainter painter(this);
    // At offset -40 in a row 300 wide, the strip starts at x 260 and is 40 wide.
    const QRect uncovered =
        m_offset > 0 ? QRect(0, 0, m_offset, height()) : QRect(width() + m_offset, 0, -m_offset, height());
    painter.fillRect(uncovered, QColor::fromRgb(OverlayStyle::kSwipeDismiss));
}

void SwipeRow::mousePressEvent(QMouseEvent* event) {
    if (!m_enabled || m_dismissed || m_awaiting || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Catches a row in mid-spring, so that the drag goes on from where it stands and the animation
    // no longer writes the offset.
    if (m_animation) {
        m_animation->stop();
    }
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->globalPosition();
    m_pressOffset = m_offset;
    event->accept();
}

void SwipeRow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF delta = event->globalPosition() - m_pressAt;
    if (!m_dragging) {
        // A mostly vertical move is a scroll or a click that wobbled, not a swipe.
        if (std::abs(delta.x()) < QApplication::startDragDistance() ||
            std::abs(delta.x()) < std::abs(delta.y())) {
            return;
        }
        m_dragging = true;
    }
    // Measured from the press, not from the last move: pressed at offset -20 and dragged 50 right
    // gives 30, which a row limited to leftward swipes holds at 0.
    setOffset(clamped(m_pressOffset + int(std::lround(delta.x()))));
    event->accept();
}

void SwipeRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool wasDragging = std::exchange(m_dragging, false);
    event->accept();
    if (!wasDragging) {
        // The press may have stopped a spring halfway, so a plain click sends the row home again;
        // at offset 0 this does nothing.
        animateTo(0, false);
        emit tapped();
        return;
    }
    // At the default threshold a row 200 wide must be moved at least 80. The zero test keeps an
    // unmoved row from counting when the threshold or the width is 0.
    if (m_offset != 0 && std::abs(m_offset) >= m_threshold * width()) {
        requestDismiss();
    } else {
        animateTo(0, false);
    }
}

void SwipeRow::animateTo(int target, bool dismissing) {
    if (m_animation) {
        m_animation->stop();
    }
    if (m_offset == target) {
        // With no distance to cover there is no animation to report the end, so the signal is sent
        // here.
        if (dismissing) {
            emit dismissed();
        }
        return;
    }
    auto* animation = new QPropertyAnimation(this, "offset", this);
    animation->setDuration(int(kSpringDuration.count()));
    animation->setStartValue(m_offset);
    animation->setEndValue(target);
    // OutBack overshoots and returns, so a spring back passes offset 0 for a moment.
    animation->setEasingCurve(dismissing ? QEasingCurve::InCubic : QEasingCurve::OutBack);
    if (dismissing) {
        connect(animation, &QAbstractAnimation::finished, this, &SwipeRow::dismissed);
    }
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
