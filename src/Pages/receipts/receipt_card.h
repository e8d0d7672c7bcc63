#pragma once

#include <QWidget>

class MoneyFormat;
class PlainLabel;
class QLabel;
class QVBoxLayout;
class ReceiptModel;

// One stored receipt laid out as a printed receipt: the issuer, the lines, the total, who was
// billed and how they paid, on a white card with the brand watermark behind it.
class ReceiptCard : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptCard(QWidget* parent = nullptr);

    // Fills the card; `issuer` heads it and `footer` closes it.
    void setReceipt(const ReceiptModel& receipt, const QString& issuer, const QString& footer,
                    const MoneyFormat& money);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildItemRow(const QString& name, const QString& each, const QString& quantity,
                          const QString& amount, int amountWidth);

    PlainLabel* m_number = nullptr;
    PlainLabel* m_issuer = nullptr;
    PlainLabel* m_date = nullptr;
    QWidget* m_items = nullptr;
    QVBoxLayout* m_itemRows = nullptr;
    PlainLabel* m_amountHead = nullptr;
    PlainLabel* m_total = nullptr;
    PlainLabel* m_billedTo = nullptr;
    PlainLabel* m_payment = nullptr;
    QLabel* m_paymentIcon = nullptr;
    PlainLabel* m_footer = nullptr;
};
