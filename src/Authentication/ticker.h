#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

class QTimer;

// A repeating timer the account screens count their cooldowns and polls with. The screens take a
// factory, so a test can hand in tickers it fires from a fake clock instead of waiting.
class Ticker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Ticker() override = default;

    // (Re)starts: the first tick comes one interval from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void tick();
};

using TickerFactory = std::function<Ticker*(QObject* parent)>;

// A ticker on a QTimer.
class TimerTicker : public Ticker {
    Q_OBJECT

public:
    explicit TimerTicker(QObject* parent = nullptr);

    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* m_timer;
};

// The factory of real tickers, used when a screen is given none.
TickerFactory timerTickers();
