/*
 * Works on product rows held as maps: it matches them against a search text and a filter, sorts
 * them, counts them by stock status and words the texts of a delete. applyFilters ties the list
 * rules together: it normalises the search text, takes the mean profit of all the rows, keeps
 * those that pass both tests and sorts what is left. Nothing is stored between calls, so each
 * result depends on the arguments and, for the texts, on the language service.
 */
#include "Pages/stock/products/product_catalogue.h"

#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Null (or an empty QVariant) gives an empty text.
QString textOf(const QVariant& value) {
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

// -1, 0 or 1 for a < b, a == b, a > b; the values are finite, so this is a total order.
template <class T>
int compareValues(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Names are compared by character code after lower-casing, not by the language's alphabet: "Apple"
// equals "apple", and "zebra" comes before "élan". A missing name counts as empty text and so
// comes first in ascending order. A column outside the enum makes all rows equal, which leaves
// their order as it was.
int compareRows(const QVariantMap& a, const QVariantMap& b, ProductSortColumn column) {
    switch (column) {
    case ProductSortColumn::name:
        return QString::compare(textOf(a.value(u"name"_s)).toLower(), textOf(b.value(u"name"_s)).toLower(),
                                Qt::CaseSensitive);
    case ProductSortColumn::stock:
        return compareValues(product::_toInt(a.value(u"stock_quantity"_s)),
                             product::_toInt(b.value(u"stock_quantity"_s)));
    case ProductSortColumn::buying:
        return compareValues(product::_toDouble(a.value(u"buying_price"_s)),
                             product::_toDouble(b.value(u"buying_price"_s)));
    case ProductSortColumn::selling:
        return compareValues(product::_toDouble(a.value(u"selling_price"_s)),
                             product::_toDouble(b.value(u"selling_price"_s)));
    case ProductSortColumn::profit:
        return compareValues(product::profitOf(a), product::profitOf(b));
    }
    return 0;
}

} // namespace

namespace ProductCatalogue {

QString filterKey(ProductFilter filter) {
    switch (filter) {
    case ProductFilter::all:
        return u"products_all"_s;
    case ProductFilter::lowStock:
        return u"products_low_stock"_s;
    case ProductFilter::bestSeller:
        return u"products_best_sellers"_s;
    case ProductFilter::deadStock:
        return u"products_dead_stock"_s;
    }
    return {};
}

QString sortLabel(ProductSortColumn column) {
    switch (column) {
    case ProductSortColumn::name:
        return LangService::t(u"products_sort_name"_s);
    case ProductSortColumn::stock:
        return LangService::t(u"products_sort_stock"_s);
    case ProductSortColumn::buying:
        return LangService::t(u"products_sort_buying"_s);
    case ProductSortColumn::selling:
        return LangService::t(u"products_sort_selling"_s);
    case ProductSortColumn::profit:
        return LangService::t(u"products_sort_profit"_s);
    }
    return {};
}

// Only the row's side is lower-cased here, so a query with a capital letter in it would match
// nothing; applyFilters prepares the query before the call. The barcode is looked at only when the
// name does not match.
bool matchesSearch(const QVariantMap& row, const QString& query) {
    if (query.isEmpty())
        return true;
    const QVariant name = row.value(u"name"_s);
    if (!name.isNull() && name.isValid() && name.toString().toLower().contains(query))
        return true;
    const QVariant barcode = row.value(u"barcode"_s);
    return !barcode.isNull() && barcode.isValid() && barcode.toString().toLower().contains(query);
}

bool passesFilter(const QVariantMap& row, ProductFilter filter, double averageProfit) {
    const qint64 stock = product::_toInt(row.value(u"stock_quantity"_s));
    switch (filter) {
    case ProductFilter::all:
        return true;
    case ProductFilter::lowStock:
        return product::stockStatusOf(row) == product::StockStatus::LowStock;
    case ProductFilter::bestSeller:
        // Judged by profit against the mean, not by units sold: with profits 2, 4 and 9 the mean
        // is 5, so only the 9 passes, and only while it is in stock. A profit equal to the mean
        // passes too.
        return stock > 0 && product::profitOf(row) >= averageProfit;
    case ProductFilter::deadStock:
        // A negative stock is out of stock too: nothing of it can be sold.
        return product::stockStatusOf(row) == product::StockStatus::OutOfStock;
    }
    return false;
}

QList<QVariantMap> sortProducts(QList<QVariantMap> rows, ProductSortColumn column, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(),
                     [column, ascending](const QVariantMap& a, const QVariantMap& b) {
                         // Descending swaps the two rows instead of reversing the ascending
                         // result, so equal rows keep their order both ways. Stocks A 5, B 3, C 5
                         // give A, C, B; a reversed ascending list would give C, A, B. The
                         // comparison stays strict, as std::stable_sort requires.
                         return ascending ? compareRows(a, b, column) < 0 : compareRows(b, a, column) < 0;
                     });
    return rows;
}

QList<QVariantMap> applyFilters(const QList<QVariantMap>& rows, const QString& searchText,
                                ProductFilter filter, ProductSortColumn column, bool ascending) {
    const QString query = searchText.trimmed().toLower();
    // Taken over all the rows before the search narrows them, so typing in the search box does not
    // move the limit for best sellers.
    const double average = averageProfit(rows);
    QList<QVariantMap> kept;
    kept.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        if (matchesSearch(row, query) && passesFilter(row, filter, average))
            kept.append(row);
    }
    return sortProducts(std::move(kept), column, ascending);
}

// Uses the same status test as the low stock filter, so the count equals what that filter keeps
// when the search text is empty. The two must be changed together; the same holds for
// outOfStockCount and the dead stock filter.
int lowStockCount(const QList<QVariantMap>& rows) {
    return int(std::count_if(rows.begin(), rows.end(), [](const QVariantMap& row) {
        return product::stockStatusOf(row) == product::StockStatus::LowStock;
    }));
}

int outOfStockCount(const QList<QVariantMap>& rows) {
    return int(std::count_if(rows.begin(), rows.end(), [](const QVariantMap& row) {
        return product::stockStatusOf(row) == product::StockStatus::OutOfStock;
    }));
}

double averageProfit(const QList<QVariantMap>& rows) {
    // Keeps the division below from being 0 by 0. That would give NaN, and a mean of NaN makes the
    // best seller test false for every row.
    if (rows.isEmpty())
        return 0;
    // Each profit is finite but a difference of two huge prices may not be; bounded profits summed
    // with a wider range give a finite mean whatever the rows hold.
    constexpr double kMax = std::numeric_limits<double>::max();
    long double sum = 0;
    for (const QVariantMap& row : rows)
        sum += std::clamp(product::profitOf(row), -kMax, kMax);
    return double(sum / static_cast<long double>(rows.size()));
}

QString nameOf(const QVariantMap& row) {
    return textOf(row.value(u"name"_s));
}

// Only an empty name is replaced: one made of spaces alone is not trimmed and appears between the
// quotes as it is.
QString deleteLabel(const QVariantMap& row) {
    const QString name = nameOf(row);
    return name.isEmpty() ? LangService::t(u"products_this_product"_s, {}, u"this product"_s)
                          : u"\""_s + name + u"\""_s;
}

// The quotes come with the label, so the translated sentence should hold {name} without quotes of
// its own.
QString deleteQuestion(const QVariantMap& row) {
    return LangService::t(u"products_delete_question"_s, {{u"name"_s, deleteLabel(row)}},
                          u"Are you sure you want to delete {name}? This can't be undone."_s);
}

// Uses the bare name, unlike the question, and a separate text for a row without one, so that no
// sentence is left with a gap where the name belongs.
QString deletedMessage(const QVariantMap& row) {
    const QString name = nameOf(row);
    return name.isEmpty()
               ? LangService::t(u"products_deleted"_s, {}, u"Product deleted"_s)
               : LangService::t(u"products_deleted_named"_s, {{u"name"_s, name}}, u"{name} deleted"_s);
}

} // namespace ProductCatalogue
