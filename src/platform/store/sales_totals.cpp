#include "platform/store/sales_totals.h"

#include "client/backend_error.h"
#include "platform/money/money.h"
#include "platform/store/store_connection.h"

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

// The sums of named shares, integers exactly (an overflow fails the statement), doubles as doubles.
QString outerSums() {
    QStringList sums;
    for (qsizetype i = 0; i < kBucketSums.size(); ++i)
        sums << (typeOf(kBucketSums.at(i)) == ColumnType::Numeric ? u"total(c"_s : u"sum(c"_s) +
                    QString::number(i) + u')';
    return sums.join(u", "_s);
}

QString keptProductOf(const QString& sale) {
    return u" LEFT JOIN products p ON p.id = "_s + sale + u"product_id AND p.user_id = "_s + sale +
           u"user_id"_s;
}

// Adds (sign +) or takes away (sign -) one sale row of the trigger (NEW. or OLD.).
QStringList saleSteps(const QString& row, QChar sign) {
    QStringList steps;
    const QString slot = slotOf(row + u"created_at"_s);
    if (sign == u'+') {
        QStringList update;
        for (const QString& sum : kBucketSums)
            update << sum + u" = "_s + sum + u" + excluded."_s + sum;
        steps << u"INSERT INTO "_s + kBuckets + u" (user_id, bucket, "_s + kBucketSums.join(u", "_s) +
                     u") SELECT "_s + row + u"user_id, "_s + slot + u", "_s + sharesOf(row).join(u", "_s) +
                     u" FROM (SELECT 1)"_s + keptProductOf(row) +
                     u" WHERE true ON CONFLICT (user_id, bucket) DO UPDATE SET "_s + update.join(u", "_s);
        steps
            << u"INSERT INTO "_s + kSellers +
                   u" (user_id, product_id, sales, units, revenue_cents, revenue_beyond, first_sale) VALUES ("_s +
                   row + u"user_id, "_s + row + u"product_id, 1, tr_whole("_s + row +
                   u"quantity), tr_money_cents("_s + row + u"total_amount), tr_money_beyond("_s + row +
                   u"total_amount), "_s + row +
                   u"id) ON CONFLICT (user_id, product_id) DO UPDATE SET sales = sales + 1, units = units +"
                   " excluded.units, revenue_cents = revenue_cents + excluded.revenue_cents, revenue_beyond ="
                   " revenue_beyond + excluded.revenue_beyond, first_sale = min(coalesce(first_sale,"
                   " excluded.first_sale), excluded.first_sale)"_s;
        return steps;
    }
    QStringList update;
    for (qsizetype i = 0; i < kBucketSums.size(); ++i)
        update << kBucketSums.at(i) + u" = "_s + kBucketSums.at(i) + u" - d.c"_s + QString::number(i);
    steps << u"UPDATE "_s + kBuckets + u" SET "_s + update.join(u", "_s) + u" FROM (SELECT "_s +
                 namedColumns(sharesOf(row)) + u" FROM (SELECT 1)"_s + keptProductOf(row) +
                 u") AS d WHERE user_id = "_s + row + u"user_id AND bucket = "_s + slot;
    steps << u"DELETE FROM "_s + kBuckets + u" WHERE user_id = "_s + row + u"user_id AND bucket = "_s + slot +
                 u" AND sales = 0"_s;
    steps << u"UPDATE "_s + kSellers + u" SET sales = sales - 1, units = units - tr_whole("_s + row +
                 u"quantity), revenue_cents = revenue_cents - tr_money_cents("_s + row +
                 u"total_amount), revenue_beyond = revenue_beyond - tr_money_beyond("_s + row +
                 u"total_amount), first_sale = (SELECT min(id) FROM sales WHERE product_id = "_s + row +
                 u"product_id AND user_id = "_s + row + u"user_id) WHERE user_id = "_s + row +
                 u"user_id AND product_id = "_s + row + u"product_id"_s;
    steps << u"DELETE FROM "_s + kSellers + u" WHERE user_id = "_s + row + u"user_id AND product_id = "_s +
                 row + u"product_id AND sales = 0"_s;
    return steps;
}

// Moves a product's sales (row NEW. or OLD. of products) into (+) or out of (-) the kept sums of
// their slots, at that row's buying price.
QString productStep(const QString& row, QChar sign) {
    const QString s = u"s."_s;
    const QString q = s + u"quantity"_s;
    const QString t = s + u"total_amount"_s;
    const QString bp = row + u"buying_price"_s;
    const QString op = QString(sign);
    return u"UPDATE "_s + kBuckets + u" SET kept_sales = kept_sales "_s + op +
           u" d.n, kept_units = kept_units "_s + op + u" d.u, kept_revenue_cents = kept_revenue_cents "_s +
           op + u" d.rc, kept_revenue_beyond = kept_revenue_beyond "_s + op +
           u" d.rb, kept_profit_cents = kept_profit_cents "_s + op +
           u" d.pc, kept_profit_beyond = kept_profit_beyond "_s + op + u" d.pb FROM (SELECT "_s +
           slotOf(s + u"created_at"_s) + u" AS slot, count(*) AS n, sum(tr_whole("_s + q +
           u")) AS u, sum(tr_money_cents("_s + t + u")) AS rc, total(tr_money_beyond("_s + t +
           u")) AS rb, sum(tr_profit_cents("_s + t + u", "_s + bp + u", "_s + q +
           u")) AS pc, total(tr_profit_beyond("_s + t + u", "_s + bp + u", "_s + q +
           u")) AS pb FROM sales s WHERE s.product_id = "_s + row + u"id AND s.user_id = "_s + row +
           u"user_id GROUP BY 1) AS d WHERE "_s + kBuckets + u".user_id = "_s + row + u"user_id AND "_s +
           kBuckets + u".bucket = d.slot"_s;
}

QString trigger(const QString& name, const QString& event, const QStringList& steps,
                const QString& when = {}) {
    return u"CREATE TRIGGER IF NOT EXISTS "_s + name + u" AFTER "_s + event +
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
    return u"INSERT INTO "_s + kBuckets + u" (user_id, bucket, "_s + kBucketSums.join(u", "_s) +
           u") SELECT user_id, bucket, "_s + outerSums() + u" FROM (SELECT s.user_id AS user_id, "_s +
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
    t.policy.kind = PolicyKind::Owned;
    t.policy.allowInsert = t.policy.allowUpdate = t.policy.allowDelete = false;
    t.sqliteFill = {
        u"INSERT INTO "_s + kSellers +
        u" (user_id, product_id, sales, units, revenue_cents, revenue_beyond, first_sale)"
        " SELECT user_id, product_id, count(*), sum(tr_whole(quantity)), sum(tr_money_cents(total_amount)),"
        " total(tr_money_beyond(total_amount)), min(id) FROM sales GROUP BY user_id, product_id"_s};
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

[[noreturn]] void outOfRange() {
    throw BackendError(u"22003"_s, u"a sales sum is out of range"_s);
}

qint64 plus(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        outOfRange();
    return sum;
}

qint64 minus(qint64 a, qint64 b) {
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        outOfRange();
    return difference;
}

double money(qint64 cents, double beyond) {
    return Money::fromCents(cents).amount() + beyond;
}

qint64 whole(const QVariant& value) {
    return value.isNull() ? 0 : value.toLongLong();
}

PeriodSums periodOf(const QVariantList& row) {
    const qint64 revenueCents = whole(row.at(2));
    const double revenueBeyond = row.at(3).toDouble();
    const qint64 keptRevenueCents = whole(row.at(6));
    const double keptRevenueBeyond = row.at(7).toDouble();
    const qint64 keptProfitCents = whole(row.at(8));
    const double keptProfitBeyond = row.at(9).toDouble();
    PeriodSums sums;
    sums.all.sales = whole(row.at(0));
    sums.all.units = whole(row.at(1));
    sums.all.revenue = money(revenueCents, revenueBeyond);
    // A sale whose product is gone costs nothing: its profit is what was paid.
    sums.all.profit = money(plus(keptProfitCents, minus(revenueCents, keptRevenueCents)),
                            keptProfitBeyond + (revenueBeyond - keptRevenueBeyond));
    sums.kept.sales = whole(row.at(4));
    sums.kept.units = whole(row.at(5));
    sums.kept.revenue = money(keptRevenueCents, keptRevenueBeyond);
    sums.kept.profit = money(keptProfitCents, keptProfitBeyond);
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

PeriodSums sumEverything(StoreConnection& connection, const QString& userId) {
    static const QString sql = u"SELECT "_s + outerSums() + u" FROM (SELECT "_s + namedColumns(kBucketSums) +
                               u" FROM "_s + kBuckets + u" WHERE user_id = ?)"_s;
    return periodOf(connection.query(sql, {userId}).constFirst());
}

} // namespace SalesTotals
