/*
 * Paints a round icon button whose colour follows its enabled state. Enabling or disabling it
 * reaches changeEvent, which switches the shadow and runs a fade; each step of the fade stores its
 * colour in m_fill and asks for a repaint. paintEvent draws from m_fill alone, so whatever changes
 * the look has to go through that field.
 */
#include "Pages/coach/coach_send_button.h"

#include "platform/ui/icon_font.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kSide = 38;
constexpr int kIconSize = 18;
constexpr int kFadeMs = 180;
constexpr char32_t kSend = 0xE396; // paper-plane-right of the icon font

} // namespace

CoachSendButton::CoachSendButton(QWidget* parent)
    : QPushButton(parent)
    , m_fill(activeColour())
    , m_fade(new QVariantAnimation(this))
    , m_shadow(new QGraphicsDropShadowEffect(this)) {
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setIcon(IconFont::icon(kSend, kIconSize, Qt::white));
    m_shadow->setBlurRadius(12);
    m_shadow->setOffset(0, 3);
    m_shadow->setColor(QColor(0x0D, 0x94, 0x88, 0x59));
    // The widget takes ownership of the effect; m_shadow stays only to switch it on and off.
    setGraphicsEffect(m_shadow);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.value<QColor>();
        update();
    });
}

QColor CoachSendButton::activeColour() {
    return QColor(0x0D, 0x94, 0x88);
}

QColor CoachSendButton::inactiveColour() {
    return QColor(0x94, 0xA3, 0xB8);
}

void CoachSendButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    const QColor target = isEnabled() ? activeColour() : inactiveColour();
    m_shadow->setEnabled(isEnabled());
    // Stopped before the hidden case too, or a running fade would go on overwriting the end state
    // set there.
    m_fade->stop();
    if (!isVisible()) {
        // Nothing on screen to fade: take the end state at once.
        m_fill = target;
        return;
    }
    // Starts from the colour on screen, so a change in the middle of a fade turns round without a
    // jump.
    m_fade->setStartValue(m_fill);
    m_fade->setEndValue(target);
    m_fade->start();
}

void CoachSendButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
    // The base class's painting is not called, so the keyboard focus needs a ring of its own.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect().adjusted(1, 1, -2, -2));
    }
    const QSize size(kIconSize, kIconSize);
    icon().paint(&painter, QRect(rect().center() - QPoint(kIconSize / 2, kIconSize / 2), size));
}
