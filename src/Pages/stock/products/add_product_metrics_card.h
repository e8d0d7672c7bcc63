#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/add_product_form.h"

#include <QList>
#include <QWidget>

class ElidedLabel;

// The product form's live figures, four in a row: profit per unit (green from 0, red below),
// margin, stock value and expected revenue (indigo). Money shows as the product screens write it.
//
// Object names: "metricValue_<0-3>".
class AddProductMetricsCard : public QWidget {
    Q_OBJECT

public:
    explicit AddProductMetricsCard(const Palette& palette, QWidget* parent = nullptr);

    void setFigures(const AddProductForm& form, const QString& currencySymbol);
    QString valueText(int index) const;
    QColor valueColour(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    QList<ElidedLabel*> m_values;
};
