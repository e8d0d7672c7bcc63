/*
 * Turns one sale's values into the texts and colours shown for it. The stock level is first
 * reduced to a StockState, and the status key and pill colours are chosen from that state, so they
 * agree with each other. Amounts go through a money format built from the currency preferences,
 * while dates and the discount use the shown language's locale. Nothing is stored between calls.
 */
#include "Pages/stock/history/sales_history_format.h"

#include "Pages/stock/history/sales_history_theme.h"
#include "providers/currency_provider.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace SalesHistoryFormat {

namespace T = SalesHistoryTheme;

StockState stockState(const SaleRecord& sale) {
    // Out is tested before low, so a sale that met both tests would count as out.
    if (sale.isOutOfStock())
        return StockState::Out;
    return sale.isLowStock() ? StockState::Low : StockState::In;
}

QColor stockColour(const SaleRecord& sale, const QColor& neutral) {
    switch (stockState(sale)) {
    case StockState::Out:
        return QColor::fromRgb(T::red);
    case StockState::Low:
        return QColor::fromRgb(T::amber);
    case StockState::In:
        break;
    }
    return neutral;
}

QString statusKey(StockState state) {
    switch (state) {
    case StockState::Out:
        return u"sales_history_status_out_of_stock"_s;
    case StockState::Low:
        return u"sales_history_low_stock"_s;
    case StockState::In:
        break;
    }
    return u"sales_history_status_in_stock"_s;
}

QColor statusText(StockState state) {
    return QColor::fromRgb(state == StockState::Out   ? T::redText
                           : state == StockState::Low ? T::amberText
                                                      : T::greenText);
}

QColor statusFill(StockState state) {
    return QColor::fromRgb(state == StockState::Out   ? T::redTint
                           : state == StockState::Low ? T::amberTint
                                                      : T::greenTint);
}

namespace {
// Built anew on each call from the preferences found through `context`, so a changed currency
// shows at the next call.
MoneyFormat formatOf(const QObject* context) {
    const UserPreferences& prefs = CurrencyProvider::of(context).prefs();
    return MoneyFormat(prefs.currencyLocale(), prefs.currencySymbol());
}
} // namespace

QString money(const QObject* context, double amount) {
    return formatOf(context).formatExact(amount);
}

QString summary(const QObject* context, double amount) {
    return formatOf(context).format(amount);
}

QString discount(const SaleRecord& sale) {
    // The negated test sends zero, negative and NaN discounts to the dash; 12.5 goes on and is
    // rounded to 13%.
    if (!(sale.discountPercent > 0))
        return u"—"_s;
    return LangService::locale().toString(qint64(std::round(sale.discountPercent))) + u'%';
}

QColor discountColour(const SaleRecord& sale, const QColor& neutral) {
    return sale.discountPercent > 0 ? QColor::fromRgb(T::amber) : neutral;
}

QColor profitColour(const SaleRecord& sale) {
    // A profit of exactly 0 is green.
    return QColor::fromRgb(sale.profit() >= 0 ? T::green : T::red);
}

QString count(qint64 value) {
    // In the digits and grouping of the amounts beside it.
    return LangService::count(value, CurrencyProvider::of(nullptr).fmt().locale());
}

QString longDate(const QDateTime& at) {
    // Converted before formatting, as toString() prints the time in whatever zone the value
    // carries.
    return LangService::locale().toString(at.toLocalTime(), u"dd MMM yyyy • hh:mm AP"_s);
}

QString shortDate(const QDateTime& at) {
    return LangService::locale().toString(at.toLocalTime(), u"dd MMM, hh:mm AP"_s);
}

QString barcode(const SaleRecord& sale, const QString& none) {
    const QString code = sale.barcodeText();
    return code.isEmpty() ? none : code;
}

} // namespace SalesHistoryFormat
