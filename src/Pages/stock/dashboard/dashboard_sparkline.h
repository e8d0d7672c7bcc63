#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The small line of a key figure tile: a figure's own series, oldest first. It is drawn only from
// figures the dashboard has; fewer than two give no line at all, never a made-up one.
namespace DashboardSparkline {

// The values spread over the width, the lowest 2 pixels above the bottom and the highest 2 below
// the top; a flat series lies in the middle. Empty for fewer than two finite values.
QList<QPointF> points(const QList<double>& values, const QSizeF& size);
// The line through `points`: quadratic curves through the midpoints, then straight to the end.
QPainterPath line(const QList<QPointF>& points);
// Paints the line with its area filled at 8 % inside `area`, from right to left when `direction`
// says so; nothing when the values give no line.
void paint(QPainter& painter, const QRectF& area, const QColor& colour, const QList<double>& values,
           Qt::LayoutDirection direction);

} // namespace DashboardSparkline

// The line as a widget of its own, for rows that lay it out.
class DashboardSparklineView : public QWidget {
    Q_OBJECT

public:
    DashboardSparklineView(const QColor& colour, const QList<double>& values, QWidget* parent = nullptr);

    // Repaints only when the colour or the values change.
    void setLine(const QColor& colour, const QList<double>& values);
    const QColor& colour() const { return m_colour; }
    const QList<double>& values() const { return m_values; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    QList<double> m_values;
};
