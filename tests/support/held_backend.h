#pragma once

#include "support/forwarding_backend.h"

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QTemporaryDir>

class EmbeddedBackend;

// Opens for whatever waits on it at that moment.
class HoldGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void opened();
};

// A store whose answers a test holds back or refuses, so it decides which of two loads answers
// first, or what a failed load shows. A held query runs at once, as the store stands when asked;
// only its answer waits for release(), or for its own releaseCaught() or failCaught().
class HeldBackend : public ForwardingBackend {
public:
    // Which queries a hold catches; an empty one catches all.
    using Which = std::function<bool(const Query&)>;
    static Which table(const QString& name);
    // The `records` reads of one workspace.
    static Which recordsOf(qint64 workspaceId);

    explicit HeldBackend(std::unique_ptr<Backend> inner);
    // Over a store that someone else keeps open; it must outlive this wrapper.
    explicit HeldBackend(Backend& inner);

    // Holds the answers of the matching queries that start from now on.
    void hold(Which which = {});
    // Later queries answer at once; the held answers keep waiting.
    void stopHolding();
    // Lets every held answer through, and holds none of the queries already running or later.
    void release();
    // Every query throws as a lost connection with `message`, until heal().
    void fail(const QString& message);
    void heal();

    // The queries a hold caught, in the order they started, whether their answers wait yet or not.
    int caught() const { return int(m_caught.size()); }
    const Query& caughtQuery(int index) const;
    // Whether the answer of caught query `index` has arrived and waits for its release.
    bool answerWaits(int index) const;
    // Lets the answer of caught query `index` through, or turns it into a lost connection with
    // `message`: at once if it waits, or as soon as it arrives. The other held answers keep waiting.
    void releaseCaught(int index);
    void failCaught(int index, const QString& message);

    // Queries started; started and not answered yet; answers held back in all; answers waiting
    // now; held answers that went on after a release.
    int started() const { return m_started; }
    int inFlight() const { return m_inFlight; }
    int held() const { return m_held; }
    int waiting() const { return m_waiting; }
    int passed() const { return m_passed; }

    QCoro::Task<QueryResult> execute(Query query) override;
    // A named store function is caught as a query on its name with its parameters as equal filters,
    // so the same holds catch it.
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override;

private:
    struct Caught {
        Query query;
        HoldGate gate;
        bool released = false;
        bool waiting = false;
        std::optional<QString> failure;
    };
    void open(Caught& caught, std::optional<QString> failure);
    // The record of a request the gate holds; none when it passes.
    std::shared_ptr<Caught> catchIfHeld(const Query& query);
    // Waits, once the answer is in, until a held request is released; then ends it in flight.
    QCoro::Task<void> holdAnswer(std::shared_ptr<Caught> caught);

    bool m_holding = false;
    Which m_which;
    // Each caught query keeps its own gate, so one answer can go while the others wait; a release
    // of all also opens those still running, so none is held after it.
    QList<std::shared_ptr<Caught>> m_caught;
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
