#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/stock/cart_item.h"
#include "services/stock/insufficient_stock_exception.h"
#include "services/stock/product_model.h"

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// The checkout's backend: finds the signed-in user's products by code, by name or code, and page
// by page for the browse grid, and completes a sale through the store's "complete_sale", which
// checks and writes every line in one transaction. The only writer of `sales` and
// `stock_movements`. Rows are the user's, never a workspace's. Each call may outlive the service.
class SalesService {
public:
    // The text of the failure of every call without a session.
    static inline const QString noUserMessage =
        QStringLiteral("Bad state: SalesService: no authenticated user.");
    // At most this many search results.
    static constexpr int searchLimit = 20;

    explicit SalesService(Client& client = supabase(), Clock& clock = systemClock());

    // Products whose name or barcode contains the trimmed text, ignoring case (beyond ASCII too),
    // names Z to A, at most searchLimit. A blank text gives none, without a request.
    QCoro::Task<QList<ProductModel>> searchProducts(QString query) const;
    // The user's products by name A to Z (unnamed ones last, then by id), rows [from, from + count).
    QCoro::Task<QList<ProductModel>> productPage(int from, int count) const;
    // The user's product with exactly this code (case and blanks count); none when no product
    // carries it.
    QCoro::Task<std::optional<ProductModel>> findProductByBarcode(QString barcode) const;
    // Sells every line at its loaded selling price with the cart-wide discount (finite, 0 to 100):
    // all lines are written or none. The first line the stock cannot cover throws
    // InsufficientStockException; any other failure passes the store's error on. An empty cart
    // writes nothing and makes no request.
    QCoro::Task<void> completeSale(QList<CartItem> items, double discountPercent) const;

    // The rules below are public so they can be tested one by one.

    // The session's user id; throws std::logic_error(noUserMessage) without a session.
    QString _userId() const;
    // The or-filter of a search: name or barcode contains `text`, its pattern characters escaped
    // and each term a quoted value, so commas, dots, parentheses, quotes and backslashes stay text.
    static QString _searchFilter(const QString& text);
    // Local time as ISO 8601 without an offset: milliseconds, and microseconds when not zero.
    static QString _localIso(const QDateTime& time);

private:
    Client* m_client;
    Clock* m_clock;
};
