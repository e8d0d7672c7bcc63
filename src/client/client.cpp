/*
 * Turns chained calls into plain Query values and hands them to a Backend, whose answers come back
 * through coroutines, signals or callbacks. Builders only collect state; work begins at execute(),
 * executeWithMeta() or listen(). A live stream uses change notices merely as a trigger and runs
 * its whole query again, while a channel passes each change straight to its callback. Client owns
 * the Backend, and the objects it hands out borrow it by raw pointer, so they must not be used
 * after the client is gone. One process-wide Client sits behind supabase() and has to be installed
 * first.
 */
#include "client/client.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// ---- QueryBuilder -------------------------------------------------------------------------------

QueryBuilder::QueryBuilder(Backend* backend, QString table)
    : m_backend(backend) {
    m_query.table = std::move(table);
}

QueryBuilder& QueryBuilder::select(const QString& columns) {
    m_query.select = columns;
    // After a write, select() names the columns to hand back, so the order of calls counts:
    // insert(row).select("id") sets `returning`, while select("id").insert(row) is still a Select
    // at this point and leaves it false.
    if (m_query.method != QueryMethod::Select)
        m_query.returning = true;
    return *this;
}

QueryBuilder& QueryBuilder::insert(const QJsonObject& row) {
    return insert(QJsonArray{row});
}

QueryBuilder& QueryBuilder::insert(const QJsonArray& rows) {
    m_query.method = QueryMethod::Insert;
    m_query.body = rows;
    return *this;
}

QueryBuilder& QueryBuilder::update(const QJsonObject& values) {
    m_query.method = QueryMethod::Update;
    // Wrapped in an array because Query::body has one type for all writes; an update uses its
    // first element.
    m_query.body = QJsonArray{values};
    return *this;
}

QueryBuilder& QueryBuilder::upsert(const QJsonObject& row, const QString& onConflict) {
    return upsert(QJsonArray{row}, onConflict);
}

QueryBuilder& QueryBuilder::upsert(const QJsonArray& rows, const QString& onConflict) {
    m_query.method = QueryMethod::Upsert;
    m_query.body = rows;
    // Cleared first, so a repeated upsert() replaces the conflict columns instead of adding to
    // them. "user_id, type" becomes the two names "user_id" and "type"; an empty text leaves the
    // list empty, which selects the primary key.
    m_query.onConflict.clear();
    for (const QString& column : onConflict.split(u',', Qt::SkipEmptyParts))
        m_query.onConflict << column.trimmed();
    return *this;
}

QueryBuilder& QueryBuilder::remove() {
    // Only the method changes: filters set before or after this call stay in the query and decide
    // which rows go.
    m_query.method = QueryMethod::Delete;
    return *this;
}

QueryBuilder& QueryBuilder::addFilter(const QString& column, FilterOp op, const QJsonValue& value,
                                      bool negated) {
    // Filters add up in call order, and a second one on the same column does not replace the
    // first: gte("n", 1).lt("n", 5) keeps both bounds.
    m_query.filters.append(Filter{column, op, value, negated});
    return *this;
}

QueryBuilder& QueryBuilder::eq(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Eq, v);
}
QueryBuilder& QueryBuilder::neq(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Neq, v);
}
QueryBuilder& QueryBuilder::gt(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Gt, v);
}
QueryBuilder& QueryBuilder::gte(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Gte, v);
}
QueryBuilder& QueryBuilder::lt(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Lt, v);
}
QueryBuilder& QueryBuilder::lte(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Lte, v);
}
QueryBuilder& QueryBuilder::like(const QString& c, const QString& p) {
    return addFilter(c, FilterOp::Like, p);
}
QueryBuilder& QueryBuilder::ilike(const QString& c, const QString& p) {
    return addFilter(c, FilterOp::Ilike, p);
}
QueryBuilder& QueryBuilder::in(const QString& c, const QJsonArray& v) {
    return addFilter(c, FilterOp::In, v);
}
QueryBuilder& QueryBuilder::is(const QString& c, const QJsonValue& v) {
    return addFilter(c, FilterOp::Is, v);
}

QueryBuilder& QueryBuilder::notFilter(const QString& column, const QString& op, const QJsonValue& value) {
    static const QHash<QString, FilterOp> ops = {{u"eq"_s, FilterOp::Eq},     {u"neq"_s, FilterOp::Neq},
                                                 {u"gt"_s, FilterOp::Gt},     {u"gte"_s, FilterOp::Gte},
                                                 {u"lt"_s, FilterOp::Lt},     {u"lte"_s, FilterOp::Lte},
                                                 {u"like"_s, FilterOp::Like}, {u"ilike"_s, FilterOp::Ilike},
                                                 {u"in"_s, FilterOp::In},     {u"is"_s, FilterOp::Is}};
    // The lookup is case-sensitive, and "or" is not in the table. An unknown operator throws
    // before the query is touched, so the builder keeps its earlier filters.
    const auto it = ops.constFind(op);
    if (it == ops.constEnd())
        throw BackendError(u"PGRST100"_s, u"Unknown filter operator: "_s + op);
    return addFilter(column, *it, value, true);
}

QueryBuilder& QueryBuilder::orFilter(const QString& alternatives) {
    // The alternatives name their own columns inside the text, hence the empty column here.
    return addFilter(QString(), FilterOp::Or, alternatives);
}

QueryBuilder& QueryBuilder::order(const QString& column, bool ascending, bool nullsFirst) {
    // Terms are appended, so the first order() call is the main sort key and later ones break
    // ties.
    m_query.order.append(OrderTerm{column, ascending, nullsFirst});
    return *this;
}

QueryBuilder& QueryBuilder::limit(qint64 count) {
    m_query.limit = count;
    return *this;
}

QueryBuilder& QueryBuilder::range(qint64 from, qint64 to) {
    // Stored apart from limit(): setting one leaves the other in place.
    m_query.rangeFrom = from;
    m_query.rangeTo = to;
    return *this;
}

QueryBuilder& QueryBuilder::countExact() {
    m_query.countExact = true;
    return *this;
}

QueryBuilder& QueryBuilder::single() {
    // Shares one field with maybeSingle(), so the last of the two calls wins.
    m_query.cardinality = Cardinality::Single;
    return *this;
}

QueryBuilder& QueryBuilder::maybeSingle() {
    m_query.cardinality = Cardinality::MaybeSingle;
    return *this;
}

QCoro::Task<QJsonValue> QueryBuilder::execute() const {
    // Copy what the coroutine needs: the builder may be a temporary.
    Backend* backend = m_backend;
    // Copied rather than moved out of the member, so the same builder can be run again. QCoro
    // tasks start at once, which puts this copy before the first suspension, while the builder
    // still exists.
    Query query = m_query;
    const QueryResult result = co_await backend->execute(std::move(query));
    co_return result.data;
}

// Same run as execute(), but keeps the row count and the affected rows that execute() drops.
QCoro::Task<QueryResult> QueryBuilder::executeWithMeta() const {
    Backend* backend = m_backend;
    Query query = m_query;
    co_return co_await backend->execute(std::move(query));
}

// ---- Streams ------------------------------------------------------------------------------------

StreamBuilder::StreamBuilder(Backend* backend, QString table, QStringList primaryKey)
    : m_backend(backend)
    , m_primaryKey(std::move(primaryKey)) {
    m_query.table = std::move(table);
}

StreamBuilder& StreamBuilder::eq(const QString& column, const QJsonValue& value) {
    m_query.filters.append(Filter{column, FilterOp::Eq, value, false});
    return *this;
}

StreamBuilder& StreamBuilder::order(const QString& column, bool ascending) {
    m_query.order.append(OrderTerm{column, ascending, false});
    return *this;
}

TableStream* StreamBuilder::listen(QObject* parent) {
    // The stream gets its own copy of the query, so the builder may go away or listen again for a
    // second, independent stream. `parent` owns the result; with a null parent the caller has to
    // delete it.
    auto* stream = new TableStream(m_backend, m_query, m_primaryKey, parent);
    stream->start();
    return stream;
}

TableStream::TableStream(Backend* backend, Query query, QStringList primaryKey, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
    , m_query(std::move(query))
    , m_primaryKey(std::move(primaryKey)) {}

TableStream::~TableStream() {
    // The subscription's callback captures `this`, so it has to be withdrawn before the object
    // goes.
    cancel();
}

void TableStream::start() {
    if (m_active)
        return;
    m_active = true;
    ChangeSubscriptionSpec subscription;
    // Only the table is set, so the event stays All and no filter applies: a change to any row of
    // the table causes a reload, whether or not the row matches the query.
    subscription.table = m_query.table;
    m_subscription =
        m_backend->subscribeChanges(subscription, this, [this](const ChangePayload&) { reload(); });
    // Queued, so the caller of listen() connects to rows() before the first list can arrive (a
    // quick store answers within the call otherwise). Subscribed first, so no change is missed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // cancel() may have run between queueing and this call. If the stream was destroyed
            // instead, Qt drops the call, since `this` is its context object.
            if (m_active)
                reload();
        },
        Qt::QueuedConnection);
}

void TableStream::cancel() {
    if (!m_active)
        return;
    m_active = false;
    // Marks answers still under way as stale. m_active alone would not do: a reload begun at
    // generation 0, followed by cancel() and start(), finds the stream active again, but 0 no
    // longer equals 1 and its rows are dropped.
    ++m_generation;
    m_backend->unsubscribeChanges(m_subscription);
    m_subscription = 0;
}

QCoro::Task<void> TableStream::reload() {
    // One reload at a time; changes that arrive meanwhile ask for one more.
    if (m_reloading) {
        m_reloadAgain = true;
        co_return;
    }
    m_reloading = true;
    // The stream can be destroyed while the query is awaited, and the coroutine still resumes.
    // Each path after the co_await therefore tests `self` before it touches a member.
    QPointer<TableStream> self(this);
    do {
        // Reset before the query starts, so a change that arrives during the await sets it again
        // and brings another round. Ten changes during one query cost one extra query, not ten.
        m_reloadAgain = false;
        const quint64 generation = m_generation;
        try {
            const QueryResult result = co_await m_backend->execute(m_query);
            if (!self)
                co_return;
            if (m_active && generation == m_generation)
                emit rows(result.data.toArray());
        } catch (const BackendError& error) {
            if (!self)
                co_return;
            // BackendError is itself a std::exception, so its handler has to come first. A failure
            // does not end the stream: the subscription stays, and the next change tries again.
            if (m_active && generation == m_generation)
                emit failed(error.message());
        } catch (const std::exception& error) {
            if (!self)
                co_return;
            if (m_active && generation == m_generation)
                emit failed(QString::fromUtf8(error.what()));
        }
    } while (m_active && m_reloadAgain);
    m_reloading = false;
}

// ---- Realtime channels --------------------------------------------------------------------------

RealtimeChannel::RealtimeChannel(Backend* backend, QString name, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
    , m_name(std::move(name)) {}

RealtimeChannel::~RealtimeChannel() {
    unsubscribe();
}

RealtimeChannel& RealtimeChannel::onPostgresChanges(ChangeEvent event, const QString& schema,
                                                    const QString& table, const QString& filter,
                                                    ChangeCallback callback) {
    Q_UNUSED(schema) // every table lives in the one public schema
    ChangeSubscriptionSpec subscription;
    subscription.table = table;
    subscription.event = event;
    if (!filter.isEmpty()) {
        // "column=eq.value": the only form change channels take.
        const qsizetype eqAt = filter.indexOf(u"=eq."_s);
        // Rejects both a missing "=eq." (-1) and an empty column name (0). For "user_id=eq.42" the
        // position is 7, so the column is the first 7 characters and the value starts at 11: "42",
        // kept as a string.
        if (eqAt <= 0)
            throw BackendError(u"PGRST100"_s, u"Change filters take the form column=eq.value"_s);
        subscription.filter = Filter{filter.left(eqAt), FilterOp::Eq, filter.mid(eqAt + 4), false};
    }
    // Takes effect at the next subscribe(); a listener added while the channel is subscribed waits
    // until unsubscribe() and subscribe() are called again.
    m_listeners.append(Listener{subscription, std::move(callback)});
    return *this;
}

void RealtimeChannel::subscribe() {
    // A second subscribe would deliver every event twice.
    if (!m_subscriptions.isEmpty())
        return;
    // The listeners are only read, so the channel can subscribe again with the same set after
    // unsubscribe().
    for (const Listener& listener : std::as_const(m_listeners))
        m_subscriptions.append(m_backend->subscribeChanges(listener.subscription, this, listener.callback));
}

void RealtimeChannel::unsubscribe() {
    for (quint64 id : std::as_const(m_subscriptions))
        m_backend->unsubscribeChanges(id);
    // Emptying the list reopens subscribe() and makes a repeated unsubscribe(), such as the
    // destructor's, do nothing.
    m_subscriptions.clear();
}

// ---- Storage ------------------------------------------------------------------------------------

StorageBucket::StorageBucket(Backend* backend, QString bucket)
    : m_backend(backend)
    , m_bucket(std::move(bucket)) {}

QCoro::Task<QString> StorageBucket::uploadBinary(QString path, QByteArray bytes, FileOptions options) {
    // The bucket value may be a temporary: take what the coroutine needs before suspending.
    Backend* backend = m_backend;
    QString bucket = m_bucket;
    co_return co_await backend->upload(std::move(bucket), std::move(path), std::move(bytes),
                                       std::move(options));
}

QString StorageBucket::getPublicUrl(const QString& path) const {
    return m_backend->publicUrl(m_bucket, path);
}

StorageClient::StorageClient(Backend* backend)
    : m_backend(backend) {}

StorageBucket StorageClient::from(const QString& bucket) const {
    // The bucket is a small value that holds the name and the borrowed backend pointer.
    return StorageBucket(m_backend, bucket);
}

// ---- Client -------------------------------------------------------------------------------------

Client::Client(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)) {}

// Destroys the backend. An active TableStream or subscribed RealtimeChannel calls the backend from
// its destructor, so cancel or delete those first.
Client::~Client() = default;

QueryBuilder Client::from(const QString& table) const {
    return QueryBuilder(m_backend.get(), table);
}

StreamBuilder Client::stream(const QString& table, const QStringList& primaryKey) const {
    return StreamBuilder(m_backend.get(), table, primaryKey);
}

QCoro::Task<QJsonValue> Client::rpc(QString name, QJsonObject params) const {
    Backend* backend = m_backend.get();
    co_return co_await backend->rpc(std::move(name), std::move(params));
}

Auth& Client::auth() const {
    return m_backend->auth();
}

RealtimeChannel* Client::channel(const QString& name, QObject* parent) const {
    return new RealtimeChannel(m_backend.get(), name, parent);
}

StorageClient Client::storage() const {
    return StorageClient(m_backend.get());
}

namespace {
std::unique_ptr<Client>& processClient() {
    // Built at the first call, so it does not depend on the initialisation order of other files'
    // globals. Returned by reference so that installClient() can replace the pointer.
    static std::unique_ptr<Client> client;
    return client;
}
} // namespace

Client& supabase() {
    // The check is compiled out of release builds, where a missing client means dereferencing
    // null; ask hasClient() where that can happen.
    Q_ASSERT_X(processClient(), "supabase()", "the backend client is created at start-up");
    return *processClient();
}

void installClient(std::unique_ptr<Client> client) {
    // Replacing an installed client destroys the old one with its backend, and references from
    // supabase() then dangle.
    processClient() = std::move(client);
}

bool hasClient() {
    return processClient() != nullptr;
}
