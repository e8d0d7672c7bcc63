#pragma once

#include "Pages/planning/bills/bill_tab.h"
#include "services/planning/bill.h"

#include <QDate>
#include <QFrame>

class MoneyFormat;

// One entry of the bills list: name, due day, recurrence, status badge and the exact amount, with
// the tab's toggle, edit and delete buttons. A click elsewhere on the card asks for the edit.
// Named "billCard_<id>".
class BillCard : public QFrame {
    Q_OBJECT
public:
    BillCard(const Bill& bill, BillTab tab, const QDate& today, const MoneyFormat& fmt,
             QWidget* parent = nullptr);

    const Bill& bill() const { return m_bill; }

signals:
    void toggleRequested();
    void editRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Bill m_bill;
};
