#pragma once

#include "Pages/stock/history/sales_history_theme.h"
#include "services/stock/sale_record.h"

#include <optional>

#include <QFrame>

class PlainLabel;
class QPushButton;
class QVBoxLayout;

// The wide layout's panel of one sale: the product, its code and low-stock pill, six figures, the
// time and a receipt button.
class SalesDetailsPanel : public QFrame {
    Q_OBJECT

public:
    explicit SalesDetailsPanel(QWidget* parent = nullptr);

    void showSale(const SaleRecord& sale);
    const std::optional<SaleRecord>& sale() const { return m_sale; }
    void setColours(const SalesHistoryTheme::Colours& colours);
    void refreshTexts();

signals:
    void closeRequested();
    void receiptRequested();

private:
    void rebuild();

    std::optional<SaleRecord> m_sale;
    SalesHistoryTheme::Colours m_colours;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    PlainLabel* m_heading = nullptr;
    QPushButton* m_close = nullptr;
};
