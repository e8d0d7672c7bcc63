#pragma once

#include <optional>

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QVariantMap>

// The product sheet's form as texts, and the rules over them: the live figures, the checks made
// on save, the duplicate-name search and the column map that is written.
struct AddProductForm {
    enum class Field { Name, Quantity, Buying, Selling, Reorder };

    QString name;
    QString description;
    QString quantity = QStringLiteral("0");
    QString buying = QStringLiteral("0");
    QString selling = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString reorder = QStringLiteral("0");
    QString barcode;
    QString imageUrl;
    std::optional<QString> categoryId;
    std::optional<QString> supplierId;
    // A category (supplier) typed by a name none of the user's rows carries, trimmed; written with
    // the product, whose categoryId (supplierId) it then replaces. Empty when none was typed.
    QString newCategory;
    QString newSupplier;
    // The user's number locale: the prices and the discount are read in it first, then in the C
    // locale, as every amount field reads its text.
    QLocale numberLocale = QLocale::c();

    // The same entries (every typed text and chosen id) as `other`.
    bool sameEntries(const AddProductForm& other) const;

    // A field's text as a number for the figures: a decimal as the prices are read, 0 when it is
    // not one.
    double figure(const QString& text) const;

    double quantityFigure() const { return figure(quantity); }
    double buyingPrice() const { return figure(buying); }
    double sellingPrice() const { return figure(selling); }
    double discountPercent() const { return figure(discount); }
    // The selling price less the discount, the discount counted within 0 to 100 %.
    double effectiveSellingPrice() const;
    double profitPerUnit() const;
    // The profit as a share of the effective price, 0 when that price is not above 0.
    double marginPercent() const;
    double inventoryValue() const;
    double expectedRevenue() const;

    // "11.1%": one decimal and a percent sign.
    static QString marginText(double percent);

    // The translation key of each check that fails: the name must not be blank, the quantity and
    // the reorder level must be whole numbers from 0, the prices numbers from 0.
    QMap<Field, QString> errors() const;

    // What is written: trimmed texts, null for empty ones, whole numbers for the stock and the
    // reorder level, the discount as typed (not clamped). Call only when errors() is empty.
    QVariantMap columns() const;

    // The first row of `products`, other than `ownId`'s (and, when adding, other than rows
    // without an id), whose name equals `name` ignoring case. Stored names are compared as they
    // are, so a stored "Soap " does not match "soap".
    static std::optional<QVariantMap> duplicateByName(const QList<QVariantMap>& products, const QString& name,
                                                      const std::optional<QString>& ownId);
};
