#pragma once

#include <QWidget>

// The signed-in user's receipts, newest first, with a search on the buyer's name.
class ReceiptHistoryPage : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptHistoryPage(QWidget* parent = nullptr);
};
