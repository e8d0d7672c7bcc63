#pragma once

#include <QAbstractAnimation>

// While it lives, every Qt animation of the process moves only when the test steps it: a fade or a
// spring is seen at a chosen moment of its run, never raced against the wall clock.
class SteppedAnimations final : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }

    void step(qint64 ms) {
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};
