/*
 * Holds the rows of the bills list and turns an entry into the text or flag a role asks for.
 * setBills compares the held rows with a new list by id and signals the differences step by step.
 * Badge, overdue flag, toggle text and amount also depend on the tab, day and money format from
 * setContext, so the page calls that after it has changed the rows.
 */
#include "Pages/planning/bills/bills_model.h"

#include "services/lang_service.h"

#include <QSet>

using namespace Qt::StringLiterals;

// The empty format only fills the member until setContext brings the real one.
BillsModel::BillsModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_fmt(QString(), QString()) {}

// A valid parent is itself a row, and the rows of a flat list have no children.
int BillsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_bills.size());
}

// The first match wins: a done entry is never tested for being overdue, and one that is both lent
// and overdue gets the overdue badge.
QString BillsModel::statusKey(const Bill& bill, const QDate& today) {
    if (bill.isDone())
        return u"bill_status_paid"_s;
    if (bill.isOverdue(today))
        return u"bill_status_overdue"_s;
    if (bill.isLent())
        return u"bill_status_lent"_s;
    if (bill.isTheyReturned())
        return u"bill_status_returned"_s;
    return u"bill_status_due"_s;
}

QVariant BillsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_bills.size())
        return {};
    const Bill& bill = m_bills.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return bill.name();
    case IdRole:
        return bill.id();
    case AmountTextRole:
        // An individual amount: shown exactly, cents included.
        return m_fmt.formatExact(bill.amount());
    case DueTextRole:
        return bill.dueDate() ? LangService::locale().toString(*bill.dueDate(), u"dd MMM yyyy"_s) : QString();
    case StatusTextRole:
        return LangService::t(statusKey(bill, m_today));
    case ToggleTextRole:
        return LangService::t(BillTabs::toggleKey(m_tab));
    case IntervalTextRole:
        if (!bill.isRecurring())
            return QString();
        // A recurring entry without a stored interval falls back to the general word.
        return bill.recurringInterval() ? LangService::t(BillTabs::intervalKey(*bill.recurringInterval()))
                                        : LangService::t(u"bill_recurring"_s);
    case OverdueRole:
        return bill.isOverdue(m_today);
    case Qt::AccessibleTextRole: {
        // Built from this model's own roles, so the spoken amount, date and status match what
        // those roles return.
        const LangArgs args{{u"name"_s, bill.name()},
                            {u"amount"_s, data(index, AmountTextRole).toString()},
                            {u"date"_s, data(index, DueTextRole).toString()},
                            {u"status"_s, data(index, StatusTextRole).toString()}};
        return LangService::t(bill.dueDate() ? u"bill_row_accessible"_s : u"bill_row_accessible_undated"_s,
                              args);
    }
    case Qt::AccessibleDescriptionRole:
        return LangService::t(u"bill_row_keys"_s, {{u"toggle"_s, data(index, ToggleTextRole).toString()}});
    default:
        return {};
    }
}

int BillsModel::rowOf(qint64 id) const {
    for (int row = 0; row < m_bills.size(); ++row)
        if (m_bills.at(row).id() == id)
            return row;
    return -1;
}

void BillsModel::setContext(BillTab tab, const QDate& today, const MoneyFormat& fmt) {
    m_tab = tab;
    m_today = today;
    m_fmt = fmt;
    // An empty model has no last row to name. Without a list of roles the signal stands for every
    // role.
    if (!m_bills.isEmpty())
        emit dataChanged(index(0), index(int(m_bills.size()) - 1));
}

// Held 1, 2, 3, 4 and wanted 3, 1, 5: rows 4 and 2 go, 3 moves above 1, then 5 is inserted at row
// 2. Ids have to be distinct within `bills`, because rows are matched by id alone.
void BillsModel::setBills(const QList<Bill>& bills) {
    QSet<qint64> wanted;
    wanted.reserve(bills.size());
    for (const Bill& bill : bills)
        wanted.insert(bill.id());

    // Rows that left, in runs from the end so the earlier rows keep their places.
    for (int row = int(m_bills.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_bills.at(row).id()))
            continue;
        const int last = row;
        while (row > 0 && !wanted.contains(m_bills.at(row - 1).id()))
            --row;
        // Both ends are inclusive: row 2 to last 4 removes three entries.
        beginRemoveRows({}, row, last);
        m_bills.remove(row, last - row + 1);
        endRemoveRows();
    }

    QSet<qint64> present;
    present.reserve(m_bills.size());
    for (const Bill& bill : std::as_const(m_bills))
        present.insert(bill.id());

    // Then the new order from the top: a row in its place may have changed, a row further down
    // moves up, and a run of rows not yet held comes in at once (a further page is one insert).
    int row = 0;
    while (row < bills.size()) {
        const Bill& next = bills.at(row);
        if (row < m_bills.size() && m_bills.at(row).id() == next.id()) {
            if (!(m_bills.at(row) == next)) {
                m_bills[row] = next;
                emit dataChanged(index(row), index(row));
            }
            ++row;
            continue;
        }
        if (present.contains(next.id())) {
            // The rows above `row` already match the new list, so `from` lies below it. For such
            // an upward move the signal and QList::move take the same target number.
            const int from = rowOf(next.id());
            beginMoveRows({}, from, from, {}, row);
            m_bills.move(from, row);
            endMoveRows();
            continue;
        }
        int end = row;
        while (end < bills.size() && !present.contains(bills.at(end).id()))
            ++end;
        beginInsertRows({}, row, end - 1);
        for (int i = row; i < end; ++i) {
            m_bills.insert(i, bills.at(i));
            // Keeps the set in step with the rows for the rest of the pass.
            present.insert(bills.at(i).id());
        }
        endInsertRows();
        row = end;
    }
}
