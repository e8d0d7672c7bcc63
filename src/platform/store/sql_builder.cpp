/*
 * Writes the SQL text and bound values of filters and of select lists with embeds, and reads
 * result rows back as JSON. SqlBuilder turns a filter tree into one condition and reaches its
 * columns through operand(), where the access policy can put an expression in a column's place.
 * SelectPlan resolves a select list into a tree of nodes, one per joined table; finish() writes
 * the columns and joins from it and stores the result indexes and key slots that object() reads
 * by. So conditions on embeds must be added before finish(), and finish() must run before
 * object().
 */
#include "platform/store/sql_builder.h"

#include "client/backend_error.h"
#include "platform/store/filter_parser.h"
#include "platform/store/policy_engine.h"
#include "platform/store/value_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace SqlBuilder {
namespace {

// `*` is the hosted service's wildcard in like patterns (it turns every `*` into `%`).
QString likePattern(const ColumnDef& column, FilterOp op, const QJsonValue& value) {
    if (column.type != ColumnType::Text && column.type != ColumnType::Uuid)
        throw BackendError(u"42883"_s, u"operator does not exist: "_s + column.name +
                                           (op == FilterOp::Like ? u" ~~ unknown"_s : u" ~~* unknown"_s));
    // The type check above comes first, so a null pattern on a number column still fails.
    if (value.isNull() || value.isUndefined())
        return {};
    QString pattern = ValueCodec::scalarText(value);
    pattern.replace(u'*', u'%');
    // Steps over each backslash together with the character it escapes, so a pattern ending in two
    // backslashes passes and one ending in a lone backslash is refused.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != u'\\')
            continue;
        if (i + 1 == pattern.size())
            throw BackendError(u"22025"_s, u"LIKE pattern must not end with escape character"_s);
        ++i;
    }
    return pattern;
}

// Takes a JSON array or the list's text form and converts each element as the column stores it, so
// the comparison is between stored forms. An empty list becomes an empty set, which matches no row
// and is still valid SQL.
SqlFragment membership(const SqlFragment& ref, const ColumnDef& column, const QJsonValue& value) {
    QJsonArray values;
    if (value.isArray()) {
        values = value.toArray();
    } else if (value.isString()) {
        for (const QString& element : FilterParser::parseList(value.toString()))
            values.append(element);
    } else {
        throw BackendError(u"PGRST100"_s, u"\"in\" takes a list of values"_s);
    }
    // One bound JSON list keeps the SQL text the same whatever the number of values.
    QJsonArray stored;
    for (const QJsonValue& element : std::as_const(values))
        stored.append(QJsonValue::fromVariant(ValueCodec::toSql(column, element)));
    return SqlFragment{
        ref.sql + u" IN (SELECT value FROM json_each(?))"_s,
        ref.binds + QVariantList{QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact))}};
}

// The result is pasted into the SQL text rather than bound, so it must stay one of these three
// fixed words. A number has no string form here and ends at the throw.
QString isOperand(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return u"NULL"_s;
    if (value.isBool())
        return value.toBool() ? u"TRUE"_s : u"FALSE"_s;
    const QString word = value.toString().toLower();
    if (word == u"null"_s || word == u"unknown"_s)
        return u"NULL"_s;
    if (word == u"true"_s)
        return u"TRUE"_s;
    if (word == u"false"_s)
        return u"FALSE"_s;
    throw BackendError(u"PGRST100"_s, u"\"is\" takes null, true, false or unknown"_s);
}

// Or is no operator of a single column, so it serves as the answer for an unknown name; writeTerm
// turns it into an error.
FilterOp operatorNamed(const QString& name) {
    static const QHash<QString, FilterOp> ops = {{u"eq"_s, FilterOp::Eq},     {u"neq"_s, FilterOp::Neq},
                                                 {u"gt"_s, FilterOp::Gt},     {u"gte"_s, FilterOp::Gte},
                                                 {u"lt"_s, FilterOp::Lt},     {u"lte"_s, FilterOp::Lte},
                                                 {u"like"_s, FilterOp::Like}, {u"ilike"_s, FilterOp::Ilike},
                                                 {u"in"_s, FilterOp::In},     {u"is"_s, FilterOp::Is}};
    return ops.value(name, FilterOp::Or);
}

void writeTerm(SqlWriter& out, const Access& access, const QString& alias, const TableDef& table,
               const FilterTerm& term);

// Children [from, to) joined as a balanced tree of parenthesised halves. A flat "a OR b OR c …"
// parses into a chain as deep as the list is long, and SQLite refuses an expression deeper than
// 1,000; halves keep it as deep as the list's logarithm, with the same rows.
void writeChildren(SqlWriter& out, const Access& access, const QString& alias, const TableDef& table,
                   const FilterTerm& term, qsizetype from, qsizetype to) {
    // Only a range of one ends the recursion, so the caller must pass at least one child.
    if (to - from == 1) {
        writeTerm(out, access, alias, table, term.children.at(from));
        return;
    }
    // Five children split at 2, then the last three at 3, which gives (a OR b) OR (c OR (d OR e)).
    // A half of one term gets no parentheses of its own.
    const qsizetype middle = from + (to - from) / 2;
    const auto half = [&](qsizetype first, qsizetype end) {
        if (end - first > 1)
            out << u"("_s;
        writeChildren(out, access, alias, table, term, first, end);
        if (end - first > 1)
            out << u")"_s;
    };
    half(from, middle);
    out << (term.kind == FilterTerm::Kind::And ? u" AND "_s : u" OR "_s);
    half(middle, to);
}

// Writes one node of the filter tree. A leaf hands its negation to comparison(), while a group
// writes NOT before its parentheses so that it covers all the children.
void writeTerm(SqlWriter& out, const Access& access, const QString& alias, const TableDef& table,
               const FilterTerm& term) {
    if (term.kind == FilterTerm::Kind::Leaf) {
        const FilterOp op = operatorNamed(term.op);
        if (op == FilterOp::Or)
            throw BackendError(u"PGRST100"_s, u"unknown operator \""_s + term.op + u'"');
        QJsonValue value(term.value);
        // An "in" term carries its values in the list, not in the single value that the other
        // operators use.
        if (op == FilterOp::In)
            value = QJsonArray::fromStringList(term.list);
        // The name is looked up before it is written, so only columns of the schema reach the SQL
        // text; an unknown one throws.
        const ColumnDef& target = column(table, term.column);
        out << comparison(operand(access, table, target, alias), target, op, value, term.negated);
        return;
    }
    if (term.negated)
        out << u"NOT "_s;
    out << u"("_s;
    writeChildren(out, access, alias, table, term, 0, term.children.size());
    out << u")"_s;
}

} // namespace

// Doubling the inner quotes keeps the name one identifier: a"b becomes "a""b".
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// The alias goes in unquoted, so it must be a plain identifier such as the plan's own t0.
QString columnRef(const QString& alias, const QString& column) {
    return alias + u'.' + quoted(column);
}

const ColumnDef& column(const TableDef& table, const QString& name) {
    if (const ColumnDef* found = table.column(name))
        return *found;
    throw BackendError(u"42703"_s, u"column "_s + table.name + u'.' + name + u" does not exist"_s);
}

// With enforcement on, both the policies and the caller must be set. The expression they give may
// hold binds of its own, which is why this returns a fragment and not just text.
SqlFragment operand(const Access& access, const TableDef& table, const ColumnDef& column,
                    const QString& alias) {
    if (access.enforce)
        return access.policies->columnExpression(table, column, alias, *access.caller);
    return SqlFragment{columnRef(alias, column.name), {}};
}

SqlFragment comparison(const SqlFragment& ref, const ColumnDef& column, FilterOp op, const QJsonValue& value,
                       bool negated) {
    // The operand's own binds come first: it stands first in the text.
    SqlFragment fragment{{}, ref.binds};
    // Text and bind are added together, because placeholders are matched to values by position.
    auto compare = [&](QStringView sign) {
        fragment.sql = ref.sql + sign;
        fragment.binds << ValueCodec::toSql(column, value);
    };
    switch (op) {
    case FilterOp::Eq:
        compare(u" = ?");
        break;
    case FilterOp::Neq:
        compare(u" <> ?");
        break;
    case FilterOp::Gt:
        compare(u" > ?");
        break;
    case FilterOp::Gte:
        compare(u" >= ?");
        break;
    case FilterOp::Lt:
        compare(u" < ?");
        break;
    case FilterOp::Lte:
        compare(u" <= ?");
        break;
    case FilterOp::Like:
    case FilterOp::Ilike: {
        const QString pattern = likePattern(column, op, value);
        fragment.sql = (op == FilterOp::Like ? u"tr_like("_s : u"tr_ilike("_s) + ref.sql + u", ?)"_s;
        // A missing value is bound as an invalid QVariant, so it stays distinct from an empty
        // pattern.
        fragment.binds << (value.isNull() || value.isUndefined() ? QVariant() : QVariant(pattern));
        break;
    }
    case FilterOp::In:
        // Replaces the whole fragment, as membership() already starts with the operand's binds;
        // appending would bind them twice.
        fragment = membership(ref, column, value);
        break;
    case FilterOp::Is:
        fragment.sql = ref.sql + u" IS "_s + isOperand(value);
        break;
    case FilterOp::Or:
        throw BackendError(u"PGRST100"_s, u"\"or\" takes no column"_s);
    }
    // NOT of NULL is still NULL in SQL, so a row whose operand is NULL meets neither "= 5" nor its
    // negation. Negating "is" does flip the result, since IS gives true or false.
    if (negated)
        fragment.sql = u"NOT ("_s + fragment.sql + u')';
    return fragment;
}

// A group comes back inside its own parentheses, so the fragment can be joined to other conditions
// with AND.
SqlFragment alternatives(const Access& access, const QString& alias, const TableDef& table,
                         const QString& text) {
    SqlWriter out;
    writeTerm(out, access, alias, table, FilterParser::parseAlternatives(text));
    return SqlFragment{out.sql, out.binds};
}

} // namespace SqlBuilder

// ---- SelectPlan ---------------------------------------------------------------------------------

namespace {

// Searches only the table's own foreign keys, so an embed leads from the row holding the reference
// to the row it names. The second pass runs only if the first found nothing. Two unnamed keys to
// users both match "users" and are refused as ambiguous, unless a hint such as !author_id leaves
// just one; every hint must be a column of the key.
const ForeignKey* findRelation(const TableDef& table, const SelectItem& item) {
    // By relation name first, then by the referenced table; a hint names the foreign key column.
    for (int pass = 0; pass < 2; ++pass) {
        const ForeignKey* found = nullptr;
        int matches = 0;
        for (const ForeignKey& fk : table.foreignKeys) {
            const bool named = pass == 0 ? fk.embedName() == item.name : fk.refTable == item.name;
            if (!named)
                continue;
            bool hinted = true;
            for (const QString& hint : item.hints)
                hinted = hinted && fk.columns.contains(hint);
            if (!hinted)
                continue;
            found = &fk;
            ++matches;
        }
        if (matches > 1)
            throw BackendError(u"PGRST201"_s,
                               u"Could not embed because more than one relationship was found for '"_s +
                                   table.name + u"' and '"_s + item.name + u'\'');
        if (found)
            return found;
    }
    throw BackendError(u"PGRST200"_s, u"Could not find a relationship between '"_s + table.name +
                                          u"' and '"_s + item.name + u"' in the schema cache"_s);
}

} // namespace

// The nodes keep pointers to the table and its columns, so the table must outlive the plan and
// stay unchanged.
SelectPlan::SelectPlan(const Schema& schema, const TableDef& table, const QString& select)
    : m_schema(schema) {
    m_root.table = &table;
    m_root.alias = u"t0"_s;
    resolve(m_root, SelectParser::parse(select));
}

void SelectPlan::resolve(Node& node, const QList<SelectItem>& items) {
    for (const SelectItem& item : items) {
        switch (item.kind) {
        case SelectItem::Kind::Star:
            // Expands to the table's columns in schema order; related rows appear only when
            // embedded by name.
            for (const ColumnDef& column : node.table->columns)
                node.items.append(Item{column.name, &column, -1, -1});
            break;
        case SelectItem::Kind::Column:
            node.items.append(Item{item.key(), &SqlBuilder::column(*node.table, item.name), -1, -1});
            break;
        case SelectItem::Kind::Embed: {
            const ForeignKey* fk = findRelation(*node.table, item);
            const TableDef* target = m_schema.table(fk->refTable);
            if (!target)
                throw BackendError(u"PGRST200"_s, u"Could not find the table '"_s + fk->refTable + u'\'');
            Node child;
            child.table = target;
            // One counter serves the whole plan, so a table embedded twice, or one that refers to
            // itself, gets a separate alias for each join.
            child.alias = u't' + QString::number(++m_aliases);
            child.key = item.key();
            child.foreignKey = fk;
            child.inner = item.inner;
            resolve(child, item.children);
            node.embeds.push_back(std::move(child));
            // A null column marks the item as an embed. It refers to its node by index because a
            // later push_back may move the nodes and leave a pointer dangling.
            node.items.append(Item{item.key(), nullptr, int(node.embeds.size() - 1), -1});
            break;
        }
        }
    }
}

// Walks down by output key, so an aliased embed is found by its alias only. An empty path gives
// the root, and of siblings that share a key the last is taken.
SelectPlan::Node& SelectPlan::embed(const QStringList& path) {
    Node* node = &m_root;
    for (const QString& name : path) {
        Node* next = nullptr;
        for (Node& child : node->embeds)
            if (child.key == name)
                next = &child;
        if (!next)
            throw BackendError(u"PGRST108"_s,
                               u"'"_s + name + u"' is not an embedded resource in this request"_s);
        node = next;
    }
    return *node;
}

// Starts from empty texts, so it can run again after the nodes change. The root table's own read
// condition is in neither text; only embeds get theirs here.
void SelectPlan::finish(const Access& access) {
    m_select = {};
    m_joins = {};
    int index = 0;
    writeSelect(m_root, access, index);
    writeJoins(m_root, access);
    makeShape(m_root);
}

// Builds the template object that each row starts from, with every key present and null.
void SelectPlan::makeShape(Node& node) {
    node.shape = {};
    for (const Item& item : std::as_const(node.items))
        node.shape.insert(item.key, QJsonValue(QJsonValue::Null));
    // A repeated key names one slot.
    const QStringList keys = node.shape.keys();
    // Slots are taken once all keys are in, since an insert shifts the sorted positions. For
    // "name, id" the keys sort as id, name, so name gets slot 1 and id slot 0.
    for (Item& item : node.items)
        item.slot = int(keys.indexOf(item.key));
    for (Node& child : node.embeds)
        makeShape(child);
}

// Numbers the result columns depth first, in the order they are written. "id, categories(name),
// price" gives id 0, the marker of categories 1, its name 2 and price 3; a column added to the
// text without raising the index would shift all later reads.
void SelectPlan::writeSelect(Node& node, const Access& access, int& index) {
    for (Item& item : node.items) {
        if (index > 0)
            m_select << u", "_s;
        if (item.column) {
            m_select << SqlBuilder::operand(access, *node.table, *item.column, node.alias);
            item.resultIndex = index++;
        } else {
            Node& child = node.embeds[size_t(item.embed)];
            // A joined row always has its referenced key, so a NULL key means no related row.
            m_select << u"("_s << SqlBuilder::columnRef(child.alias, child.foreignKey->refColumns.first())
                     << u" IS NOT NULL)"_s;
            // The marker tells a related row whose selected columns are all NULL from no related
            // row at all.
            child.markerIndex = index++;
            writeSelect(child, access, index);
        }
    }
}

void SelectPlan::writeJoins(const Node& parent, const Access& access) {
    for (const Node& child : parent.embeds) {
        // An inner embed drops a parent row without a match; a left one keeps it and leaves the
        // embed null.
        m_joins << (child.inner ? u" INNER JOIN "_s : u" LEFT JOIN "_s);
        // Nested embeds join inside parentheses, so an inner one decides its parent embed, not the row.
        if (!child.embeds.empty())
            m_joins << u"("_s;
        m_joins << SqlBuilder::quoted(child.table->name) << u" AS "_s << child.alias;
        if (!child.embeds.empty()) {
            writeJoins(child, access);
            m_joins << u")"_s;
        }
        m_joins << u" ON "_s;
        const ForeignKey& fk = *child.foreignKey;
        // Columns of a composite key are paired by position, so both lists must be in the same
        // order and of equal length.
        for (qsizetype i = 0; i < fk.columns.size(); ++i) {
            if (i > 0)
                m_joins << u" AND "_s;
            m_joins << SqlBuilder::columnRef(child.alias, fk.refColumns.value(i)) << u" = "_s
                    << SqlBuilder::columnRef(parent.alias, fk.columns.at(i));
        }
        // The policy belongs in ON, not in a later WHERE: under a left join an unreadable related
        // row then becomes a null embed instead of removing its parent row. Its parentheses keep
        // an OR inside it from loosening the key match.
        if (access.enforce) {
            const SqlFragment policy =
                access.policies->readCondition(*child.table, child.alias, *access.caller);
            if (!policy.isEmpty())
                m_joins << u" AND ("_s << policy << u")"_s;
        }
        // These are added bare, so a condition with an OR at its top level must bring its own
        // parentheses.
        for (const SqlFragment& condition : child.conditions)
            m_joins << u" AND "_s << condition;
    }
}

// Needs a statement standing on a row whose first columns are those finish() wrote, as the stored
// indexes count from 0.
QJsonObject SelectPlan::object(const Node& node, sqlite3_stmt* stmt) const {
    QJsonObject object = node.shape;
    // The non-const begin() detaches this copy from the shared shape, so writing by slot leaves
    // the template intact and needs no key lookup for each value.
    const QJsonObject::iterator first = object.begin();
    for (const Item& item : node.items) {
        if (item.column) {
            first[item.slot] = ValueCodec::fromStatement(item.column->type, stmt, item.resultIndex);
            continue;
        }
        const Node& child = node.embeds[size_t(item.embed)];
        // With a marker of 0 the child's columns are skipped and the slot keeps the null from the
        // shape.
        if (sqlite3_column_int(stmt, child.markerIndex) != 0)
            first[item.slot] = this->object(child, stmt);
    }
    return object;
}
