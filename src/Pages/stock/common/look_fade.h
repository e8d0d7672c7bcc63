#pragma once

#include <chrono>

#include <QObject>

class QVariantAnimation;
class QWidget;

// Cross-fades a control between two of its looks (idle, hovered, selected…): the control paints
// `from()` under `to()` at `progress()`. Without motion the new look shows at once.
class LookFade : public QObject {
    Q_OBJECT

public:
    LookFade(QWidget* control, std::chrono::milliseconds duration, int look = 0);

    // Starts the fade to `look`, from the look the control shows now.
    void setLook(int look);
    int look() const { return m_to; }
    int from() const { return m_from; }
    int to() const { return m_to; }
    // 0 shows `from()`, 1 shows `to()`.
    double progress() const { return m_progress; }

private:
    QWidget* m_control;
    QVariantAnimation* m_animation;
    int m_from;
    int m_to;
    double m_progress = 1.0;
};
