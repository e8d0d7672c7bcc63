#pragma once

#include "client/backend.h"

#include <memory>

// A backend that hands every call to another, so a test's wrapper overrides only the calls it
// changes. The inner backend is either borrowed (it must outlive the wrapper) or owned.
class ForwardingBackend : public Backend {
public:
    explicit ForwardingBackend(Backend& inner);
    explicit ForwardingBackend(std::unique_ptr<Backend> inner);

    QCoro::Task<QueryResult> execute(Query query) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override;
    Auth& auth() override;
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override;
    void unsubscribeChanges(quint64 id) override;
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes, FileOptions options) override;
    QString publicUrl(const QString& bucket, const QString& path) const override;

protected:
    Backend& inner() const { return m_inner; }

private:
    std::unique_ptr<Backend> m_owned;
    Backend& m_inner;
};
