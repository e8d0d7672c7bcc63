/*
 * Translates a tab into the status its entries are stored under, the status its toggle writes and
 * the language keys of its texts. The statuses form two pairs, paid with pending and returned with
 * lent, so toggling an entry again from the other tab of its pair restores the first status. No
 * state is kept.
 */
#include "Pages/planning/bills/bill_tab.h"

#include "services/planning/bill.h"

using namespace Qt::StringLiterals;

namespace BillTabs {

QString status(BillTab tab) {
    switch (tab) {
    case BillTab::Paid:
        return Bill::paid;
    case BillTab::Due:
        return Bill::pending;
    case BillTab::TheyReturned:
        return Bill::theyReturned;
    case BillTab::Lent:
        return Bill::lent;
    }
    // Reached only by a value outside the enumerators, since the switch has no default.
    return Bill::pending;
}

QString toggledStatus(BillTab tab) {
    switch (tab) {
    case BillTab::Paid:
        return Bill::pending;
    case BillTab::Due:
        return Bill::paid;
    case BillTab::TheyReturned:
        return Bill::lent;
    case BillTab::Lent:
        return Bill::theyReturned;
    }
    return Bill::pending;
}

// Three of the language keys below and the tab buttons' object names are built from this word, so
// Lent gives bill_tab_lent.
QString name(BillTab tab) {
    switch (tab) {
    case BillTab::Paid:
        return u"paid"_s;
    case BillTab::Due:
        return u"due"_s;
    case BillTab::TheyReturned:
        return u"returned"_s;
    case BillTab::Lent:
        return u"lent"_s;
    }
    return u"due"_s;
}

QString labelKey(BillTab tab) {
    return u"bill_tab_"_s + name(tab);
}

QString explanationKey(BillTab tab) {
    return u"bill_line_"_s + name(tab);
}

QString addKey(BillTab tab) {
    return u"bill_add_"_s + name(tab);
}

QString toggleKey(BillTab tab) {
    switch (tab) {
    case BillTab::Paid:
        return u"bill_toggle_mark_due"_s;
    case BillTab::Due:
        return u"bill_toggle_mark_paid"_s;
    case BillTab::TheyReturned:
        return u"bill_toggle_back_to_lent"_s;
    case BillTab::Lent:
        return u"bill_toggle_returned"_s;
    }
    return {};
}

QString intervalKey(const QString& interval) {
    return u"bill_interval_"_s + interval;
}

} // namespace BillTabs
