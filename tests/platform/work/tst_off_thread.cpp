#include "platform/work/off_thread.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

// Work handed to another thread: where it runs, where the waiting coroutine wakes, what it gives
// back and what it throws.
class TestOffThread : public QObject {
    Q_OBJECT

private slots:
    void runsAwayFromTheCallerAndResumesOnIt() {
        QThread* const caller = QThread::currentThread();
        QThread* ranOn = nullptr;
        QThread* resumedOn = nullptr;
        const auto run = [&]() -> QCoro::Task<int> {
            QCoro::Task<int> working = offThread([&ranOn] {
                ranOn = QThread::currentThread();
                return 42;
            });
            const int value = co_await std::move(working);
            resumedOn = QThread::currentThread();
            co_return value;
        };
        QCOMPARE(QCoro::waitFor(run()), 42);
        QVERIFY(ranOn != nullptr);
        QVERIFY(ranOn != caller);
        QCOMPARE(resumedOn, caller);
    }

    void theCallerKeepsServingEventsMeanwhile() {
        // The work waits for an event the caller's loop delivers: it can only end if the loop runs.
        QAtomicInt delivered = 0;
        QTimer::singleShot(0, this, [&delivered] { delivered.storeRelease(1); });
        QCoro::Task<bool> working = offThread([&delivered] {
            while (!delivered.loadAcquire())
                QThread::yieldCurrentThread();
            return true;
        });
        QVERIFY(QCoro::waitFor(std::move(working)));
    }

    void aThrowReachesTheCaller() {
        const auto run = []() -> QCoro::Task<QString> {
            QCoro::Task<int> working = offThread([]() -> int { throw std::runtime_error("refused"); });
            try {
                co_await std::move(working);
            } catch (const std::runtime_error& error) {
                co_return QString::fromUtf8(error.what());
            }
            co_return u"no exception"_s;
        };
        QCOMPARE(QCoro::waitFor(run()), u"refused"_s);
    }

    void movesLargeValuesBack() {
        QCoro::Task<QStringList> working = offThread([] {
            QStringList names;
            for (int i = 0; i < 10'000; ++i)
                names << u"Item %1"_s.arg(i);
            return names;
        });
        const QStringList names = QCoro::waitFor(std::move(working));
        QCOMPARE(names.size(), 10'000);
        QCOMPARE(names.last(), u"Item 9999"_s);
    }

    // Threads are kept and handed the next piece: more pieces than threads all run, each once,
    // and every waiter hears of its own.
    void morePiecesThanThreadsAllFinish() {
        const int pieces = 4 * std::max(2, QThread::idealThreadCount());
        QAtomicInt runs = 0;
        const auto run = [&](int i) -> QCoro::Task<int> {
            QCoro::Task<int> working = offThread([&runs, i] {
                runs.fetchAndAddOrdered(1);
                return i * i;
            });
            co_return co_await std::move(working);
        };
        std::vector<QCoro::Task<int>> tasks;
        for (int i = 0; i < pieces; ++i)
            tasks.push_back(run(i));
        for (int i = 0; i < pieces; ++i)
            QCOMPARE(QCoro::waitFor(std::move(tasks[i])), i * i);
        QCOMPARE(runs.loadAcquire(), pieces);
    }

    // A waiter that has gone before its work ends is not called, and the thread goes on to the next.
    void aWaiterGoneBeforeTheEndHearsNothing() {
        QSemaphore go;
        QSemaphore ran;
        int heard = 0;
        auto waiter = std::make_unique<ThreadWork>();
        connect(waiter.get(), &ThreadWork::finished, this, [&heard] { ++heard; });
        waiter->start([&go, &ran] {
            go.acquire();
            ran.release();
        });
        waiter.reset();
        go.release();
        ran.acquire();
        QCoro::Task<bool> next = offThread([] { return true; });
        QVERIFY(QCoro::waitFor(std::move(next)));
        QCoreApplication::processEvents();
        QCOMPARE(heard, 0);
    }
};

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_off_thread.moc"
