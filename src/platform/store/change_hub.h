#pragma once

#include "client/realtime_types.h"
#include "platform/store/caller.h"
#include "platform/store/change_record.h"

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>

class StoreConnection;

// The in-process change channels of the embedded store. Subscriptions are made on any thread;
// publish() runs on the store's worker after each commit and posts every event a subscriber may
// see to the thread of that subscriber's context object, queued, so a callback never runs inside
// the writing request. Unsubscribing or destroying the context stops delivery, also of events that
// are already on their way.
class ChangeHub {
public:
    // The caller of a subscribed user, worked out on the worker when an event is delivered.
    using CallerResolver = std::function<Caller(StoreConnection& connection, const QString& userId)>;

    // Who receives a subscription's events, fixed when it is made.
    struct Subscriber {
        // The service role sees every row (fixtures that read across users).
        bool service = false;
        // The signed-in user at subscribe time; empty for no session.
        QString userId;
    };

    explicit ChangeHub(CallerResolver resolver);
    ~ChangeHub();
    ChangeHub(const ChangeHub&) = delete;
    ChangeHub& operator=(const ChangeHub&) = delete;

    // Returns the subscription id (never 0). Throws BackendError for a filter other than `eq`.
    quint64 subscribe(ChangeSubscriptionSpec subscription, QObject* context, ChangeCallback callback,
                      Subscriber subscriber);
    void unsubscribe(quint64 id);

    // The store's change sink: matches each committed change against the subscriptions and applies
    // the table's access policy for each subscriber. Never throws.
    void publish(StoreConnection& connection, const QList<ChangeRecord>& records);

    // Tells every subscription to all events of a table that rows may have changed outside this
    // process (another program on the same store file): an event of kind All with no rows, since
    // which rows changed is not known. It carries no row, so no policy is applied. Never throws.
    void publishOutsideChange();
    bool hasSubscriptions() const;

    // Whether `value` in a row equals an `eq` filter's value, compared as text of the typed value.
    static bool filterValueMatches(const QJsonValue& rowValue, const QJsonValue& filterValue);

private:
    // Posts `payload` to the subscription's context; called under the hub's mutex.
    void deliver(quint64 id, QObject* context, ChangePayload payload);

    struct State;
    std::shared_ptr<State> m_state;
};
