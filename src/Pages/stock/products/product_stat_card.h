#pragma once

#include "Pages/stock/common/palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

// What a stat card shows: an icon, a label, a value text and the two colours of its icon tile's
// gradient (top left to bottom right; the first also tints the shadow while hovered).
struct ProductStatSpec {
    char32_t icon = 0;
    QString label;
    QString value;
    QColor from;
    QColor to;
};

// A card of the catalogue's stats grid: a 46 × 46 gradient tile with the white icon, the value
// (large, bold) above the label. While the pointer is over it, it lifts by 3 px and its shadow
// takes the first gradient colour. It has no action.
class ProductStatCard : public QWidget {
    Q_OBJECT

public:
    ProductStatCard(const ProductStatSpec& look, const Palette& palette, QWidget* parent = nullptr);

    void setSpec(const ProductStatSpec& look);
    const ProductStatSpec& look() const { return m_spec; }
    void setShopPalette(const Palette& palette);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ProductStatSpec m_spec;
    Palette m_palette;
    bool m_hovered = false;
};
