#pragma once

#include "services/stock/sale_record.h"

#include <QColor>
#include <QString>

class QObject;

// The texts and colours every layout of the sales history shows a sale with, in the shown
// language and the user's money format.
namespace SalesHistoryFormat {

enum class StockState { Out, Low, In };

// Out at 0, low from 1 to the reorder level, in otherwise (a negative stock included).
StockState stockState(const SaleRecord& sale);
// The stock figure's colour: red when out, amber when low, `neutral` otherwise.
QColor stockColour(const SaleRecord& sale, const QColor& neutral);
// The status pill's text key, text colour and fill.
QString statusKey(StockState state);
QColor statusText(StockState state);
QColor statusFill(StockState state);

// An individual amount, exact to the cent (the table, the cards, the panel).
QString money(const QObject* context, double amount);
// A period's sum in whole units (the period cards).
QString summary(const QObject* context, double amount);
// The discount rounded to a whole percent, or "—" when there is none.
QString discount(const SaleRecord& sale);
QColor discountColour(const SaleRecord& sale, const QColor& neutral);
QColor profitColour(const SaleRecord& sale);
// A whole number in the shown language's digits.
QString count(qint64 value);
// "dd MMM yyyy • hh:mm AM" and the short "dd MMM, hh:mm AM", in local time and the shown language.
QString longDate(const QDateTime& at);
QString shortDate(const QDateTime& at);
// The barcode, or `none` when there is no barcode.
QString barcode(const SaleRecord& sale, const QString& none);

} // namespace SalesHistoryFormat
