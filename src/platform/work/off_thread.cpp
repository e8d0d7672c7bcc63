#include "platform/work/off_thread.h"

#include <algorithm>

#include <QMutex>
#include <QThread>
#include <QThreadPool>

namespace {

// Its own pool, so work of the application never waits behind a library's use of the global one.
QThreadPool& workPool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("tallyrow work"));
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

} // namespace

// Who hears that the work is over: cleared when the waiter goes, so a late end finds nobody.
struct ThreadWork::Relay {
    QMutex mutex;
    ThreadWork* target = nullptr;
};

ThreadWork::ThreadWork(QObject* parent)
    : QObject(parent)
    , m_relay(std::make_shared<Relay>()) {
    m_relay->target = this;
}

ThreadWork::~ThreadWork() {
    const QMutexLocker lock(&m_relay->mutex);
    m_relay->target = nullptr;
}

void ThreadWork::start(std::function<void()> work) {
    workPool().start([work = std::move(work), relay = m_relay]() mutable {
        work();
        // The work's captures end on this thread, before the waiter goes on.
        work = nullptr;
        const QMutexLocker lock(&relay->mutex);
        // Queued to the waiter's thread; a waiter gone before it is delivered takes the call with it.
        if (ThreadWork* target = relay->target)
            QMetaObject::invokeMethod(
                target, [target] { emit target->finished(); }, Qt::QueuedConnection);
    });
}
