/*
 * Delays chosen queries by suspending them in execute before they reach the embedded store.
 * HeldStore builds that store in a temporary directory and hands out the wrapper through held(). A
 * test calls hold first, starts its requests, can watch waiting(), and then calls release. The
 * order matters because a query is checked against the hold only once, when it starts.
 */
#pragma once

#include "client/backend.h"
#include "client/client.h"
#include "platform/auth/file_session_vault.h"
#include "platform/store/app_schema.h"
#include "platform/store/embedded_backend.h"

#include <memory>

#include <QObject>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

// Opens once; whatever waits on it goes on.
class HoldGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // An emission is not remembered: a coroutine that starts waiting afterwards needs another one.
    void opened();
};

// The embedded store behind a gate: record requests of one workspace wait until the test opens
// the gate, so their answers arrive after those of later requests. Everything else passes at once.
class HeldBackend : public Backend {
public:
    explicit HeldBackend(std::unique_ptr<EmbeddedBackend> inner)
        : m_inner(std::move(inner)) {}

    // Keeps one id, so a second call replaces the first. Requests already waiting stay at the gate
    // regardless.
    void hold(qint64 workspaceId) { m_heldWorkspace = workspaceId; }
    // Lets every waiting request go on, and no later one waits.
    void release() {
        // The hold is cleared before the signal, because resumed callers may start new requests
        // during the emission, and those would otherwise wait for an opening that has passed.
        m_heldWorkspace.reset();
        emit m_gate.opened();
    }
    int waiting() const { return m_waiting; }
    int passedAfterRelease() const { return m_passedAfterRelease; }

    // The query is taken by value, so it lives in the coroutine frame while suspended.
    QCoro::Task<QueryResult> execute(Query query) override {
        if (isHeld(query)) {
            ++m_waiting;
            co_await qCoro(&m_gate, &HoldGate::opened);
            --m_waiting;
            // The store is read only now, so the answer reflects the data at release, not at the
            // time of the request.
            QueryResult result = co_await m_inner->execute(std::move(query));
            // Counted once the store has answered, just before the caller gets the result.
            ++m_passedAfterRelease;
            co_return result;
        }
        co_return co_await m_inner->execute(std::move(query));
    }
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
        return m_inner->rpc(std::move(name), std::move(params));
    }
    Auth& auth() override { return m_inner->auth(); }
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override {
        return m_inner->subscribeChanges(std::move(subscription), context, std::move(callback));
    }
    void unsubscribeChanges(quint64 id) override { m_inner->unsubscribeChanges(id); }
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes,
                                FileOptions options) override {
        return m_inner->upload(std::move(bucket), std::move(path), std::move(bytes), std::move(options));
    }
    QString publicUrl(const QString& bucket, const QString& path) const override {
        return m_inner->publicUrl(bucket, path);
    }

private:
    // After hold(7), a query on records with workspace_id equal to 7 waits; one for 8, or without
    // such an equality filter, passes.
    bool isHeld(const Query& query) const {
        if (!m_heldWorkspace || query.table != QStringLiteral("records"))
            return false;
        for (const Filter& filter : query.filters) {
            if (filter.column == QStringLiteral("workspace_id") && filter.op == FilterOp::Eq &&
                filter.value.toInteger() == *m_heldWorkspace)
                return true;
        }
        return false;
    }

    std::unique_ptr<EmbeddedBackend> m_inner;
    HoldGate m_gate;
    // Empty means nothing is held, which leaves every id usable, zero included.
    std::optional<qint64> m_heldWorkspace;
    int m_waiting = 0;
    int m_passedAfterRelease = 0;
};

// A fresh store with the application's schema, installed behind a HeldBackend as the process-wide
// client while the fixture lives.
class HeldStore {
public:
    HeldStore() {
        EmbeddedBackend::Options options;
        options.dataDir = m_dir.path();
        options.schema = appSchema();
        options.auth.fastHashing = true;
        options.auth.vault =
            std::make_unique<FileSessionVault>(m_dir.filePath(QStringLiteral("session.json")));
        auto held = std::make_unique<HeldBackend>(std::make_unique<EmbeddedBackend>(std::move(options)));
        // The pointer is taken before ownership moves into the client, as held is null afterwards.
        m_held = held.get();
        installClient(std::make_unique<Client>(std::move(held)));
    }
    // Runs before the members are destroyed, so the directory still exists while the client is
    // being replaced.
    ~HeldStore() { installClient(nullptr); }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    HeldBackend& held() { return *m_held; }

private:
    QTemporaryDir m_dir;
    // Not owned; usable only as long as the installed client keeps the backend.
    HeldBackend* m_held = nullptr;
};
