/*
 * Listens on one channel, named after the joined table list, and re-emits each event as changed()
 * with the payload's table. The handlers are registered before subscribing, and destruction
 * unsubscribes.
 */
#include "services/table_changes.h"

#include "client/client.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TableChanges::TableChanges(Client& client, const QStringList& tables, QObject* parent)
    : QObject(parent)
    , m_channel(client.channel(u"table-changes:"_s + tables.join(u','), this)) {
    // Turns null when this object is destroyed, so a late callback emits nothing.
    QPointer<TableChanges> self(this);
    for (const QString& table : tables)
        m_channel->onPostgresChanges(ChangeEvent::All, u"public"_s, table, {},
                                     [self](const ChangePayload& change) {
                                         if (self)
                                             emit self->changed(change.table);
                                     });
    m_channel->subscribe();
}

TableChanges::~TableChanges() {
    m_channel->unsubscribe();
}
