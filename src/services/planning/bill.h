#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One row of `bills`: a bill paid or owed, or money lent and perhaps returned. An immutable value.
// The amount is kept exactly as stored; only its shown text is rounded.
class Bill {
public:
    static inline const QString paid = QStringLiteral("paid");
    static inline const QString pending = QStringLiteral("pending");
    static inline const QString theyReturned = QStringLiteral("they_returned");
    static inline const QString lent = QStringLiteral("lent");

    Bill() = default;

    // Reads a query row or an event's record. `id`, `name`, `amount` and `created_at` must be there
    // (std::invalid_argument otherwise); a null status reads as pending, a null `is_recurring` as
    // false and a null `due_date` as no date.
    static Bill fromMap(const QJsonObject& row);

    qint64 id() const { return m_id; }
    const QString& name() const { return m_name; }
    double amount() const { return m_amount; }
    const QString& status() const { return m_status; }
    const QDateTime& createdAt() const { return m_createdAt; }
    const std::optional<QDate>& dueDate() const { return m_dueDate; }
    bool isRecurring() const { return m_isRecurring; }
    const std::optional<QString>& recurringInterval() const { return m_recurringInterval; }

    bool isPending() const { return m_status == pending; }
    bool isDone() const { return m_status == paid; }
    bool isTheyReturned() const { return m_status == theyReturned; }
    bool isLent() const { return m_status == lent; }
    // A pending bill whose due day lies before `today`, both local calendar days: due today is
    // not yet overdue.
    bool isOverdue(const QDate& today) const;

    Bill copyWith(const QString& status) const;

    bool operator==(const Bill& other) const = default;

private:
    qint64 m_id = 0;
    QString m_name;
    double m_amount = 0;
    QString m_status = pending;
    QDateTime m_createdAt;
    std::optional<QDate> m_dueDate;
    bool m_isRecurring = false;
    std::optional<QString> m_recurringInterval;
};
