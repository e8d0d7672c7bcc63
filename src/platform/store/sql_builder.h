#pragma once

#include "client/query.h"
#include "platform/store/caller.h"
#include "platform/store/schema.h"
#include "platform/store/select_parser.h"
#include "platform/store/sql_fragment.h"

#include <vector>

#include <QJsonObject>
#include <QString>
#include <QVariantList>

class PolicyEngine;
struct sqlite3_stmt;

// SQL text is built only from names found in the schema and from the query's shape, so the same
// shape gives the same text (and hits the connection's statement cache); every value is a bound `?`.

// SQL with its bound values, written in text order.
struct SqlWriter {
    QString sql;
    QVariantList binds;

    SqlWriter& operator<<(QStringView text) {
        sql += text;
        return *this;
    }
    SqlWriter& operator<<(const SqlFragment& fragment) {
        sql += fragment.sql;
        binds += fragment.binds;
        return *this;
    }
};

// Who the SQL is built for: policies apply only when `enforce` is set.
struct Access {
    const PolicyEngine* policies = nullptr;
    const Caller* caller = nullptr;
    bool enforce = false;
};

namespace SqlBuilder {
QString quoted(const QString& name);
QString columnRef(const QString& alias, const QString& column);
// The column of `table` named `name`; throws BackendError "42703" when there is none.
const ColumnDef& column(const TableDef& table, const QString& name);
// What a filter, an order term or the select list reads for `column` of the row aliased `alias`:
// the column itself, or the policy's masked form when policies apply, so a column the caller may
// not read compares and sorts as NULL.
SqlFragment operand(const Access& access, const TableDef& table, const ColumnDef& column,
                    const QString& alias);
// One comparison of `operand` (an operand() of `column`) with a value as the client gives it (cast
// to the column's type).
SqlFragment comparison(const SqlFragment& operand, const ColumnDef& column, FilterOp op,
                       const QJsonValue& value, bool negated);
// The `or` alternatives text as one parenthesised group over the columns of `table`.
SqlFragment alternatives(const Access& access, const QString& alias, const TableDef& table,
                         const QString& text);
} // namespace SqlBuilder

// A select list resolved against the schema: the joined tables of its embeds, the expressions to
// select, and how each result row becomes a JSON object again.
class SelectPlan {
public:
    struct Node;
    struct Item {
        QString key;
        const ColumnDef* column = nullptr; // null for an embed
        int embed = -1;                    // index into Node::embeds
        int resultIndex = -1;
        int slot = -1; // position of `key` in Node::shape
    };
    struct Node {
        const TableDef* table = nullptr;
        QString alias;
        QString key;
        const ForeignKey* foreignKey = nullptr; // from the parent to this table
        bool inner = false;
        QList<Item> items;
        std::vector<Node> embeds;
        // Filters on this embed's columns and its read policy, ANDed into its join.
        QList<SqlFragment> conditions;
        int markerIndex = -1; // selects whether the related row exists
        // Every key of the node's objects, set to null: each row starts as a copy of it, so its
        // storage is made once at the final size instead of growing key by key.
        QJsonObject shape;
    };

    // Throws BackendError: "PGRST100" for a select list that does not parse, "42703" for an
    // unknown column, "PGRST200"/"PGRST201" for a relation that is missing or ambiguous.
    SelectPlan(const Schema& schema, const TableDef& table, const QString& select);

    const Node& root() const { return m_root; }
    // The embed named by a filter path ("products" of "products.user_id"); throws "PGRST108".
    Node& embed(const QStringList& path);

    // Writes the select list and the joins; call after every embed condition is added.
    void finish(const Access& access);
    const SqlWriter& selectList() const { return m_select; }
    const SqlWriter& joins() const { return m_joins; }

    QJsonObject row(sqlite3_stmt* stmt) const { return object(m_root, stmt); }

private:
    void resolve(Node& node, const QList<SelectItem>& items);
    void writeSelect(Node& node, const Access& access, int& index);
    static void makeShape(Node& node);
    void writeJoins(const Node& parent, const Access& access);
    QJsonObject object(const Node& node, sqlite3_stmt* stmt) const;

    const Schema& m_schema;
    Node m_root;
    int m_aliases = 0;
    SqlWriter m_select;
    SqlWriter m_joins;
};
