#pragma once

#include <QJsonObject>
#include <QString>

// One line of a stored receipt, as the receipt view shows it.
class ReceiptItemModel {
public:
    ReceiptItemModel(QString name, double price, int quantity);

    // "id" must be an integer (not kept), "name" a text, "price" a number, "quantity" an integer;
    // throws std::invalid_argument otherwise.
    static ReceiptItemModel fromMap(const QJsonObject& row);

    const QString& name() const { return m_name; }
    double price() const { return m_price; }
    int quantity() const { return m_quantity; }

private:
    QString m_name;
    double m_price;
    int m_quantity;
};
