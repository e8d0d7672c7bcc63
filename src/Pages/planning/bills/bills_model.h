#pragma once

#include "Pages/planning/bills/bill_tab.h"
#include "providers/money_format.h"
#include "services/planning/bill.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>

// The entries the bills list shows, in list order. A new list from the service is applied as the
// rows that left, came or changed, never as a reset, so the view keeps its scroll position and
// its current row while the live channel and further pages arrive.
class BillsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        AmountTextRole, // the exact amount, as the card shows it
        DueTextRole,    // the due day, empty without one
        StatusTextRole, // the badge: paid, overdue, lent, returned or due
        ToggleTextRole, // what the tab's toggle does to the entry
        IntervalTextRole,
        OverdueRole,
    };

    explicit BillsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<Bill>& bills() const { return m_bills; }
    const Bill& at(int row) const { return m_bills.at(row); }
    int rowOf(qint64 id) const;
    // The language key of the entry's badge on `today`.
    static QString statusKey(const Bill& bill, const QDate& today);

    // What the texts depend on besides the entry: the tab, today and the money format. A change
    // repaints every row.
    void setContext(BillTab tab, const QDate& today, const MoneyFormat& fmt);
    BillTab tab() const { return m_tab; }
    const QDate& today() const { return m_today; }
    const MoneyFormat& format() const { return m_fmt; }

    // Moves the rows to `bills`: removals, moves, inserts and changes, each signalled as such.
    void setBills(const QList<Bill>& bills);

private:
    QList<Bill> m_bills;
    BillTab m_tab = BillTab::Paid;
    QDate m_today;
    MoneyFormat m_fmt;
};
