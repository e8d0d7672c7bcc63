/*
 * Reads, totals and changes the signed-in user's records in the store. Each public call first asks
 * _uid() for the session, so a signed-out call throws RecordsException before a request goes out.
 * Row queries filter by that user id and turn each row into a Record through Record::fromMap(),
 * whose strictness means one malformed row fails the whole call. Totals are counted by a remote
 * call and handled in whole cents until they become a RecordSummary.
 */
#include "services/records/records_service.h"

#include "client/client.h"
#include "platform/money/money.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The row is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could dangle across the wait.
QCoro::Task<Record> insertRecord(const Client& client, QJsonObject row) {
    // select().single() asks for the inserted row back. The id and created_at that fromMap()
    // requires are not in the row sent, so they have to come from the store.
    const QJsonValue stored = co_await client.from(u"records"_s).insert(row).select().single();
    co_return Record::fromMap(stored.toObject());
}

QJsonObject newRow(const QString& uid, const QString& type, const QString& nameColumn, const QString& name,
                   const std::optional<QString>& note, qint64 workspaceId, double amount) {
    // nameColumn is "item_name" for a sale and "category" for an expense; the other column is not
    // sent.
    QJsonObject row{{u"user_id"_s, uid},
                    {u"workspace_id"_s, workspaceId},
                    {u"type"_s, type},
                    {nameColumn, name},
                    {u"amount"_s, amount}};
    // An empty note is left out of the row, so it is treated like no note at all.
    if (note && !note->isEmpty())
        row.insert(u"note"_s, *note);
    return row;
}

// A value inside "..." of an `or` list: backslash and quote are taken as they are.
QString quoted(const QString& value) {
    // Inside quotes, a comma or parenthesis in the value does not end the condition. Only the
    // quote and the backslash still have a meaning there, so both get a backslash in front.
    QString out = u"\""_s;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// `%text%` with the pattern characters of the text escaped.
QString containsPattern(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace

RecordsException::RecordsException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

RecordsService::RecordsService(Client& client)
    : m_client(&client) {}

QString RecordsService::_uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    // An empty user id counts as signed out, since the queries would otherwise filter by an empty
    // user.
    if (!session || session->user.id.isEmpty())
        throw RecordsException(notAuthenticatedMessage);
    return session->user.id;
}

QString RecordsService::_utcBound(const QDateTime& time) {
    // The text ends in "Z", so the bound names one instant wherever it is read. Midnight on 1
    // March, two hours ahead of UTC, becomes "2025-02-28T22:00:00.000Z".
    return time.toUTC().toString(Qt::ISODateWithMs);
}

RecordSummary RecordsService::_summarise(const QJsonArray& rows) {
    // Summed in whole cents, so the totals are exact and a sum past the range fails instead of
    // wrapping.
    Money sales;
    // Each amount is turned into cents before it is added: 0.1 and 0.2 become 10 and 20, and their
    // sum of 30 gives 0.3, where adding doubles would leave a small remainder.
    Money expenses;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue amount = row.value(u"amount"_s);
        // Checked before the type is looked at, so a bad amount fails the sum even in a row that
        // is neither sale nor expense. Such a row with a good amount is skipped.
        if (!amount.isDouble())
            throw std::invalid_argument("Invalid record row: \"amount\" is not a number");
        const QString type = row.value(u"type"_s).toString();
        if (type == u"sale"_s)
            sales += Money::fromAmount(amount.toDouble());
        else if (type == u"expense"_s)
            expenses += Money::fromAmount(amount.toDouble());
    }
    return RecordSummary(sales.amount(), expenses.amount());
}

QCoro::Task<QList<Record>> RecordsService::getRecords(qint64 workspaceId) const {
    const QString uid = _uid();
    const QJsonValue rows = co_await m_client->from(u"records"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .order(u"created_at"_s, false);
    QList<Record> records;
    for (const QJsonValue& row : rows.toArray())
        records.append(Record::fromMap(row.toObject()));
    co_return records;
}

// Type is a filter in the query, so the limit counts rows of that type alone. The limit must be at
// least 1: the range includes both ends, so 5 asks for rows 0 to 4, and 0 would put the end before
// the start.
QCoro::Task<QList<Record>> RecordsService::getNewest(qint64 workspaceId, QString type, int limit) const {
    const QString uid = _uid();
    const QJsonValue rows = co_await m_client->from(u"records"_s)
                                .select(u"*"_s)
                                .eq(u"user_id"_s, uid)
                                .eq(u"workspace_id"_s, workspaceId)
                                .eq(u"type"_s, type)
                                .order(u"created_at"_s, false)
                                .range(0, limit - 1);
    QList<Record> records;
    for (const QJsonValue& row : rows.toArray())
        records.append(Record::fromMap(row.toObject()));
    co_return records;
}

QString RecordsService::_searchFilter(const QString& labelColumn, const RecordSearch& search) {
    const QString text = search.text.trimmed();
    // Blank text means no filter, even when search.amount is set.
    if (text.isEmpty())
        return {};
    // The order matters: pattern characters are escaped first, then the result is quoted, which
    // doubles those backslashes. "5%" becomes "%5\%%" and then "%5\\%%" inside the quotes; undoing
    // the quoting gives the pattern back intact.
    const QString pattern = quoted(containsPattern(text));
    QString filter = labelColumn + u".ilike."_s + pattern + u",note.ilike."_s + pattern;
    // The amount is a further alternative beside name and note, so a row matches on any one of
    // them. The lower bound is included and the upper is not: 12 to 13 finds 12.99 but not 13.
    // Seventeen significant digits let a double survive the trip through text unchanged.
    if (search.amount)
        filter += u",and(amount.gte."_s + QString::number(search.amount->first, 'g', 17) + u",amount.lt."_s +
                  QString::number(search.amount->second, 'g', 17) + u')';
    return filter;
}

QCoro::Task<QList<Record>> RecordsService::getPage(qint64 workspaceId, QString type, RecordSearch search,
                                                   int from, int count) const {
    const QString uid = _uid();
    QueryBuilder query = m_client->from(u"records"_s)
                             .select(u"*"_s)
                             .eq(u"user_id"_s, uid)
                             .eq(u"workspace_id"_s, workspaceId)
                             .eq(u"type"_s, type);
    // Any type other than "sale" is searched by category, in line with Record::label().
    const QString filter = _searchFilter(type == u"sale"_s ? u"item_name"_s : u"category"_s, search);
    // The alternatives form one group next to the conditions above, so a text match cannot bring
    // in rows of another user, workspace or type.
    if (!filter.isEmpty())
        query.orFilter(filter);
    // The range is inclusive: from 40 with a count of 20 asks for rows 40 to 59.
    query.order(u"created_at"_s, false).range(from, from + count - 1);
    const QJsonValue rows = co_await query.execute();
    QList<Record> records;
    records.reserve(rows.toArray().size());
    for (const QJsonValue& row : rows.toArray())
        records.append(Record::fromMap(row.toObject()));
    co_return records;
}

RecordTotals RecordsService::_totals(const QJsonValue& answer) {
    // Reads one half of an answer shaped like {"sale": {"count": 3, "cents": 1250}, "expense":
    // {...}}. A missing half turns into an empty object, whose absent count then throws, so a
    // period without sales must still be answered with zeros rather than left out.
    const auto part = [&answer](const QString& type) {
        const QJsonObject totals = answer.toObject().value(type).toObject();
        const QJsonValue count = totals.value(u"count"_s);
        const QJsonValue cents = totals.value(u"cents"_s);
        if (!count.isDouble() || !cents.isDouble())
            throw std::invalid_argument("Invalid records totals: counts and cents must be numbers");
        return std::pair{count.toInteger(), Money::fromCents(cents.toInteger())};
    };
    const auto [salesCount, sales] = part(u"sale"_s);
    const auto [expensesCount, expenses] = part(u"expense"_s);
    return RecordTotals{salesCount, expensesCount, sales, expenses};
}

QCoro::Task<RecordSummary> RecordsService::getSummary(QDateTime start, QDateTime end,
                                                      qint64 workspaceId) const {
    // Called only for its exception: the user id is not among the parameters.
    _uid();
    const QJsonObject params{
        {u"workspace_id"_s, workspaceId}, {u"from"_s, _utcBound(start)}, {u"to"_s, _utcBound(end)}};
    const QJsonValue answer = co_await m_client->rpc(u"records_totals"_s, params);
    const RecordTotals totals = _totals(answer);
    // The counts are dropped here, and cents become plain amounts only at this last step.
    co_return RecordSummary(totals.sales.amount(), totals.expenses.amount());
}

QCoro::Task<RecordTotals> RecordsService::getTotals(qint64 workspaceId) const {
    _uid();
    // The same remote call as in getSummary(), but without the "from" and "to" bounds.
    const QJsonObject params{{u"workspace_id"_s, workspaceId}};
    const QJsonValue answer = co_await m_client->rpc(u"records_totals"_s, params);
    co_return _totals(answer);
}

QCoro::Task<Record> RecordsService::createSale(QString itemName, std::optional<QString> note,
                                               qint64 workspaceId, double amount) const {
    // _uid() is evaluated while the row is being built, so a signed-out call throws before the
    // insert is sent.
    QJsonObject row = newRow(_uid(), u"sale"_s, u"item_name"_s, itemName, note, workspaceId, amount);
    co_return co_await insertRecord(*m_client, std::move(row));
}

QCoro::Task<Record> RecordsService::createExpense(QString category, std::optional<QString> note,
                                                  qint64 workspaceId, double amount,
                                                  std::optional<ExpenseBudget> budget) const {
    QJsonObject row = newRow(_uid(), u"expense"_s, u"category"_s, category, note, workspaceId, amount);
    // Without a budget neither budget column is sent. With one, the group is always written and
    // the id only when there is one, so an expense can belong to a group without naming a budget.
    if (budget) {
        row.insert(u"budget_group"_s, budget->group);
        if (budget->budgetId)
            row.insert(u"budget_id"_s, *budget->budgetId);
    }
    co_return co_await insertRecord(*m_client, std::move(row));
}

QCoro::Task<Record> RecordsService::updateRecord(Record record) const {
    const QString uid = _uid();
    // Only the amount, the note and the name column matching the record's type are sent. A changed
    // type, user or creation time in the passed record is therefore not stored.
    QJsonObject changes{{u"amount"_s, record.amount()}};
    const std::optional<QString>& note = record.note();
    // An empty note is sent as an explicit null. Leaving the key out, as newRow() does, would keep
    // the old note, because an update touches only the columns it names.
    changes.insert(u"note"_s, note && !note->isEmpty() ? QJsonValue(*note) : QJsonValue(QJsonValue::Null));
    if (record.isSale())
        changes.insert(u"item_name"_s, record.itemName() ? QJsonValue(*record.itemName()) : QJsonValue());
    else
        changes.insert(u"category"_s, record.category() ? QJsonValue(*record.category()) : QJsonValue());
    // The row has to match both the id and the user. The stored row is read back, so the returned
    // Record shows what the store kept, not what was passed in.
    const QJsonValue stored = co_await m_client->from(u"records"_s)
                                  .update(changes)
                                  .eq(u"id"_s, record.id())
                                  .eq(u"user_id"_s, uid)
                                  .select()
                                  .single();
    co_return Record::fromMap(stored.toObject());
}

// The id is taken by value so that it lives in the coroutine's frame for the whole call. The user
// filter applies here as in updateRecord(), but no row is read back.
QCoro::Task<void> RecordsService::deleteRecord(QString id) const {
    const QString uid = _uid();
    co_await m_client->from(u"records"_s).remove().eq(u"id"_s, id).eq(u"user_id"_s, uid).execute();
}
