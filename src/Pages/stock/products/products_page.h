#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/products/add_product_sheet.h"
#include "Pages/stock/products/product_catalogue.h"
#include "platform/ui/load_generation.h"
#include "services/stock/product_service.h"

#include <chrono>
#include <optional>

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class Client;
class Clock;
class ClockTimer;
class MobileProductsView;
class ProductDesktopPage;
class ProductSearchText;
class QStackedLayout;
struct MobileProductsInputs;
struct ProductDesktopInputs;

// The shop's product catalogue (shop tab 1): it shows the signed-in user's products a page at a
// time, searched, filtered and ordered by the store, with the figures of one aggregate; it opens
// the product sheet to add or edit one and deletes one after a confirmation (at once on screen;
// the row comes back at the end when the store refuses). A filter or sort asks a new first page at
// once, the search text after a pause; the rows shown stay until the answer comes. Scrolling to
// the end of the list asks the next page. From 800 px of its own width it shows the wide view, compact below
// 1200, with Ctrl+N (add), Ctrl+R (reload) and Ctrl+F (search); below 800 the narrow view. Both views are
// made once and kept, so the search text and a half-typed sheet survive a resize.
//
// Loads: a newer load always wins; an answer to an older one is dropped. Full loads (rows and
// figures) come from the refresh controls, pull-to-refresh, a saved sheet and a change of the
// store's tables.
//
// Object names: "productsPage"; the views "productDesktopPage" and "mobileProductsView"; the delete
// confirmation "deleteProductDialog" with the buttons "dialogButton_cancel" and "dialogButton_delete".
class ProductsPage : public QWidget {
    Q_OBJECT

public:
    explicit ProductsPage(const ShopTabContext& context = {}, QWidget* parent = nullptr);
    // The same over another backend client than the process-wide one, and another clock for the
    // search pause.
    ProductsPage(const ShopTabContext& context, Client& client, QWidget* parent = nullptr);
    ProductsPage(const ShopTabContext& context, Client& client, Clock& clock, QWidget* parent = nullptr);

    // Rows asked for at a time.
    static constexpr int kPageSize = 50;
    // The pause after the last change of the search text before the store is asked.
    static constexpr std::chrono::milliseconds kSearchPause{300};
    ~ProductsPage() override;

    // The rows shown: the pages loaded so far of the current search, filter and order.
    const QList<QVariantMap>& filteredProducts() const { return m_rows; }
    // All of the user's products, whatever the search or filter.
    qint64 productCount() const { return m_counts.total; }
    // Whether the store may hold rows after the shown ones.
    bool hasMore() const { return m_hasMore; }
    // Whether rows are on their way: a page asked for, or a search text waiting for its pause.
    bool isFetching() const;
    // Whether the figures are on their way.
    bool isCounting() const { return m_counting; }
    ProductFilter filter() const { return m_filter; }
    ProductSortColumn sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    qint64 lowStockCount() const;
    qint64 outOfStockCount() const;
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
    // Rows and figures afresh, with the busy state.
    QCoro::Task<void> loadData();
    // The next page of the current rows; nothing while another page is on its way or none is left.
    QCoro::Task<void> loadMore();
    // A new first page for the choices as they are now; the rows shown stay until it comes.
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
    void startMore();
    // After the store changed: the rows on screen stay until the new ones arrive.
    QCoro::Task<void> reloadQuietly();
    enum class RowLoad { full, quiet, choice };
    QCoro::Task<void> loadRows(RowLoad kind);
    QCoro::Task<void> loadCounts();
    ProductListQuery currentQuery() const;
    void startSheet(std::optional<QVariantMap> existing);
    void snack(const QString& text);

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
    ClockTimer* m_searchPause = nullptr;
    LoadGeneration m_loads;
    LoadGeneration m_countLoads;

    QList<QVariantMap> m_rows;
    ProductListQuery m_shownQuery;
    // How many rows of the shown query the store has given, less those deleted since.
    int m_storeOffset = 0;
    bool m_hasMore = false;
    bool m_fetching = false;
    bool m_fetchingMore = false;
    bool m_counting = false;
    ProductCounts m_counts;
    ProductFilter m_filter = ProductFilter::all;
    ProductSortColumn m_sortColumn = ProductSortColumn::name;
    bool m_sortAscending = true;
    bool m_loading = true;
    std::optional<QString> m_error;
};
