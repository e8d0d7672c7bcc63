/*
 * Keeps functions by name behind one mutex; defining a name again replaces its function.
 */
#include "platform/store/store_functions.h"

#include "client/backend_error.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

void StoreFunctions::define(const QString& name, StoreFunction function) {
    QMutexLocker lock(&m_mutex);
    m_functions.insert(name, std::move(function));
}

StoreFunction StoreFunctions::find(const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_functions.constFind(name);
    // A name defined with an empty function counts as unknown too.
    if (it == m_functions.constEnd() || !*it)
        throw BackendError(u"PGRST202"_s, u"Could not find the function "_s + name);
    // Copied under the lock, so the caller runs it without holding the mutex.
    return *it;
}
