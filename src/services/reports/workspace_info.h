#pragma once

#include <QJsonObject>
#include <QString>

// A workspace as the reports' picker lists it.
struct WorkspaceInfo {
    qint64 id = 0;
    QString name;
    QString type;

    // "id" must be an integer, "name" and "type" texts; anything else throws std::invalid_argument.
    static WorkspaceInfo fromMap(const QJsonObject& row);

    friend bool operator==(const WorkspaceInfo&, const WorkspaceInfo&) = default;
};
