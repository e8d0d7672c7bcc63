/*
 * Serves a flat list of sales to the item views, one row per sale, with texts and colours taken
 * from SalesHistoryFormat. It reads nothing itself: fetchMore() and a ticked box only emit
 * signals, and the listener answers with appendRows() or setSelectedId(). The selection is kept as
 * a sale id and so outlives a change of rows, while the hovered row is an index and is dropped
 * when the rows are replaced.
 */
#include "Pages/stock/history/sales_history_model.h"

#include "Pages/stock/history/sales_history_format.h"
#include "services/lang_service.h"

#include <QFont>

using namespace Qt::StringLiterals;
namespace F = SalesHistoryFormat;
namespace T = SalesHistoryTheme;

SalesHistoryModel::SalesHistoryModel(const QObject* context, QObject* parent)
    : QAbstractTableModel(parent)
    , m_context(context) {}

int SalesHistoryModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a view asks for children of a cell; a table has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SalesHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool SalesHistoryModel::isSortable(int column) {
    // The bounds also turn down -1 and ColumnCount, so a column can be passed in unchecked.
    return column != Barcode && column != Status && column != Actions && column >= 0 && column < ColumnCount;
}

QVariant SalesHistoryModel::textOf(const SaleRecord& sale, int column) const {
    switch (column) {
    case Product:
        return sale.name;
    case Barcode:
        return F::barcode(sale, u"—"_s);
    case Quantity:
        return F::count(sale.quantity);
    case UnitPrice:
        return F::money(m_context, sale.unitPrice);
    case Discount:
        return F::discount(sale);
    case Total:
        return F::money(m_context, sale.totalAmount);
    case Profit:
        return F::money(m_context, sale.profit());
    case StockLeft:
        return F::count(sale.stockQuantity);
    case Date:
        return F::shortDate(sale.createdAt);
    case Status:
        return LangService::t(F::statusKey(F::stockState(sale)));
    default:
        return {};
    }
}

QVariant SalesHistoryModel::colourOf(const SaleRecord& sale, int column) const {
    const QColor grey = QColor::fromRgb(T::grey);
    switch (column) {
    case Barcode:
    case Date:
        return grey;
    case Discount:
        return F::discountColour(sale, grey);
    case Total:
        return QColor::fromRgb(T::teal);
    case Profit:
        return F::profitColour(sale);
    case StockLeft:
        // The neutral colour here is an invalid QColor, which data() turns into no colour at all,
        // leaving the view's own text colour.
        return F::stockColour(sale, {});
    default:
        return {};
    }
}

QVariant SalesHistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SaleRecord& sale = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return column == Actions ? QVariant() : textOf(sale, column);
    case Qt::ForegroundRole: {
        const QVariant colour = colourOf(sale, column);
        // A QVariant that holds an invalid QColor is itself valid, so the colour inside has to be
        // tested.
        return colour.value<QColor>().isValid() ? colour : QVariant();
    }
    case Qt::BackgroundRole:
        // Selection is tested before hover, so the selected row keeps its tint under the mouse. An
        // empty m_selected equals no id.
        if (m_selected == sale.id)
            return QColor::fromRgb(T::selectedRow);
        if (m_hovered == index.row())
            return QColor::fromRgb(T::hoverRow);
        return {};
    case Qt::FontRole:
        if (column == Product || column == Total || column == Profit) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Relies on the enum order: the columns from Quantity to StockLeft are the right-aligned
        // figures. headerData() uses the same range, so headings line up with their cells.
        return int((column >= Quantity && column <= StockLeft ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (column == Product)
            return m_selected == sale.id ? Qt::Checked : Qt::Unchecked;
        return {};
    case SaleIdRole:
        return sale.id;
    default:
        return {};
    }
}

QVariant SalesHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // Indexed by Column, so the order must follow the enum. A column added without a key here
    // would still compile and leave a null pointer at the end.
    static const char16_t* const keys[ColumnCount] = {
        u"sales_history_product",    u"sales_history_no_barcode_col", u"sales_history_qty_sold",
        u"sales_history_unit_price", u"sales_history_discount",       u"sales_history_total_sale",
        u"sales_history_profit",     u"sales_history_stock_left",     u"sales_history_date_col",
        u"sales_history_status_col", u"sales_history_actions_col"};
    if (role == Qt::DisplayRole)
        return LangService::t(QString::fromUtf16(keys[section]));
    if (role == Qt::TextAlignmentRole)
        return int((section >= Quantity && section <= StockLeft ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    if (role == Qt::CheckStateRole && section == Product)
        return headerCheckState();
    return {};
}

// The selected id may belong to a sale that is not among the rows, which counts as unticked. One
// selected row out of three gives a partial tick; a full tick needs that row to be the only one.
Qt::CheckState SalesHistoryModel::headerCheckState() const {
    bool shown = false;
    for (const SaleRecord& sale : m_rows)
        shown = shown || sale.id == m_selected;
    if (!shown)
        return Qt::Unchecked;
    return m_rows.size() == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

Qt::ItemFlags SalesHistoryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == Product)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool SalesHistoryModel::setData(const QModelIndex& index, const QVariant&, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Product)
        return false;
    // The value is ignored and m_selected is not touched here; the tick moves when the listener
    // calls setSelectedId().
    emit viewRequested(index.row());
    return true;
}

bool SalesHistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_hasMore && !m_fetching;
}

void SalesHistoryModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) {
        // Set before the signal, so the view cannot ask for the same page twice. setRows(),
        // appendRows() or setFetching(false) clears it.
        m_fetching = true;
        emit moreWanted();
    }
}

void SalesHistoryModel::setRows(QList<SaleRecord> rows, bool hasMore) {
    beginResetModel();
    m_rows = std::move(rows);
    m_hasMore = hasMore;
    m_fetching = false;
    // The old index would point at a different sale among the new rows.
    m_hovered = -1;
    endResetModel();
}

void SalesHistoryModel::appendRows(const QList<SaleRecord>& rows, bool hasMore) {
    // Both flags are updated before the early return, so an empty page still ends the fetch and
    // can stop further ones.
    m_fetching = false;
    m_hasMore = hasMore;
    if (rows.isEmpty())
        return;
    // The last index is inclusive: 50 rows plus 20 new ones announces 50 to 69. An empty list
    // would give an end before the start, hence the return above.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
    // More rows can turn the heading's full tick into a partial one.
    emit headerDataChanged(Qt::Horizontal, Product, Product);
}

void SalesHistoryModel::setSelectedId(std::optional<qint64> id) {
    if (id == m_selected)
        return;
    m_selected = id;
    // Without rows the last index would be -1 and the range invalid.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1),
                         {Qt::BackgroundRole, Qt::CheckStateRole});
    emit headerDataChanged(Qt::Horizontal, Product, Product);
}

void SalesHistoryModel::setHoveredRow(int row) {
    if (row == m_hovered)
        return;
    const int before = m_hovered;
    m_hovered = row;
    // The row left and the row entered both need repainting; -1 stands for no row and is skipped.
    for (int changed : {before, row})
        if (changed >= 0 && changed < m_rows.size())
            emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1), {Qt::BackgroundRole});
}

void SalesHistoryModel::refreshTexts() {
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
