#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// What the history, the form's result and the view show the same way.
namespace ReceiptTexts {

enum class PaymentIcon { Money, QrCode, CreditCard };

// "#" + the id padded with zeros to six digits; a longer id is not cut.
QString receiptNumber(qint64 id);
// "5 Mar 2025", as the shown language writes the day, month and year ("5 मार्च 2025").
QString formattedDate(const QDateTime& date);
// "12:05 AM", "1:30 PM", as the shown language writes them.
QString formattedTime(const QDateTime& date);
// Case-insensitive: "upi" gives "UPI", "card" gives "Card", anything else "Cash".
QString paymentLabel(const QString& method);
PaymentIcon paymentIcon(const QString& method);

// Reads the columns every receipt header shares; throws std::invalid_argument for a missing or
// mistyped column. `date` is converted to local time.
struct Header {
    qint64 id = 0;
    QString customerName;
    double total = 0;
    QDateTime date;
    QString paymentMethod;
    // The issuer kept with the receipt; none for receipts issued before it was kept.
    std::optional<QString> companyName;
};
Header readHeader(const QJsonObject& row);
// An integer column; throws std::invalid_argument otherwise.
qint64 requiredInteger(const QJsonObject& row, const QString& column);
QString requiredText(const QJsonObject& row, const QString& column);
double requiredNumber(const QJsonObject& row, const QString& column);

} // namespace ReceiptTexts
