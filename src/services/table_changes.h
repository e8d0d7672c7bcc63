#pragma once

#include <QObject>
#include <QStringList>

class Client;
class RealtimeChannel;

// Tells a screen that rows of the tables it shows changed since it loaded: the user's own change
// on another screen, or another device's. The store's change events say which table; what the
// caller may see is all it hears of.
class TableChanges : public QObject {
    Q_OBJECT

public:
    TableChanges(Client& client, const QStringList& tables, QObject* parent = nullptr);
    ~TableChanges() override;

signals:
    void changed(const QString& table);

private:
    RealtimeChannel* m_channel = nullptr;
};
