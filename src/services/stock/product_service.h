#pragma once

#include "client/client.h"
#include "services/stock/product_list_query.h"

#include <optional>
#include <stdexcept>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// A failure the product service raises; what() is "Exception: " followed by message(), which is
// the operation's prefix followed by the cause ("Failed to load products: No authenticated user
// found.").
class ProductException : public std::runtime_error {
public:
    explicit ProductException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Names typed for a product's category and supplier that are saved with it: each is matched,
// trimmed and ignoring case, against the user's own rows, and added to them when none carries it.
// A blank name leaves the product's id as given.
struct ProductLookupNames {
    QString category;
    QString supplier;

    bool isBlank() const { return category.trimmed().isEmpty() && supplier.trimmed().isEmpty(); }
};

// The shop's product catalogue: the only code that writes `products`, `categories` and
// `suppliers` (a category or supplier is added with the product that first names it). It keeps no state
// beyond the client it was given; every query is made for the signed-in user and each call may outlive the
// service object.
//
// A product row is a map of every `products` column (null columns as null QVariants, ids as
// qlonglong), plus `categories` and `suppliers` (the embedded row as a QVariantMap holding
// `name`, or null), `category_name` and `supplier_name` (text or null), with `created_at` and
// `updated_at` as local QDateTime values (null when absent or not a date-time).
class ProductService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("No authenticated user found.");
    static inline const QString missingIdMessage = QStringLiteral("The product has no id.");
    static inline const QString notFoundMessage = QStringLiteral("No such product.");

    static inline const QString loadCountsPrefix = QStringLiteral("Failed to count products: ");
    static inline const QString loadProductsPrefix = QStringLiteral("Failed to load products: ");
    static inline const QString loadCategoriesPrefix = QStringLiteral("Failed to load categories: ");
    static inline const QString loadSuppliersPrefix = QStringLiteral("Failed to load suppliers: ");
    static inline const QString findPrefix = QStringLiteral("Failed to find product by barcode: ");
    static inline const QString checkPrefix = QStringLiteral("Failed to check barcode: ");
    static inline const QString generatePrefix = QStringLiteral("Failed to generate barcode: ");
    static inline const QString addPrefix = QStringLiteral("Failed to add product: ");
    static inline const QString updatePrefix = QStringLiteral("Failed to update product: ");
    static inline const QString deletePrefix = QStringLiteral("Failed to delete product: ");

    explicit ProductService(Client& client = supabase());

    // The user's products, newest first.
    QCoro::Task<QList<QVariantMap>> getProducts() const;
    // Up to `count` of the user's products from position `from` of `query`'s order, searched and
    // filtered by the store ("product_page"); rows converted away from the calling thread.
    QCoro::Task<QList<QVariantMap>> getProductPage(ProductListQuery query, int from, int count) const;
    // The catalogue's figures over all of the user's products, from one aggregate ("product_counts").
    QCoro::Task<ProductCounts> getProductCounts() const;
    // The newest of the user's products (not `excludeId`) named `name` ignoring case; none for a
    // blank name, without a request.
    QCoro::Task<std::optional<QVariantMap>> findByName(QString name,
                                                       std::optional<QString> excludeId = std::nullopt) const;
    // The user's categories (resp. suppliers) by name ascending, each row as returned.
    QCoro::Task<QList<QVariantMap>> getCategories() const;
    QCoro::Task<QList<QVariantMap>> getSuppliers() const;
    // The user's product with exactly this barcode (trimmed; case matters). A blank code gives
    // none at once, without a request, signed in or not.
    QCoro::Task<std::optional<QVariantMap>> findByBarcode(QString barcode) const;
    // Whether another of the user's products (not `excludeId`) carries exactly this barcode. A
    // blank code gives false at once, without a request.
    QCoro::Task<bool> barcodeExists(QString barcode, std::optional<QString> excludeId = std::nullopt) const;
    // "QVR-" + the next free counter: one past the highest "QVR-" code in text order (1 when
    // that is not a number), walking up past taken codes. Only proposed: nothing reserves it.
    QCoro::Task<QString> generateInternalBarcode() const;
    // Inserts `data` as the signed-in user's product, without any `id` it holds. A barcode that
    // another of the user's products carries is refused by the store. With `names`, the new
    // category or supplier is written in the same transaction ("save_product"), so a product that
    // fails leaves neither behind.
    QCoro::Task<void> addProduct(QVariantMap data, ProductLookupNames names = {}) const;
    // Writes `data` (never `id` or `created_at`) and the local time as `updated_at` to the user's
    // product `id`; fails with notFoundMessage when no product of the user has that id. `names` as
    // for addProduct.
    QCoro::Task<void> updateProduct(QString id, QVariantMap data, ProductLookupNames names = {}) const;
    // Deletes the user's product `id`; an id that names no product of the user changes nothing.
    // Its sales and stock movements stay. A blank id fails with missingIdMessage.
    QCoro::Task<void> deleteProduct(QString id) const;

    // The rules below are public so they can be tested one by one.

    // The session's user id; throws notAuthenticatedMessage without a session.
    QString _uid() const;
    // The store function's names of a filter and a sort column.
    static QString _filterName(ProductFilter filter);
    static QString _sortName(ProductSortColumn column);
    // "QVR-" + n, zero-padded to at least six digits (42 gives QVR-000042, 1000000 QVR-1000000).
    static QString _formatBarcode(qint64 n);
    // A returned `products` row as the row map described above.
    static QVariantMap _flattenProductRow(const QJsonObject& row);
    // Null stays null, a QDateTime stays as it is, anything else is read as ISO-8601 text (with or
    // without "T", an offset or a fraction; no offset means local time) and given as local time;
    // null when it is not a date-time.
    static QVariant _parseDate(const QVariant& value);
    // The longest name a category or supplier may have, as the schema holds its column.
    static int lookupNameLength();
    // The row of `rows` (categories or suppliers as loaded) whose `name`, trimmed, equals `typed`,
    // trimmed, ignoring case; none for a blank name or when no row carries it.
    static std::optional<QVariantMap> _lookupNamed(const QList<QVariantMap>& rows, const QString& typed);

private:
    Client* m_client;
};
