#pragma once

#include <QStyledItemDelegate>

// Paints the table's status pill and its four row actions (view, edit, receipt, more), and tells
// which action a click hit.
class SalesTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum Action { View, Edit, Receipt, More, ActionCount };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The square of one action in a cell, from the reading direction's start.
    static QRect actionRect(const QRect& cell, int action, Qt::LayoutDirection direction);
    static QString tooltipKey(int action);

signals:
    void actionTriggered(int row, int action, const QPoint& globalPos);
};
