#pragma once

#include "Authentication/ticker.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <QPointer>

// A fake clock for the account screens: the tickers it hands out tick only when the test moves time
// on, each at its own interval, in time order.
class ManualClock {
public:
    class ManualTicker : public Ticker {
    public:
        ManualTicker(ManualClock* clock, QObject* parent)
            : Ticker(parent)
            , m_clock(clock) {}

        void start(std::chrono::milliseconds interval) override {
            m_interval = interval;
            m_due = m_clock->m_now + interval;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        std::chrono::milliseconds interval() const { return m_interval; }

    private:
        friend class ManualClock;
        ManualClock* m_clock;
        std::chrono::milliseconds m_interval{0};
        std::chrono::milliseconds m_due{0};
        bool m_active = false;
    };

    TickerFactory factory() {
        return [this](QObject* parent) -> Ticker* {
            auto* ticker = new ManualTicker(this, parent);
            m_tickers.emplace_back(ticker);
            return ticker;
        };
    }

    // Moves time on by `span`, firing every due tick on the way; `settle` runs after each tick so
    // the work a tick started can finish before the next one.
    template <class Settle>
    void advance(std::chrono::milliseconds span, Settle settle) {
        const std::chrono::milliseconds end = m_now + span;
        for (;;) {
            ManualTicker* next = nullptr;
            for (const QPointer<ManualTicker>& ticker : m_tickers) {
                if (ticker && ticker->m_active && ticker->m_due <= end &&
                    (!next || ticker->m_due < next->m_due)) {
                    next = ticker;
                }
            }
            if (!next) {
                break;
            }
            m_now = next->m_due;
            next->m_due += next->m_interval;
            emit next->tick();
            settle();
        }
        m_now = end;
    }

    void advance(std::chrono::milliseconds span) {
        advance(span, [] {});
    }

    std::chrono::milliseconds now() const { return m_now; }

private:
    std::chrono::milliseconds m_now{0};
    std::vector<QPointer<ManualTicker>> m_tickers;
};
