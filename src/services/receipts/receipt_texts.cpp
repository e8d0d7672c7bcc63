/*
 * Turns receipt values into display text and reads the columns of a receipt row with strict type
 * checks. Formatting goes through LangService for both the locale and the translated words, with
 * fallbacks passed along for tables that lack a word. readHeader() builds on the required...
 * readers, and each failed check ends in unreadable(), which names the column.
 */
#include "services/receipts/receipt_texts.h"

#include "services/lang_service.h"

#include <cmath>
#include <stdexcept>

#include <QJsonValue>
#include <QLocale>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace ReceiptTexts {

namespace {

// Marked [[noreturn]], so the code after a failed check may rely on the value having the right
// type.
[[noreturn]] void unreadable(const QString& column) {
    throw std::invalid_argument(QString(u"Unreadable receipt column \""_s + column + u'"').toStdString());
}

} // namespace

QString receiptNumber(qint64 id) {
    return u"#"_s + QString::number(id).rightJustified(6, u'0');
}

QString formattedDate(const QDateTime& date) {
    return LangService::locale().toString(date.date(), u"d MMM yyyy"_s);
}

QString formattedTime(const QDateTime& date) {
    const QLocale locale = LangService::locale();
    const QTime time = date.time();
    // The platform's Hindi data writes the day half in Latin letters ("PM"), so the tables name
    // it; the platform's own text stays where a table has none.
    const QString half = time.hour() < 12
                             ? LangService::t(u"receipt_time_am"_s, {}, locale.amText().toUpper())
                             : LangService::t(u"receipt_time_pm"_s, {}, locale.pmText().toUpper());
    // Without a day-half marker "h" counts to 23, so the twelve-hour clock is written out.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // Only hour and minute are handed to the locale, which writes the digits. 00:05 becomes hour
    // 12 with the morning text, 13:30 becomes 1:30 with the afternoon text.
    return locale.toString(QTime(hour, time.minute()), u"h:mm"_s) + u' ' + half;
}

QString paymentLabel(const QString& method) {
    // The label is derived from the icon, so the two cannot disagree about a method; a new method
    // has to be added to paymentIcon() first.
    switch (paymentIcon(method)) {
    // The English names stay the answer where no table is loaded.
    case PaymentIcon::QrCode:
        return LangService::t(u"receipt_pay_upi"_s, {}, u"UPI"_s);
    case PaymentIcon::CreditCard:
        return LangService::t(u"receipt_pay_card"_s, {}, u"Card"_s);
    case PaymentIcon::Money:
        break;
    }
    return LangService::t(u"receipt_pay_cash"_s, {}, u"Cash"_s);
}

PaymentIcon paymentIcon(const QString& method) {
    const QString lower = method.toLower();
    if (lower == u"upi"_s)
        return PaymentIcon::QrCode;
    if (lower == u"card"_s)
        return PaymentIcon::CreditCard;
    // An empty or unknown method counts as cash.
    return PaymentIcon::Money;
}

qint64 requiredInteger(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isDouble())
        unreadable(column);
    // isDouble() holds for whole numbers too. One held as a 64-bit integer is returned from here
    // directly, since going through double would round large ids.
    if (const QVariant exact = value.toVariant(); exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double number = value.toDouble();
    // A whole number held as a double is accepted, so 12.0 gives 12 and 12.5 fails. The limit
    // stays just below 2^53, beyond which doubles skip whole numbers and the id could be off by
    // one.
    if (number != std::trunc(number) || std::abs(number) > 9.0e15)
        unreadable(column);
    return qint64(number);
}

QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isString())
        unreadable(column);
    return value.toString();
}

double requiredNumber(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isDouble())
        unreadable(column);
    return value.toDouble();
}

Header readHeader(const QJsonObject& row) {
    Header header;
    header.id = requiredInteger(row, u"id"_s);
    header.customerName = requiredText(row, u"customer_name"_s);
    header.total = requiredNumber(row, u"total"_s);
    const QDateTime date = QDateTime::fromString(requiredText(row, u"date"_s), Qt::ISODateWithMs);
    if (!date.isValid())
        unreadable(u"date"_s);
    // A text with "Z" or an offset is moved to local time here; one without an offset was parsed
    // as local and keeps its clock time.
    header.date = date.toLocalTime();
    const QJsonValue method = row.value(u"payment_method"_s);
    // A missing or null method reads as cash, but a value of another type is still an error.
    if (method.isNull() || method.isUndefined())
        header.paymentMethod = u"cash"_s;
    else if (method.isString())
        header.paymentMethod = method.toString();
    else
        unreadable(u"payment_method"_s);
    const QJsonValue company = row.value(u"company_name"_s);
    // Null and a missing column both leave companyName unset, so a query that does not select the
    // column can use this reader too.
    if (company.isString())
        header.companyName = company.toString();
    else if (!company.isNull() && !company.isUndefined())
        unreadable(u"company_name"_s);
    return header;
}

} // namespace ReceiptTexts
