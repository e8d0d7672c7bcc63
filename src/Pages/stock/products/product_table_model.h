#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

// The rows of the catalogue table: one product row map per line, in the order given.
class ProductTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        RowRole = Qt::UserRole + 1, // the product row map
        StripedRole,                // an odd position, counting from 0
    };

    explicit ProductTableModel(QObject* parent = nullptr);

    void setRows(const QList<QVariantMap>& rows);
    const QList<QVariantMap>& rows() const { return m_rows; }
    QVariantMap rowAt(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QVariantMap> m_rows;
};
