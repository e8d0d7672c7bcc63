#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QList>
#include <QScrollArea>

class ElidedLabel;
class ProductSidebarFilterTile;
class QLabel;

// The catalogue's wide sidebar: the title and the product count, a card of three counts (all,
// low stock, out of stock), two quick actions (add, refresh) and the four filter tiles. It is 208
// px wide when compact, 260 otherwise, and scrolls on its own.
//
// Object names: "productsSidebar", "sidebarCount", "sidebarStat_<0-2>" (value labels),
// "sidebarAdd", "sidebarRefresh", "sidebarFilter_<0-3>".
class ProductDesktopSidebar : public QScrollArea {
    Q_OBJECT

public:
    ProductDesktopSidebar(const Palette& palette, const ProductDesktopActions& actions,
                          QWidget* parent = nullptr);

    void setInputs(const ProductDesktopInputs& inputs);
    void setShopPalette(const Palette& palette);

private:
    QWidget* statRow(int index, char32_t icon, const QColor& colour, const QString& label);
    void restyle();

    Palette m_palette;
    ProductDesktopActions m_actions;
    QWidget* m_body;
    QLabel* m_title;
    QLabel* m_count;
    QWidget* m_card;
    QList<ElidedLabel*> m_statLabels;
    QList<QLabel*> m_statValues;
    QList<QWidget*> m_statTiles;
    QList<QColor> m_statColours;
    QList<QWidget*> m_buttons;
    QList<ProductSidebarFilterTile*> m_tiles;
};
