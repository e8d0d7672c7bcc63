#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// A backend request as a plain value. Services build it through QueryBuilder; backends execute it.
// Nothing in here is specific to one backend.

enum class QueryMethod { Select, Insert, Update, Upsert, Delete };

enum class FilterOp { Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, In, Is, Or };

struct Filter {
    // "col" or "relation.col" (a column of an embedded relation). Empty for Or.
    QString column;
    FilterOp op = FilterOp::Eq;
    // The value as the caller gave it: a string, number, boolean or null; a JSON array for In;
    // for Or the alternatives text in the hosted service's syntax (`name.ilike."%a%",barcode.eq.1`).
    QJsonValue value;
    // `not(column, op, value)`.
    bool negated = false;

    friend bool operator==(const Filter&, const Filter&) = default;
};

struct OrderTerm {
    QString column;
    bool ascending = false;
    bool nullsFirst = false;

    friend bool operator==(const OrderTerm&, const OrderTerm&) = default;
};

enum class Cardinality { Many, Single, MaybeSingle };

struct Query {
    QString table;
    QueryMethod method = QueryMethod::Select;
    // Select list with embeds ("*, categories(name)", "total_amount, products!inner(user_id)").
    // For writes: the returned columns, used only when `returning` is set.
    QString select = QStringLiteral("*");
    bool returning = false;
    QList<Filter> filters;
    QList<OrderTerm> order;
    std::optional<qint64> limit;
    std::optional<qint64> rangeFrom;
    std::optional<qint64> rangeTo;
    bool countExact = false;
    Cardinality cardinality = Cardinality::Many;
    // Insert and upsert: the rows. Update: one object of new values (first element).
    QJsonArray body;
    // Upsert: the conflict columns; empty means the primary key.
    QStringList onConflict;

    friend bool operator==(const Query&, const Query&) = default;
};

struct QueryResult {
    // A JSON array of rows; for Single an object; for MaybeSingle an object or null;
    // null for a write without `returning`.
    QJsonValue data;
    std::optional<qint64> count;
    // Rows inserted, updated or deleted by a write.
    qint64 affected = 0;
};

// `in` values and `or` terms travel as quoted text; this quotes one value so commas, dots,
// parentheses and quotes in user text stay text.
QString quoteFilterValue(const QString& text);
