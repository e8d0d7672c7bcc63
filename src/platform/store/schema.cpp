/*
 * Looks up columns, relations and tables by exact name; a result points into the searched list, so
 * it dies with it, and null means no match.
 */
#include "platform/store/schema.h"

const ColumnDef* TableDef::column(const QString& name) const {
    for (const ColumnDef& c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

const ForeignKey* TableDef::relation(const QString& embedName) const {
    for (const ForeignKey& fk : foreignKeys)
        if (fk.embedName() == embedName)
            return &fk;
    return nullptr;
}

const TableDef* Schema::table(const QString& name) const {
    for (const TableDef& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}
