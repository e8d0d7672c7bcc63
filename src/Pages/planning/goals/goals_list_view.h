#pragma once

#include "Pages/planning/goals/goal_card_motion.h"

#include <QListView>
#include <QPoint>
#include <QString>

class GoalsModel;

// The goals list over its model. A click on a card opens it for editing, one on "Add money" adds to
// the goal, each after its press animation; a drag of a card toward the start past a third of its
// width asks to delete it. The keyboard reaches the same: Enter edits the current goal, "+" adds
// money, Delete asks to delete, and the context menu (right click, the menu key, Shift+F10) offers
// all three. It scrolls on past the last card, so the floating button never covers it.
//
// Object names: the menu "goalMenu" with "goalMenuEdit", "goalMenuAddMoney" and "goalMenuDelete".
class GoalsListView : public QListView {
    Q_OBJECT

public:
    GoalsListView(GoalsModel* model, GoalCardMotion* motion, int bottomSpace, QWidget* parent = nullptr);

    // Where a goal's card, and its button, lie now (empty when it is not shown).
    QRect cardRect(const QString& id) const;
    QRect addMoneyRect(const QString& id) const;
    // The swiped card slides back (the deletion was not confirmed).
    void resetSwipe(const QString& id);

signals:
    void editRequested(const QString& id);
    void addMoneyRequested(const QString& id);
    void deleteRequested(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString currentGoalId() const;
    void openMenu(const QString& id, const QPoint& globalPos);

    GoalsModel* m_model;
    GoalCardMotion* m_motion;
    int m_bottomSpace;
    // The press in progress.
    QString m_pressedId;
    std::optional<GoalCardMotion::Part> m_pressedPart;
    QPoint m_pressedAt;
    bool m_swiping = false;
};
