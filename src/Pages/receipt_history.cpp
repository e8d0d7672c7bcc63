/*
 * Creates an empty widget whose one setting is its object name.
 */
#include "Pages/receipt_history.h"

using namespace Qt::StringLiterals;

ReceiptHistoryPage::ReceiptHistoryPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"ReceiptHistoryPage"_s);
}
