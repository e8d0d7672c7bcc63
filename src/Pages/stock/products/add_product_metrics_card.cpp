/*
 * Shows four figures of the product form side by side on a painted card. The constructor lays out
 * the captions and empty value labels, and setFigures fills them from a form. The card keeps no
 * copy of the form, so setFigures has to be called again after each change. The order of m_values
 * ties captions, figures and object names together.
 */
#include "Pages/stock/products/add_product_metrics_card.h"

#include "Pages/stock/products/product_line.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

AddProductMetricsCard::AddProductMetricsCard(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"metricsCard"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    // The order here fixes which index setFigures writes to: 0 is the profit, 1 the margin, 2 the
    // stock value and 3 the expected revenue.
    const QString keys[] = {u"addproduct_metric_profit_unit"_s, u"addproduct_metric_margin"_s,
                            u"addproduct_metric_stock_value"_s, u"addproduct_metric_expected_revenue"_s};
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        cell->addWidget(productLine(LangService::t(keys[i]), ProductPaint::font(T::Font::small),
                                    palette.textSecondary, this));
        auto* value =
            productLine(QString(), ProductPaint::font(T::Font::body + 1, true), palette.textPrimary, this);
        value->setObjectName(u"metricValue_%1"_s.arg(i));
        m_values.append(value);
        cell->addWidget(value);
        // Equal stretch shares the width evenly among the four cells, whatever the length of their
        // texts.
        row->addLayout(cell, 1);
    }
}

void AddProductMetricsCard::setFigures(const AddProductForm& form, const QString& currencySymbol) {
    const double effective = form.effectiveSellingPrice();
    // The sign is taken before any rounding for display, and breaking even counts as a gain.
    // Selling at 100 with 10% off and buying at 95 gives 90 - 95 = -5, so the profit takes the
    // profitDown colour.
    const bool gaining = effective - form.buyingPrice() >= 0;
    m_values.at(0)->setText(productMoney(currencySymbol, form.profitPerUnit()));
    m_values.at(0)->setColour(QColor(gaining ? T::Colour::profitUp : T::Colour::profitDown));
    m_values.at(1)->setText(AddProductForm::marginText(form.marginPercent()));
    // The margin keeps the plain text colour even when it is negative; only the profit changes
    // colour with its sign.
    m_values.at(1)->setColour(m_palette.textPrimary);
    m_values.at(2)->setText(productMoney(currencySymbol, form.inventoryValue()));
    m_values.at(2)->setColour(m_palette.textPrimary);
    m_values.at(3)->setText(productMoney(currencySymbol, form.expectedRevenue()));
    m_values.at(3)->setColour(m_palette.accentStrong);
}

QString AddProductMetricsCard::valueText(int index) const {
    // An index outside the list gives an empty text, and valueColour gives an invalid colour,
    // instead of a failed list access.
    return index >= 0 && index < m_values.size() ? m_values.at(index)->text() : QString();
}

QColor AddProductMetricsCard::valueColour(int index) const {
    return index >= 0 && index < m_values.size() ? m_values.at(index)->colour() : QColor();
}

void AddProductMetricsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The card draws its own background, so it needs no style sheet that its labels would inherit.
    ProductPaint::card(painter, rect(), 14, m_palette.surfaceAlt, m_palette.border);
}
