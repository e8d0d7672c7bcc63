/*
 * Decides what a caller may read, write and receive, from the kind of policy a table declares.
 * Service callers and Open tables leave the read, write and row checks at once; for the rest,
 * requireWrite settles whether a write is possible at all, and ownsCondition then narrows it to
 * rows the caller owns, directly or through parent rows. rowChecks looks at the new values and
 * hands back probe queries for what only the database can answer. audience and canReceive apply
 * the policy to change events, with parentOwnerQuery finding the owner when only a parent row
 * carries it. The schema is the only state and is not changed here.
 */
#include "platform/store/policy_engine.h"

#include "client/backend_error.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Gives the name only when the table really has that column, so callers can test for an empty
// string instead of building SQL on a missing column. OwnedViaParent falls to the default branch,
// since its owner is found through the parent row.
QString PolicyEngine::ownerColumnOf(const TableDef& table) {
    switch (table.policy.kind) {
    case PolicyKind::Owned:
    case PolicyKind::Users:
    case PolicyKind::Community:
    // This kind's owner column matters on writes: rowChecks makes it name the caller, while
    // writeCondition does not filter on it.
    case PolicyKind::CommunityAdminInsert:
        return table.column(table.policy.ownerColumn) ? table.policy.ownerColumn : QString();
    default:
        return {};
    }
}

// Reads of a table the caller may not see give no rows (as row-level security does); writes the
// caller may not make are refused with "42501".

namespace {
// Parent chains are short (a line of a receipt); the limit only stops a mis-declared cycle.
constexpr int kMaxParentDepth = 4;

// Identifiers cannot be bound as parameters, so a quote inside the name is doubled to keep it
// within the quoted identifier: `a"b` becomes `"a""b"`.
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// The alias goes in unquoted, so it has to be a plain identifier such as `t0`, `ref` or `p1`.
QString columnOf(const QString& alias, const QString& column) {
    return alias + u'.' + quoted(column);
}

// An empty fragment means no restriction, so "nothing matches" needs a condition of its own.
// Returning `{}` in its place would open every row.
SqlFragment noRows() {
    return SqlFragment{u"0 = 1"_s, {}};
}

// For a row whose values break the policy, and for a policy that names a table the schema does not
// have. denied() is for a right the caller lacks whatever the values are. Both carry the same code
// and differ in the message.
[[noreturn]] void refuse(const TableDef& table, const QString& why) {
    throw BackendError(u"42501"_s,
                       u"new row violates row-level security policy for table \""_s + table.name + u'"', why);
}

[[noreturn]] void denied(const TableDef& table, const QString& why) {
    throw BackendError(u"42501"_s, u"permission denied for table "_s + table.name, why);
}

// The kinds whose writes need `isAdmin`. CommunityAdminInsert is not among them because
// requireWrite tests it against `isCommunityAdmin`. Reading is a separate matter: SharedAdminWrite
// rows are open to each signed-in caller.
bool isAdminKind(PolicyKind kind) {
    return kind == PolicyKind::AdminOnly || kind == PolicyKind::CuratedContent ||
           kind == PolicyKind::SharedAdminWrite;
}

// Whether ownership comes from the parent row (the first owned reference).
bool ownedThroughParent(const TableDef& table) {
    // A Community table that declares an owner column uses that column, even when it also has
    // owned references. For the Owned kind the references never give ownership; rowChecks only
    // verifies that they point at the caller's rows.
    return !table.policy.ownedReferences.isEmpty() &&
           (table.policy.kind == PolicyKind::OwnedViaParent ||
            (table.policy.kind == PolicyKind::Community && table.policy.ownerColumn.isEmpty()));
}

QString methodName(QueryMethod method) {
    switch (method) {
    case QueryMethod::Select:
        return u"select"_s;
    case QueryMethod::Insert:
        return u"insert"_s;
    case QueryMethod::Update:
        return u"update"_s;
    case QueryMethod::Upsert:
        return u"upsert"_s;
    case QueryMethod::Delete:
        return u"delete"_s;
    }
    return {};
}

// A JSON null counts as absent here. Where writing null must be told apart from leaving the column
// out, rowChecks asks `row.contains()` instead.
bool isPresent(const QJsonObject& row, const QString& column) {
    return row.contains(column) && !row.value(column).isNull() && !row.value(column).isUndefined();
}

// Brings values to one text form so that they can be compared: the number 12 and the string "12"
// both give "12". Null, arrays and objects give an empty string, which audience() reads as "no
// owner".
QString jsonText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // Seventeen significant digits are enough to tell any two doubles apart, so different numbers
    // do not turn into the same text.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    return {};
}

// A written value as a bound parameter of the column's kind, so "12" finds the row whose id is 12.
QVariant bindValue(const ColumnDef* column, const QJsonValue& value) {
    // Only integer columns get a conversion. A value that does not fit, such as 12.5 or "abc",
    // falls through and is bound as it came, so it is not cut down to an id that might exist.
    if (column && (column->type == ColumnType::Integer || column->type == ColumnType::BigInt)) {
        if (value.isDouble()) {
            const double d = value.toDouble();
            // Below 9.0e15 each whole number has an exact double (the limit for that is 2^53,
            // about 9.007e15), so the cast keeps the value. The range test also matters because
            // casting a double outside the qint64 range is undefined.
            if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
                return QVariant(qint64(d));
        } else if (value.isString()) {
            bool ok = false;
            const qint64 n = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
    }
    // Booleans are bound as 1 and 0, the same form that readCondition compares the active column
    // with.
    if (value.isBool())
        return QVariant(value.toBool() ? qint64(1) : qint64(0));
    return value.toVariant();
}

// Accepts a number or numeric text: 0.5 and " 3 " pass; 0, -1, "abc", null and booleans do not.
bool isAboveZero(const QJsonValue& value) {
    double d = 0;
    if (value.isDouble()) {
        d = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return false;
    } else {
        return false;
    }
    // Text such as "inf" can parse as a double, so being above zero is not enough by itself.
    return std::isfinite(d) && d > 0;
}

// True for `true` and for the number 1. The text "1" is not true, because toInt() gives 0 for a
// string.
bool isTrue(const QJsonValue& value) {
    return value.isBool() ? value.toBool() : value.toInt() == 1;
}

// The key of the row that `reference` names: the foreign key's target column, else the primary key.
QString referencedKey(const TableDef& table, const OwnedReference& reference, const TableDef& target) {
    // Only single-column foreign keys count, since the conditions built from the result compare
    // one column with one column. A composite key that includes the column is passed over, and the
    // target's primary key is used instead.
    for (const ForeignKey& fk : table.foreignKeys)
        if (fk.refTable == reference.table && fk.columns.size() == 1 &&
            fk.columns.first() == reference.column)
            return fk.refColumns.value(0);
    return target.primaryKey.value(0, u"id"_s);
}

// The condition "the caller owns the row aliased `alias` of `table`": its owner column, or the
// parent's ownership, followed up the chain of parents.
SqlFragment ownsCondition(const Schema& schema, const TableDef& table, const QString& alias,
                          const Caller& caller, int depth = 0) {
    // Ownership by column ends the recursion. A table with neither an owned parent nor a usable
    // owner column belongs to nobody, so its condition matches nothing instead of being left
    // empty.
    if (!ownedThroughParent(table)) {
        const QString owner = PolicyEngine::ownerColumnOf(table);
        if (owner.isEmpty())
            return noRows();
        return SqlFragment{columnOf(alias, owner) + u" = ?"_s, {caller.userId}};
    }
    const OwnedReference& reference = table.policy.ownedReferences.first();
    const TableDef* parent = schema.table(reference.table);
    // An unknown parent or a chain that is too long closes access: the inner `0 = 1` makes each
    // enclosing EXISTS false. Depths 0 to 3 may still step up, so an owner is found at most four
    // parents away, the same reach as parentOwnerQuery().
    if (!parent || depth >= kMaxParentDepth)
        return noRows();
    // The suffix grows with each level (`t0_own`, then `t0_own_own`), so an inner subquery does
    // not hide the outer alias its condition refers to.
    const QString parentAlias = alias + u"_own"_s;
    const SqlFragment inner = ownsCondition(schema, *parent, parentAlias, caller, depth + 1);
    // With alias `t0` and a `receipt_id` that refers to `receipts`, this gives `EXISTS (SELECT 1
    // FROM "receipts" t0_own WHERE t0_own."id" = t0."receipt_id" AND t0_own."user_id" = ?)`. Only
    // the innermost level adds a `?`, so its binds pass up unchanged.
    return SqlFragment{u"EXISTS (SELECT 1 FROM "_s + quoted(parent->name) + u' ' + parentAlias +
                           u" WHERE "_s + columnOf(parentAlias, referencedKey(table, reference, *parent)) +
                           u" = "_s + columnOf(alias, reference.column) + u" AND "_s + inner.sql + u')',
                       inner.binds};
}

// Throws unless the caller may make this kind of write on the table at all.
void requireWrite(const TableDef& table, QueryMethod method, const Caller& caller) {
    // Service callers do not get this far: writeCondition and rowChecks return before they call
    // this function.
    if (!caller.isSignedIn())
        denied(table, u"Sign in to "_s + methodName(method) + u" rows."_s);
    // The policy's flags are tested before the caller's role, so a method that is switched off is
    // refused to administrators as well.
    const PolicyDef& p = table.policy;
    bool allowed = false;
    switch (method) {
    case QueryMethod::Insert:
        allowed = p.allowInsert;
        break;
    case QueryMethod::Update:
        allowed = p.allowUpdate;
        break;
    case QueryMethod::Upsert:
        // An upsert may insert or change a row, so it needs both rights.
        allowed = p.allowInsert && p.allowUpdate;
        break;
    case QueryMethod::Delete:
        allowed = p.allowDelete;
        break;
    // Present so that the switch covers each method. writeCondition sends Select to readCondition
    // before it would come here.
    case QueryMethod::Select:
        allowed = true;
        break;
    }
    if (!allowed)
        denied(table, u"Clients may not "_s + methodName(method) + u" rows of this table."_s);
    // writeCondition relies on this test and the next one: for these kinds it adds no row
    // condition, so the refusal has to happen here.
    if (isAdminKind(p.kind) && !caller.isAdmin)
        denied(table, u"Only administrators write this table."_s);
    // Applies to each write the flags allow, updates and deletes included, not just to inserts.
    if (p.kind == PolicyKind::CommunityAdminInsert && !caller.isCommunityAdmin)
        denied(table, u"Only the community administrator writes this table."_s);
}
} // namespace

// The engine keeps a reference to the schema, so the schema has to outlive it.
PolicyEngine::PolicyEngine(const Schema& schema)
    : m_schema(schema) {}

// The order of the tests matters: service and Open first, then the sign-in test, then the kind. An
// empty result means every row, so each path that should hide rows has to return a real condition.
SqlFragment PolicyEngine::readCondition(const TableDef& table, const QString& alias,
                                        const Caller& caller) const {
    if (caller.isService() || table.policy.kind == PolicyKind::Open)
        return {};
    // Standing after the Open test, this makes Open tables the only ones that can be read without
    // signing in.
    if (!caller.isSignedIn())
        return noRows();
    switch (table.policy.kind) {
    // Already handled above, and listed so that the switch names each kind without a default.
    case PolicyKind::Open:
    case PolicyKind::Users: // every row; columnExpression() hides what is not the caller's to read
    case PolicyKind::Community:
    case PolicyKind::SharedAdminWrite:
    case PolicyKind::CommunityAdminInsert:
        return {};
    case PolicyKind::Owned:
    case PolicyKind::OwnedViaParent:
        return ownsCondition(m_schema, table, alias, caller);
    // An administrator gets no condition; another signed-in caller gets an empty result, not an
    // error.
    case PolicyKind::AdminOnly:
        return caller.isAdmin ? SqlFragment{} : noRows();
    case PolicyKind::CuratedContent:
        if (caller.isAdmin)
            return {};
        // A null in the active column fails the comparison as 0 does, so such a row stays hidden
        // from everyone but administrators and service callers. audience() draws the same line
        // with isTrue().
        return SqlFragment{columnOf(alias, table.policy.activeColumn) + u" = 1"_s, {}};
    }
    // Reached only by a value outside the enum, and then nothing is readable.
    return noRows();
}

// Works in two steps: requireWrite throws if the caller may not use the method on this table, and
// the returned condition then limits which rows the statement touches. Rows outside the condition
// are simply not matched. Service callers and Open tables skip both steps, so the policy's allow
// flags do not bind them.
SqlFragment PolicyEngine::writeCondition(const TableDef& table, QueryMethod method, const QString& alias,
                                         const Caller& caller) const {
    if (caller.isService() || table.policy.kind == PolicyKind::Open)
        return {};
    // This has to come before requireWrite, which throws for a caller who is not signed in, while
    // a read gives such a caller no rows.
    if (method == QueryMethod::Select)
        return readCondition(table, alias, caller);
    requireWrite(table, method, caller);
    switch (table.policy.kind) {
    case PolicyKind::Owned:
    case PolicyKind::OwnedViaParent:
    case PolicyKind::Community:
    case PolicyKind::Users:
        // Community and Users rows can be read by others, so this condition is what keeps a
        // signed-in caller from changing them.
        return ownsCondition(m_schema, table, alias, caller);
    case PolicyKind::Open:
    case PolicyKind::AdminOnly:
    case PolicyKind::CuratedContent:
    case PolicyKind::SharedAdminWrite:
    case PolicyKind::CommunityAdminInsert:
        // No row condition is needed because requireWrite has already demanded the matching
        // administrator role. Without that call these kinds would be writable by anyone.
        return {};
    }
    return noRows();
}

// Throws at the first rule the values break and gathers the rest as probes. Nothing is run here,
// so the caller has to execute each returned probe and refuse the write when one finds no row.
QList<SqlFragment> PolicyEngine::rowChecks(const TableDef& table, QueryMethod method, const QJsonObject& row,
                                           const Caller& caller) const {
    if (caller.isService() || table.policy.kind == PolicyKind::Open)
        return {};
    requireWrite(table, method, caller);
    const PolicyDef& p = table.policy;
    // An update names only the columns it changes; an insert or upsert is the whole new row.
    const bool wholeRow = method != QueryMethod::Update;

    // Tests for the key and not for a value, so writing null to a protected column is refused too.
    for (const QString& column : p.protectedColumns)
        if (row.contains(column))
            denied(table, u"The column "_s + column + u" is not written by clients."_s);

    const QString owner = PolicyEngine::ownerColumnOf(table);
    if (!owner.isEmpty() && !ownedThroughParent(table)) {
        // A named owner must be the caller even in an update, so a row cannot be handed to another
        // user. Leaving the column out is accepted only in an update, where the stored owner
        // stays. A number fails because the id is compared as a string.
        if (row.contains(owner)) {
            const QJsonValue value = row.value(owner);
            if (!value.isString() || value.toString() != caller.userId)
                refuse(table, u"The column "_s + owner + u" must name the signed-in user."_s);
        } else if (wholeRow) {
            refuse(table, u"The column "_s + owner + u" must name the signed-in user."_s);
        }
    }

    QList<SqlFragment> probes;
    // Only the first reference can be the parent that gives ownership. The others are links that,
    // when filled in, must also point at rows the caller owns.
    for (int i = 0; i < p.ownedReferences.size(); ++i) {
        const OwnedReference& reference = p.ownedReferences.at(i);
        const bool isParent = i == 0 && ownedThroughParent(table);
        // For the parent, an update with `{"receipt_id": null}` is refused because it would cut
        // the row off from its owner, while an update that does not mention `receipt_id` passes.
        // isPresent() is false in both cases, and `contains()` tells them apart.
        if (!isPresent(row, reference.column)) {
            // A row without its parent belongs to nobody; an optional reference may stay empty.
            if (isParent && (wholeRow || row.contains(reference.column)))
                refuse(table,
                       u"The column "_s + reference.column + u" must name a row of the signed-in user."_s);
            continue;
        }
        const TableDef* target = m_schema.table(reference.table);
        // A policy that names a table the schema lacks refuses the write instead of skipping the
        // check.
        if (!target)
            refuse(table, u"Unknown table "_s + reference.table);
        const QString key = referencedKey(table, reference, *target);
        // The target must be a table that can be owned, by column or through a parent. For another
        // kind this yields `0 = 1`, and each write that fills in the reference would then fail its
        // probe.
        const SqlFragment owns = ownsCondition(m_schema, *target, u"ref"_s, caller);
        SqlFragment probe{u"SELECT 1 FROM "_s + quoted(target->name) + u" ref WHERE "_s +
                              columnOf(u"ref"_s, key) + u" = ? AND "_s + owns.sql,
                          {bindValue(target->column(key), row.value(reference.column))}};
        // Placeholders are filled by position: the key's `?` stands first in the SQL, so the
        // ownership bind has to be added after it.
        probe.binds << owns.binds;
        probes << probe;
    }

    // These rules ask for a row that agrees with the new one in several columns at once, which a
    // single reference cannot express.
    for (const RequiredRow& required : p.requiredRows) {
        const TableDef* target = m_schema.table(required.table);
        if (!target)
            refuse(table, u"Unknown table "_s + required.table);
        // Null counts as missing, so with two matched columns and one of them null, `present` is 1
        // and the probe is not built.
        int present = 0;
        for (const auto& [targetColumn, rowColumn] : required.matches)
            present += isPresent(row, rowColumn) ? 1 : 0;
        if (present < required.matches.size()) {
            // A partial update keeps the stored values; the table's keys guard those columns.
            if (wholeRow)
                refuse(table, u"The row needs a matching row of "_s + required.table + u'.');
            continue;
        }
        QStringList conditions;
        QVariantList binds;
        // Each turn adds one condition and one bind, which keeps the nth `?` in line with the nth
        // value. The value is converted by the target's column type, since that is the column it
        // is compared with.
        for (const auto& [targetColumn, rowColumn] : required.matches) {
            conditions << columnOf(u"req"_s, targetColumn) + u" = ?"_s;
            binds << bindValue(target->column(targetColumn), row.value(rowColumn));
        }
        // With a caller column the matching row must also name the signed-in user. It comes after
        // the matches in both lists, so text and binds stay in step.
        if (!required.callerColumn.isEmpty()) {
            conditions << columnOf(u"req"_s, required.callerColumn) + u" = ?"_s;
            binds << caller.userId;
        }
        probes << SqlFragment{u"SELECT 1 FROM "_s + quoted(target->name) + u" req WHERE "_s +
                                  conditions.join(u" AND "_s),
                              binds};
    }

    // A column in the row must hold a number above zero, so 0, null and "abc" are refused. A
    // missing column is refused in an insert or upsert and accepted in an update, which leaves the
    // stored value alone.
    for (const QString& column : p.positiveColumns) {
        if (row.contains(column) ? !isAboveZero(row.value(column)) : wholeRow)
            refuse(table, u"The column "_s + column + u" must be above zero."_s);
    }
    // The values are compared as text, so 7 and "7" count as the same. The rule applies only when
    // the row carries both columns with non-null values.
    for (const auto& [first, second] : p.differentColumns) {
        if (isPresent(row, first) && isPresent(row, second) &&
            jsonText(row.value(first)) == jsonText(row.value(second)))
            refuse(table, u"The columns "_s + first + u" and "_s + second + u" must differ."_s);
    }
    return probes;
}

// Hides columns where readCondition hides rows: Users rows are all readable, so private values
// have to be masked in the select list. A masked column puts a `?` there, and its bind therefore
// has to come before those of the WHERE clause.
SqlFragment PolicyEngine::columnExpression(const TableDef& table, const ColumnDef& column,
                                           const QString& alias, const Caller& caller) const {
    const SqlFragment plain{columnOf(alias, column.name), {}};
    const PolicyDef& p = table.policy;
    if (caller.isService() || p.kind != PolicyKind::Users || p.publicColumns.contains(column.name))
        return plain;
    // Administrators see the listed columns of every user. A column outside that list goes on to
    // the ownership test below, for them as for anyone else.
    if (caller.isAdmin && p.adminColumns.contains(column.name))
        return plain;
    // With no user id to compare there is nothing to bind, so the column becomes a constant NULL.
    // For a signed-in caller the CASE has no ELSE, which makes it null on rows that are not
    // theirs.
    if (!caller.isSignedIn())
        return SqlFragment{u"NULL"_s, {}};
    // The caller's own row is read whole; another user's private columns read as null.
    return SqlFragment{u"CASE WHEN "_s + columnOf(alias, p.ownerColumn) + u" = ? THEN "_s + plain.sql +
                           u" END"_s,
                       {caller.userId}};
}

// Answers for one row already in hand what readCondition expresses in SQL, so a change to a kind's
// read rule usually has to be made in both. Users differs on purpose of use: its rows are readable
// by each signed-in caller with columns masked, but their events go to the owner alone.
Audience PolicyEngine::audience(const TableDef& table, const QJsonObject& row,
                                const QString& ownerOfParent) const {
    // A missing owner turns into Nobody, so the event reaches service subscribers only and not a
    // wider group.
    const auto ownedBy = [](const QString& owner) {
        return owner.isEmpty() ? Audience{Audience::Kind::Nobody, {}}
                               : Audience{Audience::Kind::Owner, owner};
    };
    switch (table.policy.kind) {
    case PolicyKind::Open:
    case PolicyKind::Community:
    case PolicyKind::SharedAdminWrite:
    case PolicyKind::CommunityAdminInsert:
        return Audience{Audience::Kind::Everyone, {}};
    case PolicyKind::Owned:
    case PolicyKind::Users:
        return ownedBy(jsonText(row.value(table.policy.ownerColumn)));
    case PolicyKind::OwnedViaParent:
        // The row itself does not hold its owner, so the result depends on the caller having run
        // parentOwnerQuery(). With the default empty argument the audience is Nobody.
        return ownedBy(ownerOfParent);
    case PolicyKind::AdminOnly:
        return Audience{Audience::Kind::Admins, {}};
    case PolicyKind::CuratedContent:
        // An inactive row is announced to administrators only, in line with what readCondition
        // lets others see.
        return isTrue(row.value(table.policy.activeColumn)) ? Audience{Audience::Kind::Everyone, {}}
                                                            : Audience{Audience::Kind::Admins, {}};
    }
    return Audience{Audience::Kind::Nobody, {}};
}

// Starts at the parent and not at the child, so it needs only the key the child row holds and not
// the stored child. An empty result means that no owner can be found, and the audience is then
// Nobody.
QString PolicyEngine::parentOwnerQuery(const TableDef& table) const {
    // Community tables owned through a parent need no query, because audience() gives their rows
    // to Everyone.
    if (table.policy.kind != PolicyKind::OwnedViaParent || table.policy.ownedReferences.isEmpty())
        return {};
    // Walks up to the first ancestor with an owner column: SELECT p1."user_id" FROM "receipts" p0 ...
    const OwnedReference& first = table.policy.ownedReferences.first();
    const TableDef* current = m_schema.table(first.table);
    if (!current)
        return {};
    QString from = quoted(current->name) + u" p0"_s;
    // The filter stays on `p0` however long the chain gets, because the child names only its
    // direct parent. Further ancestors are added as joins.
    const QString where = columnOf(u"p0"_s, referencedKey(table, first, *current)) + u" = ?"_s;
    // Looks at `p0` to `p3`, so the owner may be up to four parents away, the same limit as in
    // ownsCondition(). A longer chain or a cycle ends the loop and gives an empty query.
    for (int depth = 0; depth < kMaxParentDepth; ++depth) {
        const QString alias = u'p' + QString::number(depth);
        if (!ownedThroughParent(*current)) {
            const QString owner = PolicyEngine::ownerColumnOf(*current);
            // The chain ends at a table that has no owner column, so there is nobody to select.
            if (owner.isEmpty())
                return {};
            return u"SELECT "_s + columnOf(alias, owner) + u" FROM "_s + from + u" WHERE "_s + where;
        }
        const OwnedReference& up = current->policy.ownedReferences.first();
        const TableDef* next = m_schema.table(up.table);
        if (!next)
            return {};
        const QString nextAlias = u'p' + QString::number(depth + 1);
        // One step up adds one join. With a parent `a` whose `b_id` refers to `b`, the finished
        // query is `SELECT p1."user_id" FROM "a" p0 JOIN "b" p1 ON p1."id" = p0."b_id" WHERE
        // p0."id" = ?`.
        from += u" JOIN "_s + quoted(next->name) + u' ' + nextAlias + u" ON "_s +
                columnOf(nextAlias, referencedKey(*current, up, *next)) + u" = "_s +
                columnOf(alias, up.column);
        current = next;
    }
    return {};
}

// The value of this column in the child row is what gets bound to the `?` of parentOwnerQuery().
// Both read the first owned reference, so they have to change together.
QString PolicyEngine::parentColumn(const TableDef& table) const {
    if (table.policy.kind != PolicyKind::OwnedViaParent || table.policy.ownedReferences.isEmpty())
        return {};
    return table.policy.ownedReferences.first().column;
}

// The tests run from the widest right to the narrowest: a service subscriber gets each event, even
// one for Nobody, and a subscriber who is not signed in gets none.
bool PolicyEngine::canReceive(const Audience& audience, const Caller& subscriber) {
    if (subscriber.isService())
        return true;
    if (!subscriber.isSignedIn())
        return false;
    switch (audience.kind) {
    // "Everyone" means each signed-in subscriber, since the others were turned away above. That
    // holds for Open tables too, although their rows can be read without signing in.
    case Audience::Kind::Everyone:
        return true;
    case Audience::Kind::Owner:
        // The test for an empty owner keeps an audience without an owner from matching a
        // subscriber whose user id is empty as well.
        return !audience.ownerId.isEmpty() && audience.ownerId == subscriber.userId;
    case Audience::Kind::Admins:
        return subscriber.isAdmin;
    case Audience::Kind::Nobody:
        return false;
    }
    return false;
}
