#pragma once

#include <QStyledItemDelegate>

class TaskMotion;

// Paints the task list's rows: a section heading (its dot, title and count) or a task's card with
// its leading strip, tick box, title, first line of description, due pill, delete button and, for
// an open task, the chevron. A wide row puts the pill beside the texts, a narrow one below them;
// right to left, everything is mirrored. The moving parts (the list's show, a card's fade, the
// box's fill and press, a card dragged aside) come from the page's TaskMotion.
class TaskCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part { None, Check, Card, Delete };

    // Content at least this wide puts the due pill beside the texts.
    static constexpr int wideFrom = 560;
    static constexpr int headerHeight = 36;
    static constexpr int gap = 4;

    struct Geometry {
        QRect card;
        QRect strip;
        QRect check;
        QRect remove;
        QRect chevron;
        QRect text;
        bool wide = false;
    };

    explicit TaskCardDelegate(const TaskMotion& motion, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a task row's parts lie within its rect, mirrored right to left.
    static Geometry geometry(const QRect& row, Qt::LayoutDirection direction, bool completed);
    static Part partAt(const QRect& row, Qt::LayoutDirection direction, bool completed, const QPoint& point);

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const TaskMotion& m_motion;
};
