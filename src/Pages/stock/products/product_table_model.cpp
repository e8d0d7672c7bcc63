/*
 * Feeds a flat list of product maps to a Qt view. setRows() swaps the whole list inside a model
 * reset, so views drop every index they held, and data() then answers each role from the map at
 * the asked row.
 */
#include "Pages/stock/products/product_table_model.h"

#include "Pages/stock/products/product_catalogue.h"

ProductTableModel::ProductTableModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ProductTableModel::setRows(const QList<QVariantMap>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariantMap ProductTableModel::rowAt(int index) const {
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : QVariantMap();
}

int ProductTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const {
    // The check covers the row range too, so m_rows.at() below gets only a valid position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantMap& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ProductCatalogue::nameOf(row);
    case RowRole:
        return row;
    case StripedRole:
        return index.row() % 2 == 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductTableModel::roleNames() const {
    // Starts from the base names, so the standard roles stay available beside the two added here.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RowRole, "row");
    names.insert(StripedRole, "striped");
    return names;
}
