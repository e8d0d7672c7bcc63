/*
 * Runs the checkout's product lookups and its sale against the store. Each public method hands its
 * client pointer and arguments to a free coroutine, which checks the input, takes the user id from
 * the current session, sends one request and converts the answer. Lookups filter the products by
 * that id; a sale sends all its lines in a single call. The client and the clock are borrowed, so
 * they must outlive the service and the calls that use them.
 */
#include "services/stock/sales_service.h"

#include "platform/store/like_text.h"

#include <cmath>
#include <stdexcept>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Every call runs as a free coroutine over the client pointer, never over `this`: the checkout may
// drop its service while a request is out.

namespace {

const QString kProducts = u"products"_s;

// Reads the session afresh on each call, so a sign-out or a change of user takes effect with the
// next request. An empty id counts as no session.
QString uidOf(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw std::logic_error(SalesService::noUserMessage.toStdString());
    return session->user.id;
}

// An answer that is not an array converts to an empty list, not to an error.
QList<ProductModel> modelsOf(const QJsonValue& rows) {
    QList<ProductModel> products;
    const QJsonArray array = rows.toArray();
    products.reserve(array.size());
    for (const QJsonValue& row : array)
        products.append(ProductModel::fromMap(row.toObject()));
    return products;
}

// The text is taken by value, so the coroutine owns it while the caller moves on. A blank text
// returns before the session is read, so it does not fail when signed out.
QCoro::Task<QList<ProductModel>> search(Client* client, QString query) {
    const QString text = query.trimmed();
    if (text.isEmpty())
        co_return QList<ProductModel>{};
    const QString uid = uidOf(*client);
    const QJsonValue rows = co_await client->from(kProducts)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .orFilter(SalesService::_searchFilter(text))
                                .order(u"name"_s, false)
                                .order(u"id"_s, false)
                                .limit(SalesService::searchLimit);
    co_return modelsOf(rows);
}

QCoro::Task<QList<ProductModel>> page(Client* client, int from, int count) {
    if (from < 0 || count < 1)
        co_return QList<ProductModel>{};
    // The id as second sort key gives products of equal name a fixed order; without it,
    // neighbouring pages could repeat or skip one of them.
    const QString uid = uidOf(*client);
    const QJsonValue rows = co_await client->from(kProducts)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .order(u"name"_s, true)
                                .order(u"id"_s, true)
                                .range(from, qint64(from) + count - 1);
    co_return modelsOf(rows);
}

// The code is compared as given, without the trimming that search() does.
QCoro::Task<std::optional<ProductModel>> find(Client* client, QString barcode) {
    const QString uid = uidOf(*client);
    const QJsonValue row = co_await client->from(kProducts)
                               .select(u"*"_s)
                               .eq(u"user_id"_s, uid)
                               .eq(u"barcode"_s, barcode)
                               .maybeSingle();
    // No match comes back as something other than an object and is reported as none, not as a
    // failure.
    if (!row.isObject())
        co_return std::nullopt;
    co_return ProductModel::fromMap(row.toObject());
}

// The store's stock refusal as the checkout's own exception; none for any other failure.
std::optional<InsufficientStockException> shortageOf(const BackendError& error) {
    if (error.code() != u"P0001"_s)
        return std::nullopt;
    // The code alone is not enough: the details must be JSON with both amounts as numbers. Text
    // that does not parse gives an empty object, so the error is then passed on as it came.
    const QJsonObject details = QJsonDocument::fromJson(error.details().toUtf8()).object();
    if (!details.value(u"available"_s).isDouble() || !details.value(u"requested"_s).isDouble())
        return std::nullopt;
    return InsufficientStockException(details.value(u"product_name"_s).toString(),
                                      details.value(u"available"_s).toInteger(),
                                      details.value(u"requested"_s).toInteger());
}

QCoro::Task<void> complete(Client* client, Clock* clock, QList<CartItem> items, double discountPercent) {
    if (items.isEmpty())
        co_return;
    // Called only for its exception: the id is not sent, but a sale without a session must stop
    // before the request.
    uidOf(*client);
    // The finite check is needed because NaN compares false with both limits and would slip past
    // them.
    if (!std::isfinite(discountPercent) || discountPercent < 0 || discountPercent > 100)
        throw std::invalid_argument("The discount is not a percent from 0 to 100.");
    // Prices come from the products as loaded into the cart; they are not read again here.
    QJsonArray lines;
    for (const CartItem& item : items)
        lines.append(QJsonObject{{u"product_id"_s, item.product.id},
                                 {u"quantity"_s, item.quantity},
                                 {u"unit_price"_s, item.product.sellingPrice},
                                 {u"name"_s, item.product.name}});
    const QJsonObject params{{u"discount_percent"_s, discountPercent},
                             {u"at"_s, SalesService::_localIso(clock->now())},
                             {u"items"_s, lines}};
    try {
        co_await client->rpc(u"complete_sale"_s, params);
    } catch (const BackendError& error) {
        // Only a recognized shortage changes its type; the bare throw below passes on the original
        // error with its code and details.
        if (std::optional<InsufficientStockException> shortage = shortageOf(error))
            throw *shortage;
        throw;
    }
}

} // namespace

SalesService::SalesService(Client& client, Clock& clock)
    : m_client(&client)
    , m_clock(&clock) {}

QCoro::Task<QList<ProductModel>> SalesService::searchProducts(QString query) const {
    return search(m_client, std::move(query));
}

QCoro::Task<QList<ProductModel>> SalesService::productPage(int from, int count) const {
    return page(m_client, from, count);
}

QCoro::Task<std::optional<ProductModel>> SalesService::findProductByBarcode(QString barcode) const {
    return find(m_client, std::move(barcode));
}

QCoro::Task<void> SalesService::completeSale(QList<CartItem> items, double discountPercent) const {
    return complete(m_client, m_clock, std::move(items), discountPercent);
}

QString SalesService::_userId() const {
    return uidOf(*m_client);
}

// Both terms share one quoted value, and the comma between them separates the alternatives.
// Quoting must come after the pattern is built, so that it covers the pattern as a whole.
QString SalesService::_searchFilter(const QString& text) {
    const QString quoted = quoteFilterValue(LikeText::containing(text));
    return u"name.ilike."_s + quoted + u",barcode.ilike."_s + quoted;
}

// Converts to the system's time zone first, since the text carries no offset: noon UTC on a
// machine two hours ahead is written as 14:00:00.000.
QString SalesService::_localIso(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return local.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}
