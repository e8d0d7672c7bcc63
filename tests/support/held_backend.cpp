/*
 * Puts a gate between a store's answer and the caller waiting for it. execute() and rpc() first
 * ask catchIfHeld() for a record, then run the inner call, then pass through holdAnswer(), which
 * suspends until open() is called on that record. Records stay in m_caught after their release, so
 * an index keeps naming the same query. HeldStore installs such a backend as the client and takes
 * it down again.
 */
#include "support/held_backend.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "support/test_backend.h"

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

HeldBackend::Which HeldBackend::table(const QString& name) {
    return [name](const Query& query) { return query.table == name; };
}

// Needs both the table and an equal filter on workspace_id. An rpc named "records_x" with the
// parameter workspace_id 7 is matched by recordsOf(7), because rpc() turns its parameters into
// such filters.
HeldBackend::Which HeldBackend::recordsOf(qint64 workspaceId) {
    return [workspaceId](const Query& query) {
        if (query.table != u"records"_s && !query.table.startsWith(u"records_"_s))
            return false;
        for (const Filter& filter : query.filters) {
            if (filter.column == u"workspace_id"_s && filter.op == FilterOp::Eq &&
                filter.value.toInteger() == workspaceId)
                return true;
        }
        return false;
    };
}

HeldBackend::HeldBackend(std::unique_ptr<Backend> inner)
    : ForwardingBackend(std::move(inner)) {}

HeldBackend::HeldBackend(Backend& inner)
    : ForwardingBackend(inner) {}

void HeldBackend::hold(Which which) {
    m_holding = true;
    m_which = std::move(which);
}

void HeldBackend::stopHolding() {
    m_holding = false;
}

void HeldBackend::release() {
    // Cleared before the gates open: a resumed caller may start a new query, which must not be
    // caught or appended to m_caught during the loop.
    m_holding = false;
    // Also those still running, so none of them is held when its answer arrives.
    for (const std::shared_ptr<Caught>& caught : std::as_const(m_caught))
        open(*caught, std::nullopt);
}

void HeldBackend::fail(const QString& message) {
    m_failure = message;
}

void HeldBackend::heal() {
    m_failure.reset();
}

const Query& HeldBackend::caughtQuery(int index) const {
    return m_caught.at(index)->query;
}

bool HeldBackend::answerWaits(int index) const {
    return m_caught.at(index)->waiting;
}

void HeldBackend::releaseCaught(int index) {
    open(*m_caught.at(index), std::nullopt);
}

void HeldBackend::failCaught(int index, const QString& message) {
    open(*m_caught.at(index), message);
}

// The first opening decides: failCaught() after releaseCaught() changes nothing. The fields are
// set before the signal so that a resumed holdAnswer() sees the failure. If the answer is not in
// yet, nobody hears the signal, and `released` lets it through later.
void HeldBackend::open(Caught& caught, std::optional<QString> failure) {
    if (caught.released)
        return;
    caught.released = true;
    caught.failure = std::move(failure);
    emit caught.gate.opened();
}

std::shared_ptr<HeldBackend::Caught> HeldBackend::catchIfHeld(const Query& query) {
    if (!m_holding || (m_which && !m_which(query)))
        return nullptr;
    auto caught = std::make_shared<Caught>();
    caught->query = query;
    m_caught.append(caught);
    return caught;
}

// Takes the record by value to keep its gate alive while suspended. An answer released before it
// arrives skips the wait and counts as neither held nor passed.
QCoro::Task<void> HeldBackend::holdAnswer(std::shared_ptr<Caught> caught) {
    if (caught && !caught->released) {
        ++m_held;
        ++m_waiting;
        caught->waiting = true;
        co_await qCoro(&caught->gate, &HoldGate::opened);
        caught->waiting = false;
        --m_waiting;
        ++m_passed;
    }
    --m_inFlight;
    if (caught && caught->failure)
        throw BackendError(u"08006"_s, *caught->failure);
}

QCoro::Task<QueryResult> HeldBackend::execute(Query query) {
    ++m_started;
    // A refused query counts as started, but is neither caught nor in flight.
    if (m_failure)
        throw BackendError(u"08006"_s, *m_failure);
    // Caught before the inner call, which moves the query away, so the record exists while the
    // store is still working.
    const std::shared_ptr<Caught> caught = catchIfHeld(query);
    ++m_inFlight;
    QueryResult result;
    try {
        result = co_await inner().execute(std::move(query));
    } catch (...) {
        --m_inFlight;
        throw;
    }
    // Outside the try block because holdAnswer() lowers m_inFlight itself, even when it throws;
    // inside, a failed answer would be counted down twice.
    co_await holdAnswer(caught);
    co_return result;
}

QCoro::Task<QJsonValue> HeldBackend::rpc(QString name, QJsonObject params) {
    ++m_started;
    if (m_failure)
        throw BackendError(u"08006"_s, *m_failure);
    Query asQuery;
    asQuery.table = name;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        asQuery.filters.append(Filter{it.key(), FilterOp::Eq, it.value()});
    const std::shared_ptr<Caught> caught = catchIfHeld(asQuery);
    ++m_inFlight;
    QJsonValue result;
    try {
        result = co_await inner().rpc(std::move(name), std::move(params));
    } catch (...) {
        --m_inFlight;
        throw;
    }
    co_await holdAnswer(caught);
    co_return result;
}

HeldStore::HeldStore() {
    auto store = openTestStore(m_dir.path());
    m_store = store.get();
    auto held = std::make_unique<HeldBackend>(std::move(store));
    m_held = held.get();
    installClient(std::make_unique<Client>(std::move(held)));
}

HeldStore::~HeldStore() {
    // A test that installed another client has already let this store go.
    if (!hasClient() || &supabase().backend() != m_held)
        return;
    // The order matters: held callers must be let go before the store can deliver what they still
    // wait for, and both need the client in place.
    m_held->release();
    deliverPendingAnswers(*m_store);
    installClient(nullptr);
}
