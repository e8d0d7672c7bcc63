#pragma once

#include "Pages/stock/history/sales_history_theme.h"
#include "services/stock/sale_record.h"

#include <optional>

#include <QAbstractTableModel>
#include <QList>

// The shown sales as the table's eleven columns (and the narrow list's cards, which read the
// record itself). The rows come a page at a time: when the view reaches the end, moreWanted()
// asks the page for the next one.
class SalesHistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Product,
        Barcode,
        Quantity,
        UnitPrice,
        Discount,
        Total,
        Profit,
        StockLeft,
        Date,
        Status,
        Actions,
        ColumnCount
    };
    static constexpr int SaleIdRole = Qt::UserRole + 1;

    // `context` gives the money format (the currency provider of its screen).
    explicit SalesHistoryModel(const QObject* context, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Ticking a row's box views that sale; the tick never clears it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setRows(QList<SaleRecord> rows, bool hasMore);
    void appendRows(const QList<SaleRecord>& rows, bool hasMore);
    const QList<SaleRecord>& rows() const { return m_rows; }
    const SaleRecord& at(int row) const { return m_rows.at(row); }
    bool hasMore() const { return m_hasMore; }
    // While a page is being read, the view asks for no other.
    void setFetching(bool fetching) { m_fetching = fetching; }

    std::optional<qint64> selectedId() const { return m_selected; }
    // The heading's box: ticked when every shown row is selected, partly when one of them is.
    Qt::CheckState headerCheckState() const;
    void setSelectedId(std::optional<qint64> id);
    int hoveredRow() const { return m_hovered; }
    void setHoveredRow(int row);
    // Every text shown changes with the language or the money format.
    void refreshTexts();

    // Whether a column offers a sort.
    static bool isSortable(int column);

signals:
    void moreWanted();
    void viewRequested(int row);

private:
    QVariant textOf(const SaleRecord& sale, int column) const;
    QVariant colourOf(const SaleRecord& sale, int column) const;

    const QObject* m_context;
    QList<SaleRecord> m_rows;
    bool m_hasMore = false;
    bool m_fetching = false;
    std::optional<qint64> m_selected;
    int m_hovered = -1;
};
