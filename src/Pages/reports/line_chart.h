#pragma once

#include "Pages/reports/chart_scale.h"
#include "providers/money_format.h"

#include <optional>

#include <QColor>
#include <QStringList>
#include <QWidget>

// One line through a few monthly amounts, with white dots, the area under it fading out, the money
// axis on the left and the months below. The pointer over the plot shows the nearest amount.
class LineChart : public QWidget {
    Q_OBJECT

public:
    explicit LineChart(QWidget* parent = nullptr);

    void setData(const QList<double>& values, const QStringList& labels, const QColor& colour,
                 const MoneyFormat& money);

    const QList<double>& values() const { return m_values; }
    const QStringList& labels() const { return m_labels; }
    QColor colour() const { return m_colour; }
    ChartScale::ValueAxis axis() const { return m_axis; }
    // The point under the pointer, while there is one.
    std::optional<int> touchedIndex() const { return m_touched; }
    // The touched point's amount in the money format; empty without one.
    QString tooltipText() const;

    QRectF plotRect() const;
    QPointF pointAt(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void touch(const QPointF& position);
    void setTouched(std::optional<int> index);
    double lineLeft() const;
    double lineRight() const;

    QList<double> m_values;
    QStringList m_labels;
    QColor m_colour;
    MoneyFormat m_money;
    ChartScale::ValueAxis m_axis;
    std::optional<int> m_touched;
};
