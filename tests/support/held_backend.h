#pragma once

#include "support/forwarding_backend.h"

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QTemporaryDir>

class EmbeddedBackend;

// Opens for whatever waits on it at that moment.
class HoldGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void opened();
};

// A store whose answers a test holds back or refuses, so it decides which of two loads answers
// first, or what a failed load shows. A held query runs at once, as the store stands when asked;
// only its answer waits for release().
class HeldBackend : public ForwardingBackend {
public:
    // Which queries a hold catches; an empty one catches all.
    using Which = std::function<bool(const Query&)>;
    static Which table(const QString& name);
    // The `records` reads of one workspace.
    static Which recordsOf(qint64 workspaceId);

    explicit HeldBackend(std::unique_ptr<Backend> inner);

    // Holds the answers of the matching queries that start from now on.
    void hold(Which which = {});
    // Later queries answer at once; the held answers keep waiting.
    void stopHolding();
    // Lets every held answer through, and holds none of the queries already running or later.
    void release();
    // Every query throws as a lost connection with `message`, until heal().
    void fail(const QString& message);
    void heal();

    // Queries started; started and not answered yet; answers held back in all; answers waiting
    // now; held answers that went on after a release.
    int started() const { return m_started; }
    int inFlight() const { return m_inFlight; }
    int held() const { return m_held; }
    int waiting() const { return m_waiting; }
    int passed() const { return m_passed; }

    QCoro::Task<QueryResult> execute(Query query) override;

private:
    HoldGate m_gate;
    bool m_holding = false;
    Which m_which;
    // Counts the releases, so a query that was running during one is not held after it.
    int m_releases = 0;
    std::optional<QString> m_failure;
    int m_started = 0;
    int m_inFlight = 0;
    int m_held = 0;
    int m_waiting = 0;
    int m_passed = 0;
};

// A fresh store like TestBackend's behind a HeldBackend, installed as the process-wide client while
// the fixture lives. Going, it lets the held answers through and delivers what the store still
// owes before the store closes.
class HeldStore {
public:
    HeldStore();
    ~HeldStore();
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    HeldBackend& backend() { return *m_held; }

private:
    QTemporaryDir m_dir;
    EmbeddedBackend* m_store = nullptr;
    HeldBackend* m_held = nullptr;
};
