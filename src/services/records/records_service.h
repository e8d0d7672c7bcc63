#pragma once

#include "client/client.h"
#include "services/records/record.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// What a records list is searched for: text in the label or note, or an amount range.
struct RecordSearch {
    QString text;
    std::optional<std::pair<double, double>> amount;
};

// Where an expense counts in the budget's spending: its group and the active budget, if any.
struct ExpenseBudget {
    QString group;
    std::optional<QString> budgetId;
};

// A failure the records service raises itself; what() is "Exception: " followed by message().
class RecordsException : public std::runtime_error {
public:
    explicit RecordsException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The only writer of `records`, always for the signed-in user. Backend errors reach the caller
// unchanged; the store's access policies decide what each user may touch. A call reads the client
// only before its first wait, so it may outlive the service object.
class RecordsService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");

    explicit RecordsService(Client& client = supabase());

    // The client it reads, so a screen can hear of changes to what it shows.
    Client& client() const { return *m_client; }

    // Newest first, no limit.
    QCoro::Task<QList<Record>> getRecords(qint64 workspaceId) const;
    // The newest `limit` records of one type ("sale" or "expense"), newest first.
    QCoro::Task<QList<Record>> getNewest(qint64 workspaceId, QString type, int limit) const;
    // One page of a type's records, newest first: rows `from` to `from + count - 1` of those the
    // search keeps. The search is done by the store: a record is kept when its label or note holds
    // `search.text` in any case, or its amount lies in `search.amount` ([low, high)).
    QCoro::Task<QList<Record>> getPage(qint64 workspaceId, QString type, RecordSearch search, int from,
                                       int count) const;
    // Start inclusive, end exclusive; both sent as UTC text. Summed by the store in whole cents.
    QCoro::Task<RecordSummary> getSummary(QDateTime start, QDateTime end, qint64 workspaceId) const;
    // All time: how many sales and expenses there are and what each adds up to.
    QCoro::Task<RecordTotals> getTotals(qint64 workspaceId) const;
    QCoro::Task<Record> createSale(QString itemName, std::optional<QString> note, qint64 workspaceId,
                                   double amount) const;
    QCoro::Task<Record> createExpense(QString category, std::optional<QString> note, qint64 workspaceId,
                                      double amount,
                                      std::optional<ExpenseBudget> budget = std::nullopt) const;
    // Fails when no row of this user has the record's id.
    QCoro::Task<Record> updateRecord(Record record) const;
    // A missing row is no error.
    QCoro::Task<void> deleteRecord(QString id) const;

    // The rules below are public so they can be tested one by one.

    // The session's user id; throws notAuthenticatedMessage without a session.
    QString _uid() const;
    // The `or` alternatives of a search, in the hosted service's syntax; empty when it keeps all.
    static QString _searchFilter(const QString& labelColumn, const RecordSearch& search);
    // UTC ISO-8601 with milliseconds and "Z".
    static QString _utcBound(const QDateTime& time);
    // "sale" rows to sales, "expense" rows to expenses, others nowhere; summed in whole cents.
    static RecordSummary _summarise(const QJsonArray& rows);
    // The answer of the store's "records_totals".
    static RecordTotals _totals(const QJsonValue& answer);

private:
    Client* m_client;
};
