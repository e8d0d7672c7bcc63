/*
 * Holds the fixed table behind the strip and the panels: each entry ties one QuickTool value to
 * its name, icon, colour and language keys. The list is built on the first call of all() and
 * shared from then on, and of() finds an entry by its position, so the order of the table is part
 * of its meaning.
 */
#include "Pages/stock/calculator/quick_tool_meta.h"

#include "Pages/stock/calculator/calculator_theme.h"

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

// Returns a reference to a function-local static, so callers may keep references to entries.
const QList<QuickToolMeta>& QuickToolMeta::all() {
    static const QList<QuickToolMeta> tools{
        {QuickTool::change, u"change"_s, u"💵"_s, u"calculator_change"_s, u"calculator_change_subtitle"_s,
         T::green, u"calculator_change_calculator_title"_s, u"calculator_bill_amount"_s,
         u"calculator_customer_paid"_s, QString()},
        {QuickTool::discount, u"discount"_s, u"🏷"_s, u"calculator_discount"_s,
         u"calculator_discount_subtitle"_s, T::amber, u"calculator_discount_calculator_title"_s,
         u"calculator_original_price"_s, u"calculator_discount"_s, u"%"_s},
        {QuickTool::profit, u"profit"_s, u"📈"_s, u"calculator_profit"_s, u"calculator_profit_subtitle"_s,
         T::violet, u"calculator_profit_calculator_title"_s, u"calculator_buying_price"_s,
         u"calculator_selling_price"_s, QString()},
        {QuickTool::markup, u"markup"_s, u"📊"_s, u"calculator_markup"_s, u"calculator_markup_subtitle"_s,
         T::blue, u"calculator_markup_calculator_title"_s, u"calculator_cost_price"_s,
         u"calculator_markup_pct"_s, u"%"_s},
        {QuickTool::tax, u"tax"_s, u"%"_s, u"calculator_tax"_s, u"calculator_tax_subtitle"_s, T::teal,
         u"calculator_tax_calculator_title"_s, u"calculator_amount"_s, u"calculator_tax_rate"_s, u"%"_s},
        {QuickTool::quantity, u"quantity"_s, u"🛒"_s, u"calculator_quantity"_s,
         u"calculator_quantity_subtitle"_s, T::orange, u"calculator_quantity_price_title"_s,
         u"calculator_unit_price"_s, u"calculator_quantity"_s, QString()},
    };
    return tools;
}

// Uses the enum value as the index, so the rows must stand in the enum's order. A new tool needs
// its row at the matching place.
const QuickToolMeta& QuickToolMeta::of(QuickTool tool) {
    return all().at(int(tool));
}
