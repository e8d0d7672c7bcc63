#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>

class QVariantAnimation;

// The moving parts of the task list, kept by the page for the rows its view paints, keyed by task
// id (a row's index changes as pages come and tasks move between sections):
// - the list's show: the sections fade in over 500 ms after each load;
// - a card's fade: a completed card goes to half opacity over 250 ms, and back;
// - the tick box's fill over 220 ms (ease-out-back) as it is ticked or cleared;
// - the tick box's press: its scale runs to 0.78 and back over 2 x 180 ms, and the action runs
//   when both halves have finished. Pressing the same box again restarts the press and drops the
//   action the earlier one still owed, so a burst of clicks runs it once;
// - a card dragged aside to delete it follows the pointer and springs back over 200 ms.
// With Navigator's animation switch off, every value is at its end at once and a press acts at
// once.
class TaskMotion : public QObject {
    Q_OBJECT

public:
    static constexpr int showMs = 500;
    static constexpr int fadeMs = 250;
    static constexpr int tickMs = 220;
    static constexpr int pressHalfMs = 180;
    static constexpr double pressedScale = 0.78;
    static constexpr double completedOpacity = 0.5;
    static constexpr int springMs = 200;

    explicit TaskMotion(QObject* parent = nullptr);
    ~TaskMotion() override;

    // The list's opacity while it is shown after a load (1 at rest).
    double listOpacity() const;
    void showList();

    // A card's opacity and its box's fill (0 clear, 1 ticked; ease-out-back overshoots a little).
    double cardOpacity(const QString& id, bool completed) const;
    double tickFill(const QString& id, bool ticked) const;
    // The task's completion changed: its card fades and its box fills toward the new state.
    void completionChanged(const QString& id, bool completed);

    double pressScale(const QString& id) const;
    bool isPressing(const QString& id) const;
    void press(const QString& id, std::function<void()> action);
    // The running press of a box, so a test can drive it to its end; null when none runs.
    QVariantAnimation* pressAnimation(const QString& id) const;

    // How far a card is dragged aside, in pixels toward its start (0 at rest).
    double swipeOffset(const QString& id) const;
    void setSwipe(const QString& id, double pixels);
    void springBack(const QString& id);

    // Forgets every running change, values go to their ends; owed press actions are dropped.
    void clear();

signals:
    // A value of that row changed (an empty id: the whole list).
    void changed(const QString& id);

private:
    struct Transition {
        QVariantAnimation* animation = nullptr;
        double from = 0;
        double to = 1;
    };
    QVariantAnimation* startTransition(QHash<QString, Transition>& running, const QString& id, double from,
                                       double to, int ms, int easing);
    static double valueOf(const QHash<QString, Transition>& running, const QString& id, double atRest);

    QVariantAnimation* m_show = nullptr;
    QHash<QString, Transition> m_fades;
    QHash<QString, Transition> m_ticks;
    QHash<QString, Transition> m_springs;
    QHash<QString, double> m_swipes;
    QHash<QString, QVariantAnimation*> m_presses;
    QHash<QString, std::function<void()>> m_owed;
};
