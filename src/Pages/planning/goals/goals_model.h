#pragma once

#include "services/planning/goal.h"
#include "services/planning/goals_service.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>

// The loaded goals as the list's rows: a heading row before the goals not completed and one before
// the completed goals (the store already sends them in that order), then one row per goal. The
// headings count from the summary, so they are right before every page has come. The rows come a
// page at a time: when the view reaches the end, moreWanted() asks the screen for the next page.
class GoalsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { ActiveHeading, CompletedHeading, Goal };
    enum Role { KindRole = Qt::UserRole + 1, GoalIdRole };

    // `context` gives the money format (the currency provider of its screen).
    explicit GoalsModel(const QObject* context, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setGoals(QList<Goal> goals, bool hasMore);
    void appendGoals(const QList<Goal>& goals, bool hasMore);
    void setSummary(const GoalsSummary& summary);
    // The day due labels and colours count from.
    void setToday(const QDate& today);
    // Every text shown changes with the language or the money format.
    void refreshTexts();

    const QList<Goal>& goals() const { return m_goals; }
    const GoalsSummary& summary() const { return m_summary; }
    bool hasMore() const { return m_hasMore; }
    // While a page is being read, the view asks for no other.
    void setFetching(bool fetching) { m_fetching = fetching; }
    const QDate& today() const { return m_today; }

    Kind kindAt(int row) const;
    // The goal of a goal row; null for a heading or a row outside the list.
    const Goal* goalAt(int row) const;
    const Goal* goalById(const QString& id) const;
    int rowOf(const QString& id) const;

signals:
    void moreWanted();

private:
    struct Row {
        Kind kind;
        int goal; // index into m_goals, -1 for a heading
    };
    void rebuildRows();
    QString accessibleText(const Goal& goal) const;
    QString accessibleDescription(const Goal& goal) const;

    const QObject* m_context;
    QList<Goal> m_goals;
    QList<Row> m_rows;
    GoalsSummary m_summary;
    QDate m_today;
    bool m_hasMore = false;
    bool m_fetching = false;
};
