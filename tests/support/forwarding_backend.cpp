/*
 * Passes each call on to m_inner unchanged and returns what it returns, adding no state of its
 * own, so a subclass that overrides one call leaves the others as they were.
 */
#include "support/forwarding_backend.h"

ForwardingBackend::ForwardingBackend(Backend& inner)
    : m_inner(inner) {}

// `inner` must not be null. m_owned is declared before m_inner and so is initialised first, which
// lets the reference bind to the object already owned.
ForwardingBackend::ForwardingBackend(std::unique_ptr<Backend> inner)
    : m_owned(std::move(inner))
    , m_inner(*m_owned) {}

QCoro::Task<QueryResult> ForwardingBackend::execute(Query query) {
    return m_inner.execute(std::move(query));
}

QCoro::Task<QJsonValue> ForwardingBackend::rpc(QString name, QJsonObject params) {
    return m_inner.rpc(std::move(name), std::move(params));
}

Auth& ForwardingBackend::auth() {
    return m_inner.auth();
}

// The returned id is the inner backend's own, so unsubscribeChanges() can hand it back
// untranslated.
quint64 ForwardingBackend::subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                                            ChangeCallback callback) {
    return m_inner.subscribeChanges(std::move(subscription), context, std::move(callback));
}

void ForwardingBackend::unsubscribeChanges(quint64 id) {
    m_inner.unsubscribeChanges(id);
}

QCoro::Task<QString> ForwardingBackend::upload(QString bucket, QString path, QByteArray bytes,
                                               FileOptions options) {
    return m_inner.upload(std::move(bucket), std::move(path), std::move(bytes), std::move(options));
}

QString ForwardingBackend::publicUrl(const QString& bucket, const QString& path) const {
    return m_inner.publicUrl(bucket, path);
}
