/*
 * Stacks a ring indicator above a scroll area and turns a downward drag or F5 into
 * refreshRequested(). The event filter on the viewport arms on a press at the top, sends the drag
 * distance through setPull(), and on release past the threshold calls requestRefresh(), which F5
 * calls directly. From then on m_refreshing keeps the ring spinning and blocks new requests until
 * the receiver of the signal calls endRefresh().
 */
#include "platform/ui/pull_to_refresh.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// A ring that fills while the content is pulled and spins while a refresh runs.
class RefreshIndicator : public QWidget {
public:
    explicit RefreshIndicator(QWidget* parent)
        : QWidget(parent) {}

    qreal fill = 0;  // 0..1 of the threshold while pulling
    qreal angle = 0; // degrees while busy
    bool busy = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 6 pixels left over keep the 3 pixel pen inside the widget. At a height of 6 or less
        // nothing is drawn, which covers the first steps of a pull.
        const int side = std::min({width(), height(), 28}) - 6;
        if (side <= 0) {
            return;
        }
        QRectF ring(0, 0, side, side);
        ring.moveCenter(QRectF(rect()).center());
        QPen pen(palette().color(QPalette::Highlight), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // QPainter angles are in sixteenths of a degree.
        if (busy) {
            // Positive angles run counter-clockwise in QPainter, so the negated angle turns this
            // three-quarter arc clockwise.
            painter.drawArc(ring, int(-angle * 16), 270 * 16);
        } else {
            // Starts at twelve o'clock and grows clockwise: a fill of 0.25 gives a span of -1440,
            // a quarter turn.
            painter.drawArc(ring, 90 * 16, int(-fill * 360 * 16));
        }
    }
};

} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, QWidget* parent)
    : QWidget(parent)
    , m_area(area) {
    setObjectName(u"pullToRefresh"_s);
    auto* indicator = new RefreshIndicator(this);
    indicator->setObjectName(u"pullToRefreshIndicator"_s);
    indicator->setFixedHeight(0);
    indicator->hide();
    m_indicator = indicator;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_indicator);
    layout->addWidget(m_area, 1);
    // Presses the content does not take bubble up to the viewport, so one filter sees the drag.
    m_area->viewport()->installEventFilter(this);

    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [indicator](const QVariant& value) {
        indicator->angle = value.toReal();
        indicator->update();
    });
}

bool PullToRefresh::atTop() const {
    const QScrollBar* bar = m_area->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

bool PullToRefresh::requestRefresh() {
    if (m_refreshing) {
        return false;
    }
    // Set before the signal goes out, so a slot that asks again gets false and one that calls
    // endRefresh() at once really ends it.
    m_refreshing = true;
    auto* indicator = static_cast<RefreshIndicator*>(m_indicator);
    indicator->busy = true;
    indicator->setFixedHeight(kIndicatorHeight);
    indicator->show();
    m_spin->start();
    emit refreshRequested();
    return true;
}

void PullToRefresh::endRefresh() {
    if (!m_refreshing) {
        return;
    }
    m_refreshing = false;
    m_spin->stop();
    auto* indicator = static_cast<RefreshIndicator*>(m_indicator);
    indicator->busy = false;
    // Works only after m_refreshing is cleared, since setPull() leaves the indicator alone during
    // a refresh. It collapses and hides the ring.
    setPull(0);
}

void PullToRefresh::setPull(int pixels) {
    m_pull = std::max(pixels, 0);
    if (m_refreshing) {
        return;
    }
    auto* indicator = static_cast<RefreshIndicator*>(m_indicator);
    // With the default threshold of 80, a pull of 40 fills half the ring and opens 20 pixels. A
    // threshold of zero or less counts as full and avoids the division.
    indicator->fill = m_threshold > 0 ? std::min(qreal(m_pull) / m_threshold, 1.0) : 1.0;
    // The content follows the finger at half speed, up to the indicator's height.
    indicator->setFixedHeight(std::min(m_pull / 2, kIndicatorHeight));
    indicator->setVisible(m_pull > 0);
    indicator->update();
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_area->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Decided once per press: a drag that begins further down does not become a pull when it
        // reaches the top.
        m_armed = mouse->button() == Qt::LeftButton && atTop() && !m_refreshing;
        // Global: the viewport moves down while the indicator grows.
        m_startY = mouse->globalPosition().y();
        break;
    }
    case QEvent::MouseMove:
        if (m_armed) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            setPull(int(mouse->globalPosition().y() - m_startY));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_armed) {
            m_armed = false;
            // Read before setPull(0), which clears m_pull.
            const bool farEnough = m_pull >= m_threshold;
            setPull(0);
            if (farEnough) {
                requestRefresh();
            }
        }
        break;
    default:
        break;
    }
    // The filter only watches; the viewport still gets the mouse events it looked at.
    return QWidget::eventFilter(watched, event);
}

void PullToRefresh::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestRefresh();
        return;
    }
    QWidget::keyPressEvent(event);
}
