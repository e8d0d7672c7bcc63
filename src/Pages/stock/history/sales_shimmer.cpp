/*
 * Fills a rounded box with either a flat colour or a gradient whose position follows a looping
 * animation. The animation runs from showEvent to hideEvent, and each new value asks for a repaint
 * that reads it back. A null m_sweep stands for the still variant throughout.
 */
#include "Pages/stock/history/sales_shimmer.h"

#include "Pages/stock/history/sales_history_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

SalesShimmer::SalesShimmer(bool animated, QWidget* parent)
    : QWidget(parent)
    , m_base(QColor::fromRgb(SalesHistoryTheme::Hue::frost))
    , m_highlight(Qt::white) {
    if (animated) {
        m_sweep = new QVariantAnimation(this);
        m_sweep->setStartValue(0.0);
        m_sweep->setEndValue(1.0);
        m_sweep->setDuration(int(SalesHistoryTheme::shimmerPeriod.count()));
        // Loops without end, so hideEvent has to stop it.
        m_sweep->setLoopCount(-1);
        connect(m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
}

void SalesShimmer::setColours(const QColor& base, const QColor& highlight) {
    m_base = base;
    m_highlight = highlight;
    update();
}

void SalesShimmer::showEvent(QShowEvent* event) {
    // Only a shown placeholder moves.
    if (m_sweep)
        m_sweep->start();
    QWidget::showEvent(event);
}

void SalesShimmer::hideEvent(QHideEvent* event) {
    if (m_sweep)
        m_sweep->stop();
    QWidget::hideEvent(event);
}

void SalesShimmer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 16, 16);
    if (!m_sweep) {
        painter.fillPath(box, m_base);
        return;
    }
    // The band runs from x = 2v - 1 to 2v + 1 in box units (-1 the left edge, +1 the right).
    const double v = m_sweep->currentValue().toDouble();
    const double w = width();
    // At width 200 and v = 0 the gradient spans 0 to 200 with its highlight at 100; at v = 0.5 it
    // spans 100 to 300 and the highlight reaches the right edge. Outside the gradient the end
    // colours continue, which is why both ends are m_base.
    QLinearGradient band(QPointF(v * w, 0), QPointF((v + 1) * w, 0));
    band.setColorAt(0.35, m_base);
    band.setColorAt(0.5, m_highlight);
    band.setColorAt(0.65, m_base);
    band.setColorAt(0, m_base);
    band.setColorAt(1, m_base);
    painter.fillPath(box, band);
}
