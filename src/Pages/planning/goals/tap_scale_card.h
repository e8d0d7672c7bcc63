#pragma once

#include <chrono>
#include <functional>

#include <QAbstractButton>

class QVariantAnimation;
class QVBoxLayout;

// A card or button that shrinks a little while pressed and runs its action only once the press
// animation has gone down and back up. Pressing it again before that drops the earlier press, so a
// burst of quick clicks runs the action once, for the last one; a press dragged away runs nothing.
// Space, Enter and click() press it as a mouse does.
class TapScaleCard : public QAbstractButton {
    Q_OBJECT

public:
    TapScaleCard(QWidget* content, std::chrono::milliseconds duration, double pressedScale,
                 QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Read when the animation ends, so an action replaced meanwhile is the one that runs.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // How far the card is drawn now: 1 at rest, the pressed scale at the bottom of a press.
    double scale() const { return m_scale; }
    // A press or its return is still animating (an action may still be owed).
    bool isAnimating() const;
    std::chrono::milliseconds duration() const { return m_duration; }

signals:
    // After the action ran.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onPressed();
    void onReleased();
    void animateTo(double scale);
    void onFinished();
    void applyScale(double scale);

    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QVariantAnimation* m_animation = nullptr;
    std::chrono::milliseconds m_duration;
    double m_pressedScale;
    double m_scale = 1;
    bool m_goingDown = false;
    bool m_released = true;
    bool m_clicked = false;
    std::function<void()> m_action;
};
