#include "Pages/stock/common/shop_money.h"

#include "providers/currency_provider.h"

namespace Shop {

QString _tzs(const QObject* context, double amount) {
    return CurrencyProvider::of(context).fmt().format(amount);
}

} // namespace Shop
