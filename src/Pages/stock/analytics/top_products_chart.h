#pragma once

#include "services/stock/sales_chart_data.h"

#include <functional>

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

// The best sellers as a ranked list: "#1", the name (one line, cut with an ellipsis), the units
// sold, a bar filled to the units' share of the best seller's, and the revenue below it. The bars
// grow in when shown. Mirrors in a right-to-left layout.
class TopProductsChart : public QWidget {
    Q_OBJECT

public:
    explicit TopProductsChart(QWidget* parent = nullptr);

    // `units` writes "<n> sold", `money` the revenue.
    void setProducts(const QList<TopSellingProduct>& products, std::function<QString(qint64)> units,
                     std::function<QString(double)> money);
    void setColours(const QColor& text, const QColor& muted, const QColor& bar, const QColor& track);

    // The fill of row `index`'s bar, 0 to 1, once grown.
    double fractionOf(int index) const;
    // The name as drawn in a row as wide as the widget.
    QString shownName(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect nameRect(int row) const;
    // The names cut to the rows of the current width.
    void elideNames() const;

    QList<TopSellingProduct> m_products;
    // Each row's texts, written once per content rather than at every frame of the growth.
    QStringList m_unitTexts;
    QStringList m_moneyTexts;
    QList<int> m_unitWidths;
    mutable QStringList m_shownNames;
    mutable int m_namesWidth = -1;
    double m_scale = 1;
    QColor m_text;
    QColor m_muted;
    QColor m_bar;
    QColor m_track;
    double m_growth = 1;
    QVariantAnimation* m_grow = nullptr;
};
