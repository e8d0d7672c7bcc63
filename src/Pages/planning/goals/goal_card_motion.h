#pragma once

#include <chrono>

#include <QHash>
#include <QObject>
#include <QString>

class QVariantAnimation;

// The moving parts of the painted goal cards, kept by goal id so a reload or a scroll never loses
// them: each card's and each "Add money" button's press (it shrinks while pressed and its action
// runs only once the press has gone down and back up; a press again before that drops the earlier
// one, so a burst of clicks runs the action once; a press dragged away runs nothing), each progress
// bar's fraction (it moves from what it shows to the new progress, from empty the first time), each
// card's opacity (a card that becomes completed fades to the completed opacity; one first seen
// completed is drawn there at once), and the swipe of a card being dragged toward deletion.
class GoalCardMotion : public QObject {
    Q_OBJECT

public:
    enum class Part { Card, AddMoney };

    GoalCardMotion(std::chrono::milliseconds press, double pressedScale, std::chrono::milliseconds bar,
                   QObject* parent = nullptr);

    void press(const QString& id, Part part);
    // `inside`: the press ended on what it started on, so it counts as a click.
    void release(const QString& id, Part part, bool inside);
    // A press and its release at once (the keyboard, a menu).
    void click(const QString& id, Part part);
    // 1 at rest, the pressed scale at the bottom of a press.
    double scale(const QString& id, Part part) const;
    // A press or its return is still animating for this part (an action may still be owed).
    bool isAnimating(const QString& id, Part part) const;

    // The fraction to draw for the goal's bar, moving toward `progress` (clamped to 0..1).
    double barFraction(const QString& id, double progress);
    double barTarget(const QString& id) const;

    // The opacity to draw the goal's card at: full while open, the completed opacity once
    // completed. A change of state seen since the last call fades from what is drawn now; with
    // animations off it shows at once.
    double cardOpacity(const QString& id, bool completed);
    // The fade under way for the goal's card, if any.
    QVariantAnimation* fadeOf(const QString& id) const;

    // How far a card is dragged along the row (negative toward the left).
    double swipe(const QString& id) const { return m_swipes.value(id, 0); }
    void setSwipe(const QString& id, double offset);

signals:
    // Something drawn has moved: the view repaints.
    void changed();
    // A press has finished as a click, after its animation.
    void activated(const QString& id, GoalCardMotion::Part part);

private:
    struct Press {
        QVariantAnimation* animation = nullptr;
        double scale = 1;
        bool goingDown = false;
        bool released = true;
        bool clicked = false;
    };
    struct Bar {
        double fraction = 0;
        double target = 0;
        QVariantAnimation* animation = nullptr;
    };
    struct Fade {
        bool completed = false;
        double opacity = 1;
        QVariantAnimation* animation = nullptr;
    };
    static QString keyOf(const QString& id, Part part);
    Press& pressOf(const QString& id, Part part);
    void animateTo(Press& press, double scale);
    void onFinished(const QString& id, Part part);

    std::chrono::milliseconds m_pressDuration;
    double m_pressedScale;
    std::chrono::milliseconds m_barDuration;
    QHash<QString, Press> m_presses;
    QHash<QString, Bar> m_bars;
    QHash<QString, Fade> m_fades;
    QHash<QString, double> m_swipes;
};
