/*
 * Paints a rounded gradient button with its shadow and keeps Qt's own click handling, which it
 * narrows while loading. setLoading() changes m_loading, and hitButton(), keyPressEvent() and
 * paintEvent() read it, so mouse, keys and label switch together. Press and release move the
 * target of m_scale, whose current value paintEvent() applies. The spinner is a child widget that
 * shows over the painted body.
 */
#include "Pages/setup/get_started_button.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "platform/ui/busy_spinner.h"
#include "services/lang_service.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
// Height kept free below the body for the shadow; the lowest shadow layer is shifted down by 6, so
// it fits in these 8 pixels.
constexpr int kShadowSpace = 8;
}

GetStartedButton::GetStartedButton(QColor shadow, QColor gradientFrom, QColor gradientTo, QWidget* parent)
    : QAbstractButton(parent)
    , m_shadow(shadow)
    , m_from(gradientFrom)
    , m_to(gradientTo)
    , m_spinner(new BusySpinner(SetupTheme::kSpinnerSize, QColor::fromRgba(SetupTheme::kOnAccent),
                                SetupTheme::kSpinnerLook, this))
    , m_scale(new SetupTween(this, SetupTheme::kButtonPress, QEasingCurve::InOutQuad, 1)) {
    setObjectName(u"setupGetStarted"_s);
    setText(LangService::t(u"setup_get_started"_s));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(SetupTheme::kButtonHeight + kShadowSpace);
    m_spinner->hide();
    connect(this, &QAbstractButton::pressed, this,
            [this] { m_scale->setTarget(SetupTheme::kButtonPressScale); });
    connect(this, &QAbstractButton::released, this, [this] { m_scale->setTarget(1); });
}

// The early return spares a repaint when nothing changes. The button stays enabled, so it can keep
// the keyboard focus while input is refused.
void GetStartedButton::setLoading(bool loading) {
    if (m_loading == loading) {
        return;
    }
    m_loading = loading;
    m_spinner->setVisible(loading);
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleDescription(loading ? LangService::t(u"setup_saving"_s) : QString());
    update();
}

QSize GetStartedButton::sizeHint() const {
    return {320, SetupTheme::kButtonHeight + kShadowSpace};
}

void GetStartedButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const int size = SetupTheme::kSpinnerSize;
    // Centred on the body, not on the widget, whose bottom strip belongs to the shadow.
    m_spinner->move((width() - size) / 2, (SetupTheme::kButtonHeight - size) / 2);
}

bool GetStartedButton::hitButton(const QPoint& pos) const {
    return !m_loading && QAbstractButton::hitButton(pos);
}

void GetStartedButton::keyPressEvent(QKeyEvent* event) {
    if (m_loading) {
        event->ignore();
        return;
    }
    // animateClick() presses, releases and clicks, so these keys run the same shrink as the mouse.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GetStartedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF body(0, 0, width(), SetupTheme::kButtonHeight);
    const double scale = m_scale->value();
    const QPointF centre = body.center();
    // Scales about the body's centre; without the two shifts the button would shrink towards its
    // top left corner.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    QLinearGradient gradient(body.topLeft(), body.bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.setPen(Qt::NoPen);
    // The layers move down 2, 4 and 6 pixels and go from one pixel narrower on each side to one
    // wider. A shadow alpha of 0.6 gives them 0.3, 0.2 and 0.15.
    for (int i = 1; i <= 3; ++i) {
        QColor layer = m_shadow;
        layer.setAlphaF(m_shadow.alphaF() / (i + 1));
        painter.setBrush(layer);
        painter.drawRoundedRect(body.adjusted(2 - i, 2 * i, i - 2, 2 * i), SetupTheme::kButtonRadius,
                                SetupTheme::kButtonRadius);
    }
    painter.setBrush(gradient);
    painter.drawRoundedRect(body, SetupTheme::kButtonRadius, SetupTheme::kButtonRadius);
    if (SetupPaint::showsFocusRing(this)) {
        painter.setPen(QPen(QColor::fromRgba(SetupTheme::kOnAccent), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(4, 4, -4, -4), SetupTheme::kButtonRadius - 4,
                                SetupTheme::kButtonRadius - 4);
    }
    if (m_loading) {
        return;
    }
    painter.setPen(QColor::fromRgba(SetupTheme::kOnAccent));
    painter.setFont(SetupPaint::textFont(SetupTheme::kButtonFont, QFont::Bold));
    // The rocket is added while painting, so text() stays the plain translated label.
    painter.drawText(body, Qt::AlignCenter, text() + u"  🚀"_s);
}
