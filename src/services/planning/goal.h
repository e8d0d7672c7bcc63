#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One `goals` row: a workspace's savings goal with its target, what is saved so far, an optional
// deadline (a calendar day) and its status ("active" or "completed"; other texts are kept as read).
class Goal {
public:
    // How near the deadline is, counted in the device's local calendar days.
    enum class Due { None, Overdue, Soon, Later };
    // Where the progress lies: below 0.3, below 0.7, or from 0.7 on.
    enum class Band { Low, Middle, High };

    static inline const QString completedStatus = QStringLiteral("completed");
    static inline const QString activeStatus = QStringLiteral("active");

    // Throws std::invalid_argument when id, user_id or title is not a text, target_amount not a
    // number, or created_at not an ISO 8601 time. A deadline that does not read is no deadline.
    static Goal fromMap(const QJsonObject& row);

    const QString& id() const { return m_id; }
    const QString& userId() const { return m_userId; }
    const QString& title() const { return m_title; }
    double targetAmount() const { return m_targetAmount; }
    double currentAmount() const { return m_currentAmount; }
    const std::optional<QDate>& deadline() const { return m_deadline; }
    const QString& status() const { return m_status; }
    const QDateTime& createdAt() const { return m_createdAt; }

    // current ÷ target within 0..1; 0 when the target is not above 0.
    double progress() const;
    double percentage() const { return progress() * 100; }
    // What is still missing, never below 0 (worked out in whole cents).
    double remaining() const;
    bool isCompleted() const { return m_status == completedStatus; }

    // The deadline's label on `today`: empty without one, else "Due today", "Due tomorrow",
    // "Due in N days" or "Overdue by N days", by calendar days.
    QString dueLabel(const QDate& today) const;
    Due dueOn(const QDate& today) const;
    Band band() const { return bandOf(progress()); }
    static Band bandOf(double progress);

    // The given title and target; the deadline cleared with `clearDeadline`, else the given one,
    // else the old one. Everything else is kept.
    Goal copyWith(const QString& title, double targetAmount, std::optional<QDate> deadline,
                  bool clearDeadline) const;

private:
    QString m_id;
    QString m_userId;
    QString m_title;
    double m_targetAmount = 0;
    double m_currentAmount = 0;
    std::optional<QDate> m_deadline;
    QString m_status = activeStatus;
    QDateTime m_createdAt;
};
