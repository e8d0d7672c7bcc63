/*
 * Composes the message from the product's name and the two quantities and hands it to the base
 * class as UTF-8, which text() turns back into a QString.
 */
#include "services/stock/insufficient_stock_exception.h"

using namespace Qt::StringLiterals;

// The base is initialized first, so textOf reads productName before it is moved into the member.
InsufficientStockException::InsufficientStockException(QString productName, qint64 available,
                                                       qint64 requested)
    : std::runtime_error(textOf(productName, available, requested).toStdString())
    , m_productName(std::move(productName))
    , m_available(available)
    , m_requested(requested) {}

QString InsufficientStockException::textOf(const QString& productName, qint64 available, qint64 requested) {
    return u"Insufficient stock for \""_s + productName + u"\": requested "_s + QString::number(requested) +
           u", only "_s + QString::number(available) + u" available."_s;
}
