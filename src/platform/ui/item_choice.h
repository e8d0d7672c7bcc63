#pragma once

#include <QItemSelectionModel>

class QAbstractItemView;

// The selection of a list whose items are chosen (a click, Return), never held selected. The
// view shows no selection, as without one; a screen reader's Toggle on an item, which selects
// it, chooses it instead, so the item's default action does what a click does.
class ItemChoice : public QItemSelectionModel {
    Q_OBJECT

public:
    // Puts an ItemChoice on `view` over its current model; the view keeps the same look.
    static ItemChoice* install(QAbstractItemView* view);

    using QItemSelectionModel::select;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

signals:
    void chosen(const QModelIndex& index);

private:
    explicit ItemChoice(QAbstractItemModel* model, QObject* parent);
};
