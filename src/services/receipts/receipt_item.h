#pragma once

#include <QJsonObject>
#include <QString>

// One line being issued: a unit price and how many.
class ReceiptItem {
public:
    ReceiptItem(QString name, int quantity, double price);

    const QString& name() const { return m_name; }
    int quantity() const { return m_quantity; }
    double price() const { return m_price; }

    // {"receipt_id", "name", "quantity", "price" rounded to cents}.
    QJsonObject toInsertMap(qint64 receiptId) const;

private:
    QString m_name;
    int m_quantity;
    double m_price;
};
