#include "platform/store/sales_totals.h"

#include "client/backend_error.h"
#include "platform/money/money.h"
#include "platform/store/store_connection.h"

#include <cmath>

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace SalesTotals {

namespace {

const QString kBuckets = u"sales_bucket_totals"_s;
const QString kSellers = u"sales_seller_totals"_s;

// The summed columns of a slot, in the order every statement below gives them.
const QStringList kBucketSums = {u"sales"_s,
                                 u"units"_s,
                                 u"revenue_cents"_s,
                                 u"revenue_beyond"_s,
                                 u"kept_sales"_s,
                                 u"kept_units"_s,
                                 u"kept_revenue_cents"_s,
                                 u"kept_revenue_beyond"_s,
                                 u"kept_profit_cents"_s,
                                 u"kept_profit_beyond"_s};

ColumnDef column(const QString& name, ColumnType type, bool nullable = false) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.nullable = nullable;
    return c;
}

// A double column of the sums (a money figure past whole cents) is a plain number, never money
// as entered.
ColumnType typeOf(const QString& sum) {
    return sum.endsWith(u"_beyond"_s) ? ColumnType::Numeric : ColumnType::BigInt;
}

// The slot of a time: its start, floored (times before 1970 too); no time has a slot of its own.
QString slotOf(const QString& time) {
    const QString w = QString::number(kSlotMicros);
    return u"coalesce("_s + time + u" - (("_s + time + u" % "_s + w + u") + "_s + w + u") % "_s + w +
           u", -9223372036854775807 - 1)"_s;
}

// One sale's share of each sum, in the order of kBucketSums, with `p` its product when that is
// still the seller's (else null).
QStringList sharesOf(const QString& sale) {
    const QString q = sale + u"quantity"_s;
    const QString t = sale + u"total_amount"_s;
    const auto kept = [](const QString& share, const QString& otherwise) -> QString {
        return u"iif(p.id IS NOT NULL, "_s + share + u", "_s + otherwise + u')';
    };
    const QString units = u"tr_whole("_s + q + u')';
    const QString cents = u"tr_money_cents("_s + t + u')';
    const QString beyond = u"tr_money_beyond("_s + t + u')';
    return {u"1"_s,
            units,
            cents,
            beyond,
            kept(u"1"_s, u"0"_s),
            kept(units, u"0"_s),
            kept(cents, u"0"_s),
            kept(beyond, u"0.0"_s),
            kept(u"tr_profit_cents("_s + t + u", p.buying_price, "_s + q + u')', u"0"_s),
            kept(u"tr_profit_beyond("_s + t + u", p.buying_price, "_s + q + u')', u"0.0"_s)};
}

// The shares named c0, c1, ... for an outer sum.
QString namedColumns(const QStringList& expressions) {
    QStringList named;
    for (qsizetype i = 0; i < expressions.size(); ++i)
        named << expressions.at(i) + u" AS c"_s + QString::number(i);
    return named.join(u", "_s);
}

// The sums of named shares, as doubles: whole cents are exact in a double up to 2^53, and a sum
// past that is no figure a shop has, so it carries on as a double and never fails or wraps.
QString outerSums() {
    QStringList sums;
    for (qsizetype i = 0; i < kBucketSums.size(); ++i)
        sums << u"total(c"_s + QString::number(i) + u')';
    return sums.join(u", "_s);
}

// Assignments that add (op +) or take away (op -) each delta. A cents column whose result would
// leave 64 bits keeps its value and its share moves to the matching double, so a stored sum never
// refuses the write that changes it.
QStringList assignments(const QList<QPair<QString, QString>>& deltas, QChar op) {
    QHash<QString, QString> deltaOf;
    for (const auto& [column, delta] : deltas)
        deltaOf.insert(column, delta);
    const QString o = u' ' + QString(op) + u' ';
    QStringList out;
    for (const auto& [column, delta] : deltas) {
        if (column.endsWith(u"_cents"_s)) {
            const QString result = column + o + u'(' + delta + u')';
            out << column + u" = iif(typeof("_s + result + u") = 'integer', "_s + result + u", "_s + column +
                       u')';
        } else if (column.endsWith(u"_beyond"_s)) {
            const QString cents = column.chopped(7) + u"_cents"_s;
            const QString centsDelta = deltaOf.value(cents);
            out << column + u" = "_s + column + o + u'(' + delta + u')' + o + u"iif(typeof("_s + cents + o +
                       u'(' + centsDelta + u")) = 'integer', 0.0, ("_s + centsDelta + u") / 100.0)"_s;
        } else {
            out << column + u" = "_s + column + o + u'(' + delta + u')';
        }
    }
    return out;
}

QString keptProductOf(const QString& sale) {
    return u" LEFT JOIN products p ON p.id = "_s + sale + u"product_id AND p.user_id = "_s + sale +
           u"user_id"_s;
}

// Adds (sign +) or takes away (sign -) one sale row of the trigger (NEW. or OLD.).
QStringList saleSteps(const QString& row, QChar sign) {
    QStringList steps;
    const QString slot = slotOf(row + u"created_at"_s);
    const QString sellerTotals =
        u"user_id = "_s + row + u"user_id AND product_id = "_s + row + u"product_id"_s;
    if (sign == u'+') {
        QList<QPair<QString, QString>> deltas;
        for (const QString& sum : kBucketSums)
            deltas.append({sum, u"excluded."_s + sum});
        steps << u"INSERT INTO "_s + kBuckets + u" (user_id, bucket, "_s + kBucketSums.join(u", "_s) +
                     u") SELECT "_s + row + u"user_id, "_s + slot + u", "_s + sharesOf(row).join(u", "_s) +
                     u" FROM (SELECT 1)"_s + keptProductOf(row) +
                     u" WHERE true ON CONFLICT (user_id, bucket) DO UPDATE SET "_s +
                     assignments(deltas, u'+').join(u", "_s);
        steps
            << u"INSERT INTO "_s + kSellers +
                   u" (user_id, product_id, sales, units, revenue_cents, revenue_beyond, first_sale) VALUES ("_s +
                   row + u"user_id, "_s + row + u"product_id, 1, tr_whole("_s + row +
                   u"quantity), tr_money_cents("_s + row + u"total_amount), tr_money_beyond("_s + row +
                   u"total_amount), "_s + row + u"id) ON CONFLICT (user_id, product_id) DO UPDATE SET "_s +
                   assignments({{u"sales"_s, u"1"_s},
                                {u"units"_s, u"excluded.units"_s},
                                {u"revenue_cents"_s, u"excluded.revenue_cents"_s},
                                {u"revenue_beyond"_s, u"excluded.revenue_beyond"_s}},
                               u'+')
                       .join(u", "_s) +
                   u", first_sale = min(coalesce(first_sale, excluded.first_sale), excluded.first_sale)"_s;
        return steps;
    }
    QList<QPair<QString, QString>> deltas;
    for (qsizetype i = 0; i < kBucketSums.size(); ++i)
        deltas.append({kBucketSums.at(i), u"d.c"_s + QString::number(i)});
    steps << u"UPDATE "_s + kBuckets + u" SET "_s + assignments(deltas, u'-').join(u", "_s) +
                 u" FROM (SELECT "_s + namedColumns(sharesOf(row)) + u" FROM (SELECT 1)"_s +
                 keptProductOf(row) + u") AS d WHERE user_id = "_s + row + u"user_id AND bucket = "_s + slot;
    steps << u"DELETE FROM "_s + kBuckets + u" WHERE user_id = "_s + row + u"user_id AND bucket = "_s + slot +
                 u" AND sales = 0"_s;
    steps << u"UPDATE "_s + kSellers + u" SET "_s +
                 assignments({{u"sales"_s, u"1"_s},
                              {u"units"_s, u"tr_whole("_s + row + u"quantity)"_s},
                              {u"revenue_cents"_s, u"tr_money_cents("_s + row + u"total_amount)"_s},
                              {u"revenue_beyond"_s, u"tr_money_beyond("_s + row + u"total_amount)"_s}},
                             u'-')
                     .join(u", "_s) +
                 u", first_sale = (SELECT min(id) FROM sales WHERE product_id = "_s + row +
                 u"product_id AND user_id = "_s + row + u"user_id) WHERE "_s + sellerTotals;
    steps << u"DELETE FROM "_s + kSellers + u" WHERE "_s + sellerTotals + u" AND sales = 0"_s;
    return steps;
}

// The sum of whole cents over grouped rows while a double holds it exactly, and what is beyond.
QString wholeCents(const QString& cents) {
    return u"iif(abs(total("_s + cents + u")) < 9007199254740992.0, CAST(total("_s + cents +
           u") AS INTEGER), 0)"_s;
}

QString beyondOf(const QString& beyond, const QString& cents) {
    return u"total("_s + beyond + u") + iif(abs(total("_s + cents +
           u")) < 9007199254740992.0, 0.0, total("_s + cents + u") / 100.0)"_s;
}

// Moves a product's sales (row NEW. or OLD. of products) into (+) or out of (-) the kept sums of
// their slots, at that row's buying price.
QString productStep(const QString& row, QChar sign) {
    const QString q = u"s.quantity"_s;
    const QString t = u"s.total_amount"_s;
    const QString bp = row + u"buying_price"_s;
    return u"UPDATE "_s + kBuckets + u" SET "_s +
           assignments({{u"kept_sales"_s, u"d.n"_s},
                        {u"kept_units"_s, u"d.u"_s},
                        {u"kept_revenue_cents"_s, u"d.rc"_s},
                        {u"kept_revenue_beyond"_s, u"d.rb"_s},
                        {u"kept_profit_cents"_s, u"d.pc"_s},
                        {u"kept_profit_beyond"_s, u"d.pb"_s}},
                       sign)
               .join(u", "_s) +
           u" FROM (SELECT "_s + slotOf(u"s.created_at"_s) + u" AS slot, count(*) AS n, sum(tr_whole("_s + q +
           u")) AS u, "_s + wholeCents(u"tr_money_cents("_s + t + u')') + u" AS rc, "_s +
           beyondOf(u"tr_money_beyond("_s + t + u')', u"tr_money_cents("_s + t + u')') + u" AS rb, "_s +
           wholeCents(u"tr_profit_cents("_s + t + u", "_s + bp + u", "_s + q + u')') + u" AS pc, "_s +
           beyondOf(u"tr_profit_beyond("_s + t + u", "_s + bp + u", "_s + q + u')',
                    u"tr_profit_cents("_s + t + u", "_s + bp + u", "_s + q + u')') +
           u" AS pb FROM sales s WHERE s.product_id = "_s + row + u"id AND s.user_id = "_s + row +
           u"user_id GROUP BY 1) AS d WHERE "_s + kBuckets + u".user_id = "_s + row + u"user_id AND "_s +
           kBuckets + u".bucket = d.slot"_s;
}

QString trigger(const QString& name, const QString& event, const QStringList& steps,
                const QString& when = {}) {
    // Made anew on every opening, so a file always carries the current statements.
    return u"DROP TRIGGER IF EXISTS "_s + name + u";\nCREATE TRIGGER "_s + name + u" AFTER "_s + event +
           (when.isEmpty() ? QString() : u" WHEN "_s + when) + u" BEGIN\n  "_s + steps.join(u";\n  "_s) +
           u";\nEND"_s;
}

QStringList triggers() {
    const QString n = u"NEW."_s;
    const QString o = u"OLD."_s;
    return {
        trigger(u"sales_totals_sale_added"_s, u"INSERT ON sales"_s, saleSteps(n, u'+')),
        trigger(u"sales_totals_sale_removed"_s, u"DELETE ON sales"_s, saleSteps(o, u'-')),
        trigger(u"sales_totals_sale_changed"_s, u"UPDATE ON sales"_s,
                saleSteps(o, u'-') + saleSteps(n, u'+')),
        trigger(u"sales_totals_product_added"_s, u"INSERT ON products"_s, {productStep(n, u'+')}),
        trigger(u"sales_totals_product_removed"_s, u"DELETE ON products"_s, {productStep(o, u'-')}),
        // A stock change touches none of these, so the till's writes cost nothing here.
        trigger(u"sales_totals_product_changed"_s, u"UPDATE OF id, user_id, buying_price ON products"_s,
                {productStep(o, u'-'), productStep(n, u'+')},
                u"OLD.id IS NOT NEW.id OR OLD.user_id IS NOT NEW.user_id OR OLD.buying_price IS NOT"
                " NEW.buying_price"_s),
    };
}

QString bucketFill() {
    QStringList sums;
    for (qsizetype i = 0; i < kBucketSums.size(); ++i) {
        const QString share = u"c"_s + QString::number(i);
        const QString& name = kBucketSums.at(i);
        if (name.endsWith(u"_cents"_s))
            sums << wholeCents(share);
        else if (name.endsWith(u"_beyond"_s))
            sums << beyondOf(share, u"c"_s + QString::number(i - 1));
        else
            sums << u"sum("_s + share + u')';
    }
    return u"INSERT INTO "_s + kBuckets + u" (user_id, bucket, "_s + kBucketSums.join(u", "_s) +
           u") SELECT user_id, bucket, "_s + sums.join(u", "_s) + u" FROM (SELECT s.user_id AS user_id, "_s +
           slotOf(u"s.created_at"_s) + u" AS bucket, "_s + namedColumns(sharesOf(u"s."_s)) +
           u" FROM sales s"_s + keptProductOf(u"s."_s) + u") GROUP BY user_id, bucket"_s;
}

TableDef bucketTable() {
    TableDef t;
    t.name = kBuckets;
    t.columns = {column(u"user_id"_s, ColumnType::Uuid), column(u"bucket"_s, ColumnType::BigInt)};
    for (const QString& sum : kBucketSums)
        t.columns << column(sum, typeOf(sum));
    t.primaryKey = {u"user_id"_s, u"bucket"_s};
    t.policy.kind = PolicyKind::Owned;
    t.policy.allowInsert = t.policy.allowUpdate = t.policy.allowDelete = false;
    t.sqliteTriggers = triggers();
    t.sqliteFill = {bucketFill()};
    t.embeddedOnly = true;
    return t;
}

TableDef sellerTable() {
    TableDef t;
    t.name = kSellers;
    t.columns = {
        column(u"user_id"_s, ColumnType::Uuid),           column(u"product_id"_s, ColumnType::BigInt),
        column(u"sales"_s, ColumnType::BigInt),           column(u"units"_s, ColumnType::BigInt),
        column(u"revenue_cents"_s, ColumnType::BigInt),   column(u"revenue_beyond"_s, ColumnType::Numeric),
        column(u"first_sale"_s, ColumnType::BigInt, true)};
    t.primaryKey = {u"user_id"_s, u"product_id"_s};
    // The best sellers in their order, so the first ten are read without sorting every product sold.
    t.indexes = {{u"user_id"_s, u"units DESC"_s, u"first_sale"_s}};
    t.embeddedOnly = true;
    t.policy.kind = PolicyKind::Owned;
    t.policy.allowInsert = t.policy.allowUpdate = t.policy.allowDelete = false;
    t.sqliteFill = {u"INSERT INTO "_s + kSellers +
                    u" (user_id, product_id, sales, units, revenue_cents, revenue_beyond, first_sale)"
                    " SELECT user_id, product_id, count(*), sum(tr_whole(quantity)), "_s +
                    wholeCents(u"tr_money_cents(total_amount)"_s) + u", "_s +
                    beyondOf(u"tr_money_beyond(total_amount)"_s, u"tr_money_cents(total_amount)"_s) +
                    u", min(id) FROM sales GROUP BY user_id, product_id"_s};
    return t;
}

qint64 floorSlot(qint64 time) {
    const qint64 rest = ((time % kSlotMicros) + kSlotMicros) % kSlotMicros;
    return time - rest;
}

qint64 ceilSlot(qint64 time) {
    const qint64 floor = floorSlot(time);
    if (floor == time)
        return time;
    return floor > kUnbounded - kSlotMicros ? kUnbounded : floor + kSlotMicros;
}

// A money sum read as whole cents (a double, exact below 2^53) and a double beyond them.
struct Part {
    qint64 cents = 0;
    double beyond = 0;

    Part(const QVariant& cents, const QVariant& beyondCents)
        : beyond(beyondCents.toDouble()) {
        const double whole = cents.toDouble();
        if (std::fabs(whole) < 9007199254740992.0)
            this->cents = qint64(whole);
        else
            beyond += whole / 100.0;
    }
    double amount() const { return Money::fromCents(cents).amount() + beyond; }
};

qint64 count(const QVariant& value) {
    return qint64(value.toDouble());
}

PeriodSums periodOf(const QVariantList& row) {
    const Part revenue(row.at(2), row.at(3));
    const Part keptRevenue(row.at(6), row.at(7));
    const Part keptProfit(row.at(8), row.at(9));
    PeriodSums sums;
    sums.all.sales = count(row.at(0));
    sums.all.units = count(row.at(1));
    sums.all.revenue = revenue.amount();
    // A sale whose product is gone costs nothing: its profit is what was paid. Each part is below
    // 2^53, so the cents neither wrap nor leave 64 bits.
    sums.all.profit = Money::fromCents(keptProfit.cents + revenue.cents - keptRevenue.cents).amount() +
                      (keptProfit.beyond + (revenue.beyond - keptRevenue.beyond));
    sums.kept.sales = count(row.at(4));
    sums.kept.units = count(row.at(5));
    sums.kept.revenue = keptRevenue.amount();
    sums.kept.profit = keptProfit.amount();
    return sums;
}

} // namespace

QList<TableDef> tables() {
    return {bucketTable(), sellerTable()};
}

PeriodSums sum(StoreConnection& connection, const QString& userId, qint64 from, qint64 to) {
    // Whole slots from the stored sums, the rest at each edge from the sales rows themselves
    // (through sales(user_id, created_at)).
    const qint64 wholeFrom = ceilSlot(from);
    const qint64 wholeTo = to == kUnbounded ? kUnbounded : floorSlot(to);
    static const QString sql = []() -> QString {
        const QString rows = u"SELECT "_s + namedColumns(sharesOf(u"s."_s)) +
                             u" FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?1"
                             " WHERE s.user_id = ?1 AND s.created_at >= "_s;
        return u"SELECT "_s + outerSums() + u" FROM (SELECT "_s + namedColumns(kBucketSums) + u" FROM "_s +
               kBuckets + u" WHERE user_id = ?1 AND bucket >= ?2 AND bucket < ?3 UNION ALL "_s + rows +
               u"?4 AND s.created_at < ?5 UNION ALL "_s + rows + u"?6 AND s.created_at < ?7)"_s;
    }();
    QVariantList binds{userId};
    if (wholeFrom >= wholeTo)
        // Inside one slot: the rows alone.
        binds << qint64(0) << qint64(0) << from << to << qint64(0) << qint64(0);
    else
        binds << wholeFrom << wholeTo << from << wholeFrom << wholeTo << to;
    return periodOf(connection.query(sql, binds).constFirst());
}

double moneyOf(const QVariant& cents, const QVariant& beyond) {
    return Part(cents, beyond).amount();
}

PeriodSums sumEverything(StoreConnection& connection, const QString& userId) {
    static const QString sql = u"SELECT "_s + outerSums() + u" FROM (SELECT "_s + namedColumns(kBucketSums) +
                               u" FROM "_s + kBuckets + u" WHERE user_id = ?)"_s;
    return periodOf(connection.query(sql, {userId}).constFirst());
}

} // namespace SalesTotals
