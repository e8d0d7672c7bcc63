#pragma once

#include <QFrame>

class PlainLabel;
class ReceiptBadge;

// The head of the receipt history: how many receipts are loaded and what they add up to, with
// captions that say "loaded so far" while more pages can follow.
class ReceiptSummaryHeader : public QFrame {
    Q_OBJECT

public:
    explicit ReceiptSummaryHeader(QWidget* parent = nullptr);

    void setFigures(qsizetype count, const QString& total, const QString& currencySymbol, bool hasMore);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainLabel* m_count = nullptr;
    PlainLabel* m_countCaption = nullptr;
    PlainLabel* m_total = nullptr;
    PlainLabel* m_totalCaption = nullptr;
    ReceiptBadge* m_symbol = nullptr;
};
