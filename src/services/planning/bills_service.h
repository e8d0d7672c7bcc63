#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "platform/money/money.h"
#include "services/planning/bill.h"

#include <optional>

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class RealtimeChannel;

// What a bill form writes. No due date on an add stores today; on an edit it keeps the stored one.
struct BillInput {
    QString name;
    double amount = 0;
    std::optional<QDate> dueDate;
    bool isRecurring = false;
    // Written only when given, so switching recurrence off keeps the stored interval.
    std::optional<QString> recurringInterval;
};

// The three figures of the bills page, over every bill of the workspace, summed by the store in
// whole cents.
struct BillSums {
    Money pending;   // pending and not overdue
    Money overdue;   // pending and due before today
    Money thisMonth; // any status, due in today's calendar month
};

// The bills and money lent of one workspace, kept in a list that follows the store: a full load,
// then the change channel of the signed-in user's bills. Each bills page owns one. Every change
// of the list is delivered whole through listChanged(); a failed first load through failed().
// The sums are read again from the store after each change and come through summaryChanged().
//
// Each binding has a generation: a load, a write's answer or an event of an earlier binding (or
// one after dispose()) never touches the list of the current one.
class BillsService : public QObject {
    Q_OBJECT
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");

    explicit BillsService(Client& client = supabase(), Clock& clock = systemClock(),
                          QObject* parent = nullptr);
    ~BillsService() override;

    // Drops what an earlier binding holds, binds to the workspace and starts the first load; the
    // channel opens once that load has succeeded and the binding is still current.
    void bind(qint64 workspaceId);
    // Closes the channel, empties the list and unbinds; nothing is delivered after it.
    void dispose();

    qint64 workspaceId() const { return m_workspaceId; }
    const QList<Bill>& bills() const { return m_bills; }
    // The open channel's name, empty while none is open.
    QString channelName() const;
    // Whether the first list of the current binding has arrived.
    bool hasLoaded() const { return m_loaded; }
    // The workspace's sums as last read; none before the first answer, or when it failed.
    const std::optional<BillSums>& summary() const { return m_summary; }

    // Inserts a bill of `status`; the stored row goes to the front of the list once.
    QCoro::Task<void> addBill(BillInput input, QString status);
    // Writes the form's fields (never the status), then loads the list again.
    QCoro::Task<void> updateBill(qint64 id, BillInput input);
    // The list changes first; a failed write is not put back (the next full load shows the store).
    QCoro::Task<void> updateBillStatus(qint64 id, QString status);
    QCoro::Task<void> deleteBill(qint64 id);

    // Today in local calendar days, from the service's clock.
    QDate today() const;
    Clock& clock() const { return *m_clock; }

    // The bills of `status` whose name holds `query` in any case and, with a day given, that are
    // due that day; in list order.
    static QList<Bill> filter(const QList<Bill>& bills, const QString& status, const QString& query,
                              const std::optional<QDate>& day);

signals:
    void listChanged(const QList<Bill>& bills);
    void failed(const QString& message);
    void summaryChanged();

private:
    QString userId() const;
    QCoro::Task<QList<Bill>> fetchAll(QString userId, qint64 workspaceId) const;
    QCoro::Task<void> firstLoad(quint64 generation);
    void subscribe(const QString& userId);
    void closeChannel();
    // Delivers the list; unless told otherwise the sums are read again too.
    void emitList(bool refreshSums = true);
    void refreshSummary();
    QCoro::Task<void> loadSummary(quint64 generation, quint64 request);
    void putInFront(const Bill& bill);
    void onInsert(quint64 generation, const QJsonObject& row);
    void onUpdate(quint64 generation, const QJsonObject& row);
    void onDelete(quint64 generation, const QJsonObject& row);
    // Whether an event's row belongs to this binding's user and workspace.
    bool belongsHere(const QJsonObject& row) const;

    Client* m_client;
    Clock* m_clock;
    QPointer<RealtimeChannel> m_channel;
    QList<Bill> m_bills;
    qint64 m_workspaceId = 0;
    QString m_boundUser;
    quint64 m_generation = 0;
    bool m_bound = false;
    bool m_loaded = false;
    std::optional<BillSums> m_summary;
    // Only the answer to the latest summary request is kept.
    quint64 m_summaryRequest = 0;
};
