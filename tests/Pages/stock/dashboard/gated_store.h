#pragma once

#include "client/backend.h"
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/auth/file_session_vault.h"
#include "platform/store/app_schema.h"
#include "platform/store/embedded_backend.h"

#include <memory>
#include <optional>

#include <QObject>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

// Opens once; whatever waits on it goes on.
class DashboardGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void opened();
};

// The embedded store with two switches for the dashboard's load tests. While holding, a query runs
// at once but its answer waits for release(), so a later request can answer first; while failing,
// every query throws.
class GatedBackend : public Backend {
public:
    explicit GatedBackend(std::unique_ptr<EmbeddedBackend> inner)
        : m_inner(std::move(inner)) {}

    void hold() { m_holding = true; }
    // Later queries answer at once; the held answers keep waiting.
    void stopHolding() { m_holding = false; }
    // Lets every held answer through, and holds no later one.
    void release() {
        m_holding = false;
        emit m_gate.opened();
    }
    void fail(const QString& message) { m_failure = message; }
    void heal() { m_failure.reset(); }
    // Queries started, and answers held back now.
    int started() const { return m_started; }
    int waiting() const { return m_waiting; }

    QCoro::Task<QueryResult> execute(Query query) override {
        ++m_started;
        if (m_failure) {
            throw BackendError(QStringLiteral("08006"), *m_failure);
        }
        const bool held = m_holding;
        QueryResult result = co_await m_inner->execute(std::move(query));
        if (held) {
            ++m_waiting;
            co_await qCoro(&m_gate, &DashboardGate::opened);
            --m_waiting;
        }
        co_return result;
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
    std::unique_ptr<EmbeddedBackend> m_inner;
    DashboardGate m_gate;
    bool m_holding = false;
    std::optional<QString> m_failure;
    int m_started = 0;
    int m_waiting = 0;
};

// A fresh store with the application's schema behind a GatedBackend, installed as the
// process-wide client while the fixture lives.
class GatedStore {
public:
    GatedStore() {
        EmbeddedBackend::Options options;
        options.dataDir = m_dir.path();
        options.schema = appSchema();
        options.auth.fastHashing = true;
        options.auth.vault =
            std::make_unique<FileSessionVault>(m_dir.filePath(QStringLiteral("session.json")));
        auto gated = std::make_unique<GatedBackend>(std::make_unique<EmbeddedBackend>(std::move(options)));
        m_gated = gated.get();
        installClient(std::make_unique<Client>(std::move(gated)));
    }
    ~GatedStore() { installClient(nullptr); }
    GatedStore(const GatedStore&) = delete;
    GatedStore& operator=(const GatedStore&) = delete;

    GatedBackend& gate() { return *m_gated; }

private:
    QTemporaryDir m_dir;
    GatedBackend* m_gated = nullptr;
};
