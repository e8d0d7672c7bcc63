#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_catalogue.h"

#include <functional>
#include <optional>

#include <QList>
#include <QRect>
#include <QWidget>

// The header strip of the catalogue table: ten cells, "Product" to "Actions", with the relative
// widths 3, 2, 2, 2, 1, 2, 2, 2, 2 and a fixed 84 px, the same as the rows below. "Product",
// "Stock", "Buying", "Selling" and "Profit" sort (a click runs the sort action with their column);
// the current sort column shows in teal with an arrow, the others in slate grey.
//
// Object names: "productsTableHeader"; cells are found through cellRect().
class ProductTableHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int cellCount = 10;

    ProductTableHeader(const Palette& palette, std::function<void(ProductSortColumn)> onSort,
                       QWidget* parent = nullptr);

    void setSort(ProductSortColumn column, bool ascending);
    void setShopPalette(const Palette& palette);

    // The fixed texts and sort columns of the cells.
    static QString cellText(int cell);
    static std::optional<ProductSortColumn> cellColumn(int cell);
    // The cells of a row `width` wide, shared by the header and the rows: 16 px of padding each
    // side, the fixed actions cell at the end and the rest shared by weight.
    static QList<QRect> cellRects(int width, int height);
    QRect cellRect(int cell) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int cellAt(const QPoint& point) const;

    Palette m_palette;
    std::function<void(ProductSortColumn)> m_onSort;
    ProductSortColumn m_column = ProductSortColumn::name;
    bool m_ascending = true;
};
