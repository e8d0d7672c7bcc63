#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QList>
#include <QWidget>

class ProductStatCard;

// The catalogue's grid of four stat cards (all products, low stock, out of stock, the average
// profit): four columns above 900 px of its own width, two above 560, else one; 14 px apart both
// ways, each card 2.5 times as wide as high. It does not scroll.
//
// Object names: "productsStat_<0-3>".
class ProductDesktopStats : public QWidget {
    Q_OBJECT

public:
    explicit ProductDesktopStats(const Palette& palette, QWidget* parent = nullptr);

    // `moneyText` is the average profit as the product screens write money.
    void setInputs(const ProductDesktopInputs& inputs, const QString& moneyText);
    void setShopPalette(const Palette& palette);

    // The number of columns at `width`.
    static int columnsFor(int width);
    int columns() const { return columnsFor(width()); }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<ProductStatCard*> m_cards;
};
