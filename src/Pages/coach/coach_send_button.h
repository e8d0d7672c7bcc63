#pragma once

#include <QColor>
#include <QPushButton>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

// The chat's round send button: teal with a soft shadow while it can send, grey without one while
// it cannot, fading between the two whenever it is enabled or disabled.
class CoachSendButton : public QPushButton {
    Q_OBJECT

public:
    explicit CoachSendButton(QWidget* parent = nullptr);

    static QColor activeColour();
    static QColor inactiveColour();
    // The colour drawn now; the look's end state once a fade is over.
    QColor fill() const { return m_fill; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QVariantAnimation* m_fade;
    QGraphicsDropShadowEffect* m_shadow;
};
