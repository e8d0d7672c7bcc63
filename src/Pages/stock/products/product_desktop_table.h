#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_desktop_inputs.h"

#include <QWidget>

class ProductDesktopRow;
class ProductTableHeader;
class ProductTableModel;
class QListView;

// The catalogue table: a rounded card holding the header strip and one line per shown product,
// in order, odd lines striped, with hairline dividers. The lines do not scroll by themselves: the
// table is as tall as its lines and the page scrolls. A line's edit button or a double click runs
// the edit action with its row, its delete button the delete action; a right click opens a menu
// with "Edit" and "Delete". A click on a button counts when it is pressed and released on the same
// button of the same product, even when the rows were replaced in between (a reload).
//
// Object names: "productsTable", "productsTableHeader", "productsTableRows" (the list of lines),
// "productRowMenu" with the actions "productRowMenuEdit" and "productRowMenuDelete".
class ProductDesktopTable : public QWidget {
    Q_OBJECT

public:
    ProductDesktopTable(const Palette& palette, const ProductDesktopActions& actions,
                        QWidget* parent = nullptr);

    void setRows(const QList<QVariantMap>& rows, ProductSortColumn column, bool ascending,
                 const QString& currencySymbol);
    void setShopPalette(const Palette& palette);

    ProductTableHeader* header() const { return m_header; }
    QListView* lines() const { return m_lines; }
    ProductTableModel* model() const { return m_model; }
    ProductDesktopRow* rowPainter() const { return m_rowPainter; }
    // Where line `index` sits inside lines()'s viewport.
    QRect lineRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class RowButton { none, edit, remove };

    // The painted button under `at` in the lines' viewport, and the row of its line.
    RowButton buttonAt(const QPoint& at, QVariantMap* row) const;
    bool handleButtonMouse(QEvent* event);
    void openMenu(const QPoint& at);
    void fitHeight();

    Palette m_palette;
    ProductDesktopActions m_actions;
    ProductTableHeader* m_header;
    QListView* m_lines;
    ProductTableModel* m_model;
    ProductDesktopRow* m_rowPainter;
    RowButton m_pressedButton = RowButton::none;
    QVariantMap m_pressedRow;
};
