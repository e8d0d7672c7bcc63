#pragma once

#include <QFrame>

class PlainLabel;
class QToolButton;

// One line of the receipt being written: its name, "Qty: n  ·  price each", the line amount and a
// red delete button.
class ReceiptLineCard : public QFrame {
    Q_OBJECT

public:
    ReceiptLineCard(const QString& name, const QString& details, const QString& amount,
                    QWidget* parent = nullptr);

    QString name() const;
    QString details() const;
    QString amount() const;
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void removeRequested();

private:
    PlainLabel* m_name = nullptr;
    PlainLabel* m_details = nullptr;
    PlainLabel* m_amount = nullptr;
    QToolButton* m_delete = nullptr;
};
