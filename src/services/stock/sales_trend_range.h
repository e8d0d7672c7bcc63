#pragma once

#include <QString>

// The trend card's window: the last 7 days, the last 30 days or the last 12 months, today's
// day or month last.
enum class SalesTrendRange { day7, day30, month12 };

// "SalesTrendRange.day7", "SalesTrendRange.day30", "SalesTrendRange.month12".
QString toString(SalesTrendRange range);
