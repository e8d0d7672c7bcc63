/*
 * Maps each trend window to a fixed text; a value outside the three enumerators gives a null
 * QString.
 */
#include "services/stock/sales_trend_range.h"

using namespace Qt::StringLiterals;

QString toString(SalesTrendRange range) {
    switch (range) {
    case SalesTrendRange::day7:
        return u"SalesTrendRange.day7"_s;
    case SalesTrendRange::day30:
        return u"SalesTrendRange.day30"_s;
    case SalesTrendRange::month12:
        return u"SalesTrendRange.month12"_s;
    }
    return {};
}
