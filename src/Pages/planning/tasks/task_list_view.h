#pragma once

#include "Pages/planning/tasks/task_card_delegate.h"

#include <QListView>
#include <QPoint>
#include <QString>

class TaskListModel;
class TaskMotion;

// The task list: cards painted by TaskCardDelegate over a TaskListModel. A click on a card's box
// asks to tick it, on its delete button to delete it, elsewhere to open it; a card dragged toward
// its start past a third of its width asks to delete it (the page asks the user, then deletes it or
// lets it spring back). Keys: Space ticks the current task, Enter opens it, Delete asks to delete
// it. It scrolls on past the last card by some free space, so the last card is clear of the add
// button.
class TaskListView : public QListView {
    Q_OBJECT

public:
    TaskListView(TaskListModel* model, TaskMotion* motion, int bottomSpace, QWidget* parent = nullptr);

    // Where a part of a task's row lies in the viewport; empty when the task is not in the list.
    QRect partRect(const QString& id, TaskCardDelegate::Part part) const;
    QString currentTaskId() const;
    void setCurrentTask(const QString& id);

signals:
    void toggleRequested(const QString& id);
    void openRequested(const QString& id);
    void deleteRequested(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;

private:
    TaskCardDelegate::Part partAt(const QModelIndex& index, const QPoint& point) const;

    TaskListModel* m_model;
    TaskMotion* m_motion;
    int m_bottomSpace;
    QString m_pressed;
    TaskCardDelegate::Part m_pressedPart = TaskCardDelegate::Part::None;
    QPoint m_pressPoint;
    bool m_swiping = false;
};
