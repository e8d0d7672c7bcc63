#pragma once

#include "client/backend.h"
#include "client/client.h"
#include "platform/store/caller.h"
#include "platform/store/change_record.h"
#include "platform/store/schema.h"
#include "platform/store/sqlite_store.h"

#include <memory>

#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>

// A fresh embedded store in a temporary folder, reached through the client's QueryBuilder: queries
// run on the store's worker thread through QueryExecutor, as the caller set here. The other Backend
// calls are not part of these tests and throw.
class TestStore : public Backend {
public:
    explicit TestStore(Schema schema, bool enforcePolicies = false);
    ~TestStore() override;

    SqliteStore& store() { return *m_store; }
    void setCaller(const Caller& caller) { m_caller = caller; }

    QueryBuilder from(const QString& table) { return QueryBuilder(this, table); }
    // Runs the builder and waits for its outcome; BackendError passes through.
    static QueryResult run(const QueryBuilder& builder);

    // Change events handed over by committed transactions, oldest first.
    QList<ChangeRecord> changes() const;
    void clearChanges();

    QCoro::Task<QueryResult> execute(Query query) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override;
    Auth& auth() override;
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override;
    void unsubscribeChanges(quint64 id) override;
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes, FileOptions options) override;
    QString publicUrl(const QString& bucket, const QString& path) const override;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteStore> m_store;
    Caller m_caller = Caller::service();
    mutable QMutex m_changesMutex;
    QList<ChangeRecord> m_changes;
};

namespace CaseFile {
// tests/platform/store/data/store-cases.json, read once.
const QJsonObject& document();
// The fixture's tables as a schema (open policies, as the cases read across users).
Schema schema(const QJsonObject& fixture);
// Inserts the fixture's rows table by table, as the service role.
void loadRows(TestStore& store, const QJsonObject& fixture);
// The comparison rules of the case file: same key sets, numbers by value, strings exactly,
// arrays in order when `ordered`, else as multisets. Sets `why` on a mismatch.
bool sameJson(const QJsonValue& expected, const QJsonValue& actual, bool ordered, QString* why);
} // namespace CaseFile
