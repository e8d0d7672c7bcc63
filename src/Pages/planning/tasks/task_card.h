#pragma once

#include "services/planning/task.h"

#include <QDate>
#include <QFrame>
#include <QRgb>

class QLabel;
class QToolButton;

// One task of the list: its tick box, title, description and due pill. A click elsewhere on the
// card opens it; the delete button asks as the swipe does (the owner asks).
//
// Object names: "taskCard", "taskCheck", "taskCardTitle", "taskCardDescription", "taskDuePill",
// "taskCardDelete", "taskCardChevron".
class TaskCard : public QFrame {
    Q_OBJECT

public:
    enum class Tone { Grey, Slate, Red, Orange };
    Q_ENUM(Tone)

    TaskCard(const Task& task, const QDate& today, QWidget* parent = nullptr);

    const Task& task() const { return m_task; }
    bool isOverdue() const { return m_overdue; }
    // The due pill's colours: completed grey; overdue red; due within a day orange; else slate.
    static Tone dueTone(const Task& task, const QDateTime& now);
    // The pill's text in the shown language; empty without a due date.
    static QString dueText(const Task& task, const QDate& today);

signals:
    void toggleRequested();
    void openRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Task m_task;
    bool m_overdue = false;
};
