#pragma once

#include "services/receipts/receipt_record.h"

#include <QAbstractButton>

class MoneyFormat;
class PlainLabel;

// One receipt of the history: the buyer, when it was issued and its total, over a strip with the
// receipt number and how it was paid. Clicking anywhere on it opens the receipt.
class ReceiptHistoryCard : public QAbstractButton {
    Q_OBJECT

public:
    ReceiptHistoryCard(ReceiptRecord record, const MoneyFormat& money, QWidget* parent = nullptr);

    const ReceiptRecord& record() const { return m_record; }
    // Writes the total again, e.g. after the currency changed.
    void setMoney(const MoneyFormat& money);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReceiptRecord m_record;
    PlainLabel* m_total = nullptr;
    QWidget* m_strip = nullptr;
};
