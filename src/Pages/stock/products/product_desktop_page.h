#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QWidget>

class ProductDesktopSidebar;
class ProductDesktopStats;
class ProductDesktopTable;
class ProductDesktopToolbar;
class ProductSearchText;
class ProductStateMessage;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The products page's view from 800 px of width, without state of its own: the sidebar at the
// left and, to its right, a content column at most 1600 px wide holding the toolbar and a
// scrolling area with the stats grid and the table area (a spinner while loading, else the error
// with a retry, else "products_no_products", else the table). Scrolling near the end of the table,
// or a table that ends inside the page, asks the next page. Where the stats take one column, the
// table area comes first and the stats follow it. Every user action goes to the
// page's actions; setInputs() shows the page's state as it is now.
//
// Object names: "productDesktopPage", "productsContent", "productsScroll", "productsTableArea".
class ProductDesktopPage : public QWidget {
    Q_OBJECT

public:
    ProductDesktopPage(const ProductDesktopInputs& inputs, ProductSearchText* searchText,
                       const ProductDesktopActions& actions, const Palette& palette,
                       QWidget* parent = nullptr);

    void setInputs(const ProductDesktopInputs& inputs);
    const ProductDesktopInputs& inputs() const { return m_inputs; }
    void setShopPalette(const Palette& palette);

    // The search field: the target of Ctrl+F.
    QLineEdit* searchField() const;
    ProductDesktopSidebar* sidebar() const { return m_sidebar; }
    ProductDesktopToolbar* toolbar() const { return m_toolbar; }
    ProductDesktopStats* stats() const { return m_stats; }
    ProductDesktopTable* table() const { return m_table; }
    ProductStateMessage* stateMessage() const { return m_message; }
    // Whether the table (and not a state message) is shown.
    bool showsTable() const;
    // Whether the table area sits above the stats.
    bool listFirst() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's own sheets; its parts style themselves.
    void restyle();
    void refresh();
    void order();
    // Asks the next page when the scroll area shows the end of the list.
    void askMoreNearEnd();

    // How close to the end, in pixels, the next page is asked.
    static constexpr int kMoreMargin = 400;

    ProductDesktopInputs m_inputs;
    ProductDesktopActions m_actions;
    Palette m_palette;
    ProductDesktopSidebar* m_sidebar;
    QWidget* m_sidebarLine;
    ProductDesktopToolbar* m_toolbar;
    QScrollArea* m_scroll;
    QWidget* m_scrollBody;
    QVBoxLayout* m_body;
    ProductDesktopStats* m_stats;
    QStackedWidget* m_tableArea;
    ProductStateMessage* m_message;
    ProductDesktopTable* m_table;
    // The number of rows shown when the next page was last asked for on its own.
    int m_askedAt = -1;
};
