#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The decorative line of the key figure tiles and the ranked rows. It carries no data: its ten
// points are a random walk seeded by the colour's 32-bit ARGB value, so one colour always draws
// the same line; with `up` the walk drifts upwards.
namespace DashboardSparkline {

inline constexpr int pointCount = 10;

// The generator's raw 32-bit output divided by 2^32, in [0, 1). A standard distribution is not
// used: its output differs between standard libraries, and the line must not.
QList<double> randomSeries(quint32 seed, int count);
// The ten points in an area of `size`, each kept 2 pixels inside the top and the bottom.
QList<QPointF> points(const QColor& colour, bool up, const QSizeF& size);
// The line through `points`: quadratic curves through the midpoints, then straight to the end.
QPainterPath line(const QList<QPointF>& points);
// Paints the line with its area filled at 8 % inside `area`, from right to left when `direction`
// says so.
void paint(QPainter& painter, const QRectF& area, const QColor& colour, bool up,
           Qt::LayoutDirection direction);

} // namespace DashboardSparkline

// The line as a widget of its own, for rows that lay it out.
class DashboardSparklineView : public QWidget {
    Q_OBJECT

public:
    DashboardSparklineView(const QColor& colour, bool up, QWidget* parent = nullptr);

    // Repaints only when the colour or the direction changes.
    void setLine(const QColor& colour, bool up);
    const QColor& colour() const { return m_colour; }
    bool up() const { return m_up; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    bool m_up;
};
