#pragma once

#include <QStyledItemDelegate>

class BillCardMotion;

// Paints one entry of the bills list as a card: name, due day, recurrence, status badge, the exact
// amount and the tab's toggle, edit and delete buttons. A card dragged aside (the motion's offset,
// by bill id) is drawn moved by it over the red delete strip it uncovers. The page reads the
// buttons' places from regions() to tell which one a click hit.
class BillCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int cardHeight = 150;
    static constexpr int gap = 8;

    // Where the parts of a row lie, mirrored for right-to-left.
    struct Regions {
        QRect card;
        QRect toggle;
        QRect edit;
        QRect remove;
    };

    explicit BillCardDelegate(const BillCardMotion* motion, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static Regions regions(const QRect& row, const QModelIndex& index, Qt::LayoutDirection direction);

private:
    const BillCardMotion* m_motion;
};
