/*
 * Matches the type text exactly, so "Business" is neither kind, and copies keep the fields not
 * given.
 */
#include "services/workspace.h"

using namespace Qt::StringLiterals;

bool Workspace::isPersonal() const {
    return m_type == u"personal"_s;
}

bool Workspace::isBusiness() const {
    return m_type == u"business"_s;
}

Workspace Workspace::copyWith(std::optional<qint64> id, std::optional<QString> type) const {
    return Workspace(id.value_or(m_id), type.value_or(m_type));
}
