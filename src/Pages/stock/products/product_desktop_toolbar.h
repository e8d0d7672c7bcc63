#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QWidget>

class ProductAddButton;
class ProductDropdownPill;
class ProductSearchText;
class ProductToolbarIconButton;
class QLabel;
class QLineEdit;
class IconGlyph;

// The catalogue's wide toolbar, every control 46 px high: the search box (bound to the page's
// search text, with a "⌃F" key cap), the filter pill, the sort pill (an up arrow when ascending,
// a down arrow otherwise; choosing the current column again reverses it), refresh and add.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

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
};
