#include "platform/store/policy_engine.h"

using namespace Qt::StringLiterals;

// Placeholder until the per-table rules land: every caller is treated like the service role.

PolicyEngine::PolicyEngine(const Schema& schema)
    : m_schema(schema) {}

SqlFragment PolicyEngine::readCondition(const TableDef&, const QString&, const Caller&) const { return {}; }

SqlFragment PolicyEngine::writeCondition(const TableDef&, QueryMethod, const QString&, const Caller&) const {
    return {};
}

QList<SqlFragment> PolicyEngine::rowChecks(const TableDef&, QueryMethod, const QJsonObject&, const Caller&) const {
    return {};
}

SqlFragment PolicyEngine::columnExpression(const TableDef&, const ColumnDef& column, const QString& alias,
                                           const Caller&) const {
    return SqlFragment{alias + u".\""_s + column.name + u'"', {}};
}

Audience PolicyEngine::audience(const TableDef&, const QJsonObject&, const QString&) const {
    return Audience{Audience::Kind::Everyone, {}};
}

QString PolicyEngine::parentOwnerQuery(const TableDef&) const { return {}; }

QString PolicyEngine::parentColumn(const TableDef&) const { return {}; }

bool PolicyEngine::canReceive(const Audience&, const Caller&) { return true; }
