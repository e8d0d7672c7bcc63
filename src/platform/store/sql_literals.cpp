/*
 * Turns names, values and partial-key conditions into SQL text, with no state kept between calls.
 * Names pass through quoted() and text values through text(), and the list, index and condition
 * writers build on those two. An index entry carries its order as a suffix, which indexedColumn()
 * strips so that the bare name can be quoted, and the index writers then put the order back in
 * their own form.
 */
#include "platform/store/sql_literals.h"

using namespace Qt::StringLiterals;

namespace SqlLiterals {

namespace {
// SQLite's tables are written in upper-case keywords, the migration in lower case.
QString keyword(const QString& lower, SqlDialect dialect) {
    return dialect == SqlDialect::Sqlite ? lower.toUpper() : lower;
}
} // namespace

QString quoted(const QString& name) {
    // The copy is needed because replace() changes the string it is called on; a"b comes out as
    // "a""b".
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString quotedList(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << quoted(n);
    return out.join(u", "_s);
}

namespace {
// Matched exactly, one space and upper case: "units desc" would be taken whole as a column name.
const QString kDescending = u" DESC"_s;
} // namespace

QString indexedColumn(const QString& entry) {
    return entry.endsWith(kDescending) ? entry.chopped(kDescending.size()) : entry;
}

QString indexColumns(const QStringList& columns) {
    QStringList out;
    // The order goes outside the quotes, so "units DESC" gives the quoted name units followed by
    // DESC.
    for (const QString& c : columns)
        out << quoted(indexedColumn(c)) + (c.endsWith(kDescending) ? kDescending : QString());
    return out.join(u", "_s);
}

QString indexName(const QString& table, const QStringList& columns) {
    QStringList names;
    for (const QString& c : columns)
        names << indexedColumn(c) + (c.endsWith(kDescending) ? u"_desc"_s : QString());
    // Table sales with shop_id and "units DESC" gives idx_sales_shop_id_units_desc, so changing a
    // column's order also changes the index name.
    return quoted(u"idx_"_s + table + u'_' + names.join(u'_'));
}

QString text(const QString& value) {
    return u'\'' + QString(value).replace(u'\'', u"''"_s) + u'\'';
}

QString literal(const QJsonValue& value, SqlDialect dialect) {
    if (value.isBool()) {
        if (dialect == SqlDialect::Sqlite)
            return value.toBool() ? u"1"_s : u"0"_s;
        return value.toBool() ? u"true"_s : u"false"_s;
    }
    // 17 significant digits let a double read back unchanged: 0.1 is written 0.10000000000000001,
    // while 5 stays 5.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isNull() || value.isUndefined())
        return keyword(u"null"_s, dialect);
    return text(value.toString());
}

QString rowCondition(const TableDef& table, const QList<RowCondition>& where, SqlDialect dialect) {
    QStringList terms;
    for (const RowCondition& c : where) {
        const QString name = quoted(c.column);
        if (c.kind == RowCondition::Kind::Equals) {
            terms << name + u" = "_s + literal(c.value, dialect);
            continue;
        }
        // A column the table does not have yields a null pointer here and gets only the null test.
        const ColumnDef* column = table.column(c.column);
        terms << name + u' ' + keyword(u"is not null"_s, dialect);
        // An empty text counts as no value, as the forms write it.
        if (column && column->type == ColumnType::Text)
            terms << name + u" <> ''"_s;
    }
    // An empty list gives empty text, so the caller must leave out the WHERE keyword itself.
    return terms.join(u' ' + keyword(u"and"_s, dialect) + u' ');
}

} // namespace SqlLiterals
