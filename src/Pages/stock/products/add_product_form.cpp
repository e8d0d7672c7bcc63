/*
 * Turns the typed texts of the product form into live figures, check results and database columns.
 * The texts are parsed again on each call, so no parsed value can go stale. The figures count
 * unreadable text as 0 and can be asked for while the user types; errors() is the strict check and
 * must pass before columns() is used.
 */
#include "Pages/stock/products/add_product_form.h"

#include "services/stock/product_values.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Text of spaces only counts as empty too, so it is written as null.
QVariant textOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

bool AddProductForm::sameEntries(const AddProductForm& other) const {
    // Texts are compared as typed, so "1" and "1.0" count as different entries. The number locale
    // is not an entry and is left out.
    return name == other.name && description == other.description && quantity == other.quantity &&
           buying == other.buying && selling == other.selling && discount == other.discount &&
           reorder == other.reorder && barcode == other.barcode && imageUrl == other.imageUrl &&
           categoryId == other.categoryId && supplierId == other.supplierId &&
           newCategory == other.newCategory && newSupplier == other.newSupplier;
}

double AddProductForm::figure(const QString& text) const {
    return product::parseFormDecimal(text, numberLocale, true).value_or(0.0);
}

double AddProductForm::effectiveSellingPrice() const {
    // A discount of 150 counts as 100 and gives a price of 0; one below 0 counts as 0, so it
    // cannot raise the price.
    const double discount = std::clamp(discountPercent(), 0.0, 100.0);
    return sellingPrice() * (1.0 - discount / 100.0);
}

double AddProductForm::profitPerUnit() const {
    return effectiveSellingPrice() - buyingPrice();
}

double AddProductForm::marginPercent() const {
    const double effective = effectiveSellingPrice();
    // An effective price of 90 and a buying price of 80 give 10 / 90 * 100, shown as 11.1%. The
    // test keeps the division away from zero.
    return effective > 0 ? (effective - buyingPrice()) / effective * 100.0 : 0.0;
}

double AddProductForm::inventoryValue() const {
    // The quantity is read as a decimal for the figures, while errors() and columns() read it as a
    // whole number.
    return buyingPrice() * quantityFigure();
}

double AddProductForm::expectedRevenue() const {
    return effectiveSellingPrice() * quantityFigure();
}

QString AddProductForm::marginText(double percent) {
    // A margin that rounds to zero has no minus.
    const QString text = QString::number(percent, 'f', 1);
    // For example, -0.04 is formatted as "-0.0" and shown as "0.0%".
    return (text == u"-0.0"_s ? u"0.0"_s : text) + u"%"_s;
}

QMap<AddProductForm::Field, QString> AddProductForm::errors() const {
    // The map is ordered by Field, so its first entry is the first failed field in the enum's
    // order. The discount has no check, so text that is not a number is written as 0.
    QMap<Field, QString> failed;
    if (name.trimmed().isEmpty())
        failed.insert(Field::Name, u"addproduct_validation_name_required"_s);
    if (!product::parseFormWhole(quantity))
        failed.insert(Field::Quantity, u"addproduct_validation_quantity"_s);
    if (!product::parseFormDecimal(buying, numberLocale))
        failed.insert(Field::Buying, u"addproduct_validation_required"_s);
    if (!product::parseFormDecimal(selling, numberLocale))
        failed.insert(Field::Selling, u"addproduct_validation_required"_s);
    if (!product::parseFormWhole(reorder))
        failed.insert(Field::Reorder, u"addproduct_validation_quantity"_s);
    return failed;
}

QVariantMap AddProductForm::columns() const {
    QVariantMap map;
    // newCategory and newSupplier are not in this map; the caller has to handle them itself.
    map.insert(u"name"_s, name.trimmed());
    map.insert(u"description"_s, textOrNull(description));
    map.insert(u"category_id"_s, categoryId ? QVariant(*categoryId) : QVariant());
    map.insert(u"supplier_id"_s, supplierId ? QVariant(*supplierId) : QVariant());
    map.insert(u"stock_quantity"_s, qlonglong(product::parseFormWhole(quantity).value_or(0)));
    map.insert(u"buying_price"_s, product::parseFormDecimal(buying, numberLocale).value_or(0.0));
    map.insert(u"selling_price"_s, product::parseFormDecimal(selling, numberLocale).value_or(0.0));
    map.insert(u"discount_percent"_s, discountPercent());
    map.insert(u"reorder_level"_s, qlonglong(product::parseFormWhole(reorder).value_or(0)));
    map.insert(u"barcode"_s, textOrNull(barcode));
    map.insert(u"image_url"_s, textOrNull(imageUrl));
    return map;
}

std::optional<QVariantMap> AddProductForm::duplicateByName(const QList<QVariantMap>& products,
                                                           const QString& name,
                                                           const std::optional<QString>& ownId) {
    // Only case is evened out. The name is not trimmed here, so the caller passes it in the form
    // it wants compared.
    const QString wanted = name.toLower();
    for (const QVariantMap& row : products) {
        const std::optional<QString> id = product::idOf(row);
        // When adding, a row without an id is passed over. When editing, such a row is still
        // compared, as it cannot be shown to be the product's own.
        if (!ownId && !id)
            continue;
        // Skips the product being edited, so saving it under its unchanged name finds no duplicate
        // in itself.
        if (ownId && id && *id == *ownId)
            continue;
        const QVariant stored = row.value(u"name"_s);
        const QString storedName = stored.isNull() || !stored.isValid() ? QString() : stored.toString();
        if (storedName.toLower() == wanted)
            return row;
    }
    return std::nullopt;
}
