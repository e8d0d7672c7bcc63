/*
 * Builds the report figures in two ways. The getters send a request to the store, which returns
 * figures already grouped and summed, and turn the answer into typed lists; the static functions
 * on rows work out the same kinds of figure here, and categories go through one of them on both
 * paths. Sums are made in whole cents. A getter that needs the time reads the clock once, before
 * its wait, so the month bounds it sends and the month keys it shows agree. Each getter checks the
 * session before sending and rethrows any failure with a prefix.
 */
#include "services/reports/reports_service.h"

#include "client/client.h"
#include "platform/money/money.h"
#include "services/records/record.h"

#include <algorithm>

#include <QHash>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kMonthly = u"Failed to load monthly income: "_s;
const QString kExpenses = u"Failed to load monthly expenses: "_s;
const QString kVersus = u"Failed to load income vs expense: "_s;
const QString kCategories = u"Failed to load category breakdown: "_s;
const QString kRevenue = u"Failed to load top revenue items: "_s;
const QString kVolume = u"Failed to load top volume items: "_s;
const QString kWorkspaces = u"Failed to load workspaces: "_s;

// Out of a row function called directly this arrives as std::invalid_argument; within a getter
// rethrowWith turns it into a ReportsException.
[[noreturn]] void rowError(const QString& what) {
    throw std::invalid_argument(QString(u"Invalid record row: "_s + what).toStdString());
}

// Amounts are entered with at most two decimals; adding whole cents keeps sums exact, and the
// unit's checked sums fail instead of wrapping.
Money centsOf(const QJsonObject& row) {
    // A missing field reads as undefined, so a missing, null or text amount fails here rather than
    // counting as 0.
    const QJsonValue amount = row.value(u"amount"_s);
    if (!amount.isDouble())
        rowError(u"\"amount\" is not a number"_s);
    return Money::fromAmount(amount.toDouble());
}

double units(Money cents) {
    return cents.amount();
}

// The month is the local one, so a row from late on a month's last day in UTC can count for the
// next month. A value that isn't a string leaves the time invalid, so one check covers both
// failures.
QString monthKeyOf(const QJsonObject& row) {
    const QJsonValue text = row.value(u"created_at"_s);
    const QDateTime at = text.isString() ? Record::parseCreatedAt(text.toString()) : QDateTime();
    if (!at.isValid())
        rowError(u"\"created_at\" is not an ISO-8601 time"_s);
    return ReportsService::_monthKey(at);
}

// Rethrows any failure as the operation's prefix plus the failure's own text.
[[noreturn]] void rethrowWith(const QString& prefix) {
    // Must be called from a catch block: the bare throw raises the exception being handled, and
    // without one the program ends. A ReportsException caught here keeps its own "Exception: " in
    // the middle of the new text.
    try {
        throw;
    } catch (const std::exception& error) {
        throw ReportsException(prefix + QString::fromStdString(error.what()));
    } catch (...) {
        throw ReportsException(prefix + u"unknown error"_s);
    }
}

// A session with an empty user id counts as none.
QString uidOf(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw ReportsException(ReportsService::notAuthenticatedMessage);
    return session->user.id;
}

// The month windows as the store function reads them: the seven month starts, oldest first, as
// instants.
QJsonArray monthBounds(const QDateTime& now) {
    QJsonArray bounds;
    // Six months need seven starts: in March 2026 they run from October 2025 to April 2026, the
    // last closing the current month. Each is the start of a local day turned into UTC, which
    // makes the text an exact instant.
    for (int i = -5; i <= 1; ++i)
        bounds.append(ReportsService::_monthStart(now, i).toUTC().toString(Qt::ISODateWithMs));
    return bounds;
}

QCoro::Task<QJsonArray> monthSums(const Client& client, std::optional<QString> type, qint64 workspaceId,
                                  QDateTime now) {
    // The id is dropped; the call is there to throw before any request when nobody is signed in.
    uidOf(client);
    QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"bounds"_s, monthBounds(now)}};
    // Left out for income against expense, which reads both types from one answer.
    if (type)
        params.insert(u"type"_s, *type);
    const QJsonValue sums = co_await client.rpc(u"records_months"_s, params);
    // An answer that isn't an array becomes an empty one, which the getters show as six months of
    // 0.
    co_return sums.toArray();
}

// Cents per month of the window and type, from the answer of "records_months".
QHash<std::pair<QString, qint64>, Money> byMonth(const QJsonArray& sums) {
    QHash<std::pair<QString, qint64>, Money> months;
    for (const QJsonValue& value : sums) {
        const QJsonObject sum = value.toObject();
        // The month number is the position in the window, 0 for the oldest, and matches the index
        // in _sixMonthKeys. A pair the answer leaves out is read as zero by the getters' value()
        // calls.
        months.insert({sum.value(u"type"_s).toString(), sum.value(u"month"_s).toInteger()},
                      Money::fromCents(sum.value(u"cents"_s).toInteger()));
    }
    return months;
}

QCoro::Task<QJsonArray> topSellers(const Client& client, qint64 workspaceId, QString by) {
    uidOf(client);
    const QJsonObject params{{u"workspace_id"_s, workspaceId}, {u"by"_s, by}, {u"limit"_s, 5}};
    const QJsonValue sellers = co_await client.rpc(u"records_sellers"_s, params);
    co_return sellers.toArray();
}

struct Seller {
    QString name;
    Money cents = Money();
    int count = 0;
};

// Items keep the order in which they first appear, and the stable sorts of the callers use it to
// settle ties. Names are trimmed but keep their case: " Tea" and "Tea" are one item, "tea" is
// another.
QList<Seller> sellers(const QJsonArray& rows) {
    QList<Seller> list;
    QHash<QString, qsizetype> index;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue name = row.value(u"item_name"_s);
        if (!name.isString())
            rowError(u"\"item_name\" is not a text"_s);
        const QString trimmed = name.toString().trimmed();
        // Read before the blank name is skipped, so a bad amount fails even on a row that doesn't
        // count.
        const Money cents = centsOf(row);
        if (trimmed.isEmpty())
            continue;
        auto found = index.constFind(trimmed);
        if (found == index.constEnd()) {
            // The size before the append is the position the new item is about to get, so these
            // two steps can't change places.
            found = index.insert(trimmed, list.size());
            list.append(Seller{trimmed});
        }
        Seller& seller = list[*found];
        seller.cents += cents;
        ++seller.count;
    }
    return list;
}

QList<TopRevenueItem> revenueOf(const QJsonArray& sellers) {
    QList<TopRevenueItem> top;
    for (const QJsonValue& value : sellers) {
        const QJsonObject seller = value.toObject();
        top.append(TopRevenueItem{seller.value(u"item_name"_s).toString(),
                                  units(Money::fromCents(seller.value(u"cents"_s).toInteger())),
                                  int(seller.value(u"count"_s).toInteger())});
    }
    return top;
}

// Same answer shape as in revenueOf, but here the count comes before the money: the values are set
// by position.
QList<TopVolumeItem> volumeOf(const QJsonArray& sellers) {
    QList<TopVolumeItem> top;
    for (const QJsonValue& value : sellers) {
        const QJsonObject seller = value.toObject();
        top.append(TopVolumeItem{seller.value(u"item_name"_s).toString(),
                                 int(seller.value(u"count"_s).toInteger()),
                                 units(Money::fromCents(seller.value(u"cents"_s).toInteger()))});
    }
    return top;
}

// One row per category with its cents: the same grouping and shares as for rows.
QList<CategoryBreakdown> categoriesOf(const QJsonArray& sums) {
    QJsonArray rows;
    for (const QJsonValue& value : sums) {
        const QJsonObject sum = value.toObject();
        // A null category is passed on as it is, so that _categoryBreakdown can file it under
        // "Other". The amount goes back to units because that function reads rows and turns it
        // into cents again.
        rows.append(QJsonObject{{u"category"_s, sum.value(u"category"_s)},
                                {u"amount"_s, Money::fromCents(sum.value(u"cents"_s).toInteger()).amount()}});
    }
    return ReportsService::_categoryBreakdown(rows);
}

} // namespace

ReportsException::ReportsException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

ReportsService::ReportsService(Client& client, Clock& clock)
    : m_client(&client)
    , m_clock(&clock) {}

QString ReportsService::_uid() const {
    return uidOf(*m_client);
}

QString ReportsService::_monthKey(const QDateTime& localTime) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Needs a valid time: an invalid date has month 0 and would index before the table. Years are
    // cut to two digits, so 15 March 2005 gives "Mar 05".
    const QDate date = localTime.toLocalTime().date();
    return QString::fromLatin1(names[date.month() - 1]) + u' ' +
           QString::number(date.year() % 100).rightJustified(2, u'0');
}

QDateTime ReportsService::_monthStart(const QDateTime& now, int offset) {
    // Months are added to day 1, so the result is a month's start whatever day it is now: in March
    // 2026 an offset of -5 gives 1 October 2025.
    const QDate first = QDate(now.toLocalTime().date().year(), now.toLocalTime().date().month(), 1);
    // The day's first instant: where the clock skips midnight (America/Asuncion on 2023-10-01)
    // 00:00 does not exist, and an invalid time would become an empty bound.
    return first.addMonths(offset).startOfDay();
}

// Local wall time without an offset, such as "2026-03-01T00:00:00.000"; monthBounds sends UTC
// instead.
QString ReportsService::_localBound(const QDateTime& localTime) {
    return localTime.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

QStringList ReportsService::_sixMonthKeys(const QDateTime& now) {
    QStringList keys;
    // Offsets run from -5 to 0, so the current month comes last: in March 2026 the keys go from
    // "Oct 25" to "Mar 26".
    for (int i = 0; i < 6; ++i)
        keys.append(_monthKey(_monthStart(now, i - 5)));
    return keys;
}

QList<std::pair<QString, double>> ReportsService::_monthlyAmounts(const QJsonArray& rows,
                                                                  const QDateTime& now) {
    // Rows of any type and month are checked and summed, but only the six keys are read out, so
    // older rows drop out and a month without rows gives 0.
    QHash<QString, Money> sums;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const Money cents = centsOf(row);
        sums[monthKeyOf(row)] += cents;
    }
    QList<std::pair<QString, double>> months;
    for (const QString& key : _sixMonthKeys(now))
        months.append({key, units(sums.value(key))});
    return months;
}

QList<IncomeVsExpense> ReportsService::_incomeVsExpense(const QJsonArray& rows, const QDateTime& now) {
    // Sales are first, expenses second. A row of another type adds to neither, though its amount
    // and time must still be valid.
    QHash<QString, std::pair<Money, Money>> sums;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const Money cents = centsOf(row);
        std::pair<Money, Money>& month = sums[monthKeyOf(row)];
        const QString type = row.value(u"type"_s).toString();
        if (type == u"sale"_s)
            month.first += cents;
        else if (type == u"expense"_s)
            month.second += cents;
    }
    QList<IncomeVsExpense> months;
    for (const QString& key : _sixMonthKeys(now)) {
        const std::pair<Money, Money> month = sums.value(key);
        months.append(IncomeVsExpense{key, units(month.first), units(month.second)});
    }
    return months;
}

QList<CategoryBreakdown> ReportsService::_categoryBreakdown(const QJsonArray& rows) {
    QList<std::pair<QString, Money>> sums;
    QHash<QString, qsizetype> index;
    Money total;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue category = row.value(u"category"_s);
        // Rows without a category share one entry with rows that are filed under "Other" by name.
        const QString name = category.isNull() || category.isUndefined() ? u"Other"_s : category.toString();
        const Money cents = centsOf(row);
        auto found = index.constFind(name);
        if (found == index.constEnd()) {
            found = index.insert(name, sums.size());
            sums.append({name, Money()});
        }
        sums[*found].second += cents;
        total += cents;
    }
    // Largest first; equal sums stay in order of first appearance. This makes the positions in
    // `index` stale, so it can't be used after.
    std::stable_sort(sums.begin(), sums.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<CategoryBreakdown> breakdown;
    // Shares are worked out from cents: 7500 of 10000 gives 75. Without a positive total all are
    // 0, which avoids dividing by zero.
    for (const auto& [name, cents] : sums)
        breakdown.append(
            CategoryBreakdown{name, units(cents),
                              total > Money() ? double(cents.cents()) / double(total.cents()) * 100.0 : 0.0});
    return breakdown;
}

QList<TopRevenueItem> ReportsService::_topRevenue(const QJsonArray& rows) {
    QList<Seller> list = sellers(rows);
    std::stable_sort(list.begin(), list.end(),
                     [](const Seller& a, const Seller& b) { return a.cents > b.cents; });
    QList<TopRevenueItem> top;
    for (const Seller& seller : list.first(std::min<qsizetype>(5, list.size())))
        top.append(TopRevenueItem{seller.name, units(seller.cents), seller.count});
    return top;
}

QList<TopVolumeItem> ReportsService::_topVolume(const QJsonArray& rows) {
    QList<Seller> list = sellers(rows);
    // Only the number of rows ranks here; revenue does not settle ties.
    std::stable_sort(list.begin(), list.end(),
                     [](const Seller& a, const Seller& b) { return a.count > b.count; });
    QList<TopVolumeItem> top;
    for (const Seller& seller : list.first(std::min<qsizetype>(5, list.size())))
        top.append(TopVolumeItem{seller.name, seller.count, units(seller.cents)});
    return top;
}

QCoro::Task<QList<MonthlyIncome>> ReportsService::getMonthlyIncome(qint64 workspaceId) const {
    try {
        const QDateTime now = m_clock->now();
        const QJsonArray sums = co_await monthSums(*m_client, u"sale"_s, workspaceId, now);
        const auto cents = byMonth(sums);
        const QStringList keys = _sixMonthKeys(now);
        QList<MonthlyIncome> months;
        for (qsizetype i = 0; i < keys.size(); ++i)
            months.append(MonthlyIncome{keys.at(i), units(cents.value({u"sale"_s, i}))});
        co_return months;
    } catch (...) {
        // rethrowWith never returns, so the coroutine has no path without a result. Failures of
        // the awaited request arrive here too.
        rethrowWith(kMonthly);
    }
}

QCoro::Task<QList<MonthlyExpense>> ReportsService::getMonthlyExpenses(qint64 workspaceId) const {
    try {
        const QDateTime now = m_clock->now();
        const QJsonArray sums = co_await monthSums(*m_client, u"expense"_s, workspaceId, now);
        const auto cents = byMonth(sums);
        const QStringList keys = _sixMonthKeys(now);
        QList<MonthlyExpense> months;
        for (qsizetype i = 0; i < keys.size(); ++i)
            months.append(MonthlyExpense{keys.at(i), units(cents.value({u"expense"_s, i}))});
        co_return months;
    } catch (...) {
        rethrowWith(kExpenses);
    }
}

QCoro::Task<QList<IncomeVsExpense>> ReportsService::getIncomeVsExpense(qint64 workspaceId) const {
    try {
        const QDateTime now = m_clock->now();
        const QJsonArray sums = co_await monthSums(*m_client, std::nullopt, workspaceId, now);
        const auto cents = byMonth(sums);
        const QStringList keys = _sixMonthKeys(now);
        QList<IncomeVsExpense> months;
        for (qsizetype i = 0; i < keys.size(); ++i)
            months.append(IncomeVsExpense{keys.at(i), units(cents.value({u"sale"_s, i})),
                                          units(cents.value({u"expense"_s, i}))});
        co_return months;
    } catch (...) {
        rethrowWith(kVersus);
    }
}

QCoro::Task<QList<CategoryBreakdown>> ReportsService::getCategoryBreakdown(qint64 workspaceId) const {
    try {
        const QDateTime now = m_clock->now();
        _uid();
        // The current local month: in December 2026 from 1 December 2026 to 1 January 2027.
        const QJsonObject params{{u"workspace_id"_s, workspaceId},
                                 {u"from"_s, _localBound(_monthStart(now, 0))},
                                 {u"to"_s, _localBound(_monthStart(now, 1))}};
        const QJsonValue sums = co_await m_client->rpc(u"records_categories"_s, params);
        co_return categoriesOf(sums.toArray());
    } catch (...) {
        rethrowWith(kCategories);
    }
}

QCoro::Task<QList<TopRevenueItem>> ReportsService::getTopRevenueItems(qint64 workspaceId) const {
    try {
        const QJsonArray sellers = co_await topSellers(*m_client, workspaceId, u"revenue"_s);
        co_return revenueOf(sellers);
    } catch (...) {
        rethrowWith(kRevenue);
    }
}

QCoro::Task<QList<TopVolumeItem>> ReportsService::getTopVolumeItems(qint64 workspaceId) const {
    try {
        const QJsonArray sellers = co_await topSellers(*m_client, workspaceId, u"count"_s);
        co_return volumeOf(sellers);
    } catch (...) {
        rethrowWith(kVolume);
    }
}

QCoro::Task<QList<WorkspaceInfo>> ReportsService::getWorkspaces() const {
    try {
        // Here the id is used as a filter; the other getters only check that there is one.
        const QString uid = _uid();
        const QJsonValue rows = co_await m_client->from(u"workspaces"_s)
                                    .select(u"id, name, type"_s)
                                    .eq(u"user_id"_s, uid)
                                    .order(u"id"_s, false);
        QList<WorkspaceInfo> workspaces;
        for (const QJsonValue& row : rows.toArray())
            workspaces.append(WorkspaceInfo::fromMap(row.toObject()));
        co_return workspaces;
    } catch (...) {
        rethrowWith(kWorkspaces);
    }
}

QCoro::Task<ReportsOverview> ReportsService::getReport(qint64 workspaceId) const {
    try {
        const QDateTime now = m_clock->now();
        _uid();
        const QJsonObject params{
            {u"workspace_id"_s, workspaceId}, {u"bounds"_s, monthBounds(now)}, {u"limit"_s, 5}};
        // A single request brings all lists. An answer that isn't an object reads as empty and
        // gives six months of 0 and empty lists, not an error.
        const QJsonObject answer = (co_await m_client->rpc(u"records_report"_s, params)).toObject();
        // The monthly lines are the same month sums read three ways.
        const auto cents = byMonth(answer.value(u"months"_s).toArray());
        const QStringList keys = _sixMonthKeys(now);
        ReportsOverview figures;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const double income = units(cents.value({u"sale"_s, i}));
            const double expense = units(cents.value({u"expense"_s, i}));
            figures.monthlyIncome.append(MonthlyIncome{keys.at(i), income});
            figures.monthlyExpenses.append(MonthlyExpense{keys.at(i), expense});
            figures.incomeVsExpense.append(IncomeVsExpense{keys.at(i), income, expense});
        }
        // The same converters as in the single getters, so a list looks alike whichever way it was
        // loaded.
        figures.categories = categoriesOf(answer.value(u"categories"_s).toArray());
        figures.topRevenue = revenueOf(answer.value(u"revenue"_s).toArray());
        figures.topVolume = volumeOf(answer.value(u"volume"_s).toArray());
        co_return figures;
    } catch (...) {
        // The page names the first list that failed; with one request that is the expenses.
        rethrowWith(kExpenses);
    }
}
