/*
 * Turns a teal arc over a faint ring: a timer that runs only between showEvent and hideEvent
 * advances m_angle and asks for a repaint, and paintEvent draws the arc from that angle.
 */
#include "Pages/stock/alerts_spinner.h"

#include "Pages/stock/alerts_theme.h"

#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Sixty steps make a full turn, so the angle comes back to exactly 0.
constexpr int kDegreesPerStep = 6;
constexpr int kArcDegrees = 100;
} // namespace

AlertsSpinner::AlertsSpinner(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this)) {
    setObjectName(u"alertsSpinner"_s);
    setFixedSize(AlertsTheme::Feedback::spinnerSize, AlertsTheme::Feedback::spinnerSize);
    m_timer->setInterval(AlertsTheme::Feedback::spinnerStep);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kDegreesPerStep) % 360;
        update();
    });
}

bool AlertsSpinner::isSpinning() const {
    return m_timer->isActive();
}

void AlertsSpinner::showEvent(QShowEvent* event) {
    m_timer->start();
    QWidget::showEvent(event);
}

void AlertsSpinner::hideEvent(QHideEvent* event) {
    // A hidden spinner costs nothing: no timer runs behind another page.
    m_timer->stop();
    QWidget::hideEvent(event);
}

// At m_angle 0 the arc starts at 90 degrees, twelve o'clock; after 15 steps m_angle is 90 and it
// starts at 0, three o'clock.
void AlertsSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int stroke = AlertsTheme::Feedback::spinnerStroke;
    // A pen is centred on its outline, so without this inset the stroke would be cut at the
    // widget's edges.
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = QColor::fromRgb(AlertsTheme::teal);
    track.setAlpha(40);
    p.setPen(QPen(track, stroke));
    p.drawEllipse(box);
    p.setPen(QPen(QColor::fromRgb(AlertsTheme::teal), stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise in 1/16 degree; a negative span turns clockwise.
    p.drawArc(box, (90 - m_angle) * 16, -kArcDegrees * 16);
}
