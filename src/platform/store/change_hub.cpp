/*
 * Passes committed row changes to subscribers, each on the thread of its context object. publish()
 * copies the subscriptions, decides for each record and subscriber by table, event, policy and
 * filter, and hands what is left to deliver(), which queues a call that looks the subscription up
 * again before running its callback. The subscriptions live in a State held by shared pointer and
 * guarded by one mutex; the queued calls and the `destroyed` handlers keep only weak pointers to
 * it, so they do nothing once the hub is gone.
 */
#include "platform/store/change_hub.h"

#include "client/backend_error.h"
#include "platform/store/policy_engine.h"
#include "platform/store/schema.h"
#include "platform/store/store_connection.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

struct Subscription {
    ChangeSubscriptionSpec wanted;
    // Read only under the hub's mutex: the context's `destroyed` handler takes the same mutex, so a
    // context seen here is still alive while an event is posted to it.
    QPointer<QObject> context;
    ChangeCallback callback;
    ChangeHub::Subscriber subscriber;
    QMetaObject::Connection contextGone;
};

// The text form in which values of different JSON types are compared: 5.0 gives "5", 2.5 gives
// "2.5", true gives "true". Arrays, objects and undefined give an empty string, so they equal each
// other and the empty text.
QString valueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers as integers, so 5 and "5" agree; others in their shortest exact form.
        if (number == double(qint64(number)) && number > -9.0e15 && number < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
        return u"null"_s;
    default:
        return {};
    }
}

// The row a filter is tested on: the new row, except for deletes.
const QJsonObject& filteredRow(const ChangePayload& payload) {
    return payload.event == ChangeEvent::Delete ? payload.oldRecord : payload.newRecord;
}

// Only the columns of another user's `users` row that the policy shows to this subscriber.
QJsonObject maskRow(const QJsonObject& row, const PolicyDef& policy, const Caller& caller) {
    // The side that an insert or a delete leaves out stays empty.
    if (row.isEmpty())
        return row;
    // In rows without the policy's owner column, `id` names the owner. Owners get their row whole;
    // everyone else, administrators included, gets a selection of columns.
    const QString ownerColumn = row.contains(policy.ownerColumn) ? policy.ownerColumn : u"id"_s;
    if (caller.isSignedIn() && row.value(ownerColumn).toString() == caller.userId)
        return row;
    QStringList visible = policy.publicColumns;
    if (caller.isAdmin)
        visible += policy.adminColumns;
    QJsonObject masked;
    // A column absent from the row stays absent instead of turning into null.
    for (const QString& column : std::as_const(visible))
        if (row.contains(column))
            masked.insert(column, row.value(column));
    return masked;
}

} // namespace

struct ChangeHub::State {
    mutable QMutex mutex;
    QMap<quint64, Subscription> subscriptions;
    quint64 nextId = 1;
    CallerResolver resolver;

    // An unknown id is ignored, so unsubscribing twice, or after the context has gone, does
    // nothing. The connection is copied out and cut after the mutex is released, because the
    // handler it leads to takes the same mutex.
    void remove(quint64 id) {
        QMetaObject::Connection connection;
        {
            QMutexLocker lock(&mutex);
            const auto it = subscriptions.find(id);
            if (it == subscriptions.end())
                return;
            connection = it->contextGone;
            subscriptions.erase(it);
        }
        QObject::disconnect(connection);
    }
};

ChangeHub::ChangeHub(CallerResolver resolver)
    : m_state(std::make_shared<State>()) {
    m_state->resolver = std::move(resolver);
}

ChangeHub::~ChangeHub() {
    // The connections are collected first because clearing the map drops them; they are cut
    // outside the mutex, as in remove().
    QList<QMetaObject::Connection> connections;
    {
        QMutexLocker lock(&m_state->mutex);
        for (const Subscription& subscription : std::as_const(m_state->subscriptions))
            connections.append(subscription.contextGone);
        m_state->subscriptions.clear();
    }
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
}

// A value missing on either side matches nothing, not even another missing one, whereas null is a
// value and equals null. The numeric comparison applies only when the row holds a number: a row
// with the text "2.50" is compared as text and does not equal 2.5.
bool ChangeHub::filterValueMatches(const QJsonValue& rowValue, const QJsonValue& filterValue) {
    if (rowValue.isUndefined() || filterValue.isUndefined())
        return false;
    if (rowValue.isDouble()) {
        // "2.50" names the amount 2.5: compare numbers when the filter's text is one.
        bool ok = false;
        const double wanted =
            filterValue.isDouble() ? filterValue.toDouble() : filterValue.toString().toDouble(&ok);
        if (filterValue.isDouble() || ok)
            return rowValue.toDouble() == wanted;
    }
    return valueText(rowValue) == valueText(filterValue);
}

quint64 ChangeHub::subscribe(ChangeSubscriptionSpec wanted, QObject* context, ChangeCallback callback,
                             Subscriber subscriber) {
    if (wanted.filter &&
        (wanted.filter->op != FilterOp::Eq || wanted.filter->negated || wanted.filter->column.isEmpty()))
        throw BackendError(u"PGRST100"_s, u"Change filters take only one column equal to a value"_s);
    Q_ASSERT_X(context, "ChangeHub::subscribe", "events are delivered on the thread of a context object");
    // Ids start at 1, so 0 tells the caller that nothing was registered, and passing it to
    // unsubscribe() has no effect.
    if (!context || !callback)
        return 0;

    // Held until `contextGone` is set, so that neither publish() nor remove() meets a half-filled
    // entry.
    QMutexLocker lock(&m_state->mutex);
    const quint64 id = m_state->nextId++;
    Subscription& subscription = m_state->subscriptions[id];
    subscription.wanted = std::move(wanted);
    subscription.context = context;
    subscription.callback = std::move(callback);
    subscription.subscriber = std::move(subscriber);
    // Direct connection: runs in the destroying thread before the context's posted events are dropped.
    subscription.contextGone =
        QObject::connect(context, &QObject::destroyed, [weak = std::weak_ptr(m_state), id]() {
            if (const auto state = weak.lock())
                state->remove(id);
        });
    return id;
}

void ChangeHub::unsubscribe(quint64 id) {
    m_state->remove(id);
}

bool ChangeHub::hasSubscriptions() const {
    QMutexLocker lock(&m_state->mutex);
    return !m_state->subscriptions.isEmpty();
}

void ChangeHub::publishOutsideChange() {
    const QDateTime noticedAt = QDateTime::currentDateTimeUtc();
    QMutexLocker lock(&m_state->mutex);
    for (auto it = m_state->subscriptions.cbegin(); it != m_state->subscriptions.cend(); ++it) {
        // Subscribers to a single kind of event are passed over, since nothing tells which kind
        // happened. A filter is not tested either, as there is no row to test it on.
        if (it->wanted.event != ChangeEvent::All || !it->context)
            continue;
        ChangePayload payload;
        payload.event = ChangeEvent::All;
        payload.table = it->wanted.table;
        payload.commitTimestamp = noticedAt;
        deliver(it.key(), it->context.data(), std::move(payload));
    }
}

void ChangeHub::deliver(quint64 id, QObject* context, ChangePayload payload) {
    QMetaObject::invokeMethod(
        context,
        [weak = std::weak_ptr(m_state), id, payload = std::move(payload)]() {
            const auto state = weak.lock();
            if (!state)
                return;
            ChangeCallback callback;
            {
                // The callback is copied out so that it runs with the mutex free: it may then
                // subscribe or unsubscribe without blocking on a mutex that its own thread already
                // holds.
                QMutexLocker lock(&state->mutex);
                const auto it = state->subscriptions.constFind(id);
                if (it == state->subscriptions.constEnd())
                    return; // unsubscribed while the event was on its way
                callback = it->callback;
            }
            // A standard exception ends here as a warning instead of escaping into the event loop
            // of the context's thread, and the subscription stays in place for later events.
            try {
                callback(payload);
            } catch (const std::exception& error) {
                qWarning("change events: a subscriber failed: %s", error.what());
            }
        },
        Qt::QueuedConnection);
}

void ChangeHub::publish(StoreConnection& connection, const QList<ChangeRecord>& records) {
    struct Target {
        quint64 id;
        ChangeSubscriptionSpec wanted;
        Subscriber subscriber;
    };
    QList<Target> targets;
    {
        // Working on a copy keeps the mutex free during the caller look-ups and policy checks
        // below. A subscription made after this point misses the commit; one removed after it is
        // caught just before delivery.
        QMutexLocker lock(&m_state->mutex);
        for (auto it = m_state->subscriptions.cbegin(); it != m_state->subscriptions.cend(); ++it)
            targets.append(Target{it.key(), it->wanted, it->subscriber});
    }
    if (targets.isEmpty())
        return;

    const QDateTime committedAt = QDateTime::currentDateTimeUtc();
    const bool enforce = connection.enforcesPolicies();
    // One look-up per subscribed user and commit.
    QHash<QString, Caller> callers;
    // Service and session-less subscribers need no look-up. Others are resolved once and kept, a
    // failed look-up included: the anonymous caller then stands for that user until the end of the
    // commit, so a broken account warns once and not for each record.
    auto callerOf = [&](const Subscriber& subscriber) -> Caller {
        if (subscriber.service)
            return Caller::service();
        if (subscriber.userId.isEmpty())
            return Caller{};
        const auto known = callers.constFind(subscriber.userId);
        if (known != callers.constEnd())
            return *known;
        Caller caller;
        try {
            if (m_state->resolver)
                caller = m_state->resolver(connection, subscriber.userId);
        } catch (const std::exception& error) {
            // An account that cannot be read receives nothing private.
            qWarning("change events: could not resolve a subscriber: %s", error.what());
            caller = Caller{};
        }
        callers.insert(subscriber.userId, caller);
        return caller;
    };

    for (const ChangeRecord& record : records) {
        // Null for a table the schema does not know; the audience check still applies then, but no
        // columns are masked.
        const TableDef* table = connection.schema().table(record.table);
        for (const Target& target : std::as_const(targets)) {
            if (target.wanted.table != record.table)
                continue;
            if (target.wanted.event != ChangeEvent::All && target.wanted.event != record.event)
                continue;

            // Built afresh for each target, because masking differs by subscriber and delivery
            // moves the payload away.
            ChangePayload payload;
            payload.event = record.event;
            payload.table = record.table;
            payload.commitTimestamp = committedAt;
            if (record.event != ChangeEvent::Delete)
                payload.newRecord = record.newRow;
            if (record.event != ChangeEvent::Insert)
                payload.oldRecord = record.oldRow;

            // When policies are not enforced, or for a service subscriber, rows go out whole and
            // the audience is not consulted.
            if (enforce && !target.subscriber.service) {
                const Caller caller = callerOf(target.subscriber);
                if (!caller.isService()) {
                    if (!PolicyEngine::canReceive(record.audience, caller))
                        continue;
                    // Masking has to come before the filter test. A filter on a hidden column then
                    // finds no value and matches nothing, instead of revealing by its match what
                    // the column holds.
                    if (table && table->policy.kind == PolicyKind::Users) {
                        payload.newRecord = maskRow(payload.newRecord, table->policy, caller);
                        payload.oldRecord = maskRow(payload.oldRecord, table->policy, caller);
                    }
                }
            }

            // Filters see only what the subscriber may see.
            if (target.wanted.filter &&
                !filterValueMatches(filteredRow(payload).value(target.wanted.filter->column),
                                    target.wanted.filter->value))
                continue;

            // Taken again for each event, since the subscription or its context may have gone
            // since the copy was made. It stays locked through the posting, as deliver() requires.
            QMutexLocker lock(&m_state->mutex);
            const auto it = m_state->subscriptions.constFind(target.id);
            if (it == m_state->subscriptions.constEnd() || !it->context)
                continue;
            deliver(target.id, it->context.data(), std::move(payload));
        }
    }
}
