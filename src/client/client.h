#pragma once

#include "client/auth.h"
#include "client/backend.h"
#include "client/backend_error.h"
#include "client/query.h"

#include <memory>

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class Client;

// The fluent query API: supabase().from("records").select("*").eq("user_id", uid).order("created_at").
// A builder is a value; co_await runs it and gives the rows (an array), one row (single) or null.
class QueryBuilder {
public:
    QueryBuilder(Backend* backend, QString table);

    QueryBuilder& select(const QString& columns = QStringLiteral("*"));
    QueryBuilder& insert(const QJsonObject& row);
    QueryBuilder& insert(const QJsonArray& rows);
    QueryBuilder& update(const QJsonObject& values);
    // Conflict columns as the hosted service takes them: "id" or "user_id,type"; empty = primary key.
    QueryBuilder& upsert(const QJsonObject& row, const QString& onConflict = {});
    QueryBuilder& upsert(const QJsonArray& rows, const QString& onConflict = {});
    QueryBuilder& remove(); // delete

    QueryBuilder& eq(const QString& column, const QJsonValue& value);
    QueryBuilder& neq(const QString& column, const QJsonValue& value);
    QueryBuilder& gt(const QString& column, const QJsonValue& value);
    QueryBuilder& gte(const QString& column, const QJsonValue& value);
    QueryBuilder& lt(const QString& column, const QJsonValue& value);
    QueryBuilder& lte(const QString& column, const QJsonValue& value);
    QueryBuilder& like(const QString& column, const QString& pattern);
    QueryBuilder& ilike(const QString& column, const QString& pattern);
    QueryBuilder& in(const QString& column, const QJsonArray& values);
    // `is` takes null, true or false.
    QueryBuilder& is(const QString& column, const QJsonValue& value);
    // `not(column, "is", null)`, `not(column, "in", [1, 2])`, `not(column, "eq", x)`...
    QueryBuilder& notFilter(const QString& column, const QString& op, const QJsonValue& value);
    // Alternatives in the hosted service's syntax; build terms with quoteFilterValue().
    QueryBuilder& orFilter(const QString& alternatives);

    // Descending unless ascending is asked for; nulls last unless nulls first is asked for.
    QueryBuilder& order(const QString& column, bool ascending = false, bool nullsFirst = false);
    QueryBuilder& limit(qint64 count);
    QueryBuilder& range(qint64 from, qint64 to);
    QueryBuilder& countExact();
    QueryBuilder& single();
    QueryBuilder& maybeSingle();

    const Query& query() const { return m_query; }

    QCoro::Task<QJsonValue> execute() const;
    QCoro::Task<QueryResult> executeWithMeta() const;

private:
    QueryBuilder& addFilter(const QString& column, FilterOp op, const QJsonValue& value,
                            bool negated = false);

    Backend* m_backend;
    Query m_query;
};

namespace QCoro::detail {
// Lets a coroutine `co_await` a builder directly.
class QueryBuilderAwaiter {
public:
    explicit QueryBuilderAwaiter(const QueryBuilder& builder)
        : m_task(builder.execute())
        , m_inner(m_task.operator co_await()) {}
    bool await_ready() { return m_inner.await_ready(); }
    void await_suspend(std::coroutine_handle<> awaiting) { m_inner.await_suspend(awaiting); }
    QJsonValue await_resume() { return m_inner.await_resume(); }

private:
    QCoro::Task<QJsonValue> m_task;
    decltype(std::declval<QCoro::Task<QJsonValue>&>().operator co_await()) m_inner;
};

template <>
struct awaiter_type<QueryBuilder> {
    using type = QueryBuilderAwaiter;
};
} // namespace QCoro::detail

// A live view of a filtered, ordered table: the whole list first, then again after every change.
class TableStream : public QObject {
    Q_OBJECT
public:
    TableStream(Backend* backend, Query query, QStringList primaryKey, QObject* parent);
    ~TableStream() override;

    void start();
    void cancel();
    bool isActive() const { return m_active; }

signals:
    void rows(const QJsonArray& rows);
    void failed(const QString& message);

private:
    QCoro::Task<void> reload();

    Backend* m_backend;
    Query m_query;
    QStringList m_primaryKey;
    quint64 m_subscription = 0;
    quint64 m_generation = 0;
    bool m_active = false;
    bool m_reloading = false;
    bool m_reloadAgain = false;
};

class StreamBuilder {
public:
    StreamBuilder(Backend* backend, QString table, QStringList primaryKey);
    StreamBuilder& eq(const QString& column, const QJsonValue& value);
    StreamBuilder& order(const QString& column, bool ascending = false);
    // Starts the stream; it lives until cancelled or `parent` is destroyed.
    TableStream* listen(QObject* parent);

private:
    Backend* m_backend;
    Query m_query;
    QStringList m_primaryKey;
};

// A named channel of row changes, as the hosted service's realtime client offers them.
class RealtimeChannel : public QObject {
    Q_OBJECT
public:
    RealtimeChannel(Backend* backend, QString name, QObject* parent);
    ~RealtimeChannel() override;

    const QString& name() const { return m_name; }
    // `filter` is "column=eq.value" or empty.
    RealtimeChannel& onPostgresChanges(ChangeEvent event, const QString& schema, const QString& table,
                                       const QString& filter, ChangeCallback callback);
    void subscribe();
    void unsubscribe();

private:
    struct Listener {
        ChangeSubscriptionSpec subscription;
        ChangeCallback callback;
    };
    Backend* m_backend;
    QString m_name;
    QList<Listener> m_listeners;
    QList<quint64> m_subscriptions;
};

class StorageBucket {
public:
    StorageBucket(Backend* backend, QString bucket);
    QCoro::Task<QString> uploadBinary(QString path, QByteArray bytes, FileOptions options = {});
    QString getPublicUrl(const QString& path) const;

private:
    Backend* m_backend;
    QString m_bucket;
};

class StorageClient {
public:
    explicit StorageClient(Backend* backend);
    StorageBucket from(const QString& bucket) const;

private:
    Backend* m_backend;
};

// The process-wide backend client.
class Client {
public:
    explicit Client(std::unique_ptr<Backend> backend);
    ~Client();

    QueryBuilder from(const QString& table) const;
    StreamBuilder stream(const QString& table, const QStringList& primaryKey) const;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params = {}) const;
    Auth& auth() const;
    RealtimeChannel* channel(const QString& name, QObject* parent) const;
    StorageClient storage() const;
    Backend& backend() const { return *m_backend; }

private:
    std::unique_ptr<Backend> m_backend;
};

// The client created at start-up. Calling it before installClient() is a programming error.
Client& supabase();
void installClient(std::unique_ptr<Client> client);
bool hasClient();
