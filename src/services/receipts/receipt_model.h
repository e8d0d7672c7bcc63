#pragma once

#include "services/receipts/receipt_item_model.h"
#include "services/receipts/receipt_texts.h"

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// One stored receipt with its lines in the order they were issued, for the receipt view.
class ReceiptModel {
public:
    ReceiptModel(qint64 id, QString customerName, double total, QDateTime date, QString paymentMethod,
                 QList<ReceiptItemModel> items, std::optional<QString> companyName = std::nullopt);

    // The header row read as ReceiptRecord::fromMap reads it, with the lines given.
    static ReceiptModel fromMap(const QJsonObject& header, QList<ReceiptItemModel> items);

    qint64 id() const { return m_id; }
    const QString& customerName() const { return m_customerName; }
    double total() const { return m_total; }
    const QDateTime& date() const { return m_date; }
    const QString& paymentMethod() const { return m_paymentMethod; }
    const QList<ReceiptItemModel>& items() const { return m_items; }
    // The issuer kept with the receipt; none for receipts issued before it was kept.
    const std::optional<QString>& companyName() const { return m_companyName; }

    QString receiptNumber() const { return ReceiptTexts::receiptNumber(m_id); }
    QString formattedDate() const { return ReceiptTexts::formattedDate(m_date); }
    QString formattedTime() const { return ReceiptTexts::formattedTime(m_date); }
    QString paymentLabel() const { return ReceiptTexts::paymentLabel(m_paymentMethod); }
    ReceiptTexts::PaymentIcon paymentIcon() const { return ReceiptTexts::paymentIcon(m_paymentMethod); }

private:
    qint64 m_id;
    QString m_customerName;
    double m_total;
    QDateTime m_date;
    QString m_paymentMethod;
    QList<ReceiptItemModel> m_items;
    std::optional<QString> m_companyName;
};
