#pragma once

#include "platform/store/schema.h"

#include <limits>

#include <QString>
#include <QVariant>
#include <QtGlobal>

class StoreConnection;

// Stored sums of the sales, kept in step with `sales` and `products` by triggers inside the
// transaction of every write, so the history's and the charts' figures at a million sales are read
// from a few thousand rows instead of every sale.
//
// "sales_bucket_totals": one row per user and fixed 15-minute UTC slot of `created_at` (sales
// without a time share one slot of their own). Every whole-hour, :30 and :45 zone puts its local
// midnights and clock changes on a slot edge, so a local day or period is a run of whole slots;
// any other bound is summed from the rows at its edge. Each row holds the sums of all the slot's
// sales and, apart, of those whose product is still the seller's (their profit at that product's
// current buying price), split as tr_money and tr_profit add them: whole cents, and a double for
// what no number of cents holds.
//
// "sales_seller_totals": one row per user and product sold: sales, units, revenue and the first
// sale's id, for the best sellers.
//
// Both are the user's own rows to read; only the triggers write them.
namespace SalesTotals {

constexpr qint64 kSlotMicros = 15LL * 60 * 1'000'000;
constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();

QList<TableDef> tables();

// The sums of one user's sales with from <= created_at < to (to may be kUnbounded); `everything`
// takes every sale, those without a time too.
struct Sums {
    qint64 sales = 0;
    qint64 units = 0;
    double revenue = 0;
    double profit = 0;
};
struct PeriodSums {
    // Every sale of the user, a sale of a product that is gone at no cost.
    Sums all;
    // Only sales whose product is still the user's.
    Sums kept;
};
PeriodSums sum(StoreConnection& connection, const QString& userId, qint64 from, qint64 to);
PeriodSums sumEverything(StoreConnection& connection, const QString& userId);

// A stored money sum as an amount: its whole cents and the double beyond them.
double moneyOf(const QVariant& cents, const QVariant& beyond);

} // namespace SalesTotals
