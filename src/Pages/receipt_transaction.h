#pragma once

#include <QWidget>

// The screen on which the user issues a customer receipt.
class ReceiptTransaction : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptTransaction(QWidget* parent = nullptr);
};
