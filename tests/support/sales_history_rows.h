/*
 * Seeds the store through the process-wide client, so a client with a signed-in session must be
 * installed first. Each helper blocks in await() until its request is answered and rethrows a
 * failure, so rows can be written one after another. addProduct() returns the id that addSale(),
 * setBuyingPrice() and removeProduct() take.
 */
#pragma once

#include "client/client.h"
#include "support/await_task.h"

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// Products and sales written straight into the store for the sales history's tests, in the row
// form the checkout writes: the total after the cart's discount and the time as local wall-clock
// text without an offset.
namespace SalesHistoryRows {

// The defaults describe a product without a barcode whose stock of 10 lies above its reorder level
// of 5.
struct Product {
    QString name;
    std::optional<QString> barcode;
    double buying = 0;
    qint64 stock = 10;
    qint64 reorder = 5;
};

// Dereferences the current session without a check, so one must exist.
inline QString uid() {
    return supabase().auth().currentSession()->user.id;
}

// The selling price is twice the buying price: 4 gives 8, and the default 0 gives 0. Without a
// barcode the column is left out of the row altogether.
inline qint64 addProduct(const Product& product) {
    QJsonObject row{{QStringLiteral("user_id"), uid()},
                    {QStringLiteral("name"), product.name},
                    {QStringLiteral("buying_price"), product.buying},
                    {QStringLiteral("selling_price"), product.buying * 2},
                    {QStringLiteral("stock_quantity"), product.stock},
                    {QStringLiteral("reorder_level"), product.reorder}};
    if (product.barcode)
        row.insert(QStringLiteral("barcode"), *product.barcode);
    const QJsonValue stored = await(supabase()
                                        .from(QStringLiteral("products"))
                                        .insert(row)
                                        .select(QStringLiteral("id"))
                                        .single()
                                        .execute());
    return stored.toObject().value(QStringLiteral("id")).toInteger();
}

// `localTime` is a wall-clock time of the process's zone.
inline qint64 addSale(qint64 productId, qint64 quantity, double unitPrice, const QDateTime& localTime,
                      double discount = 0) {
    // unit_price stays undiscounted and only the total is reduced: 3 at 20 with a discount of 10
    // gives 3 * 20 * 0.9 = 54. A time given in another zone is converted to local time before it
    // is written.
    const QJsonObject row{
        {QStringLiteral("product_id"), productId},
        {QStringLiteral("user_id"), uid()},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit_price"), unitPrice},
        {QStringLiteral("discount_percent"), discount},
        {QStringLiteral("total_amount"), double(quantity) * unitPrice * (1 - discount / 100)},
        {QStringLiteral("created_at"),
         localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}};
    const QJsonValue stored = await(
        supabase().from(QStringLiteral("sales")).insert(row).select(QStringLiteral("id")).single().execute());
    return stored.toObject().value(QStringLiteral("id")).toInteger();
}

// Leaves selling_price as addProduct() set it, so the two no longer keep their 2 to 1 ratio.
inline void setBuyingPrice(qint64 productId, double buying) {
    await(supabase()
              .from(QStringLiteral("products"))
              .update(QJsonObject{{QStringLiteral("buying_price"), buying}})
              .eq(QStringLiteral("id"), productId)
              .execute());
}

// Asks for the product row alone to go; what happens to its sales is up to the store.
inline void removeProduct(qint64 productId) {
    await(supabase().from(QStringLiteral("products")).remove().eq(QStringLiteral("id"), productId).execute());
}

} // namespace SalesHistoryRows
