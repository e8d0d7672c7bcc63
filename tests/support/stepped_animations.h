#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>

// While it lives, every Qt animation of the process moves only when the test steps it: a fade or a
// spring is seen at a chosen moment of its run, never raced against the wall clock.
class SteppedAnimations final : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }

    void step(qint64 ms) {
        // An animation started just now joins the running ones from the event loop, in two queued
        // hops (the thread's animation timer, then the unified timer).
        for (int hop = 0; hop < 3; ++hop)
            QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

protected:
    // Counted from the start of each run, as the driver's contract has it.
    void start() override {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};
