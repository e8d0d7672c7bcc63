#include "platform/embedded/embedded_backend.h"

#include "client/backend_error.h"
#include "platform/store/change_hub.h"
#include "platform/store/query_executor.h"
#include "platform/store/sqlite_store.h"

#include <QDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Changes whenever another connection commits to the file, never for this connection's own commits.
qint64 dataVersionOf(StoreConnection& connection) {
    return connection.query(u"PRAGMA data_version"_s).value(0).value(0).toLongLong();
}

} // namespace

struct EmbeddedBackend::Private {
    QString dataDir;
    bool serviceRole = false;
    QString communityAdminEmail;
    Clock* clock = &systemClock();

    // Declared before the store: the store's worker calls into them until the store is gone.
    StoreFunctions functions;
    std::unique_ptr<ChangeHub> hub;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<BucketStorage> buckets;
    std::unique_ptr<LocalAuth> auth;
    // Ticks while a channel is open; the version is read and written on the worker only.
    std::unique_ptr<QTimer> outsidePoll;
    qint64 dataVersion = 0;

    QDateTime now() const { return clock->nowUtc(); }

    // Read on the calling thread: the session belongs to the UI thread. Callers ask the session to
    // be fresh first: the refresh timer misses the time a machine slept.
    QString accessToken() const {
        const std::optional<AuthSession> session = auth->currentSession();
        return session ? session->accessToken : QString();
    }

    // Runs on the worker, once per request.
    Caller resolveCaller(StoreConnection& connection, const QString& token, const QDateTime& at) const {
        if (serviceRole)
            return Caller::service();
        return LocalAuth::resolveCaller(connection, token, communityAdminEmail, at);
    }
};

EmbeddedBackend::EmbeddedBackend(Options options)
    : d(std::make_unique<Private>()) {
    d->dataDir = QDir::cleanPath(QDir(options.dataDir).absolutePath());
    d->serviceRole = options.serviceRole;
    d->communityAdminEmail = options.auth.communityAdminEmail;
    if (options.auth.clock)
        d->clock = options.auth.clock;
    QDir().mkpath(d->dataDir);

    const QString adminEmail = d->communityAdminEmail;
    d->hub = std::make_unique<ChangeHub>([adminEmail](StoreConnection& connection, const QString& userId) {
        return LocalAuth::callerForUser(connection, userId, adminEmail);
    });
    d->store = std::make_unique<SqliteStore>(
        SqliteStore::Options{storePathIn(d->dataDir), std::move(options.schema), options.enforcePolicies});
    ChangeHub* hub = d->hub.get();
    d->store->setChangeSink([hub](StoreConnection& connection, QList<ChangeRecord> records) {
        hub->publish(connection, records);
    });
    d->dataVersion =
        d->store->runBlocking([](StoreConnection& connection) { return dataVersionOf(connection); });
    if (options.outsideChangePollMs > 0) {
        d->outsidePoll = std::make_unique<QTimer>();
        d->outsidePoll->setInterval(options.outsideChangePollMs);
        QTimer* poll = d->outsidePoll.get();
        QObject::connect(poll, &QTimer::timeout, poll, [this, hub, poll] {
            if (!hub->hasSubscriptions()) {
                poll->stop();
                return;
            }
            // Left to run: the answer is only whether a notice went out.
            auto check = checkOutsideChanges();
            Q_UNUSED(check);
        });
    }
    d->buckets = std::make_unique<BucketStorage>(d->dataDir + u"/storage"_s, std::move(options.buckets));
    d->auth = std::make_unique<LocalAuth>(*d->store, std::move(options.auth));
}

EmbeddedBackend::~EmbeddedBackend() = default;

QCoro::Task<QueryResult> EmbeddedBackend::execute(Query query) {
    Private* p = d.get();
    co_await p->auth->ensureFreshSession();
    // The work is a named local: a capturing lambda built inside the co_await expression is
    // destroyed twice by GCC 12.
    auto work = [p, token = p->accessToken(), now = p->now(),
                 query = std::move(query)](StoreConnection& connection) {
        return QueryExecutor::execute(connection, query, p->resolveCaller(connection, token, now));
    };
    co_return co_await p->store->run(std::move(work));
}

QCoro::Task<QJsonValue> EmbeddedBackend::rpc(QString name, QJsonObject params) {
    Private* p = d.get();
    co_await p->auth->ensureFreshSession();
    auto work = [p, function = p->functions.find(name), token = p->accessToken(), now = p->now(),
                 params = std::move(params)](StoreConnection& connection) {
        const Caller caller = p->resolveCaller(connection, token, now);
        // The function's own queries nest as savepoints; its changes reach subscribers only when
        // this commit succeeds.
        StoreConnection::Transaction transaction(connection);
        QJsonValue result = function(connection, params, caller);
        transaction.commit();
        return result;
    };
    co_return co_await p->store->run(std::move(work));
}

QCoro::Task<bool> EmbeddedBackend::checkOutsideChanges() {
    Private* p = d.get();
    auto work = [p](StoreConnection& connection) {
        const qint64 version = dataVersionOf(connection);
        if (version == p->dataVersion)
            return false;
        p->dataVersion = version;
        p->hub->publishOutsideChange();
        return true;
    };
    co_return co_await p->store->run(std::move(work));
}

Auth& EmbeddedBackend::auth() {
    return *d->auth;
}

quint64 EmbeddedBackend::subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                                          ChangeCallback callback) {
    ChangeHub::Subscriber subscriber;
    subscriber.service = d->serviceRole;
    if (const std::optional<AuthSession> session = d->auth->currentSession())
        subscriber.userId = session->user.id;
    const quint64 id =
        d->hub->subscribe(std::move(subscription), context, std::move(callback), std::move(subscriber));
    if (QTimer* poll = d->outsidePoll.get())
        // On the timer's own thread: a subscription may be made on any thread.
        QMetaObject::invokeMethod(poll, [poll] {
            if (!poll->isActive())
                poll->start();
        });
    return id;
}

void EmbeddedBackend::unsubscribeChanges(quint64 id) {
    d->hub->unsubscribe(id);
}

QCoro::Task<QString> EmbeddedBackend::upload(QString bucket, QString path, QByteArray bytes,
                                             FileOptions options) {
    Private* p = d.get();
    co_await p->auth->ensureFreshSession();
    auto work = [p, token = p->accessToken(), now = p->now(), bucket = std::move(bucket),
                 path = std::move(path), bytes = std::move(bytes),
                 options = std::move(options)](StoreConnection& connection) {
        const Caller caller = p->resolveCaller(connection, token, now);
        return p->buckets->write(caller, connection.enforcesPolicies(), bucket, path, bytes, options);
    };
    co_return co_await p->store->run(std::move(work));
}

QString EmbeddedBackend::publicUrl(const QString& bucket, const QString& path) const {
    return d->buckets->publicUrl(bucket, path);
}

SqliteStore& EmbeddedBackend::store() {
    return *d->store;
}

StoreFunctions& EmbeddedBackend::functions() {
    return d->functions;
}

BucketStorage& EmbeddedBackend::buckets() {
    return *d->buckets;
}

LocalAuth& EmbeddedBackend::localAuth() {
    return *d->auth;
}

QString EmbeddedBackend::storePath() const {
    return d->store->path();
}
