#pragma once

#include <chrono>

#include <QObject>

class QVariantAnimation;
class QWidget;

// A card's hover state and the 0-to-1 progress its look follows: a change runs from wherever the
// progress stands, so a quick in-and-out never jumps. Without motion, or while the card is hidden,
// the new state shows at once. The card repaints on every step.
class DashboardHover : public QObject {
    Q_OBJECT

public:
    DashboardHover(QWidget* card, std::chrono::milliseconds duration);

    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    double progress() const { return m_progress; }

private:
    QWidget* m_card;
    QVariantAnimation* m_animation;
    bool m_hovered = false;
    double m_progress = 0;
};
