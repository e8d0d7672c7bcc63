#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/receipts/paginated_receipts.h"
#include "services/receipts/receipt_item.h"
#include "services/receipts/receipt_payload.h"
#include "services/receipts/receipt_service_exception.h"

#include <optional>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// Lists the signed-in user's receipts page by page and issues new ones. A call reads the client
// only before its first wait, so it may outlive the service object.
class ReceiptService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("Not authenticated.");
    static inline const QString databaseErrorPrefix = QStringLiteral("Database error: ");
    static inline const QString loadFailedMessage = QStringLiteral("Could not load receipts.");
    static inline const QString unexpectedMessage = QStringLiteral("Unexpected error. Please try again.");
    static constexpr int pageSize = 20;

    // "Now" comes from `clock`.
    explicit ReceiptService(Client& client = supabase(), Clock& clock = systemClock());

    // Newest first, rows offset to offset + 19; a search that is not blank matches the buyer's name
    // case-insensitively as plain text.
    QCoro::Task<PaginatedReceipts> getReceipts(int offset,
                                               std::optional<QString> search = std::nullopt) const;
    // Issues the receipt and its lines at once; items must not be empty.
    QCoro::Task<ReceiptPayload> createReceipt(std::optional<QString> companyName, QString customerName,
                                              QList<ReceiptItem> items, QString paymentMethod) const;

    // The session's user id; throws ReceiptServiceException notAuthenticatedMessage without one.
    QString _uid() const;
    // "%" + search + "%" with "\", "%" and "_" escaped so they match themselves.
    static QString _containsPattern(const QString& search);
    // The local time as ISO text without an offset: yyyy-MM-ddTHH:mm:ss.zzz.
    static QString _localIso(const QDateTime& time);

private:
    Client* m_client;
    Clock* m_clock;
};
