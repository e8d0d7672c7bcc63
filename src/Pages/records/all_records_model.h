/*
 * A flat list model over the loaded records, changed only through its own methods so that views
 * are told of each change.
 */
#pragma once

#include "services/records/record.h"

#include <QAbstractListModel>
#include <QList>

// The rows the all-records list shows, in list order; pages are appended as they arrive.
class AllRecordsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit AllRecordsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<Record>& records() const { return m_records; }
    // The row is not checked here: it must be from 0 to rowCount() - 1.
    const Record& at(int row) const { return m_records.at(row); }
    // Gives the first row with this id, or -1.
    int rowOf(const QString& id) const;

    void setRecords(QList<Record> records);
    void append(const QList<Record>& records);
    void prepend(const Record& record);
    void remove(const QString& id);
    void replace(const Record& record);

private:
    QList<Record> m_records;
};
