#pragma once

#include <functional>
#include <utility>

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;

// One plotted chart of the analytics: a smooth line with a fading area under it, or groups of
// rounded bars. Horizontal grid lines at every step of the value axis, its labels at the start
// side and the point labels below; pointing at a point or bar shows its tooltip. In a right-to-left
// layout the whole chart mirrors: the first point stands at the right, the labels at the right.
class AnalyticsChart : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Line, Bars };
    struct Series {
        QList<double> values;
        QColor colour;
    };
    // One entry of the legend under the plot: a dot of the series' colour and its name.
    struct LegendEntry {
        QColor colour;
        QString text;
    };
    struct Content {
        Kind kind = Kind::Line;
        // One series for a line; one bar of each series per group for bars.
        QList<Series> series;
        // Below each point or group; an empty text leaves it unlabelled.
        QStringList labels;
        // The value axis' text and the width kept for it.
        std::function<QString(double)> axisText;
        int axisWidth = 56;
        // The tooltip of point `index` of series `series`.
        std::function<QString(int index, int series)> tooltip;
        int barWidth = 6;
        int barGap = 3;
        int barRadius = 3;
        // None: no legend row.
        QList<LegendEntry> legend;
    };

    explicit AnalyticsChart(QWidget* parent = nullptr);

    void setContent(Content content);
    // Each point's label and tooltip in order: the chart's accessible description.
    QString summary() const;
    void setColours(const QColor& grid, const QColor& text, const QColor& tooltipFill);

    // The point (or group) and series under the pointer, -1 when none; for tests.
    int touchedIndex() const { return m_touched; }
    int touchedSeries() const { return m_touchedSeries; }
    QString tooltipText() const;
    // Where point `index` of `series` is drawn: its top (a bar's) or its place (a point's).
    QPointF pointAt(int index, int series = 0) const;
    QStringList legendTexts() const;
    // Where the dot of legend entry `index` is drawn.
    QRectF legendDotAt(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF plotRect() const;
    double xOf(int index) const;
    double yOf(double value) const;
    QRectF barRect(int index, int series) const;
    int fullHeight() const;
    int count() const;

    Content m_content;
    // The value axis' steps and their texts, written once per content, not at every frame.
    QList<std::pair<double, QString>> m_axisLabels;
    double m_top = 1;
    double m_step = 1;
    QColor m_grid;
    QColor m_text;
    QColor m_tooltipFill;
    int m_touched = -1;
    int m_touchedSeries = -1;
    // 0 to 1: how far the values have grown in.
    double m_growth = 1;
    QVariantAnimation* m_grow = nullptr;
};
