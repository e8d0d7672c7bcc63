#pragma once

// What the screen benchmarks share: a store of the application's schema with one signed-up user,
// the process's peak memory, the longest block of the UI thread, and a main on the offscreen
// platform.

#include "client/client.h"
#include "platform/device/local_zone.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

struct BenchStore {
    QTemporaryDir dir;
    std::unique_ptr<Client> client;
    EmbeddedBackend* backend = nullptr;
    QString userId;
};

// Opens `store` with the store functions `registerFunctions` adds, and signs a user up.
inline void openBenchStore(BenchStore& store, const std::function<void(StoreFunctions&)>& registerFunctions) {
    EmbeddedBackend::Options options;
    options.dataDir = store.dir.path();
    options.schema = appSchema();
    options.auth.fastHashing = true;
    auto backend = std::make_unique<EmbeddedBackend>(std::move(options));
    registerFunctions(backend->functions());
    store.backend = backend.get();
    store.client = std::make_unique<Client>(std::move(backend));
    const AuthResponse response = QCoro::waitFor(
        store.client->auth().signUp(QStringLiteral("bench@example.com"), QStringLiteral("bench-password"),
                                    QJsonObject{{QStringLiteral("name"), QStringLiteral("Bench")}}));
    store.userId = response.user->id;
}

inline void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// Runs `body` while a 1 ms timer ticks and answers the largest gap between ticks in nanoseconds:
// the longest block of the UI thread.
template <class Body>
qint64 longestBlockOf(Body&& body) {
    QElapsedTimer ticks;
    ticks.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer pulse;
    pulse.setInterval(1);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 at = ticks.nsecsElapsed();
        longest = std::max(longest, at - last);
        last = at;
    });
    pulse.start();
    body();
    pulse.stop();
    return longest;
}

// The benchmarks' main: screens are built on the offscreen platform.
inline int runScreenBenchmarks(int argc, char** argv) {
    LocalZone::readOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
