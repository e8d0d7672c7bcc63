#pragma once

#include "Pages/planning/goals/goal_card_motion.h"

#include <optional>

#include <QStyledItemDelegate>

class Goal;
class GoalsModel;

// Paints the goals list: a section heading (its icon, title, hint, label and count) and each goal
// as its card: the icon, title and due line in the due colour, "Done" on a completed goal, the exact
// saved and target amounts with the percentage in the progress colour, the gradient progress bar
// and, while the goal is open, what is still to go with its "Add money" button. Completed cards are
// drawn faded (fading in as they complete) with a green border. Cards keep at most the content width,
// centred; the layout mirrors right to left. Presses, bars, fades and swipes come from the motion, keyed by
// goal id.
class GoalCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Geometry {
        QRect card;
        // Empty for a completed goal.
        QRect addMoney;
    };

    GoalCardDelegate(const GoalsModel* model, GoalCardMotion* motion, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a goal's card and button lie in its row.
    static Geometry geometry(const QRect& row, const Goal& goal, Qt::LayoutDirection direction);
    // The due line's colour on `today`: by the local calendar days to the deadline.
    static QColor dueColour(const Goal& goal, const QDate& today);
    // The part of the card under `pos`, if any.
    static std::optional<GoalCardMotion::Part> partAt(const QRect& row, const Goal& goal,
                                                      Qt::LayoutDirection direction, const QPoint& pos);

private:
    void paintHeading(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const Goal& goal) const;

    const GoalsModel* m_model;
    GoalCardMotion* m_motion;
};
