/*
 * Builds a calendar dialog in code, shows it without blocking and hands the chosen day to a
 * callback. OK and activating a day both end in accept(), the one path that runs the callback;
 * Cancel ends in reject().
 */
#include "Pages/planning/bills/bill_date_picker.h"

#include "services/lang_service.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace BillDatePicker {

void open(QWidget* parent, const QDate& initial, std::function<void(const QDate&)> picked) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(u"billDatePicker"_s);
    // Frees the dialog and its children once it closes, so the caller has nothing to delete.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"billDateCalendar"_s);
    calendar->setLocale(LangService::locale());
    calendar->setDateRange(QDate(2020, 1, 1), QDate(2100, 1, 1));
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(LangService::t(u"common_ok"_s), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"billDateOk"_s);
    QPushButton* cancel =
        buttons->addButton(LangService::t(u"common_cancel"_s), QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"billDateCancel"_s);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // The callback is moved into the connection because open() has returned before the user
    // decides; an empty function is skipped.
    QObject::connect(dialog, &QDialog::accepted, dialog, [calendar, picked = std::move(picked)] {
        if (picked)
            picked(calendar->selectedDate());
    });
    dialog->open();
}

} // namespace BillDatePicker
