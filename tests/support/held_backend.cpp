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

HeldBackend::Which HeldBackend::recordsOf(qint64 workspaceId) {
    return [workspaceId](const Query& query) {
        if (query.table != u"records"_s)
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

void HeldBackend::hold(Which which) {
    m_holding = true;
    m_which = std::move(which);
}

void HeldBackend::stopHolding() {
    m_holding = false;
}

void HeldBackend::release() {
    m_holding = false;
    ++m_releases;
    emit m_gate.opened();
}

void HeldBackend::fail(const QString& message) {
    m_failure = message;
}

void HeldBackend::heal() {
    m_failure.reset();
}

QCoro::Task<QueryResult> HeldBackend::execute(Query query) {
    ++m_started;
    if (m_failure)
        throw BackendError(u"08006"_s, *m_failure);
    const bool hold = m_holding && (!m_which || m_which(query));
    const int releases = m_releases;
    ++m_inFlight;
    QueryResult result;
    try {
        result = co_await inner().execute(std::move(query));
    } catch (...) {
        --m_inFlight;
        throw;
    }
    if (hold && releases == m_releases) {
        ++m_held;
        ++m_waiting;
        co_await qCoro(&m_gate, &HoldGate::opened);
        --m_waiting;
        ++m_passed;
    }
    --m_inFlight;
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
    m_held->release();
    deliverPendingAnswers(*m_store);
    installClient(nullptr);
}
