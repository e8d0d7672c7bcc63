/*
 * Lists receipts with a filtered, paged query and issues new ones with a single remote call. Both
 * paths ask _uid() for the session before they send anything. Errors met on the way are wrapped in
 * a ReceiptServiceException that keeps the original as its cause, so callers can show message()
 * and still inspect what failed.
 */
#include "services/receipts/receipt_service.h"

#include "client/backend_error.h"
#include "client/client.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

ReceiptService::ReceiptService(Client& client, Clock& clock)
    : m_client(&client)
    , m_clock(&clock) {}

QString ReceiptService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw ReceiptServiceException(notAuthenticatedMessage);
    return session->user.id;
}

QString ReceiptService::_containsPattern(const QString& search) {
    QString escaped;
    escaped.reserve(search.size() + 2);
    for (const QChar c : search) {
        // The backslash is escaped as well, or one typed at the end would turn the closing "%"
        // into a literal. A search for "5%" becomes "%5\%%".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QString ReceiptService::_localIso(const QDateTime& time) {
    // The offset is dropped: 10:00 UTC on a device two hours ahead is written as 12:00, so a
    // reader has to take the text as local time.
    return time.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

QCoro::Task<PaginatedReceipts> ReceiptService::getReceipts(int offset, std::optional<QString> search) const {
    try {
        // Inside the try, so a signed-out call ends as loadFailedMessage with the "Not
        // authenticated." exception as its cause.
        const QString uid = _uid();
        QueryBuilder query = m_client->from(u"receipts"_s)
                                 .select(u"id, customer_name, total, date, created_at, payment_method"_s)
                                 .eq(u"user_id"_s, uid);
        if (const QString trimmed = search.value_or(QString()).trimmed(); !trimmed.isEmpty())
            query.ilike(u"customer_name"_s, _containsPattern(trimmed));
        // Both ends of the range are included, hence the minus one: offset 20 asks for rows 20 to
        // 39.
        query.order(u"created_at"_s, false).range(offset, offset + pageSize - 1);
        const QJsonArray rows = (co_await query.execute()).toArray();
        PaginatedReceipts page;
        page.rows.reserve(rows.size());
        for (const QJsonValue& row : rows)
            page.rows.append(ReceiptRecord::fromMap(row.toObject()));
        // A full page is taken to mean that more follow. With exactly 40 receipts the page at
        // offset 20 reports more, and the one at offset 40 comes back empty and ends the list.
        page.hasMore = rows.size() == pageSize;
        co_return page;
    } catch (const BackendError& error) {
        throw ReceiptServiceException(databaseErrorPrefix + error.message(), std::current_exception());
    } catch (...) {
        throw ReceiptServiceException(loadFailedMessage, std::current_exception());
    }
}

QCoro::Task<ReceiptPayload> ReceiptService::createReceipt(std::optional<QString> companyName,
                                                          QString customerName, QList<ReceiptItem> items,
                                                          QString paymentMethod) const {
    // The store takes the user from the session; this refuses a signed-out call before any request.
    _uid();
    try {
        const QString issuedAt = _localIso(m_clock->now());
        QJsonArray lines;
        for (const ReceiptItem& item : items)
            lines.append(QJsonObject{
                {u"name"_s, item.name()}, {u"quantity"_s, item.quantity()}, {u"price"_s, item.price()}});
        // Kept with the receipt, so it reads the same when opened again from the history.
        const QString company = companyName.value_or(QString()).trimmed();
        // A blank company name is sent as null, so "no issuer" has one form in the store.
        const QJsonObject params{{u"company_name"_s, company.isEmpty() ? QJsonValue() : QJsonValue(company)},
                                 {u"customer_name"_s, customerName},
                                 {u"date"_s, issuedAt},
                                 {u"payment_method"_s, paymentMethod},
                                 {u"items"_s, lines}};
        const QJsonValue id = co_await m_client->rpc(u"issue_receipt"_s, params);
        // toInteger() would quietly turn a value of another type into 0, so the type is checked
        // first.
        if (!id.isDouble())
            throw std::runtime_error("The new receipt's id is not a number");
        // The payload carries the name as the caller gave it, not the trimmed one; value_or()
        // copied it above, so it is still whole here.
        co_return ReceiptPayload{id.toInteger(), std::move(companyName)};
    } catch (const ReceiptServiceException&) {
        throw;
    } catch (const BackendError& error) {
        throw ReceiptServiceException(databaseErrorPrefix + error.message(), std::current_exception());
    } catch (...) {
        throw ReceiptServiceException(unexpectedMessage, std::current_exception());
    }
}
