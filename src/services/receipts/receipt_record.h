/*
 * Holds one receipt of the history list as plain values with no setters. fromMap fills it from a
 * row, and the display texts are derived from those values through ReceiptTexts.
 */
#pragma once

#include "services/receipts/receipt_texts.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One row of the receipt history.
class ReceiptRecord {
public:
    // Stores the values unchecked; the checks on a row happen in fromMap.
    ReceiptRecord(qint64 id, QString customerName, double total, QDateTime date, QString paymentMethod);

    // Throws std::invalid_argument for a row that does not read (see ReceiptTexts::readHeader).
    static ReceiptRecord fromMap(const QJsonObject& row);

    qint64 id() const { return m_id; }
    const QString& customerName() const { return m_customerName; }
    double total() const { return m_total; }
    const QDateTime& date() const { return m_date; }
    const QString& paymentMethod() const { return m_paymentMethod; }

    // These texts are built anew on each call, through the same helpers as ReceiptModel, so the
    // list and the receipt view show them alike.
    QString receiptNumber() const { return ReceiptTexts::receiptNumber(m_id); }
    QString formattedDate() const { return ReceiptTexts::formattedDate(m_date); }
    QString formattedTime() const { return ReceiptTexts::formattedTime(m_date); }
    QString paymentLabel() const { return ReceiptTexts::paymentLabel(m_paymentMethod); }

private:
    qint64 m_id;
    QString m_customerName;
    double m_total;
    QDateTime m_date;
    // The stored method, not the label shown; paymentLabel() derives that.
    QString m_paymentMethod;
};
