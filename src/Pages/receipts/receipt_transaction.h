#pragma once

#include "services/receipts/receipt_item.h"
#include "services/receipts/receipt_service.h"

#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>

class BusyButton;
class PlainLabel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReceiptAppBar;
class ReceiptPaymentTile;

// The screen on which the user issues a customer receipt: an optional company (issuer) name, the
// buyer's name, a payment method and one or more lines, then "Generate Receipt", which stores the
// receipt and opens it in the receipt view on top of this form.
class ReceiptTransaction : public QWidget {
    Q_OBJECT

public:
    // The form's fixed messages.
    static QString invalidItemMessage();
    static QString buyerMissingMessage();
    static QString noItemsMessage();
    static QString unexpectedMessage();

    // Issues through the process-wide client's ReceiptService.
    explicit ReceiptTransaction(QWidget* parent = nullptr);
    explicit ReceiptTransaction(ReceiptService service, QWidget* parent = nullptr);
    ~ReceiptTransaction() override;

    const QList<ReceiptItem>& lines() const { return m_lines; }
    // "cash", "upi" or "card".
    const QString& paymentMethod() const { return m_paymentMethod; }
    bool isSubmitting() const { return m_submitting; }
    // Whether leaving would throw away something typed or added since the form opened or last
    // issued a receipt.
    bool hasUnsavedInput() const;

    // The first reason the form cannot be issued yet, or none.
    std::optional<QString> _validateBeforeSubmit() const;
    // Validates, issues the receipt and opens it; also the generate button's action.
    void _submit();

private:
    // The way back (Esc, Alt+Left, the back key or button, the back control): asks first while
    // there is unsaved input.
    void _leave();
    QStringList entries() const;
    void _addItem();
    void _removeItem(qsizetype position);
    QString _currencySymbol() const;

    void selectPayment(const QString& method);
    void setSubmitting(bool submitting);
    void rebuildLines();
    void refreshMoney();
    void arrange();

    QWidget* buildPartyCard(QWidget* parent);
    QWidget* buildPaymentCard(QWidget* parent);
    QWidget* buildItemCard(QWidget* parent);
    QWidget* buildItemsSection(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReceiptService m_service;
    QList<ReceiptItem> m_lines;
    QString m_paymentMethod;
    bool m_submitting = false;
    bool m_askingToLeave = false;
    QStringList m_issuedEntries;

    ReceiptAppBar* m_appBar = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_buyer = nullptr;
    QLineEdit* m_itemName = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QList<ReceiptPaymentTile*> m_tiles;
    QPushButton* m_addItem = nullptr;
    QWidget* m_columnsHost = nullptr;
    QBoxLayout* m_columns = nullptr;
    QWidget* m_formColumn = nullptr;
    QWidget* m_itemsSection = nullptr;
    PlainLabel* m_itemsTitle = nullptr;
    PlainLabel* m_itemsTotal = nullptr;
    QVBoxLayout* m_lineList = nullptr;
    BusyButton* m_generate = nullptr;
};
