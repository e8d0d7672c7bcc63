/*
 * Two flags drive the reload: one remembers that data changed, the other that a zero-delay timer
 * is already queued; both markStale() and a Show event feed that timer.
 */
#include "platform/ui/stale_reload.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

StaleReload::StaleReload(QWidget* page, std::function<void()> reload)
    : QObject(page)
    , m_page(page)
    , m_reload(std::move(reload)) {
    page->installEventFilter(this);
}

void StaleReload::markStale() {
    m_stale = true;
    if (m_page && m_page->isVisible())
        reloadSoon();
}

bool StaleReload::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::Show && m_stale)
        reloadSoon();
    return QObject::eventFilter(watched, event);
}

void StaleReload::reloadSoon() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    // After the burst of change events of one save.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (!m_stale || !m_page || !m_page->isVisible())
            return;
        // Cleared before the callback runs, so a markStale() made from inside it queues another
        // reload.
        m_stale = false;
        m_reload();
    });
}
