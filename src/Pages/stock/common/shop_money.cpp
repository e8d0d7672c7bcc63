/*
 * Formats amounts, digits and counts through the currency provider found from the context object.
 * The format is fetched on every call, so the next call after a currency change uses the new one.
 */
#include "Pages/stock/common/shop_money.h"

#include "providers/currency_provider.h"
#include "services/lang_service.h"

namespace Shop {

QString _tzs(const QObject* context, double amount) {
    return CurrencyProvider::of(context).fmt().format(amount);
}

QLocale figures(const QObject* context) {
    return CurrencyProvider::of(context).fmt().locale();
}

QString digits(const QObject* context, const QString& text) {
    return LangService::withDigitsOf(text, figures(context));
}

QString count(const QObject* context, qint64 value) {
    return LangService::count(value, figures(context));
}

} // namespace Shop
