#pragma once

#include <optional>

#include <QString>

// One of the user's two workspaces: its id (what other tables carry as `workspace_id`) and its
// type, "personal" or "business".
class Workspace {
public:
    Workspace(qint64 id, QString type)
        : m_id(id)
        , m_type(std::move(type)) {}

    qint64 id() const { return m_id; }
    const QString& type() const { return m_type; }
    bool isPersonal() const;
    bool isBusiness() const;

    Workspace copyWith(std::optional<qint64> id = {}, std::optional<QString> type = {}) const;

    friend bool operator==(const Workspace&, const Workspace&) = default;

private:
    qint64 m_id;
    QString m_type;
};
