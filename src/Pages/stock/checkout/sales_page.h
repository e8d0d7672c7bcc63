#pragma once

#include "Pages/stock/common/shop_tabs.h"
#include "platform/device/clock.h"
#include "platform/device/sound_player.h"
#include "platform/ui/load_generation.h"
#include "services/stock/cart_item.h"
#include "services/stock/cart_totals.h"
#include "services/stock/product_model.h"
#include "services/stock/sales_service.h"

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class BusyButton;
class BusySpinner;
class CheckoutGrid;
class IconGlyph;
class Client;
class PlainLabel;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

struct SalesPageOptions {
    // The backend client of the page's SalesService; the process-wide one when null.
    Client* client = nullptr;
    // The clock of the scanner's pause, the search delay and the focus return; the system clock
    // when null.
    Clock* clock = nullptr;
    // Plays the scan beep; the shipped beep through the sound player when empty.
    std::function<void()> beep;
};

// Shop tab 2, the point of sale. A cashier starts a sale, scans codes with a scanner that types
// like a keyboard (or types them), finds products by name or code, changes quantities and a
// cart-wide discount, and completes the sale through SalesService: every line is written or none.
// The cart lives only here until then.
//
// Once a sale has been started the scanner field takes the focus back 30 ms after it lost it, but
// only while the page is shown in the active window, no dialog or sheet is open and no other text
// field (the search, the discount) holds the focus.
//
// Object names: "salesStartNewSale", "salesScannerPill", "salesScanField", "salesLastScanned",
// "salesSearchField", "salesSearchSpinner", "salesGridSpinner", "salesNoResults",
// "salesSectionTitle", "salesProductGrid" (cards "salesProductCard" with the property
// "productId"), "salesCartHeader", "salesClearAll", "salesEmptyCart", "salesStockBanner",
// "salesCartLine" (with "salesQtyMinus", "salesQtyPlus", "salesQty", "salesRemoveItem"),
// "salesCartButton", "salesCartBack" (narrow only), "salesDiscountField", "salesTotalItems", "salesSubtotal",
// "salesDiscountAmount", "salesEstimatedProfit", "salesTotalAmount", "salesCompleteSale"; the dialog
// "salesNotFoundDialog" with "salesNotFoundCancel" and "salesCreateProduct".
class SalesPage : public QWidget {
    Q_OBJECT

public:
    using Options = SalesPageOptions;

    // What a sale in progress holds beyond the page's widgets: the shop hands it from this page to
    // the one built in its place (a language change builds the tabs anew).
    struct HeldSale {
        QList<CartItem> cart;
        QString discountText;
        bool started = false;
        std::optional<QString> lastScanned;
        QString searchText;
    };

    // Products in the browse grid: the user's first ones by name.
    static constexpr int gridLimit = 60;

    explicit SalesPage(const ShopTabContext& context = {}, Options options = {}, QWidget* parent = nullptr);
    ~SalesPage() override;

    const QList<CartItem>& cart() const { return m_cart; }
    double discountPercent() const { return m_discountPercent; }
    CartTotals totals() const { return CartTotals::of(m_cart, m_discountPercent); }
    bool isScannerArmed() const { return m_scannerArmed; }
    bool isLookingUp() const { return m_lookingUp; }
    bool isCompleting() const { return m_completing; }
    bool isDialogOpen() const;
    bool isGridLoading() const { return m_gridLoading; }
    bool isSearching() const { return m_searching; }
    const std::optional<QString>& stockError() const { return m_stockError; }
    const std::optional<QString>& lastScanned() const { return m_lastScanned; }
    const QList<ProductModel>& gridProducts() const { return m_gridProducts; }
    const QList<ProductModel>& searchResults() const { return m_searchResults; }
    QLineEdit* scanField() const { return m_scanField; }
    // Below CheckoutTheme::narrowBelow the cart sits behind a cart button instead of beside the
    // products; showCart() switches between the two there.
    bool isNarrow() const { return m_narrow; }
    bool isCartShown() const { return m_cartShown; }
    void showCart(bool shown);

    // The sale as it stands, and the same sale carried on here (only on a page that has not started
    // one of its own).
    HeldSale heldSale() const;
    void resumeSale(const HeldSale& sale);

    // As wide as the shop's column allows: the products take whatever the cart leaves.
    QSize sizeHint() const override;

    // The steps, public so that tests can drive them one by one.
    void _startNewSale();
    void _onScanFieldChanged(const QString& text);
    void _onScanFieldSubmitted();
    QCoro::Task<void> _processBarcode(QString code);
    void _refocusScanner();
    void _addProductToCart(const ProductModel& product);
    void _incrementQty(qint64 productId);
    void _decrementQty(qint64 productId);
    void _removeItem(qint64 productId);
    void _clearAll();
    void _onSearchChanged();
    void _loadProductGrid();
    QCoro::Task<void> _completeSale();

signals:
    void gridLoaded();
    void searchFinished();
    void lookupFinished();
    void saleFinished();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildSidebar();
    QCoro::Task<void> loadGrid();
    QCoro::Task<void> runSearch(QString text);
    void onDiscountEdited(const QString& text);
    void showNotFound(const QString& code);
    void openCreateProduct(const QString& code);
    void showSnack(const QString& message, bool error);
    void playBeep();
    bool mayTakeFocus() const;
    void applyColours(const Palette& palette);
    void applyScanner();
    void applyProducts();
    void applyCart();
    void applyNarrow();
    QWidget* productCard(const ProductModel& product);
    QWidget* cartLine(const CartItem& item);
    QString money(double amount) const;
    QString money(const std::optional<double>& amount) const;

    Options m_options;
    SalesService m_service;
    Palette m_palette;
    SoundPlayer m_player;

    QList<CartItem> m_cart;
    QList<ProductModel> m_searchResults;
    QList<ProductModel> m_gridProducts;
    double m_discountPercent = 0;
    bool m_scannerArmed = false;
    bool m_lookingUp = false;
    bool m_completing = false;
    bool m_dialogOpen = false;
    bool m_searching = false;
    bool m_gridLoading = true;
    bool m_narrow = false;
    bool m_cartShown = false;
    std::optional<QString> m_stockError;
    std::optional<QString> m_lastScanned;
    LoadGeneration m_gridLoads;
    LoadGeneration m_searches;
    QPointer<BottomSheet> m_sheet;

    ClockTimer* m_scanTimer = nullptr;
    ClockTimer* m_searchTimer = nullptr;
    ClockTimer* m_refocusTimer = nullptr;
    QString m_pendingCode;

    QWidget* m_left = nullptr;
    QWidget* m_sidebar = nullptr;
    QFrame* m_divider = nullptr;
    PlainLabel* m_title = nullptr;
    QPushButton* m_startNewSale = nullptr;
    QFrame* m_pill = nullptr;
    QLabel* m_pillDot = nullptr;
    PlainLabel* m_pillText = nullptr;
    PlainLabel* m_scanLabel = nullptr;
    QFrame* m_scanBox = nullptr;
    IconGlyph* m_scanIcon = nullptr;
    QLineEdit* m_scanField = nullptr;
    QWidget* m_lastScannedBox = nullptr;
    PlainLabel* m_lastScannedCode = nullptr;
    QFrame* m_searchBox = nullptr;
    QLineEdit* m_searchField = nullptr;
    BusySpinner* m_searchSpinner = nullptr;
    QWidget* m_gridSpinnerBox = nullptr;
    PlainLabel* m_noResults = nullptr;
    PlainLabel* m_sectionTitle = nullptr;
    CheckoutGrid* m_grid = nullptr;
    QPushButton* m_cartButton = nullptr;
    QPushButton* m_cartBack = nullptr;

    PlainLabel* m_cartHeader = nullptr;
    QPushButton* m_clearAll = nullptr;
    QWidget* m_cartBody = nullptr;
    QVBoxLayout* m_cartLines = nullptr;
    QFrame* m_emptyCart = nullptr;
    QFrame* m_stockBanner = nullptr;
    PlainLabel* m_stockBannerText = nullptr;
    QWidget* m_footer = nullptr;
    QLineEdit* m_discountField = nullptr;
    PlainLabel* m_totalItems = nullptr;
    PlainLabel* m_subtotal = nullptr;
    PlainLabel* m_discountAmount = nullptr;
    PlainLabel* m_estimatedProfit = nullptr;
    PlainLabel* m_totalAmount = nullptr;
    BusyButton* m_complete = nullptr;
};
