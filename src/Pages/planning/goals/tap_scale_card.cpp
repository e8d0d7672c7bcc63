/*
 * Turns the button's pressed, released and clicked signals into a shrink and a return, and holds
 * the action back until the return ends. A press starts an animation whose values become layout
 * margins around the content; the finish handler then starts the way back or runs the action.
 * Three flags carry a press between these handlers: whether it is still going down, was let go,
 * and counted as a click.
 */
#include "Pages/planning/goals/tap_scale_card.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <QVariantAnimation>

TapScaleCard::TapScaleCard(QWidget* content, std::chrono::milliseconds duration, double pressedScale,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_content(content)
    , m_duration(duration)
    , m_pressedScale(pressedScale) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(content);
    // The card takes the presses of everything drawn on it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &TapScaleCard::onFinished);
    connect(this, &QAbstractButton::pressed, this, &TapScaleCard::onPressed);
    connect(this, &QAbstractButton::released, this, &TapScaleCard::onReleased);
    connect(this, &QAbstractButton::clicked, this, [this] { m_clicked = true; });
}

bool TapScaleCard::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void TapScaleCard::onPressed() {
    // A new press drops whatever an earlier one still owed.
    m_clicked = false;
    m_released = false;
    m_goingDown = true;
    animateTo(m_pressedScale);
}

// If the card is let go while still shrinking, this only notes the release, and onFinished starts
// the way back once the bottom is reached. A card already held at the bottom starts back here.
void TapScaleCard::onReleased() {
    m_released = true;
    if (!m_goingDown || !isAnimating()) {
        m_goingDown = false;
        animateTo(1);
    }
}

// Starts from the scale reached so far, so a press during the return does not make the card jump.
void TapScaleCard::animateTo(double scale) {
    m_animation->stop();
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(scale);
    m_animation->start();
}

void TapScaleCard::onFinished() {
    if (m_goingDown) {
        m_goingDown = false;
        if (m_released)
            animateTo(1);
        return;
    }
    // A press dragged away is released without a click and ends here.
    if (!m_released || !m_clicked)
        return;
    m_clicked = false;
    if (m_action)
        m_action();
    emit activated();
}

// Shrinks the content by widening the margins evenly: at scale 0.75 a card of 200 by 80 gets 25 at
// each side and 10 above and below.
void TapScaleCard::applyScale(double scale) {
    m_scale = scale;
    const int dx = int((1 - scale) * width() / 2);
    const int dy = int((1 - scale) * height() / 2);
    m_layout->setContentsMargins(dx, dy, dx, dy);
}

void TapScaleCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_scale != 1)
        applyScale(m_scale);
}

void TapScaleCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TapScaleCard::paintEvent(QPaintEvent*) {
    // The content draws the card; the button draws only the keyboard focus.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
