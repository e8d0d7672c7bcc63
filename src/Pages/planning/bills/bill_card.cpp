/*
 * Builds a card that shows one bill and reports what the user wants done with it. The constructor
 * picks a badge and colours from the bill's state on the given day, then lays out name, details,
 * amount and buttons from top to bottom. The texts are set only there, so a changed bill or a new
 * day needs a new card. The card changes nothing itself: its buttons and a click on its surface
 * only emit signals, and the receiver has to act on them.
 */
#include "Pages/planning/bills/bill_card.h"

#include "platform/ui/plain_label.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

struct StatusLook {
    QString badgeKey;
    QColor background;
    QColor foreground;
};

// The order of the tests decides when several hold: done wins over overdue, and overdue over lent
// or returned. A lent bill past its day is therefore badged overdue, and plain due is what remains
// when no test matches.
StatusLook lookOf(const Bill& bill, const QDate& today) {
    if (bill.isDone())
        return {u"bill_status_paid"_s, QColor(0xDCFCE7), QColor(0x166534)};
    if (bill.isOverdue(today))
        return {u"bill_status_overdue"_s, QColor(0xFEE2E2), QColor(0xDC2626)};
    if (bill.isLent())
        return {u"bill_status_lent"_s, QColor(0xEDE9FE), QColor(0x6D28D9)};
    if (bill.isTheyReturned())
        return {u"bill_status_returned"_s, QColor(0xE0F2FE), QColor(0x0369A1)};
    return {u"bill_status_due"_s, QColor(0xFEF3C7), QColor(0xB45309)};
}

} // namespace

BillCard::BillCard(const Bill& bill, BillTab tab, const QDate& today, const MoneyFormat& fmt, QWidget* parent)
    : QFrame(parent)
    , m_bill(bill) {
    setObjectName(u"billCard_"_s + QString::number(bill.id()));
    setFrameShape(QFrame::StyledPanel);
    const StatusLook look = lookOf(bill, today);
    const bool overdue = bill.isOverdue(today);
    // The BillCard selector keeps the border and the background on the card; without it the labels
    // and buttons inside would inherit both.
    setStyleSheet(u"BillCard { background: white; border-radius: 12px; border: 1px solid %1; }"_s.arg(
        overdue ? u"#FCA5A5"_s : u"#E5E7EB"_s));

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* name = new PlainLabel(bill.name(), this);
    name->setObjectName(u"billName"_s);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    // A finished bill is marked twice, by the line through its name and by the grey below.
    nameFont.setStrikeOut(bill.isDone());
    name->setFont(nameFont);
    if (bill.isDone())
        name->setStyleSheet(u"color: #6B7280;"_s);
    texts->addWidget(name);

    auto* details = new QHBoxLayout;
    // The due date is optional; without one the row simply has no date label.
    if (bill.dueDate()) {
        auto* due = new QLabel(LangService::locale().toString(*bill.dueDate(), u"dd MMM yyyy"_s), this);
        due->setObjectName(u"billDue"_s);
        due->setStyleSheet(overdue ? u"color: #DC2626; font-weight: bold;"_s : u"color: #6B7280;"_s);
        details->addWidget(due);
    }
    // A recurring bill may have no interval set; the chip then shows the general word for
    // recurring.
    if (bill.isRecurring()) {
        const QString interval = bill.recurringInterval()
                                     ? LangService::t(BillTabs::intervalKey(*bill.recurringInterval()))
                                     : LangService::t(u"bill_recurring"_s);
        auto* chip = new QLabel(interval, this);
        chip->setObjectName(u"billRecurringChip"_s);
        chip->setStyleSheet(u"background: #E0F2F1; color: #1F6F78; border-radius: 8px; padding: 1px 6px;"_s);
        details->addWidget(chip);
    }
    details->addStretch(1);
    texts->addLayout(details);
    top->addLayout(texts, 1);

    auto* badge = new QLabel(LangService::t(look.badgeKey), this);
    badge->setObjectName(u"billBadge"_s);
    // Both colours go into one arg call, which fills %1 and %2 in a single pass.
    badge->setStyleSheet(u"background: %1; color: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        look.background.name(), look.foreground.name()));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);

    // An individual amount: shown exactly, cents included.
    auto* amount = new QLabel(fmt.formatExact(bill.amount()), this);
    amount->setObjectName(u"billAmount"_s);
    QFont amountFont = amount->font();
    amountFont.setPointSizeF(amountFont.pointSizeF() * 1.4);
    amountFont.setBold(true);
    amount->setFont(amountFont);
    // The amount takes the badge's text colour, so both always tell the same status.
    amount->setStyleSheet(u"color: %1;"_s.arg(look.foreground.name()));
    column->addWidget(amount);

    auto* actions = new QHBoxLayout;
    // The wording depends on the tab, not on the bill, so the caller has to pass the tab the card
    // is shown in.
    auto* toggle = new QPushButton(LangService::t(BillTabs::toggleKey(tab)), this);
    toggle->setObjectName(u"billToggle"_s);
    toggle->setStyleSheet(u"color: #1F6F78;"_s);
    // Signal to signal: the card passes the click on and leaves its own look as it is.
    connect(toggle, &QPushButton::clicked, this, &BillCard::toggleRequested);
    actions->addWidget(toggle);
    auto* edit = new QPushButton(LangService::t(u"common_edit"_s), this);
    edit->setObjectName(u"billEdit"_s);
    connect(edit, &QPushButton::clicked, this, &BillCard::editRequested);
    actions->addWidget(edit);
    actions->addStretch(1);
    auto* remove = new QPushButton(LangService::t(u"common_delete"_s), this);
    remove->setObjectName(u"billDelete"_s);
    remove->setStyleSheet(u"color: #DC2626;"_s);
    connect(remove, &QPushButton::clicked, this, &BillCard::deleteRequested);
    actions->addWidget(remove);
    column->addLayout(actions);
}

// Counts as a click only when the left button is released over the card, so dragging off it before
// letting go cancels. The push buttons accept their own mouse events, so pressing Delete does not
// ask for an edit as well.
void BillCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit editRequested();
    QFrame::mouseReleaseEvent(event);
}
