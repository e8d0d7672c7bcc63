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
    Money pending;    // pending and not overdue
    Money overdue;    // pending and due before today
    Money thisMonth;  // any status, due in today's calendar month
    qint64 count = 0; // every bill of the workspace, whatever its status
};

// Which bills the list holds: those of one status (any when empty) whose name holds `query` in any
// case and, with a day given, that are due that day. The store filters and orders them.
struct BillView {
    QString status;
    QString query;
    std::optional<QDate> day;

    bool operator==(const BillView&) const = default;
};

// The bills and money lent of one workspace in one view, kept in a list that follows the store: the
// first page, further pages on loadMore(), then the change channel of the signed-in user's bills.
// Each bills page owns one. The list always holds the first rows of the view in the store's order
// (newest first, then the higher id), so an event for a row beyond the loaded pages is left for
// the page that brings it. Every change of the list is delivered whole through listChanged(); a
// failed load through failed(). The sums and the count are read again from the store after each
// change and come through summaryChanged(). A write of another program on the same store file
// reloads the loaded pages quietly.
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

    static constexpr int defaultPageSize = 50;
    // Pages up to this many rows are converted on the calling thread (tens of microseconds).
    static constexpr qint64 rowsConvertedInPlace = 200;
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    // Shows another view from its first page; the list empties until that page comes.
    void setView(BillView view);
    const BillView& view() const { return m_view; }
    // Asks for the next page of the view; nothing while one is on its way or none is left.
    void loadMore();
    bool hasMore() const { return m_hasMore; }
    bool isLoadingMore() const { return m_loadingMore; }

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
    static bool matches(const Bill& bill, const BillView& view);
    // The list's order: newer first, and of two made at the same moment the higher id.
    static bool sortsBefore(const Bill& a, const Bill& b);

signals:
    void listChanged(const QList<Bill>& bills);
    void failed(const QString& message);
    void summaryChanged();

private:
    QString userId() const;
    struct Page {
        QList<Bill> bills;
        bool hasMore = false;
    };
    // `rows` rows of the view from `offset`, and whether more follow.
    QCoro::Task<Page> fetchPage(QString userId, qint64 workspaceId, BillView view, qint64 offset,
                                qint64 rows) const;
    QCoro::Task<void> firstLoad(quint64 generation);
    // Reads the view's first rows again, as many as are loaded (at least a page), and replaces the
    // list when the answer is still wanted. Quiet: a failure keeps the list.
    void reloadList(bool quiet);
    QCoro::Task<void> loadList(quint64 generation, quint64 request, qint64 rows, bool quiet);
    QCoro::Task<void> loadNext(quint64 generation, quint64 request);
    // Puts the bill at its place in the list unless it lies beyond the loaded pages; true when the
    // list changed.
    bool placeInOrder(const Bill& bill);
    void onChange(quint64 generation, const ChangePayload& change);
    void subscribe(const QString& userId);
    void closeChannel();
    // Delivers the list; unless told otherwise the sums are read again too.
    void emitList(bool refreshSums = true);
    void refreshSummary();
    QCoro::Task<void> loadSummary(quint64 generation, quint64 request);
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
    BillView m_view;
    int m_pageSize = defaultPageSize;
    bool m_hasMore = false;
    bool m_loadingMore = false;
    // Only the answer to the latest list request (a view, a reload, a next page) is kept.
    quint64 m_listRequest = 0;
    // Only the answer to the latest summary request is kept.
    quint64 m_summaryRequest = 0;
};
