#include "services/planning/bills_service.h"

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
            Money::fromCents(answer.value(u"this_month_cents"_s).toInteger())};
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
}

void BillsService::closeChannel() {
    if (m_channel) {
        m_channel->unsubscribe();
        delete m_channel.data();
    }
    m_channel = nullptr;
}

QCoro::Task<QList<Bill>> BillsService::fetchAll(QString user, qint64 workspaceId) const {
    Client* client = m_client;
    const QJsonValue rows = co_await client->from(u"bills"_s)
                                .select()
                                .eq(u"user_id"_s, user)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"created_at"_s);
    auto convert = [rows = rows.toArray()] { return billsOf(rows); };
    // Named rather than a temporary inside the co_await: the compiler destroys such a temporary
    // twice, and the rows' shared data is freed under the store thread's feet.
    QCoro::Task<QList<Bill>> converting = offThread(std::move(convert));
    QList<Bill> bills = co_await std::move(converting);
    co_return bills;
}

QCoro::Task<void> BillsService::firstLoad(quint64 generation) {
    QPointer<BillsService> self(this);
    std::optional<QList<Bill>> bills;
    QString user;
    QString message;
    try {
        user = userId();
        bills = co_await fetchAll(user, m_workspaceId);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = u"Unknown error"_s;
    }
    if (!self || generation != m_generation)
        co_return;
    if (!bills) {
        emit failed(message);
        co_return;
    }
    m_bills = std::move(*bills);
    m_boundUser = user;
    m_loaded = true;
    emitList();
    if (self && generation == m_generation)
        subscribe(user);
}

void BillsService::subscribe(const QString& user) {
    closeChannel();
    const quint64 generation = m_generation;
    const QString filter = u"user_id=eq."_s + user;
    auto* channel =
        m_client->channel(u"bills_realtime_"_s + user + u'_' + QString::number(m_workspaceId), this);
    channel->onPostgresChanges(
        ChangeEvent::Insert, u"public"_s, u"bills"_s, filter,
        [this, generation](const ChangePayload& change) { onInsert(generation, change.newRecord); });
    channel->onPostgresChanges(
        ChangeEvent::Update, u"public"_s, u"bills"_s, filter,
        [this, generation](const ChangePayload& change) { onUpdate(generation, change.newRecord); });
    channel->onPostgresChanges(
        ChangeEvent::Delete, u"public"_s, u"bills"_s, filter,
        [this, generation](const ChangePayload& change) { onDelete(generation, change.oldRecord); });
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

void BillsService::putInFront(const Bill& bill) {
    const bool cached = std::any_of(m_bills.cbegin(), m_bills.cend(),
                                    [&](const Bill& held) { return held.id() == bill.id(); });
    if (!cached)
        m_bills.prepend(bill);
}

void BillsService::onInsert(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation || !belongsHere(row))
        return;
    try {
        putInFront(Bill::fromMap(row));
    } catch (const std::exception& error) {
        qWarning("bills: an inserted row could not be read: %s", error.what());
        return;
    }
    emitList();
}

void BillsService::onUpdate(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation)
        return;
    const qint64 id = qint64(row.value(u"id"_s).toDouble());
    const auto at =
        std::find_if(m_bills.begin(), m_bills.end(), [&](const Bill& held) { return held.id() == id; });
    if (at == m_bills.end())
        return;
    if (!belongsHere(row)) {
        // Moved to another workspace: it no longer belongs in this list.
        m_bills.erase(at);
        emitList();
        return;
    }
    try {
        *at = Bill::fromMap(row);
    } catch (const std::exception& error) {
        qWarning("bills: an updated row could not be read: %s", error.what());
        return;
    }
    emitList();
}

void BillsService::onDelete(quint64 generation, const QJsonObject& row) {
    if (generation != m_generation)
        return;
    const qint64 id = qint64(row.value(u"id"_s).toDouble());
    m_bills.removeIf([&](const Bill& held) { return held.id() == id; });
    emitList();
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
    putInFront(Bill::fromMap(rows.first().toObject()));
    emitList();
}

QCoro::Task<void> BillsService::updateBill(qint64 id, BillInput input) {
    QPointer<BillsService> self(this);
    const quint64 generation = m_generation;
    Client* client = m_client;
    const QString user = userId();
    const qint64 workspaceId = m_workspaceId;
    const QJsonValue changed = co_await client->from(u"bills"_s)
                                   .update(formRow(input))
                                   .eq(u"id"_s, id)
                                   .eq(u"user_id"_s, user)
                                   .select();
    if (changed.toArray().isEmpty())
        throw std::runtime_error("This bill is no longer there");
    if (!self || generation != m_generation)
        co_return;
    QList<Bill> bills = co_await fetchAll(user, workspaceId);
    if (!self || generation != m_generation)
        co_return;
    m_bills = std::move(bills);
    emitList();
}

QCoro::Task<void> BillsService::updateBillStatus(qint64 id, QString status) {
    Client* client = m_client;
    const QString user = userId();
    for (Bill& bill : m_bills)
        if (bill.id() == id)
            bill = bill.copyWith(status);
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
