#include "platform/work/off_thread.h"

#include <QThread>

void ThreadWork::start(std::function<void()> work) {
    QThread* thread = QThread::create(std::move(work));
    // Queued to this object's thread; a waiter gone by then simply hears nothing.
    connect(thread, &QThread::finished, this, &ThreadWork::finished, Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
