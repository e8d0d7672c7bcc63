#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The select list in the hosted service's syntax: "*", "id, name", "alias:column",
// "categories(name)", "products!inner(name, user_id)", "users!author_id(name)", nested embeds.
// Blanks outside double quotes are ignored, as the hosted client strips them.
struct SelectItem {
    enum class Kind { Star, Column, Embed };
    Kind kind = Kind::Column;
    QString name;  // column or relation name
    QString alias; // output key when given ("alias:name")
    bool inner = false;
    QStringList hints; // other `!hint`s of an embed (a foreign key column)
    QList<SelectItem> children;

    QString key() const { return alias.isEmpty() ? name : alias; }
};

namespace SelectParser {
// Throws BackendError "PGRST100" for text that is not a select list.
QList<SelectItem> parse(const QString& text);
} // namespace SelectParser
