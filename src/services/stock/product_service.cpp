/*
 * Reads and changes the signed-in user's products, with their category and supplier names, through
 * the backend client. Each public method that reaches the backend hands the client pointer and its
 * arguments to a free coroutine, which checks the session, sends a query or calls a store
 * function, and shapes the answer; product rows go through _flattenProductRow. A failure inside
 * such a coroutine leaves as a ProductException that starts with the operation's prefix. The
 * service may be destroyed during a call, but the client must outlive it.
 */
#include "services/stock/product_service.h"

#include "platform/store/app_schema.h"
#include "platform/work/off_thread.h"

#include <limits>

#include <QDateTime>
#include <QJsonArray>

using namespace Qt::StringLiterals;

// Every call runs as a free coroutine over the client pointer, never over `this`: a screen may
// drop its service while a request is out, and a member coroutine would then read a dead object.

namespace {

const QString kProducts = u"products"_s;
// Embeds the related rows under "categories" and "suppliers", the keys _flattenProductRow reads
// the names from.
const QString kProductSelect = u"*, categories(name), suppliers(name)"_s;
const QString kBarcodePrefix = u"QVR-"_s;

// Throws for a missing session and for one with an empty user id. The coroutines call it inside
// their try block, so this message gets the operation's prefix too.
QString uidOf(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw ProductException(ProductService::notAuthenticatedMessage);
    return session->user.id;
}

// Rethrows the failure being handled as the operation's prefix followed by its cause.
[[noreturn]] void rethrowWith(const QString& prefix) {
    // Works only while an exception is being handled: the bare `throw` ends the program otherwise,
    // so call it from a catch block. ProductException is caught ahead of std::exception because
    // its what() starts with "Exception: ", which would land in the middle of the new text;
    // message() lacks it. Nested calls add up: a failed barcode check during generation carries
    // both prefixes, the outer one first.
    try {
        throw;
    } catch (const BackendError& error) {
        throw ProductException(prefix + error.message());
    } catch (const ProductException& error) {
        throw ProductException(prefix + error.message());
    } catch (const std::exception& error) {
        throw ProductException(prefix + QString::fromStdString(error.what()));
    } catch (...) {
        throw ProductException(prefix + u"unknown error"_s);
    }
}

// Declared ahead because variantOf and mapOf call each other for nested objects.
QVariantMap mapOf(const QJsonObject& object);

// JSON null becomes a null QVariant (not one holding nullptr), also inside embedded rows.
QVariant variantOf(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isObject())
        return mapOf(value.toObject());
    // Arrays take Qt's own conversion, so the null handling above does not reach into their
    // elements.
    return value.toVariant();
}

QVariantMap mapOf(const QJsonObject& object) {
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), variantOf(it.value()));
    return map;
}

// Gives an invalid QVariant when there is no related row or its name is null; a name that is not
// text is turned into text.
QVariant relatedName(const QJsonValue& related) {
    if (!related.isObject())
        return {};
    const QJsonValue name = related.toObject().value(u"name"_s);
    if (name.isString())
        return name.toString();
    const QVariant other = variantOf(name);
    return other.isValid() ? QVariant(other.toString()) : QVariant();
}

// One past the counter of an internal code; 1 when what follows "QVR-" is not plain digits.
qint64 nextCounter(const QString& barcode) {
    // "QVR-000041" leaves "000041", which gives 42.
    QString rest = barcode;
    const qsizetype at = rest.indexOf(kBarcodePrefix);
    if (at >= 0)
        rest.remove(at, kBarcodePrefix.size());
    if (rest.isEmpty())
        return 1;
    // Checked by hand because toLongLong would also accept a sign or surrounding blanks.
    for (const QChar c : rest)
        if (c < u'0' || c > u'9')
            return 1;
    bool ok = false;
    const qint64 counter = rest.toLongLong(&ok);
    // Digits too many for 64 bits start again at 1, and so does the largest value, as adding one
    // to it would overflow.
    if (!ok || counter == std::numeric_limits<qint64>::max())
        return 1;
    return counter + 1;
}

QCoro::Task<QList<QVariantMap>> loadProducts(Client* client) {
    try {
        const QString uid = uidOf(*client);
        QJsonValue rows = co_await client->from(kProducts)
                              .select(kProductSelect)
                              .eq(u"user_id"_s, uid)
                              .order(u"created_at"_s);
        // Tens of thousands of rows take seconds to convert: the window's thread must not wait.
        auto convert = [rows = std::move(rows)] {
            // Runs off the calling thread. It touches only the rows moved into the lambda and
            // static helpers, so it needs no lock; keep service or client state out of it.
            const QJsonArray array = rows.toArray();
            QList<QVariantMap> products;
            products.reserve(array.size());
            for (const QJsonValue& row : array)
                products.append(ProductService::_flattenProductRow(row.toObject()));
            return products;
        };
        // Named rather than a temporary inside the co_await: the compiler mishandles such temporaries.
        QCoro::Task<QList<QVariantMap>> converting = offThread(std::move(convert));
        QList<QVariantMap> products = co_await std::move(converting);
        co_return products;
    } catch (...) {
        rethrowWith(ProductService::loadProductsPrefix);
    }
}

// The query is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first suspension.
QCoro::Task<QList<QVariantMap>> loadPage(Client* client, ProductListQuery query, int from, int count) {
    try {
        // The id is not used: the call is here to refuse a signed-out user before a request goes
        // out.
        uidOf(*client);
        QJsonObject params{{u"search"_s, query.search.trimmed()},
                           {u"filter"_s, ProductService::_filterName(query.filter)},
                           {u"sort"_s, ProductService::_sortName(query.column)},
                           {u"ascending"_s, query.ascending},
                           {u"from"_s, from},
                           {u"count"_s, count}};
        // The parameter is present only when a category is chosen; without it the request names no
        // category at all.
        if (query.categoryId)
            params.insert(u"category_id"_s, *query.categoryId);
        QJsonValue rows = co_await client->rpc(u"product_page"_s, params);
        auto convert = [rows = std::move(rows)] {
            const QJsonArray array = rows.toArray();
            QList<QVariantMap> products;
            products.reserve(array.size());
            for (const QJsonValue& row : array)
                products.append(ProductService::_flattenProductRow(row.toObject()));
            return products;
        };
        // Named rather than a temporary inside the co_await: the compiler mishandles such temporaries.
        QCoro::Task<QList<QVariantMap>> converting = offThread(std::move(convert));
        QList<QVariantMap> products = co_await std::move(converting);
        co_return products;
    } catch (...) {
        rethrowWith(ProductService::loadProductsPrefix);
    }
}

QCoro::Task<ProductCounts> loadCounts(Client* client) {
    try {
        uidOf(*client);
        // An answer that is no object becomes an empty one, and a missing figure then reads as 0
        // instead of failing.
        const QJsonObject answer = (co_await client->rpc(u"product_counts"_s, QJsonObject())).toObject();
        ProductCounts counts;
        counts.total = answer.value(u"total"_s).toInteger();
        counts.lowStock = answer.value(u"low"_s).toInteger();
        counts.outOfStock = answer.value(u"out"_s).toInteger();
        counts.averageProfit = answer.value(u"average_profit"_s).toDouble();
        co_return counts;
    } catch (...) {
        rethrowWith(ProductService::loadCountsPrefix);
    }
}

QCoro::Task<std::optional<QVariantMap>> findNamed(Client* client, QString name,
                                                  std::optional<QString> excludeId) {
    // A blank name answers "none" before the session is looked at, so it does not throw even when
    // signed out. findProduct and barcodeTaken treat a blank barcode the same way.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        co_return std::nullopt;
    try {
        const QString uid = uidOf(*client);
        // The whole name as a pattern, its pattern characters taken as they are; the client reads
        // `*` as `%` whatever precedes it, so it stands for any one character here and the
        // candidates are compared as the sheet compares names.
        QString pattern;
        // For example, `50%_a*` becomes `50\%\_a_`: the first two special characters are matched
        // literally, and the star's place accepts any character.
        for (const QChar c : wanted) {
            if (c == u'*') {
                pattern += u'_';
                continue;
            }
            if (c == u'\\' || c == u'%' || c == u'_')
                pattern += u'\\';
            pattern += c;
        }
        QueryBuilder query = client->from(kProducts);
        query.select(kProductSelect).eq(u"user_id"_s, uid).ilike(u"name"_s, pattern);
        // Leaves out the product being edited, which would otherwise match its own name. A blank
        // id counts as none.
        if (excludeId && !excludeId->trimmed().isEmpty())
            query.neq(u"id"_s, excludeId->trimmed());
        query.order(u"created_at"_s).limit(20);
        // Folded once here, as it is compared with up to 20 candidates.
        const QString folded = wanted.toLower();
        const QJsonValue rows = co_await query;
        std::optional<QVariantMap> found;
        for (const QJsonValue& row : rows.toArray()) {
            const QJsonValue stored = row.toObject().value(u"name"_s);
            // Decides the match: typing "A*" sends the pattern "A_", which also brings "AB", and
            // this comparison drops it.
            if (stored.isString() && stored.toString().toLower() == folded) {
                found = ProductService::_flattenProductRow(row.toObject());
                break;
            }
        }
        co_return found;
    } catch (...) {
        rethrowWith(ProductService::checkPrefix);
    }
}

// Serves both categories and suppliers; the table and the error prefix are what differs.
QCoro::Task<QList<QVariantMap>> loadLookup(Client* client, QString table, QString prefix) {
    try {
        const QString uid = uidOf(*client);
        const QJsonValue rows =
            co_await client->from(table).select(u"*"_s).eq(u"user_id"_s, uid).order(u"name"_s, true);
        QList<QVariantMap> entries;
        // These rows skip _flattenProductRow, so their times stay text as they were sent.
        for (const QJsonValue& row : rows.toArray())
            entries.append(mapOf(row.toObject()));
        co_return entries;
    } catch (...) {
        rethrowWith(prefix);
    }
}

QCoro::Task<std::optional<QVariantMap>> findProduct(Client* client, QString barcode) {
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        co_return std::nullopt;
    try {
        const QString uid = uidOf(*client);
        const QJsonValue rows = co_await client->from(kProducts)
                                    .select(kProductSelect)
                                    .eq(u"user_id"_s, uid)
                                    .eq(u"barcode"_s, code)
                                    .limit(1);
        // No match is an ordinary answer, not a failure, so the caller can tell an unknown barcode
        // from a broken request.
        const QJsonArray found = rows.toArray();
        if (found.isEmpty())
            co_return std::nullopt;
        co_return ProductService::_flattenProductRow(found.first().toObject());
    } catch (...) {
        rethrowWith(ProductService::findPrefix);
    }
}

QCoro::Task<bool> barcodeTaken(Client* client, QString barcode, std::optional<QString> excludeId) {
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        co_return false;
    try {
        const QString uid = uidOf(*client);
        QueryBuilder query = client->from(kProducts);
        // Only the id is requested, since the caller needs to know whether a row exists and not
        // what is in it.
        query.select(u"id"_s).eq(u"user_id"_s, uid).eq(u"barcode"_s, code);
        if (excludeId && !excludeId->trimmed().isEmpty())
            query.neq(u"id"_s, excludeId->trimmed());
        const QJsonValue rows = co_await query;
        co_return !rows.toArray().isEmpty();
    } catch (...) {
        rethrowWith(ProductService::checkPrefix);
    }
}

QCoro::Task<QString> nextInternalBarcode(Client* client) {
    try {
        const QString uid = uidOf(*client);
        // LIKE is case-sensitive in the store as on the hosted service, so "qvr-…" codes that a
        // user typed do not count; the order is plain text order.
        const QJsonValue rows = co_await client->from(kProducts)
                                    .select(u"barcode"_s)
                                    .eq(u"user_id"_s, uid)
                                    .like(u"barcode"_s, kBarcodePrefix + u'%')
                                    .order(u"barcode"_s)
                                    .limit(1);
        // Stays 1 when the user has no internal code yet, which gives "QVR-000001".
        qint64 n = 1;
        const QJsonArray highest = rows.toArray();
        if (!highest.isEmpty()) {
            const QJsonValue code = highest.first().toObject().value(u"barcode"_s);
            if (code.isString())
                n = nextCounter(code.toString());
        }
        QString candidate = ProductService::_formatBarcode(n);
        // The counter found above is only a starting point. In text order "QVR-999999" stands
        // above "QVR-1000000", so the first candidate can be in use; each taken one moves the
        // counter up by one and costs another request. Nothing is reserved here: a code counts as
        // taken once a stored product carries it.
        while (co_await barcodeTaken(client, candidate, std::nullopt))
            candidate = ProductService::_formatBarcode(++n);
        co_return candidate;
    } catch (...) {
        rethrowWith(ProductService::generatePrefix);
    }
}

// The product with its new category or supplier, in one store function; the function does the
// matching again in its transaction, so a list loaded earlier cannot make a duplicate.
QCoro::Task<void> saveWithNames(Client* client, QJsonObject row, std::optional<QString> id,
                                ProductLookupNames names) {
    // Both names are sent even when one is blank; the blank one goes as an empty text.
    QJsonObject params{{u"product"_s, row},
                       {u"category_name"_s, names.category.trimmed()},
                       {u"supplier_name"_s, names.supplier.trimmed()}};
    // The id tells the two uses apart: insertProduct passes none, changeProduct passes the
    // product's.
    if (id)
        params.insert(u"id"_s, *id);
    // Failures are not wrapped here, because changeProduct needs the BackendError's code; the
    // callers add their prefix.
    co_await client->rpc(u"save_product"_s, params);
}

QCoro::Task<void> insertProduct(Client* client, QVariantMap data, ProductLookupNames names) {
    try {
        const QString uid = uidOf(*client);
        QJsonObject row = QJsonObject::fromVariantMap(data);
        // Set after the conversion, so it replaces any user_id in `data`. An id in `data` is
        // dropped, so a copied product is not inserted under the id of the one it came from.
        row.insert(u"user_id"_s, uid);
        row.remove(u"id"_s);
        // The store function is needed only when a category or supplier name comes along;
        // otherwise a plain insert does.
        if (!names.isBlank())
            co_await saveWithNames(client, row, std::nullopt, names);
        else
            co_await client->from(kProducts).insert(row);
    } catch (...) {
        rethrowWith(ProductService::addPrefix);
    }
}

QCoro::Task<void> changeProduct(Client* client, QString id, QVariantMap data, ProductLookupNames names) {
    try {
        const QString uid = uidOf(*client);
        // Tested after the trim, so an id of blanks is refused before any request is made.
        const QString key = id.trimmed();
        if (key.isEmpty())
            throw ProductException(ProductService::missingIdMessage);
        QJsonObject row = QJsonObject::fromVariantMap(data);
        // The id belongs in the filter and the creation time is not to change, so neither is sent
        // as a new value.
        row.remove(u"id"_s);
        row.remove(u"created_at"_s);
        // Local time with milliseconds and no zone mark; _parseDate reads text of this form as
        // local time.
        row.insert(u"updated_at"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
        if (!names.isBlank()) {
            // The inner block only translates one error code. Whatever leaves it, the translated
            // message or the original failure, reaches the outer catch and gets the update prefix
            // there.
            try {
                co_await saveWithNames(client, row, key, names);
            } catch (const BackendError& error) {
                // The function refuses an update that reached no product of the user.
                if (error.code() == u"P0002"_s)
                    throw ProductException(ProductService::notFoundMessage);
                throw;
            }
            co_return;
        }
        // The returned ids tell whether the update reached a row: a product deleted elsewhere (or
        // another user's) must not read as saved.
        const QJsonValue updated = co_await client->from(kProducts)
                                       .update(row)
                                       .eq(u"id"_s, key)
                                       .eq(u"user_id"_s, uid)
                                       .select(u"id"_s);
        // An empty answer means that no row has both this id and this user, so it is reported as
        // not found.
        if (updated.toArray().isEmpty())
            throw ProductException(ProductService::notFoundMessage);
    } catch (...) {
        rethrowWith(ProductService::updatePrefix);
    }
}

// Unlike changeProduct, this does not look at the answer: deleting a product that is already gone
// ends without an error. The filter on the user keeps it to the caller's own rows.
QCoro::Task<void> removeProduct(Client* client, QString id) {
    try {
        const QString uid = uidOf(*client);
        const QString key = id.trimmed();
        if (key.isEmpty())
            throw ProductException(ProductService::missingIdMessage);
        // Sales and stock movements name their product without an enforced key, so they stay.
        co_await client->from(kProducts).remove().eq(u"id"_s, key).eq(u"user_id"_s, uid);
    } catch (...) {
        rethrowWith(ProductService::deletePrefix);
    }
}

} // namespace

// what() carries the "Exception: " lead and message() does not, so rethrowWith can put prefixes in
// front of the plain text.
ProductException::ProductException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

ProductService::ProductService(Client& client)
    : m_client(&client) {}

// Not a coroutine itself: m_client is read here, before the work starts, and the returned task
// holds no reference to the service. The other calls that return a task follow the same pattern;
// adding a co_await to one would tie it to `this`.
QCoro::Task<QList<QVariantMap>> ProductService::getProducts() const {
    return loadProducts(m_client);
}

QCoro::Task<QList<QVariantMap>> ProductService::getProductPage(ProductListQuery query, int from,
                                                               int count) const {
    return loadPage(m_client, std::move(query), from, count);
}

QCoro::Task<ProductCounts> ProductService::getProductCounts() const {
    return loadCounts(m_client);
}

QCoro::Task<std::optional<QVariantMap>> ProductService::findByName(QString name,
                                                                   std::optional<QString> excludeId) const {
    return findNamed(m_client, std::move(name), std::move(excludeId));
}

QCoro::Task<QList<QVariantMap>> ProductService::getCategories() const {
    return loadLookup(m_client, u"categories"_s, loadCategoriesPrefix);
}

QCoro::Task<QList<QVariantMap>> ProductService::getSuppliers() const {
    return loadLookup(m_client, u"suppliers"_s, loadSuppliersPrefix);
}

QCoro::Task<std::optional<QVariantMap>> ProductService::findByBarcode(QString barcode) const {
    return findProduct(m_client, std::move(barcode));
}

QCoro::Task<bool> ProductService::barcodeExists(QString barcode, std::optional<QString> excludeId) const {
    return barcodeTaken(m_client, std::move(barcode), std::move(excludeId));
}

QCoro::Task<QString> ProductService::generateInternalBarcode() const {
    return nextInternalBarcode(m_client);
}

QCoro::Task<void> ProductService::addProduct(QVariantMap data, ProductLookupNames names) const {
    return insertProduct(m_client, std::move(data), std::move(names));
}

QCoro::Task<void> ProductService::updateProduct(QString id, QVariantMap data,
                                                ProductLookupNames names) const {
    return changeProduct(m_client, std::move(id), std::move(data), std::move(names));
}

QCoro::Task<void> ProductService::deleteProduct(QString id) const {
    return removeProduct(m_client, std::move(id));
}

// Called outside the coroutines, so its exception reaches the caller without an operation prefix.
QString ProductService::_uid() const {
    return uidOf(*m_client);
}

// These words are the `filter` values sent to the product_page function, so a change here must
// match what that function accepts.
QString ProductService::_filterName(ProductFilter filter) {
    switch (filter) {
    case ProductFilter::all:
        return u"all"_s;
    case ProductFilter::lowStock:
        return u"low"_s;
    case ProductFilter::bestSeller:
        return u"best"_s;
    // Travels as "out", the same word under which loadCounts reads the out-of-stock count.
    case ProductFilter::deadStock:
        return u"out"_s;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new filter is left out.
    return u"all"_s;
}

// The `sort` values for product_page; as with the filters, the words are part of the request's
// format.
QString ProductService::_sortName(ProductSortColumn column) {
    switch (column) {
    case ProductSortColumn::name:
        return u"name"_s;
    case ProductSortColumn::stock:
        return u"stock"_s;
    case ProductSortColumn::buying:
        return u"buying"_s;
    case ProductSortColumn::selling:
        return u"selling"_s;
    case ProductSortColumn::profit:
        return u"profit"_s;
    }
    return u"name"_s;
}

QString ProductService::_formatBarcode(qint64 n) {
    // Pads to six digits without cutting: 42 gives "QVR-000042", and 1234567 keeps its seven
    // digits.
    return kBarcodePrefix + QString::number(n).rightJustified(6, u'0');
}

QVariantMap ProductService::_flattenProductRow(const QJsonObject& row) {
    QVariantMap product = mapOf(row);
    // Guarantees both keys, with an invalid value when the row lacks them, so readers find the
    // same keys on every product.
    for (const QString& relation : {u"categories"_s, u"suppliers"_s})
        if (!product.contains(relation))
            product.insert(relation, QVariant());
    // A row with {"categories": {"name": "Tea"}} gains category_name "Tea"; the nested map stays
    // under its own key as well.
    product.insert(u"category_name"_s, relatedName(row.value(u"categories"_s)));
    product.insert(u"supplier_name"_s, relatedName(row.value(u"suppliers"_s)));
    // Replaces the text with a QDateTime in the same key; a missing or unreadable time leaves the
    // key with an invalid value.
    product.insert(u"created_at"_s, _parseDate(product.value(u"created_at"_s)));
    product.insert(u"updated_at"_s, _parseDate(product.value(u"updated_at"_s)));
    return product;
}

// Takes the limit from the schema's categories.name column and gives 0 when the schema has no such
// table or column.
int ProductService::lookupNameLength() {
    const TableDef* table = appSchema().table(u"categories"_s);
    const ColumnDef* name = table ? table->column(u"name"_s) : nullptr;
    return name ? name->maxLength : 0;
}

// Searches a list that is already loaded, without a request. Both sides are trimmed and compared
// ignoring case, so " tea " finds "Tea"; the first match in list order wins, and a blank text
// matches nothing.
std::optional<QVariantMap> ProductService::_lookupNamed(const QList<QVariantMap>& rows,
                                                        const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const QVariantMap& row : rows) {
        const QVariant stored = row.value(u"name"_s);
        if (!stored.isNull() && stored.toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

QVariant ProductService::_parseDate(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // A value that is already a QDateTime passes unchanged, so flattening twice does no harm.
    if (value.typeId() == QMetaType::QDateTime)
        return value;
    // The date fills positions 0 to 9, so the separator is at 10. A bare date has exactly ten
    // characters, which is why the length is tested before that position is read.
    QString text = value.toString().trimmed();
    // ISO-8601 also allows a blank between the date and the time.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text that is no time gives an invalid QVariant instead of an exception, so one bad time does
    // not fail the whole list.
    if (!parsed.isValid())
        return {};
    // A time with a zone offset keeps its instant and is expressed in the device's zone; one
    // without an offset was already read as local.
    return parsed.toLocalTime();
}
