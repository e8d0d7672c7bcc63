#pragma once

#include <chrono>
#include <functional>

#include <QObject>

class QTimer;

// A single-shot timer of the product sheet (the scanner's pause, the scanned flash). The sheet
// takes a factory, so a test can hand in timers it fires itself instead of waiting.
class AddProductTimer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~AddProductTimer() override = default;

    // (Re)starts: timeout() comes once, `interval` from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

using AddProductTimerFactory = std::function<AddProductTimer*(QObject* parent)>;

// A sheet timer on a QTimer.
class AddProductQtTimer : public AddProductTimer {
    Q_OBJECT

public:
    explicit AddProductQtTimer(QObject* parent = nullptr);

    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* m_timer;
};

// The factory of real timers, used when the sheet is given none.
AddProductTimerFactory addProductQtTimers();
