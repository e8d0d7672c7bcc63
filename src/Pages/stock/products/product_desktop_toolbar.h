#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QWidget>

class ProductAddButton;
class ProductDropdownPill;
class ProductSearchText;
class ProductToolbarIconButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class IconGlyph;

// The catalogue's wide toolbar, every control 46 px high: the search box (bound to the page's
// search text, with a "⌃F" key cap), the filter pill, the sort pill (an up arrow when ascending,
// a down arrow otherwise; choosing the current column again reverses it), refresh and add. Where
// one row would squeeze the search box below its usable width, the search box takes a row of its
// own above the others, so every control stays whole.
//
// Object names: "productsSearchBox", "productsSearchField", "productsSearchKey",
// "productsFilterPill", "productsSortPill", "productsRefreshButton", "productsAddButton".
class ProductDesktopToolbar : public QWidget {
    Q_OBJECT

public:
    ProductDesktopToolbar(ProductSearchText* searchText, const Palette& palette,
                          const ProductDesktopActions& actions, QWidget* parent = nullptr);

    void setInputs(const ProductDesktopInputs& inputs);
    void setShopPalette(const Palette& palette);
    QLineEdit* searchField() const { return m_field; }
    // Whether the search box sits on a row of its own.
    bool isStacked() const { return m_stacked; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void arrange(int width);

    Palette m_palette;
    ProductDesktopActions m_actions;
    QWidget* m_searchBox;
    IconGlyph* m_searchIcon;
    QLineEdit* m_field;
    QLabel* m_key;
    ProductDropdownPill* m_filter;
    ProductDropdownPill* m_sort;
    ProductToolbarIconButton* m_refresh;
    ProductAddButton* m_add;
    QBoxLayout* m_topRow;
    QBoxLayout* m_controlsRow;
    bool m_stacked = false;
};
