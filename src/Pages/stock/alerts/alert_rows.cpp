/*
 * Fills in the AlertRow constructor for five kinds of product alert, passing the icon, colours,
 * name, subtitle, badge and button. A null badge or button means the row goes without that part.
 * The subtitle builders are static, so they can run in the initialiser list, before the row itself
 * exists.
 */
#include "Pages/stock/alerts/alert_rows.h"

#include "Pages/stock/alerts/alert_pill.h"
#include "Pages/stock/common/shop_money.h"
#include "services/lang_service.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Status = AlertsTheme::Status;
namespace Icons = AlertsTheme::Icons;

namespace {
// QColor::fromRgb() ignores the alpha bits of the value, so the icon, text and tint colours come
// out fully opaque.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}
} // namespace

LowStockRow::LowStockRow(const AlertItem& item, std::function<void()> onReorder,
                         const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(Icons::warning, rgb(Status::lowRowIcon), rgb(Status::lowTint), item.name, subtitleOf(item),
               AlertRows::badge(LangService::t(u"alerts_low_stock"_s), rgb(Status::lowBadgeText),
                                rgb(Status::lowTint)),
               AlertRows::reorderButton(std::move(onReorder), colours), colours, parent) {
    setObjectName(u"alertLowStockRow"_s);
}

// One locale serves both numbers, so stock and threshold show the same kind of digits. With 3 in
// stock and a reorder level of 10, the plural text for 3 is followed by a dot, the threshold word
// and 10.
QString LowStockRow::subtitleOf(const AlertItem& item) {
    const QLocale figures = Shop::figures(nullptr);
    return LangService::plural(u"alerts_units_left"_s, item.stockQuantity, figures) + u" · "_s +
           LangService::t(u"alerts_threshold"_s) + u' ' +
           LangService::withDigitsOf(QString::number(item.reorderLevel), figures);
}

OutOfStockRow::OutOfStockRow(const AlertItem& item, std::function<void()> onReorder,
                             const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(Icons::noCart, rgb(Status::outColour), rgb(Status::outTint), item.name,
               LangService::t(u"alerts_no_units_remaining"_s),
               AlertRows::badge(LangService::t(u"alerts_out_of_stock"_s), rgb(Status::outColour),
                                rgb(Status::outTint)),
               AlertRows::reorderButton(std::move(onReorder), colours), colours, parent) {
    setObjectName(u"alertOutOfStockRow"_s);
}

FastSellingRow::FastSellingRow(const AlertItem& item, const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(Icons::bolt, rgb(Status::fastColour), rgb(Status::fastTint), item.name, subtitleOf(item),
               AlertRows::badge(LangService::t(u"alerts_fast_selling"_s), rgb(Status::fastColour),
                                rgb(Status::fastTint)),
               nullptr, colours, parent) {
    setObjectName(u"alertFastSellingRow"_s);
}

QString FastSellingRow::subtitleOf(const AlertItem& item) {
    // The number is put into the text first and the finished string then goes through
    // Shop::digits(), unlike the low-stock row, which hands its locale to plural().
    return Shop::digits(nullptr, LangService::plural(u"alerts_units_sold_week"_s, item.unitsSold));
}

DeadStockRow::DeadStockRow(const AlertItem& item, const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(Icons::noEntry, rgb(Status::deadColour), rgb(Status::deadTint), item.name, subtitleOf(item),
               AlertRows::badge(LangService::t(u"alerts_dead_stock"_s), rgb(Status::deadColour),
                                rgb(Status::deadTint)),
               nullptr, colours, parent) {
    setObjectName(u"alertDeadStockRow"_s);
}

QString DeadStockRow::subtitleOf(const AlertItem& item) {
    return Shop::digits(nullptr, LangService::plural(u"alerts_units_unsold_month"_s, item.stockQuantity));
}

ReorderRow::ReorderRow(const AlertItem& item, std::function<void()> onReorder,
                       const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(Icons::lorry, rgb(Status::reorderColour), rgb(Status::reorderTint), item.name,
               subtitleOf(item), nullptr, AlertRows::reorderButton(std::move(onReorder), colours), colours,
               parent) {
    setObjectName(u"alertReorderRow"_s);
}

// The quantity is formatted as a plain integer and then given the locale's digits, while the
// locale itself formats the average. An average of 3.46 is rounded to one decimal, 3.5, with the
// decimal sign of that locale.
QString ReorderRow::subtitleOf(const AlertItem& item) {
    const QLocale figures = Shop::figures(nullptr);
    return LangService::t(u"alerts_suggested_qty"_s) + u' ' +
           LangService::withDigitsOf(QString::number(item.suggestedQuantity), figures) + u"  ·  "_s +
           LangService::t(u"alerts_weekly_avg"_s) + u' ' + figures.toString(item.weeklySales, 'f', 1);
}
