/*
 * Draws a checkable button whose look slides between a plain and a filled state. One number,
 * m_progress, holds the position between the two. The toggled signal sends it towards 0 or 1, each
 * animation step stores the new value and asks for a repaint, and painting mixes the border, fill
 * and text colours from it.
 */
#include "Pages/stock/history/sales_filter_chip.h"

#include "Pages/stock/common/shop_paint.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVariantAnimation>

namespace {
constexpr int kDurationMs = 150;
constexpr int kHeight = 34;
constexpr int kPadding = 14;
constexpr double kRadius = 17;

QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}
} // namespace

SalesFilterChip::SalesFilterChip(QWidget* parent)
    : QPushButton(parent)
    , m_animation(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    // toggled also fires when code or an exclusive button group changes the state, so a chip that
    // loses its tick fades back without being clicked.
    connect(this, &QAbstractButton::toggled, this, &SalesFilterChip::follow);
}

void SalesFilterChip::setColours(const QColor& surface, const QColor& border, const QColor& muted,
                                 const QColor& fill) {
    m_surface = surface;
    m_border = border;
    m_muted = muted;
    m_fill = fill;
    update();
}

QColor SalesFilterChip::fillColour() const {
    return mix(m_surface, m_fill, m_progress);
}

QColor SalesFilterChip::textColour() const {
    return mix(m_muted, QColor(Qt::white), m_progress);
}

QSize SalesFilterChip::sizeHint() const {
    // A label 60 px wide asks for 60 + 28 + 2 = 90 px.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding + 2, kHeight};
}

void SalesFilterChip::follow(bool checked) {
    const double target = checked ? 1.0 : 0.0;
    m_animation->stop();
    if (!ShopMotion::enabled() || !isVisible()) {
        m_progress = target;
        update();
        return;
    }
    // Starting at the current value lets a toggle in mid-run turn back from where it is instead of
    // jumping.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SalesFilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline on whole pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(mix(m_border, m_fill, m_progress), 1.0));
    painter.setBrush(fillColour());
    painter.drawRoundedRect(box, kRadius, kRadius);
    painter.setPen(textColour());
    painter.setFont(font());
    painter.drawText(rect().adjusted(kPadding, 0, -kPadding, 0), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
