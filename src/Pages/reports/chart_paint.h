#pragma once

#include "Pages/reports/chart_scale.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

class MoneyFormat;
class QPainter;

// Drawing shared by the line and bar charts: the money axis with its faint grid, the month axis
// and the dark tooltip.
namespace ChartPaint {

// The axis font at its pixel size, or smaller (down to a floor) so the widest label fits `width`.
QFont axisFont(const QFont& base, const QStringList& labels, int width);
// Horizontal grid lines across `plot` and their money labels in the `labelWidth` column left of it.
void valueAxis(QPainter& painter, const QRectF& plot, const ChartScale::ValueAxis& axis,
               const MoneyFormat& money, int labelWidth);
// Each label centred under its x, in the band from `top` that is `height` high.
void monthAxis(QPainter& painter, const QList<double>& xs, const QStringList& labels, double top,
               double height);
// `text` (lines split at "\n") on the dark tooltip over `anchor`, kept inside `bounds`.
void tooltip(QPainter& painter, const QRectF& bounds, const QPointF& anchor, const QString& text);

} // namespace ChartPaint
