#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One to-do item of a workspace, as a `tasks` row holds it. Immutable: changes are copies.
class Task {
public:
    Task(QString id, QString userId, QString title, std::optional<QString> description,
         std::optional<QDateTime> dueDate, bool isCompleted, QDateTime createdAt);

    // Throws std::invalid_argument when `id`, `user_id` or `title` is not text, or `description`
    // is neither text nor null: one bad row fails the whole read.
    static Task fromMap(const QJsonObject& row);
    // A stored timestamp in local time. Text without a zone counts as UTC; null and text that is
    // not a time read as now.
    static QDateTime _parseTs(const QJsonValue& value);

    const QString& id() const { return m_id; }
    const QString& userId() const { return m_userId; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& description() const { return m_description; }
    const std::optional<QDateTime>& dueDate() const { return m_dueDate; }
    bool isCompleted() const { return m_isCompleted; }
    const QDateTime& createdAt() const { return m_createdAt; }

    // Each given value replaces the old one; `description` given as none removes it, and
    // `clearDueDate` removes the due date whatever `dueDate` says.
    Task copyWith(std::optional<QString> title = std::nullopt,
                  std::optional<std::optional<QString>> description = std::nullopt,
                  std::optional<QDateTime> dueDate = std::nullopt,
                  std::optional<bool> isCompleted = std::nullopt, bool clearDueDate = false) const;

    // Local calendar days from `today` to the due day (negative when it has passed); none
    // without a due date. A clock change in between does not move the count.
    std::optional<qint64> dueDays(const QDate& today) const;
    // Open, with a due day before `today`.
    bool isOverdueOn(const QDate& today) const;
    // "Due today", "Due tomorrow", "Due in 3d" or "Overdue 2d", in English: the home dashboard
    // looks for "Overdue" in it. Empty without a due date.
    QString dueLabel() const;
    QString dueLabelOn(const QDate& today) const;

    friend bool operator==(const Task&, const Task&) = default;

private:
    QString m_id;
    QString m_userId;
    QString m_title;
    std::optional<QString> m_description;
    std::optional<QDateTime> m_dueDate;
    bool m_isCompleted = false;
    QDateTime m_createdAt;
};
