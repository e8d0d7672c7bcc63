#pragma once

#include "platform/money/money.h"

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One row of `records`: a sale (named by its item) or an expense (named by its category).
class Record {
public:
    Record(QString id, QString userId, QString type, std::optional<QString> itemName,
           std::optional<QString> category, double amount, std::optional<QString> note, QDateTime createdAt);

    // Strict about types: a row that breaks them throws std::invalid_argument. "created_at" with "Z"
    // or an offset becomes the local time of that instant; without an offset it is read as local.
    static Record fromMap(const QJsonObject& row);
    // A timestamp text as fromMap reads it; invalid when it is not ISO-8601.
    static QDateTime parseCreatedAt(const QString& text);

    const QString& id() const { return m_id; }
    const QString& userId() const { return m_userId; }
    const QString& type() const { return m_type; }
    const std::optional<QString>& itemName() const { return m_itemName; }
    const std::optional<QString>& category() const { return m_category; }
    double amount() const { return m_amount; }
    const std::optional<QString>& note() const { return m_note; }
    const QDateTime& createdAt() const { return m_createdAt; }

    bool isSale() const;
    bool isExpense() const;
    QString label() const;
    // "Today", "Yesterday" or dd/MM/yyyy, counted in calendar days of local time; the words and
    // digits of the shown language (a screen writes the digits as its amounts with withDigitsOf).
    QString dateLabel(const QDateTime& now = QDateTime::currentDateTime()) const;
    // HH:mm of local time in the shown language's digits.
    QString timeLabel() const;

    Record copyWith(double amount, const std::optional<QString>& note, bool clearNote,
                    const std::optional<QString>& itemName = std::nullopt,
                    const std::optional<QString>& category = std::nullopt) const;

    friend bool operator==(const Record&, const Record&) = default;

private:
    QString m_id;
    QString m_userId;
    QString m_type;
    std::optional<QString> m_itemName;
    std::optional<QString> m_category;
    double m_amount = 0;
    std::optional<QString> m_note;
    QDateTime m_createdAt;
};

// The totals of one period.
class RecordSummary {
public:
    RecordSummary() = default;
    RecordSummary(double totalSales, double totalExpenses)
        : m_totalSales(totalSales)
        , m_totalExpenses(totalExpenses) {}

    double totalSales() const { return m_totalSales; }
    double totalExpenses() const { return m_totalExpenses; }

    friend bool operator==(const RecordSummary&, const RecordSummary&) = default;

private:
    double m_totalSales = 0;
    double m_totalExpenses = 0;
};

// The counts and sums of a workspace's sales and expenses, in whole cents.
struct RecordTotals {
    qint64 salesCount = 0;
    qint64 expensesCount = 0;
    Money sales;
    Money expenses;

    friend bool operator==(const RecordTotals&, const RecordTotals&) = default;
};
