#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/add_product_form.h"
#include "platform/device/clock.h"
#include "platform/device/sound_player.h"
#include "services/stock/product_service.h"

#include <functional>
#include <optional>

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class AddProductField;
class AddProductMetricsCard;
class AddProductScannerTab;
class BottomSheet;
class Client;
class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

struct AddProductSheetOptions {
    // The backend client of the sheet's own ProductService; the process-wide one when null.
    Client* client = nullptr;
    Palette palette = Palette::light();
    // The clock of the scanner's pause and flash; the system clock when null.
    Clock* clock = nullptr;
    // Plays the scan beep; the shipped beep through the sound player when empty. A beep that
    // cannot play never holds up the lookup.
    std::function<void()> beep;
    // A new product starts with this code: the manual form opens with it in the barcode field.
    QString barcode;
};

// The sheet in which a product is added or edited. Adding offers the manual form and the scanner
// tab (shown first, its field focused); editing shows the form alone, filled in. It reads the
// user's categories and suppliers for its two drop-downs, shows live figures, proposes internal
// barcodes, looks scanned codes up and checks for a duplicate before it writes.
//
// It closes with true after a save, with {"action": "view", "product": row} when the user chose
// to look at an existing product, and with nothing when it was closed without saving. A product
// that carries the same barcode can only be viewed; one with the same name (ignoring case) may be
// saved anyway.
//
// Object names: "addProductSheet", "sheetTitle", "sheetClose", "sheetTabs", the fields
// "productName", "productDescription", "productQuantity", "productBuying", "productSelling",
// "productDiscount", "productReorder", "productBarcode", "productImageUrl" (messages
// "<name>Error"), "productCategory", "productSupplier", "lookupsProgress", "lookupsError",
// "generateBarcodeButton", "metricsCard", "sheetSaveButton"; dialogs "foundProductDialog" and
// "duplicateProductDialog".
class AddProductSheet : public QWidget {
    Q_OBJECT

public:
    using Options = AddProductSheetOptions;

    AddProductSheet(std::optional<QVariantMap> product, QList<QVariantMap> allProducts, Options options = {},
                    QWidget* parent = nullptr);
    ~AddProductSheet() override;

    // Shows the sheet over the window of `anyWidgetInWindow`: it opens at 92 % of the height and
    // can be dragged between 50 % and 96 %.
    static BottomSheet* open(QWidget* anyWidgetInWindow, std::optional<QVariantMap> product,
                             QList<QVariantMap> allProducts, Options options = {});

    bool isEditing() const { return m_product.has_value(); }
    bool isSaving() const { return m_saving; }
    bool isProcessing() const { return m_isProcessing; }
    bool justScanned() const { return m_justScanned; }
    const QString& lastScanned() const { return m_lastScanned; }
    bool isLoadingLookups() const { return m_loadingLookups; }
    // 0 the manual form, 1 the scanner tab.
    int currentTab() const;
    // The form as typed.
    AddProductForm form() const;
    // Whether anything differs from what the sheet opened with; dismissing it then asks first.
    bool hasTypedChanges() const;
    AddProductScannerTab* scannerTab() const { return m_scanner; }
    AddProductMetricsCard* metrics() const { return m_metrics; }

    // The steps, public so that tests can drive them one by one.
    void onScannerChanged(const QString& text);
    QCoro::Task<void> processBarcode(QString code);
    QCoro::Task<void> generateBarcode();
    QCoro::Task<void> save();

private:
    QWidget* buildHead();
    QWidget* buildManualForm();
    QWidget* buildLookups();
    QWidget* buildFooter();
    void prefillFromExisting();
    QCoro::Task<void> loadLookups();
    void fillDropdown(QComboBox* box, const QList<QVariantMap>& rows, const std::optional<QString>& value);
    // What a drop-down holds: the id of the row chosen or named (ignoring case), else `chosen`, and
    // the typed name when no row carries it.
    static void readDropdown(const QComboBox* box, const QList<QVariantMap>& rows,
                             const std::optional<QString>& chosen, std::optional<QString>& id,
                             QString& newName);
    void recalculate();
    void setSaving(bool saving);
    void refreshScanner();
    void selectTab(int index);
    void showExistingProductDialog(QVariantMap row);
    QCoro::Task<QString> showDuplicateWarning(QVariantMap row, bool byBarcode);
    QCoro::Task<void> performSave();
    void closeWith(const QVariant& result);
    void snack(const QString& text, bool accent = false);
    void beep();
    QString symbol() const;
    QLocale numberLocale() const;
    // Checks every field at once and shows the messages; true when all pass.
    bool validate();

    std::optional<QVariantMap> m_product;
    AddProductForm m_opened;
    QList<QVariantMap> m_allProducts;
    Options m_options;
    ProductService m_service;
    SoundPlayer m_beepPlayer;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    AddProductField* m_name = nullptr;
    AddProductField* m_description = nullptr;
    AddProductField* m_quantity = nullptr;
    AddProductField* m_buying = nullptr;
    AddProductField* m_selling = nullptr;
    AddProductField* m_discount = nullptr;
    AddProductField* m_reorder = nullptr;
    AddProductField* m_barcode = nullptr;
    AddProductField* m_imageUrl = nullptr;
    QWidget* m_lookups = nullptr;
    QWidget* m_lookupsProgress = nullptr;
    QLabel* m_lookupsError = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_supplier = nullptr;
    QPushButton* m_generate = nullptr;
    AddProductMetricsCard* m_metrics = nullptr;
    AddProductScannerTab* m_scanner = nullptr;
    BusyButton* m_save = nullptr;
    QString m_saveText;

    ClockTimer* m_scanTimer = nullptr;
    ClockTimer* m_flashTimer = nullptr;
    QString m_pendingCode;
    QString m_lastScanned;
    bool m_justScanned = false;
    bool m_isProcessing = false;
    QList<QVariantMap> m_categories;
    QList<QVariantMap> m_suppliers;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_supplierId;
    bool m_loadingLookups = true;
    std::optional<QString> m_lookupError;
    bool m_saving = false;
};
