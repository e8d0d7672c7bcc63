#pragma once

#include <stdexcept>

#include <QString>
#include <QtGlobal>

// A cart line the stock cannot cover: what() is `Insufficient stock for "<name>": requested <r>,
// only <a> available.`
class InsufficientStockException : public std::runtime_error {
public:
    InsufficientStockException(QString productName, qint64 available, qint64 requested);

    const QString& productName() const { return m_productName; }
    qint64 available() const { return m_available; }
    qint64 requested() const { return m_requested; }
    QString text() const { return QString::fromStdString(what()); }

    static QString textOf(const QString& productName, qint64 available, qint64 requested);

private:
    QString m_productName;
    qint64 m_available;
    qint64 m_requested;
};
