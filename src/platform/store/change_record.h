#pragma once

#include "client/realtime_types.h"

#include <QJsonObject>
#include <QString>

// Who may see a changed row, worked out inside the writing transaction.
struct Audience {
    enum class Kind { Everyone, Owner, Admins, Nobody };
    Kind kind = Kind::Nobody;
    QString ownerId; // for Owner
};

struct ChangeRecord {
    QString table;
    ChangeEvent event = ChangeEvent::Insert;
    QJsonObject newRow;
    QJsonObject oldRow;
    Audience audience;
};
