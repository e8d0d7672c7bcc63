#pragma once

#include <chrono>

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;
class QWidget;

// One animated number of a painted widget (a press scale, a highlight, a turn): it moves to its
// target over a fixed time and repaints the owner on every step. It jumps instead while the owner
// is hidden or the process has animations off, so a test or a hidden page never waits for it.
class SetupTween : public QObject {
    Q_OBJECT

public:
    SetupTween(QWidget* owner, std::chrono::milliseconds duration, QEasingCurve curve, double initial = 0);

    double value() const { return m_value; }
    double target() const { return m_target; }
    void setTarget(double target);
    // Stop any run and take `value` at once.
    void jump(double value);

signals:
    void changed(double value);

private:
    void apply(double value);

    QWidget* m_owner;
    double m_value;
    double m_target;
    QVariantAnimation* m_animation;
};
