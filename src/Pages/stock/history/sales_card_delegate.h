#pragma once

#include <QStyledItemDelegate>

// Paints one sale as the narrow layout's card: the product with its code and low-stock pill, six
// figures in two rows and the time. Cards are only shown; a click does nothing.
class SalesCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int cardHeight = 196;
    static constexpr int gap = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
