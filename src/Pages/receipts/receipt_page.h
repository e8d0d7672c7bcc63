#pragma once

#include "services/receipts/receipt_model.h"
#include "services/receipts/receipt_repository.h"

#include <functional>
#include <optional>

#include <QWidget>

class BusyButton;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ReceiptAppBar;
class ReceiptCard;
class ErrorView;
struct ShareContent;

// One stored receipt laid out as a printed receipt, shared as a PNG image through the share dialog.
// Pushed by the receipt form with the issuer's name it was given, and by the receipt history
// without one.
class ReceiptPage : public QWidget {
    Q_OBJECT

public:
    // Opens the share sheet for `content`; the default opens a ShareDialog over `parent`.
    using ShareOpener = std::function<void(QWidget* parent, const ShareContent& content)>;

    static inline const QString defaultIssuer = QStringLiteral("Quenvar");

    // Starts loading the receipt at once, through `repository`.
    explicit ReceiptPage(qint64 receiptId, QString companyName = {}, QWidget* parent = nullptr);
    ReceiptPage(qint64 receiptId, QString companyName, ReceiptRepository repository,
                QWidget* parent = nullptr);
    ~ReceiptPage() override;

    qint64 receiptId() const { return m_receiptId; }
    const QString& companyName() const { return m_companyName; }
    // The name heading the card: the company name when given, else the one kept with the receipt,
    // else defaultIssuer.
    QString issuerName() const;
    // "Thank you for choosing " + the company name, or "Thank you for using Quenvar".
    QString footerText() const;

    const std::optional<ReceiptModel>& receipt() const { return m_receipt; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    bool isSharing() const { return m_sharing; }

    // The region the shared image shows: the card and its white margin.
    QWidget* captureRegion() const;
    // Replaces how the share sheet opens (tests, or another platform's sheet).
    void setShareOpener(ShareOpener opener);

    // "receipt_000042.png" for "#000042".
    static QString shareFileName(const QString& receiptNumber);
    // "Receipt #000042 — " + the buyer's name.
    static QString shareSubject(const ReceiptModel& receipt);

    // Loads the receipt again; also the reload button's and the error view's action.
    void _loadReceipt();
    // Renders the card to receipt_<number>.png in the temporary folder and opens the share sheet.
    void _shareReceipt();

private:
    QString issuer() const;
    void render();
    void renderCard();
    void setSharing(bool sharing);
    // Writes the capture region as PNG to the share file; throws std::runtime_error on failure.
    QString writeShareImage() const;

    qint64 m_receiptId;
    QString m_companyName;
    ReceiptRepository m_repository;
    std::optional<ReceiptModel> m_receipt;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_sharing = false;
    ShareOpener m_shareOpener;

    ReceiptAppBar* m_appBar = nullptr;
    QToolButton* m_reload = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    ErrorView* m_errorView = nullptr;
    QWidget* m_receiptView = nullptr;
    QWidget* m_capture = nullptr;
    ReceiptCard* m_card = nullptr;
    BusyButton* m_share = nullptr;
};
