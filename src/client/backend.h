#pragma once

#include "client/query.h"
#include "client/realtime_types.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <qcoro/qcorotask.h>

class Auth;

// What a backend offers the client: query execution, named store functions, accounts, change
// events and file storage. The embedded store and a hosted REST backend both implement it.
class Backend {
public:
    virtual ~Backend() = default;

    // Runs one query as the signed-in user. Throws BackendError.
    virtual QCoro::Task<QueryResult> execute(Query query) = 0;
    // Runs a function the store defines, in one transaction, with the caller's rights.
    virtual QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) = 0;

    virtual Auth& auth() = 0;

    // Delivers the table's changes that the signed-in user may see, queued on `context`'s thread,
    // until unsubscribed or `context` is destroyed. Returns the subscription id.
    virtual quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                                     ChangeCallback callback) = 0;
    virtual void unsubscribeChanges(quint64 id) = 0;

    // Stores `bytes` under `path` in `bucket`; returns the object's path. Throws BackendError.
    virtual QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes,
                                        FileOptions options) = 0;
    virtual QString publicUrl(const QString& bucket, const QString& path) const = 0;
};
