/*
 * Keeps the records in one list and wraps each change in the matching model signals, so an
 * attached view stays in step without reading everything again. Rows are found by id with a linear
 * search.
 */
#include "Pages/records/all_records_model.h"

AllRecordsModel::AllRecordsModel(QObject* parent)
    : QAbstractListModel(parent) {}

int AllRecordsModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant AllRecordsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Record& record = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return record.label();
    case IdRole:
        return record.id();
    default:
        return {};
    }
}

int AllRecordsModel::rowOf(const QString& id) const {
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).id() == id)
            return int(i);
    }
    return -1;
}

void AllRecordsModel::setRecords(QList<Record> records) {
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void AllRecordsModel::append(const QList<Record>& records) {
    // An empty page would announce a range that ends before it starts. With 50 rows and 20 new
    // ones the range is 50 to 69.
    if (records.isEmpty())
        return;
    const int first = int(m_records.size());
    beginInsertRows({}, first, first + int(records.size()) - 1);
    m_records += records;
    endInsertRows();
}

void AllRecordsModel::prepend(const Record& record) {
    beginInsertRows({}, 0, 0);
    m_records.prepend(record);
    endInsertRows();
}

void AllRecordsModel::remove(const QString& id) {
    // Removes every row with this id, not just the first, and does nothing when there is none.
    for (int row = rowOf(id); row >= 0; row = rowOf(id)) {
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }
}

void AllRecordsModel::replace(const Record& record) {
    const int row = rowOf(record.id());
    if (row < 0)
        return;
    m_records[row] = record;
    // No roles are named, so views refresh the whole row.
    emit dataChanged(index(row), index(row));
}
