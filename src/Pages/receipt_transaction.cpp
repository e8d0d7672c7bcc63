/*
 * Creates a bare widget and sets nothing but its object name.
 */
#include "Pages/receipt_transaction.h"

using namespace Qt::StringLiterals;

ReceiptTransaction::ReceiptTransaction(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"ReceiptTransaction"_s);
}
