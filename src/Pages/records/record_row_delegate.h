#pragma once

#include "providers/money_format.h"

#include <QStyledItemDelegate>

class Record;

// Paints one record of the all-records list as the records page's row shows it: kind badge,
// label, note, date and time pill, signed exact amount, the edit hint and the delete button.
class RecordRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RecordRowDelegate(QObject* parent = nullptr);

    void setFormat(const MoneyFormat& fmt) { m_fmt = fmt; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Within a row's rectangle: its card, the delete button, the amount and the edit hint.
    static QRect cardRect(const QRect& row);
    static QRect deleteRect(const QRect& row, Qt::LayoutDirection direction);
    QRect amountRect(const QRect& row, const Record& record, Qt::LayoutDirection direction) const;
    static QRect editRect(const QRect& row, Qt::LayoutDirection direction);

    static constexpr int kGap = 8;

private:
    MoneyFormat m_fmt;
};
