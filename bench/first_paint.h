#pragma once

#include <cstdio>
#include <ctime>
#include <functional>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The line startup-compare waits for, on CLOCK_MONOTONIC as the application's own marks.
inline void printFirstFrameMark() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "startup-mark first-frame %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
    std::fflush(stderr);
}

// Calls `done` once, after the first paint of a widget that `matches` has been delivered.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<bool(const QWidget*)> matches, std::function<void()> done)
        : m_matches(std::move(matches))
        , m_done(std::move(done)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_fired && event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_matches(static_cast<const QWidget*>(watched))) {
            m_fired = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // After this paint has been handled and the frame flushed.
            QTimer::singleShot(0, this, [this] { m_done(); });
        }
        return false;
    }

private:
    std::function<bool(const QWidget*)> m_matches;
    std::function<void()> m_done;
    bool m_fired = false;
};
