#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Amounts per label, in the order each label was first written.
using LabelledAmounts = QList<QPair<QString, double>>;

// The money of a workspace's last 30 days, from one aggregate of its records.
struct FinancialSnapshot {
    double salesIncome = 0;
    double expenses = 0;
    double investments = 0;
    // Sales minus expenses; investments are not subtracted.
    double profit = 0;
    LabelledAmounts expensesByCategory;
    LabelledAmounts salesByItem;
    LabelledAmounts investmentsByCategory;
};

struct CoachBill {
    QString name;
    double amount = 0;
    // As stored (yyyy-MM-dd).
    QString dueDate;
};

// A workspace's bills: count and total over every row, the lists over pending bills only (a paid
// bill or money lent back is nothing to pay).
struct BillsSnapshot {
    int billCount = 0;
    int overdueCount = 0;
    int dueSoonCount = 0;
    double totalAmount = 0;
    // The first of each list, in the order written; the counts say how many there are.
    QList<CoachBill> overdue;
    QList<CoachBill> dueSoon;
};

struct CoachGoal {
    QString title;
    // The progress percentage with one decimal, "0.0" to "100.0".
    QString progress;
    double current = 0;
    double target = 0;
    std::optional<QString> deadline;
};

// A workspace's goals. A goal is completed when its status says so or it reached its target.
struct GoalsSnapshot {
    int goalCount = 0;
    int completedCount = 0;
    int openCount = 0;
    // The mean of every goal's one-decimal progress, completed ones included; 0 without goals.
    double meanProgress = 0;
    // The first four open goals and the first completed ones, in the order written.
    QList<CoachGoal> openGoals;
    QList<CoachGoal> completedGoals;
};

struct TasksSnapshot {
    int taskCount = 0;
    int pendingCount = 0;
    int completedCount = 0;
    // The first five pending titles, in the order written.
    QStringList pendingTitles;
};

// The four summaries one answer is built from.
struct CoachSnapshots {
    FinancialSnapshot financial;
    BillsSnapshot bills;
    GoalsSnapshot goals;
    TasksSnapshot tasks;
};
