#pragma once

#include "platform/store/caller.h"

#include <functional>

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QString>

class StoreConnection;

// Named functions the embedded store defines (complete a sale, issue a receipt, raise a counter...).
// Each runs on the worker thread inside one transaction, with the caller's rights: its queries go
// through QueryExecutor with the same caller, so the tables' policies still apply.
using StoreFunction =
    std::function<QJsonValue(StoreConnection& connection, const QJsonObject& params, const Caller& caller)>;

class StoreFunctions {
public:
    void define(const QString& name, StoreFunction function);
    // Throws BackendError "PGRST202" for an unknown name.
    StoreFunction find(const QString& name) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, StoreFunction> m_functions;
};
