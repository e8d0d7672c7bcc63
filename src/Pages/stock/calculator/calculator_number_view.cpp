/*
 * Draws one line of text that shrinks to the available width and can bounce in from nothing. The
 * animation writes m_scale, which paintEvent applies as a painter transform, so the widget's
 * geometry does not change while it runs. A single-shot timer, started on press and stopped on
 * release, turns a held press into a copy request.
 */
#include "Pages/stock/calculator/calculator_number_view.h"

#include "Pages/stock/calculator/calculator_theme.h"
#include "Pages/stock/common/shop_paint.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QVariantAnimation>

namespace D = CalculatorTheme::Display;

namespace {

QFont numberFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

CalculatorNumberView::CalculatorNumberView(QWidget* parent)
    : QWidget(parent)
    , m_colour(Qt::white)
    , m_spring(new QVariantAnimation(this)) {
    setFixedHeight(D::numberHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spring->setStartValue(0.0);
    m_spring->setEndValue(1.0);
    m_spring->setDuration(int(D::resultSpring.count()));
    // The elastic curve overshoots, so m_scale passes 1 for a while before it settles.
    m_spring->setEasingCurve(QEasingCurve::OutElastic);
    connect(m_spring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toReal();
        update();
    });
    connect(m_spring, &QVariantAnimation::finished, this, [this] {
        m_scale = 1;
        update();
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(D::longPress);
    connect(&m_longPress, &QTimer::timeout, this, &CalculatorNumberView::copyRequested);
}

void CalculatorNumberView::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

void CalculatorNumberView::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void CalculatorNumberView::spring() {
    // With motion off, m_scale is left alone and the number simply appears at its present size.
    if (!ShopMotion::enabled())
        return;
    // start() does nothing on a running animation, so a second result needs the stop to begin
    // again from zero.
    m_spring->stop();
    m_scale = 0;
    m_spring->start();
}

int CalculatorNumberView::fittedPixelSize() const {
    const int room = std::max(1, width());
    // Tries sizes downwards in steps of 2 and takes the first that fits. From 60 with a minimum of
    // 20 it would try 60, 58 and so on to 22, then return 20 without measuring, so very long text
    // may still be wider than the view.
    for (int pixels = D::numberFont; pixels > D::minNumberFont; pixels -= 2) {
        if (QFontMetrics(numberFont(font(), pixels)).horizontalAdvance(m_text) <= room)
            return pixels;
    }
    return D::minNumberFont;
}

QSize CalculatorNumberView::sizeHint() const {
    return {200, D::numberHeight};
}

void CalculatorNumberView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = rect();
    // The spring scales about the number's own edge, so the number grows out of its place.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPointF anchor(rtl ? box.right() : box.left(), box.center().y());
    // Moving the anchor to the origin, scaling and moving back leaves the anchor itself fixed at
    // any scale.
    painter.translate(anchor);
    painter.scale(m_scale, m_scale);
    painter.translate(-anchor);
    painter.setFont(numberFont(font(), fittedPixelSize()));
    painter.setPen(m_colour);
    QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    // Forces the digits' order even in a mirrored window; the alignment above decides the side.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(box, m_text, option);
}

void CalculatorNumberView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_longPress.start();
    QWidget::mousePressEvent(event);
}

void CalculatorNumberView::mouseReleaseEvent(QMouseEvent* event) {
    // A release before the interval ends cancels the copy; after the timeout it has no effect.
    m_longPress.stop();
    QWidget::mouseReleaseEvent(event);
}
