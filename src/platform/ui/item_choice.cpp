#include "platform/ui/item_choice.h"

#include <QAbstractItemView>

ItemChoice::ItemChoice(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}

ItemChoice* ItemChoice::install(QAbstractItemView* view) {
    auto* choice = new ItemChoice(view->model(), view);
    QItemSelectionModel* old = view->selectionModel();
    // A single selection, so that Qt's item interface offers Toggle; nothing is ever kept selected.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionModel(choice);
    if (old && old->parent() == view)
        old->deleteLater();
    return choice;
}

void ItemChoice::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    // Qt's item interface selects one item with a plain Select; the mouse and the keys select with
    // Clear, and move the current item on their own.
    if (command == QItemSelectionModel::Select && index.isValid())
        emit chosen(index);
}

void ItemChoice::select(const QItemSelection&, QItemSelectionModel::SelectionFlags command) {
    // Clearing is let through; nothing is added.
    if (command & QItemSelectionModel::Clear)
        QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
}
