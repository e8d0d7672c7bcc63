#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/products/add_product_sheet.h"
#include "Pages/stock/products/product_catalogue.h"
#include "platform/ui/load_generation.h"
#include "services/stock/product_service.h"

#include <optional>

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class Client;
class MobileProductsView;
class ProductDesktopPage;
class ProductSearchText;
class QStackedLayout;
struct MobileProductsInputs;
struct ProductDesktopInputs;

// The shop's product catalogue (shop tab 1): it loads the signed-in user's products, searches,
// filters and sorts them in memory, counts them, opens the product sheet to add or edit one and
// deletes one after a confirmation (at once on screen; the row comes back at the end when the
// store refuses). From 800 px of its own width it shows the wide view, compact below 1200, with
// Ctrl+N (add), Ctrl+R (reload) and Ctrl+F (search); below 800 the narrow view. Both views are
// made once and kept, so the search text and a half-typed sheet survive a resize.
//
// Loads: a newer load always wins; an answer to an older one is dropped. Later loads come only from
// the refresh controls, pull-to-refresh and a saved sheet.
//
// Object names: "productsPage"; the views "productDesktopPage" and "mobileProductsView"; the delete
// confirmation "deleteProductDialog" with the buttons "dialogButton_cancel" and "dialogButton_delete".
class ProductsPage : public QWidget {
    Q_OBJECT

public:
    explicit ProductsPage(const ShopTabContext& context = {}, QWidget* parent = nullptr);
    // The same over another backend client than the process-wide one.
    ProductsPage(const ShopTabContext& context, Client& client, QWidget* parent = nullptr);
    ~ProductsPage() override;

    const QList<QVariantMap>& allProducts() const { return m_allProducts; }
    const QList<QVariantMap>& filteredProducts() const { return m_filteredProducts; }
    ProductFilter filter() const { return m_filter; }
    ProductSortColumn sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    int lowStockCount() const;
    int outOfStockCount() const;
    double avgProfit() const;
    ProductSearchText* searchText() const { return m_search; }

    // Which view shows: the wide one from 800 px, in its compact form below 1200.
    bool isDesktopLayout() const { return m_desktopLayout; }
    bool isCompact() const;
    ProductDesktopPage* desktopView() const { return m_desktop; }
    MobileProductsView* mobileView() const { return m_mobile; }
    // The product sheet open now, if any.
    BottomSheet* openSheet() const;

    void setShopPalette(const Palette& palette);
    // What every product sheet this page opens is given besides its product (timers, the beep).
    void setSheetOptions(const AddProductSheetOptions& options);

    // The page's operations, as the views' actions run them.
    QCoro::Task<void> loadData();
    void applyFilters();
    void setFilter(ProductFilter filter);
    // The current column again reverses the direction; another column sorts ascending.
    void setSort(ProductSortColumn column);
    QCoro::Task<void> openProductSheet(std::optional<QVariantMap> existing = std::nullopt);
    QCoro::Task<bool> confirmDelete(QVariantMap row);
    QCoro::Task<void> deleteProduct(QVariantMap row);
    QCoro::Task<void> handleDeleteWithConfirm(QVariantMap row);

signals:
    // The shown state changed (a load ended, a filter, a sort, a delete).
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(const ShopTabContext& context);
    void chooseLayout();
    void push();
    ProductDesktopInputs desktopInputs() const;
    MobileProductsInputs mobileInputs() const;
    void startLoad();
    // After the store changed: the rows on screen stay until the new ones arrive.
    QCoro::Task<void> reloadQuietly();
    QCoro::Task<void> load(bool quiet);
    void startSheet(std::optional<QVariantMap> existing);
    void snack(const QString& text);

    // The figures over all rows, counted when the rows change rather than on every redraw.
    struct ProductCounts {
        int lowStock = 0;
        int outOfStock = 0;
        double averageProfit = 0;

        static ProductCounts of(const QList<QVariantMap>& rows);
    };
    struct LoadedProducts {
        QList<QVariantMap> all;
        QList<QVariantMap> filtered;
        ProductCounts counts;
    };

    Client* m_client;
    ProductService m_service;
    Palette m_palette;
    AddProductSheetOptions m_sheetOptions;
    ProductSearchText* m_search = nullptr;
    QStackedLayout* m_stack = nullptr;
    ProductDesktopPage* m_desktop = nullptr;
    MobileProductsView* m_mobile = nullptr;
    bool m_desktopLayout = false;
    QPointer<BottomSheet> m_sheet;
    LoadGeneration m_loads;

    QList<QVariantMap> m_allProducts;
    QList<QVariantMap> m_filteredProducts;
    ProductCounts m_counts;
    ProductFilter m_filter = ProductFilter::all;
    ProductSortColumn m_sortColumn = ProductSortColumn::name;
    bool m_sortAscending = true;
    bool m_loading = true;
    std::optional<QString> m_error;
};
