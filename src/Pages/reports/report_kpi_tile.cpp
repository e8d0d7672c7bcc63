/*
 * Stacks an icon, an amount and its label into one tile, with a single colour for the icon, its
 * tint and the amount. The texts come in ready formatted and are fixed at construction, which is
 * why the accessible name can be set once there.
 */
#include "Pages/reports/report_kpi_tile.h"

#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/elided_label.h"

#include <QVBoxLayout>

namespace T = ReportsTheme::Kpi;

ReportKpiTile::ReportKpiTile(char32_t icon, const QString& label, const QString& value, QRgb colour,
                             QWidget* parent)
    : QWidget(parent)
    , m_label(reportsLine(label, T::labelSize, false, T::label, this))
    , m_value(reportsLine(value, T::valueSize, true, colour, this))
    , m_colour(QColor::fromRgba(colour)) {
    m_label->setObjectName(QStringLiteral("kpiLabel"));
    m_value->setObjectName(QStringLiteral("kpiValue"));
    QColor tint = m_colour;
    tint.setAlpha(T::iconTintAlpha);
    // A radius of half the box turns the square into a circle: a box of 36 gets a radius of 18.
    auto* glyph = reportsTile(icon, T::iconSize, m_colour, T::iconBox, T::iconBox / 2, tint, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::padding, T::padding, T::padding, T::padding);
    column->setSpacing(6);
    column->addWidget(glyph, 0, Qt::AlignLeft);
    // Together with the column's spacing of 6 this puts 8 pixels between icon and amount.
    column->addSpacing(2);
    column->addWidget(m_value);
    column->addWidget(m_label);
    // The width hint is ignored, so a long amount cannot make its tile claim more of a row than
    // its neighbours.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The figure as one text for a screen reader: "Income €166".
    setAccessibleName(label + QLatin1Char(' ') + value);
}

QString ReportKpiTile::label() const {
    return m_label->text();
}

QString ReportKpiTile::value() const {
    return m_value->text();
}
