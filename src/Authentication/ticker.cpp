/*
 * Wraps a QTimer set to the precise type as a repeating ticker, passes its timeouts on as tick(),
 * and offers a factory whose tickers belong to the given parent.
 */
#include "Authentication/ticker.h"

#include <QTimer>

TimerTicker::TimerTicker(QObject* parent)
    : Ticker(parent)
    , m_timer(new QTimer(this)) {
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Ticker::tick);
}

void TimerTicker::start(std::chrono::milliseconds interval) {
    m_timer->start(interval);
}

void TimerTicker::stop() {
    m_timer->stop();
}

bool TimerTicker::isActive() const {
    return m_timer->isActive();
}

TickerFactory timerTickers() {
    return [](QObject* parent) -> Ticker* { return new TimerTicker(parent); };
}
