/*
 * Writes timing marks to stderr when an environment variable is set, and reports the first paint
 * of one root widget. The watch filters the whole application's events until that paint, then
 * marks from a zero timer and deletes itself. The switch is read once, so changing the variable
 * later has no effect.
 */
#include "app/startup_marks.h"

#include <cstdio>
#include <ctime>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool readSwitch() {
    return !qEnvironmentVariableIsEmpty("TALLYROW_STARTUP_MARKS");
}

// Ends itself after the first paint inside its root.
class FirstFrameWatch : public QObject {
public:
    // The application object must already exist: it is the watch's parent and the object being
    // filtered.
    explicit FirstFrameWatch(QWidget* root)
        : QObject(QCoreApplication::instance())
        , m_root(root) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter also sees objects that are not widgets, so isWidgetType() has to come before
        // the cast. m_root turns null if the root is destroyed first.
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_root &&
            (watched == m_root || m_root->isAncestorOf(static_cast<QWidget*>(watched)))) {
            // Removed at once, so a second paint before the timer fires cannot produce a second
            // mark.
            QCoreApplication::instance()->removeEventFilter(this);
            // After this paint was handled and the frame flushed.
            QTimer::singleShot(0, this, [this] {
                StartupMarks::mark("first-frame");
                deleteLater();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_root;
};

} // namespace

namespace StartupMarks {

bool enabled() {
    static const bool on = readSwitch();
    return on;
}

void mark(const char* name) {
    if (!enabled())
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 345678 ns give 2000000 + 345 = 2000345 µs; the division drops the rest.
    const long long us = static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000;
    std::fprintf(stderr, "startup-mark %s %lld\n", name, us);
    std::fflush(stderr);
}

void watchFirstFrame(QWidget* root) {
    static bool watching = false;
    if (!enabled() || watching || !root)
        return;
    // Stays set for the life of the process, so a later root gets no mark.
    watching = true;
    new FirstFrameWatch(root);
}

} // namespace StartupMarks
