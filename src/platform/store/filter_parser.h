#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The alternatives text of an `or` filter in the hosted service's syntax:
//   name.ilike."%(12
//   col.)%",barcode.eq.MX-01,id.in.(1,2),stock.not.is.null,and(a.eq.1,not.or(b.lt.5,c.is.true))
// Inside "..." a backslash takes the next character as it is, so commas, dots, parentheses and quotes
// in user text stay text.
struct FilterTerm {
    enum class Kind { And, Or, Leaf };
    Kind kind = Kind::Leaf;
    bool negated = false;
    QList<FilterTerm> children;
    // Leaf: `column.op.value`, or `column.in.(a,b)` with `list`.
    QString column;
    QString op;
    QString value;
    QStringList list;
};

namespace FilterParser {
// The top-level `or` group. Throws BackendError "PGRST100" for text that does not parse.
FilterTerm parseAlternatives(const QString& text);
// An `in` list written as text: "(1,2)" or "(\"a,b\",c)".
QStringList parseList(const QString& text);
} // namespace FilterParser
