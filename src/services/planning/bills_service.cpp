#include "services/planning/bills_service.h"

#include "platform/store/like_text.h"
#include "platform/work/off_thread.h"

#include <algorithm>
#include <stdexcept>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QList<Bill> billsOf(const QJsonArray& rows) {
    QList<Bill> bills;
    bills.reserve(rows.size());
    for (const QJsonValue& row : rows)
        bills.append(Bill::fromMap(row.toObject()));
    return bills;
}

QJsonObject formRow(const BillInput& input) {
    QJsonObject row;
    row.insert(u"name"_s, input.name);
    row.insert(u"amount"_s, input.amount);
    if (input.dueDate)
        row.insert(u"due_date"_s, input.dueDate->toString(Qt::ISODate));
    row.insert(u"is_recurring"_s, input.isRecurring);
    if (input.recurringInterval)
        row.insert(u"recurring_interval"_s, *input.recurringInterval);
    return row;
}

BillSums sumsOf(const QJsonObject& answer) {
    return {Money::fromCents(answer.value(u"pending_cents"_s).toInteger()),
            Money::fromCents(answer.value(u"overdue_cents"_s).toInteger()),
            Money::fromCents(answer.value(u"this_month_cents"_s).toInteger()),
            answer.value(u"bill_count"_s).toInteger()};
}

} // namespace

BillsService::BillsService(Client& client, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_client(&client)
    , m_clock(&clock) {}

BillsService::~BillsService() {
    closeChannel();
}

QString BillsService::userId() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw std::runtime_error(notAuthenticatedMessage.toStdString());
    return session->user.id;
}

QDate BillsService::today() const {
    return m_clock->now().date();
}

QString BillsService::channelName() const {
    return m_channel ? m_channel->name() : QString();
}

void BillsService::bind(qint64 workspaceId) {
    dispose();
    m_workspaceId = workspaceId;
    m_bound = true;
    const quint64 generation = m_generation;
    // Started here and left to run: every step after a wait checks that this binding is current.
    auto task = firstLoad(generation);
    Q_UNUSED(task);
}

void BillsService::dispose() {
    closeChannel();
    ++m_generation;
    m_bills.clear();
    m_workspaceId = 0;
    m_boundUser.clear();
    m_bound = false;
    m_loaded = false;
    m_summary.reset();
    m_hasMore = false;
    m_loadingMore = false;
    ++m_listRequest;
}

void BillsService::closeChannel() {
    if (m_channel) {
        m_channel->unsubscribe();
        delete m_channel.data();
    }
    m_channel = nullptr;
}

QCoro::Task<BillsService::Page> BillsService::fetchPage(QString user, qint64 workspaceId, BillView view,
                                                        qint64 offset, qint64 rows) const {
    Client* client = m_client;
    QueryBuilder query =
        client->from(u"bills"_s).select().eq(u"user_id"_s, user).eq(u"workspace_id"_s, workspaceId);
    if (!view.status.isEmpty())
        query.eq(u"status"_s, view.status);
    if (!view.query.isEmpty())
        query.ilike(u"name"_s, LikeText::containing(view.query));
    if (view.day)
        query.eq(u"due_date"_s, view.day->toString(Qt::ISODate));
    // One row past the page tells whether another follows; the id orders rows made at one moment.
    query.order(u"created_at"_s).order(u"id"_s).range(offset, offset + rows);
    const QJsonValue answer = co_await query;
    auto convert = [rows = answer.toArray(), wanted = rows] {
        Page page;
        page.hasMore = rows.size() > wanted;
        page.bills = billsOf(rows);
        if (page.hasMore)
            page.bills.resize(qsizetype(wanted));
        return page;
    };
    // A page of the list's size converts here in far less than a frame, cheaper than the hop to a
    // pool thread and back; a reload of a long scrolled list is converted there.
    if (rows <= rowsConvertedInPlace)
        co_return convert();
    // Named rather than a temporary inside the co_await: the compiler destroys such a temporary
    // twice, and the rows' shared data is freed under the store thread's feet.
    QCoro::Task<Page> converting = offThread(std::move(convert));
    Page page = co_await std::move(converting);
    co_return page;
}

QCoro::Task<void> BillsService::firstLoad(quint64 generation) {
    QPointer<BillsService> self(this);
    const quint64 request = ++m_listRequest;
    std::optional<Page> page;
    QString user;
    QString message;
    try {
        user = userId();
        // The sums are asked beside the page, so both answers come in one trip to the store.
        refreshSummary();
        page = co_await fetchPage(user, m_workspaceId, m_view, 0, m_pageSize);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = u"Unknown error"_s;
    }
    if (!self || generation != m_generation)
        co_return;
    if (!page) {
        // A page that failed shows no sums beside its error, neither held nor still on the way.
        ++m_summaryRequest;
        const bool hadSums = m_summary.has_value();
        m_summary.reset();
        if (hadSums)
            emit summaryChanged();
        emit failed(message);
        co_return;
    }
    m_boundUser = user;
    m_loaded = true;
    // A view chosen meanwhile has its own request on the way; the channel opens all the same.
    if (request == m_listRequest) {
        m_bills = std::move(page->bills);
        m_hasMore = page->hasMore;
        // The sums were asked with the page.
        emitList(false);
    }
    if (self && generation == m_generation)
        subscribe(user);
}

void BillsService::setView(BillView view) {
    if (view == m_view)
        return;
    m_view = std::move(view);
    m_bills.clear();
    m_hasMore = false;
    m_loadingMore = false;
    if (m_bound && m_loaded)
        reloadList(false);
    // Before the first list the first load reads this view, unless it has asked already.
    else if (m_bound)
        bind(m_workspaceId);
}

void BillsService::reloadList(bool quiet) {
    if (!m_bound || !m_loaded)
        return;
    m_loadingMore = false;
    const qint64 rows = qMax<qint64>(m_pageSize, m_bills.size());
    // Started here and left to run: the answer is kept only while it is the latest of this binding.
    auto task = loadList(m_generation, ++m_listRequest, rows, quiet);
    Q_UNUSED(task);
}

QCoro::Task<void> BillsService::loadList(quint64 generation, quint64 request, qint64 rows, bool quiet) {
    QPointer<BillsService> self(this);
    std::optional<Page> page;
    QString message;
    try {
        page = co_await fetchPage(m_boundUser, m_workspaceId, m_view, 0, rows);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = u"Unknown error"_s;
    }
    if (!self || generation != m_generation || request != m_listRequest)
        co_return;
    if (!page) {
        if (quiet)
            qWarning("bills: the list could not be read again: %s", qPrintable(message));
        else
            emit failed(message);
        co_return;
    }
    m_bills = std::move(page->bills);
    m_hasMore = page->hasMore;
    emitList();
}

void BillsService::loadMore() {
    if (!m_bound || !m_loaded || !m_hasMore || m_loadingMore)
        return;
    m_loadingMore = true;
    auto task = loadNext(m_generation, ++m_listRequest);
    Q_UNUSED(task);
}

QCoro::Task<void> BillsService::loadNext(quint64 generation, quint64 request) {
    QPointer<BillsService> self(this);
    std::optional<Page> page;
    try {
        page = co_await fetchPage(m_boundUser, m_workspaceId, m_view, m_bills.size(), m_pageSize);
    } catch (const std::exception& error) {
        qWarning("bills: the next page could not be read: %s", error.what());
    }
    if (!self || generation != m_generation || request != m_listRequest)
        co_return;
    m_loadingMore = false;
    if (!page)
        co_return;
    for (const Bill& bill : std::as_const(page->bills))
        if (std::none_of(m_bills.cbegin(), m_bills.cend(),
                         [&](const Bill& held) { return held.id() == bill.id(); }))
            m_bills.append(bill);
    m_hasMore = page->hasMore;
    // The sums do not change with a page.
    emitList(false);
}

void BillsService::subscribe(const QString& user) {
    closeChannel();
    const quint64 generation = m_generation;
    const QString filter = u"user_id=eq."_s + user;
    auto* channel =
        m_client->channel(u"bills_realtime_"_s + user + u'_' + QString::number(m_workspaceId), this);
    // Every event on one listener: it also hears a write of another program on the store file.
    channel->onPostgresChanges(
        ChangeEvent::All, u"public"_s, u"bills"_s, filter,
        [this, generation](const ChangePayload& change) { onChange(generation, change); });
    try {
        channel->subscribe();
    } catch (const std::exception& error) {
        // The list then follows only this page's own writes and full loads.
        qWarning("bills: the change channel could not open: %s", error.what());
    }
    m_channel = channel;
}

bool BillsService::belongsHere(const QJsonObject& row) const {
    // The store sends only the user's own rows; a backend that did not would still not reach
    // another user's or workspace's list.
    return row.value(u"user_id"_s).toString() == m_boundUser &&
           qint64(row.value(u"workspace_id"_s).toDouble(-1)) == m_workspaceId;
}

void BillsService::emitList(bool refreshSums) {
    if (!m_bound)
        return;
    emit listChanged(QList<Bill>(m_bills));
    if (refreshSums)
        refreshSummary();
}

void BillsService::refreshSummary() {
    if (!m_bound)
        return;
    // Started here and left to run: the answer is kept only while it is the latest of this binding.
    auto task = loadSummary(m_generation, ++m_summaryRequest);
    Q_UNUSED(task);
}

QCoro::Task<void> BillsService::loadSummary(quint64 generation, quint64 request) {
    QPointer<BillsService> self(this);
    Client* client = m_client;
    const QJsonObject params{{u"workspace_id"_s, m_workspaceId}, {u"today"_s, today().toString(Qt::ISODate)}};
    std::optional<BillSums> sums;
    try {
        QCoro::Task<QJsonValue> asking = client->rpc(u"bills_summary"_s, params);
        const QJsonValue answer = co_await std::move(asking);
        sums = sumsOf(answer.toObject());
    } catch (const std::exception& error) {
        // The page shows no figure rather than a wrong one.
        qWarning("bills: the sums could not be read: %s", error.what());
    }
    if (!self || generation != m_generation || request != m_summaryRequest)
        co_return;
    m_summary = sums;
    emit summaryChanged();
}

bool BillsService::sortsBefore(const Bill& a, const Bill& b) {
    if (a.createdAt() != b.createdAt())
        return a.createdAt() > b.createdAt();
    return a.id() > b.id();
}

bool BillsService::matches(const Bill& bill, const BillView& view) {
    if (!view.status.isEmpty() && bill.status() != view.status)
        return false;
    if (!view.query.isEmpty() && !bill.name().toCaseFolded().contains(view.query.toCaseFolded()))
        return false;
    return !view.day || bill.dueDate() == view.day;
}

bool BillsService::placeInOrder(const Bill& bill) {
    const qsizetype before = m_bills.size();
    m_bills.removeIf([&](const Bill& held) { return held.id() == bill.id(); });
    const bool wasHeld = m_bills.size() != before;
    if (!matches(bill, m_view))
        return wasHeld;
    const auto at = std::find_if(m_bills.begin(), m_bills.end(),
                                 [&](const Bill& held) { return sortsBefore(bill, held); });
    // Past the last loaded row while more follow: the page that holds it brings it in its place.
    if (at == m_bills.end() && m_hasMore)
        return wasHeld;
    m_bills.insert(at, bill);
    return true;
}

void BillsService::onChange(quint64 generation, const ChangePayload& change) {
    switch (change.event) {
    case ChangeEvent::Insert:
        onInsert(generation, change.newRecord);
        return;
    case ChangeEvent::Update:
        onUpdate(generation, change.newRecord);
        return;
    case ChangeEvent::Delete:
        onDelete(generation, change.oldRecord);
        return;
    case ChangeEvent::All:
        // Another program wrote to the store file; which rows is not known.
        if (generation != m_generation)
            return;
        reloadList(true);
        refreshSummary();
        return;
    }
}

void BillsService::onInsert(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation || !belongsHere(row))
        return;
    bool changed = false;
    try {
        changed = placeInOrder(Bill::fromMap(row));
    } catch (const std::exception& error) {
        qWarning("bills: an inserted row could not be read: %s", error.what());
        return;
    }
    // The sums move with every bill of the workspace, shown or not.
    if (changed)
        emitList();
    else
        refreshSummary();
}

void BillsService::onUpdate(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation)
        return;
    const qint64 id = qint64(row.value(u"id"_s).toDouble());
    if (!belongsHere(row)) {
        // Moved to another workspace: it no longer belongs in this list.
        if (m_bills.removeIf([&](const Bill& held) { return held.id() == id; }) > 0)
            emitList();
        return;
    }
    bool changed = false;
    try {
        changed = placeInOrder(Bill::fromMap(row));
    } catch (const std::exception& error) {
        qWarning("bills: an updated row could not be read: %s", error.what());
        return;
    }
    if (changed)
        emitList();
    else
        refreshSummary();
}

void BillsService::onDelete(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation)
        return;
    const qint64 id = qint64(row.value(u"id"_s).toDouble());
    if (m_bills.removeIf([&](const Bill& held) { return held.id() == id; }) > 0)
        emitList();
    else
        refreshSummary();
}

QCoro::Task<void> BillsService::addBill(BillInput input, QString status) {
    QPointer<BillsService> self(this);
    const quint64 generation = m_generation;
    Client* client = m_client;
    const QString user = userId();
    if (!m_bound)
        throw std::runtime_error("bills: no workspace bound");
    QJsonObject row = formRow(input);
    row.insert(u"user_id"_s, user);
    row.insert(u"workspace_id"_s, m_workspaceId);
    row.insert(u"status"_s, status);
    if (!input.dueDate)
        row.insert(u"due_date"_s, today().toString(Qt::ISODate));
    const QJsonValue stored = co_await client->from(u"bills"_s).insert(row).select();
    if (!self || generation != m_generation)
        co_return;
    const QJsonArray rows = stored.toArray();
    if (rows.isEmpty())
        co_return;
    placeInOrder(Bill::fromMap(rows.first().toObject()));
    emitList();
}

QCoro::Task<void> BillsService::updateBill(qint64 id, BillInput input) {
    QPointer<BillsService> self(this);
    const quint64 generation = m_generation;
    Client* client = m_client;
    const QString user = userId();
    const QJsonValue changed = co_await client->from(u"bills"_s)
                                   .update(formRow(input))
                                   .eq(u"id"_s, id)
                                   .eq(u"user_id"_s, user)
                                   .select();
    if (changed.toArray().isEmpty())
        throw std::runtime_error("This bill is no longer there");
    if (!self || generation != m_generation)
        co_return;
    // The edited row may move or leave the view: read the loaded pages again.
    reloadList(false);
}

QCoro::Task<void> BillsService::updateBillStatus(qint64 id, QString status) {
    Client* client = m_client;
    const QString user = userId();
    for (Bill& bill : m_bills)
        if (bill.id() == id)
            bill = bill.copyWith(status);
    // It leaves a view of another status at once.
    m_bills.removeIf([&](const Bill& held) { return held.id() == id && !matches(held, m_view); });
    // The sums follow once the store holds the change.
    emitList(false);
    QJsonObject change;
    change.insert(u"status"_s, status);
    const QueryBuilder write = client->from(u"bills"_s).update(change).eq(u"id"_s, id).eq(u"user_id"_s, user);
    QPointer<BillsService> self(this);
    const quint64 generation = m_generation;
    std::exception_ptr failure;
    try {
        co_await write.execute();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && generation == m_generation)
        refreshSummary();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> BillsService::deleteBill(qint64 id) {
    Client* client = m_client;
    const QString user = userId();
    m_bills.removeIf([&](const Bill& held) { return held.id() == id; });
    // The sums follow once the store holds the change.
    emitList(false);
    const QueryBuilder write = client->from(u"bills"_s).remove().eq(u"id"_s, id).eq(u"user_id"_s, user);
    QPointer<BillsService> self(this);
    const quint64 generation = m_generation;
    std::exception_ptr failure;
    try {
        co_await write.execute();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && generation == m_generation)
        refreshSummary();
    if (failure)
        std::rethrow_exception(failure);
}

QList<Bill> BillsService::filter(const QList<Bill>& bills, const QString& status, const QString& query,
                                 const std::optional<QDate>& day) {
    const QString folded = query.toCaseFolded();
    QList<Bill> kept;
    for (const Bill& bill : bills) {
        if (bill.status() != status)
            continue;
        if (!folded.isEmpty() && !bill.name().toCaseFolded().contains(folded))
            continue;
        if (day && bill.dueDate() != day)
            continue;
        kept.append(bill);
    }
    return kept;
}
