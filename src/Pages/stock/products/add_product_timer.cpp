/*
 * Wraps one QTimer behind the AddProductTimer interface: the constructor makes it single-shot and
 * precise and forwards its timeout as the wrapper's own signal, and the factory gives each new
 * timer the parent that will delete it.
 */
#include "Pages/stock/products/add_product_timer.h"

#include <QTimer>

AddProductQtTimer::AddProductQtTimer(QObject* parent)
    : AddProductTimer(parent)
    , m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &AddProductTimer::timeout);
}

void AddProductQtTimer::start(std::chrono::milliseconds interval) {
    m_timer->start(interval);
}

void AddProductQtTimer::stop() {
    m_timer->stop();
}

bool AddProductQtTimer::isActive() const {
    return m_timer->isActive();
}

AddProductTimerFactory addProductQtTimers() {
    return [](QObject* parent) -> AddProductTimer* { return new AddProductQtTimer(parent); };
}
