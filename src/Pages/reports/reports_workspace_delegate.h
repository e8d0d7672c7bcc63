#pragma once

#include <QStyledItemDelegate>

// Draws a workspace entry of the picker's list: the kind's icon, the name and a pill with the kind
// exactly as stored.
class ReportsWorkspaceDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int idRole = Qt::UserRole;
    static constexpr int typeRole = Qt::UserRole + 1;

    // The workspace type as its pill says it, in the shown language.
    static QString typeLabel(const QString& type);
    // One entry into `box`: shared by the list and the closed picker.
    static void paintEntry(QPainter& painter, const QRectF& box, const QString& name, const QString& type,
                           const QFont& font);
    static char32_t iconFor(const QString& type);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
