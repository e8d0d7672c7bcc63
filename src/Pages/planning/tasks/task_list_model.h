#pragma once

#include "services/planning/task.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>

// The loaded tasks as the list shows them: a heading for the open section, its tasks, a heading for
// the completed section and its tasks, each section in the order of the loaded list. The rows
// come a page at a time: when the view reaches the end, moreWanted() asks the page for the next
// one. The headings' counts are the store's, so they do not change as pages come.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 1,
        TaskIdRole,
        CompletedRole,
        CountRole,
    };

    explicit TaskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The whole list anew (a first page, a reload or a change on the page).
    void setTasks(QList<Task> tasks, qint64 open, qint64 completed, bool hasMore);
    // The next page: rows already held (a task moved by a change meanwhile) are not repeated.
    void appendPage(const QList<Task>& tasks, bool hasMore);
    // While a page is being read, the view asks for no other.
    void setFetching(bool fetching) { m_fetching = fetching; }
    // The day the due labels and the overdue marks count from.
    void setToday(const QDate& today);

    const QList<Task>& tasks() const { return m_tasks; }
    qint64 openCount() const { return m_open; }
    qint64 completedCount() const { return m_completed; }
    bool hasMore() const { return m_hasMore; }
    const QDate& today() const { return m_today; }
    // The task of a row; null for a heading or a row out of range.
    const Task* taskAt(int row) const;
    // The row of a task, or -1.
    int rowOf(const QString& id) const;

signals:
    void moreWanted();

private:
    struct Row {
        bool header = false;
        bool completed = false;
        int task = -1;
    };
    QList<Row> rowsFor(const QList<Task>& tasks) const;
    QString accessibleDescription(const Task& task) const;

    QList<Task> m_tasks;
    QList<Row> m_rows;
    qint64 m_open = 0;
    qint64 m_completed = 0;
    bool m_hasMore = false;
    bool m_fetching = false;
    QDate m_today = QDate::currentDate();
};
