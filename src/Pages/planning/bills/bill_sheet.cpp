/*
 * Builds the form for adding or editing a bill and puts it in a draggable bottom sheet. Whether
 * m_editing holds a bill decides the mode: title, prefilled fields, delete button and the service
 * call made on saving. Inputs feed refresh(), which redraws the due button, chips and preview from
 * the current state. save() runs validate() first and then awaits the service in a coroutine;
 * remove() asks for confirmation before its own call. Either closes the sheet on success, and both
 * check that the form still exists after each wait.
 */
#include "Pages/planning/bills/bill_sheet.h"

#include "Pages/planning/bills/bill_date_picker.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/planning/bills_service.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTeal = "#1F6F78";

QLabel* sectionTitle(const QString& key, QWidget* parent) {
    auto* title = new QLabel(LangService::t(key), parent);
    title->setStyleSheet(u"font-weight: bold; border-left: 3px solid %1; padding-left: 6px;"_s.arg(
        QString::fromLatin1(kTeal)));
    return title;
}

QLabel* errorLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(u"color: #D32F2F;"_s);
    label->hide();
    return label;
}

BottomSheet::DiscardQuestion discardQuestion() {
    return {LangService::t(u"common_discard_title"_s), LangService::t(u"common_discard_text"_s),
            LangService::t(u"common_discard"_s), LangService::t(u"common_keep_editing"_s)};
}

// The form comes without a parent: the scroll area takes ownership in setWidget() and is itself
// handed to the sheet. Returns the form, not the sheet, which is reached through
// BottomSheet::of().
BillSheet* openSheet(QWidget* anchor, BillSheet* form, double initialFraction) {
    BottomSheet::Options options;
    options.draggable = true;
    options.minFraction = 0.5;
    options.initialFraction = initialFraction;
    options.maxFraction = 0.95;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"billSheetScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    auto* sheet = new BottomSheet(anchor, scroll, options);
    sheet->setObjectName(form->isEditing() ? u"billEditSheet"_s : u"billAddSheet"_s);
    // The sheet may ask after the form is gone, so the question goes through a QPointer and a dead
    // form counts as unchanged.
    QPointer<BillSheet> typed(form);
    sheet->setUnsavedInput([typed] { return typed && typed->hasTypedChanges(); }, discardQuestion());
    sheet->open();
    return form;
}

} // namespace

// `tab` picks the title and the status the new bill is stored with.
BillSheet* BillSheet::openAdd(QWidget* anchor, BillsService& service, BillTab tab) {
    return openSheet(anchor, new BillSheet(service, tab, std::nullopt), 0.88);
}

// BillTab::Due only fills the parameter: the tab is read for the title and the status of a new
// bill, and neither happens while editing.
BillSheet* BillSheet::openEdit(QWidget* anchor, BillsService& service, const Bill& bill) {
    return openSheet(anchor, new BillSheet(service, BillTab::Due, bill), 0.9);
}

BillSheet::BillSheet(BillsService& service, BillTab tab, std::optional<Bill> editing, QWidget* parent)
    : QWidget(parent)
    , m_service(&service)
    , m_tab(tab)
    , m_editing(std::move(editing)) {
    setObjectName(u"billSheet"_s);
    // The day and interval live in members, not widgets, so they are copied here and shown by
    // refresh() at the end.
    if (m_editing) {
        m_dueDate = m_editing->dueDate();
        m_interval = m_editing->recurringInterval();
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);

    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(LangService::t(m_editing ? u"bill_edit_title"_s : BillTabs::addKey(tab)), this);
    title->setObjectName(u"billSheetTitle"_s);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(new QLabel(LangService::t(u"bill_sheet_subtitle"_s), this));
    head->addLayout(titles, 1);
    auto* close = new QPushButton(u"✕"_s, this);
    close->setObjectName(u"billSheetClose"_s);
    close->setAccessibleName(LangService::t(u"common_close"_s));
    close->setFlat(true);
    // The sheet is looked up at the click, since the form is built before openSheet() puts it in
    // one.
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    // Details.
    column->addWidget(sectionTitle(u"bill_section_info"_s, this));
    auto* nameLabel = new QLabel(LangService::t(u"bill_name_label"_s), this);
    column->addWidget(nameLabel);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"billNameField"_s);
    m_name->setPlaceholderText(LangService::t(u"bill_name_hint"_s));
    m_name->setAccessibleName(nameLabel->text());
    column->addWidget(m_name);
    m_nameError = errorLabel(u"billNameError"_s, this);
    column->addWidget(m_nameError);

    const CurrencyNotifier& currency = CurrencyProvider::of(this);
    auto* amountLabel = new QLabel(
        LangService::t(u"bill_amount_label"_s) + u" ("_s + currency.prefs().currencySymbol() + u')', this);
    column->addWidget(amountLabel);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"billAmountField"_s);
    m_amount->setPlaceholderText(u"0"_s);
    m_amount->setAccessibleName(amountLabel->text());
    m_amount->setValidator(new AmountValidator(currency.fmt().locale(), false, m_amount));
    column->addWidget(m_amount);
    m_amountError = errorLabel(u"billAmountError"_s, this);
    column->addWidget(m_amountError);

    // Payment.
    column->addWidget(sectionTitle(u"bill_section_payment"_s, this));
    auto* dueRow = new QHBoxLayout;
    m_dueButton = new QPushButton(this);
    m_dueButton->setObjectName(u"billDueButton"_s);
    connect(m_dueButton, &QPushButton::clicked, this, [this] {
        // The add form opens on today; the edit form on its chosen day.
        const QDate today = m_service ? m_service->today() : QDate::currentDate();
        const QDate initial = m_editing && m_dueDate ? *m_dueDate : today;
        // open() returns at once and the day arrives later, so the callback checks that the form
        // is still there.
        BillDatePicker::open(this, initial, [self = QPointer(this)](const QDate& day) {
            if (self)
                self->setDueDate(day);
        });
    });
    dueRow->addWidget(m_dueButton, 1);
    // Rows always carry a due day: only a new entry's chosen day can be taken back (it then gets
    // today's).
    if (!m_editing) {
        // Stays null in the edit form, which is why refresh() tests it.
        m_dueClear = new QPushButton(u"✕"_s, this);
        m_dueClear->setObjectName(u"billDueClear"_s);
        m_dueClear->setAccessibleName(LangService::t(u"bill_due_date_clear"_s));
        m_dueClear->setFlat(true);
        connect(m_dueClear, &QPushButton::clicked, this, [this] { setDueDate(std::nullopt); });
        dueRow->addWidget(m_dueClear);
    }
    column->addLayout(dueRow);

    m_recurring = new QCheckBox(LangService::t(u"bill_recurring_label"_s), this);
    m_recurring->setObjectName(u"billRecurring"_s);
    column->addWidget(m_recurring);
    m_chips = new QWidget(this);
    m_chips->setObjectName(u"billIntervalChips"_s);
    auto* chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (const QString& interval : intervals) {
        auto* chip = new QPushButton(LangService::t(BillTabs::intervalKey(interval)), m_chips);
        // The name doubles as the chip's identity: refresh() compares it with the same prefix plus
        // m_interval, so both spellings must stay alike.
        chip->setObjectName(u"billInterval_"_s + interval);
        chip->setCheckable(true);
        // A click on the chosen chip makes Qt uncheck it first; chooseInterval() then refreshes
        // and checks it again, so clicking cannot leave the row without a choice.
        connect(chip, &QPushButton::clicked, this, [this, interval] { chooseInterval(interval); });
        chipRow->addWidget(chip);
        m_chipButtons.append(chip);
    }
    chipRow->addStretch(1);
    column->addWidget(m_chips);
    connect(m_recurring, &QCheckBox::toggled, this, [this] { refresh(); });

    // Preview.
    column->addWidget(sectionTitle(u"bill_section_preview"_s, this));
    auto* preview = new QFrame(this);
    preview->setObjectName(u"billPreview"_s);
    preview->setStyleSheet(
        u"#billPreview { background: %1; border-radius: 12px; } QLabel { color: white; }"_s.arg(
            QString::fromLatin1(kTeal)));
    auto* previewColumn = new QVBoxLayout(preview);
    m_previewName = new PlainLabel(preview);
    m_previewName->setObjectName(u"billPreviewName"_s);
    m_previewAmount = new QLabel(preview);
    m_previewAmount->setObjectName(u"billPreviewAmount"_s);
    m_previewDue = new QLabel(preview);
    m_previewDue->setObjectName(u"billPreviewDue"_s);
    m_previewInterval = new QLabel(preview);
    m_previewInterval->setObjectName(u"billPreviewInterval"_s);
    for (QLabel* label : {m_previewName, m_previewAmount, m_previewDue, m_previewInterval})
        previewColumn->addWidget(label);
    column->addWidget(preview);

    m_save = new QPushButton(LangService::t(m_editing ? u"common_save_changes"_s : u"common_save"_s), this);
    m_save->setObjectName(u"billSave"_s);
    m_save->setDefault(true);
    m_save->setStyleSheet(u"background: %1; color: white; padding: 10px; border-radius: 10px;"_s.arg(
        QString::fromLatin1(kTeal)));
    // Enter in either field saves too. The disabled button does not stop that, so m_saving in
    // save() is what keeps a second save from starting.
    connect(m_save, &QPushButton::clicked, this, &BillSheet::save);
    connect(m_name, &QLineEdit::returnPressed, this, &BillSheet::save);
    connect(m_amount, &QLineEdit::returnPressed, this, &BillSheet::save);
    column->addWidget(m_save);
    if (m_editing) {
        m_delete = new QPushButton(LangService::t(u"common_delete"_s), this);
        m_delete->setObjectName(u"billSheetDelete"_s);
        m_delete->setStyleSheet(
            u"color: #D32F2F; border: 1px solid #D32F2F; padding: 10px; border-radius: 10px;"_s);
        connect(m_delete, &QPushButton::clicked, this, &BillSheet::remove);
        column->addWidget(m_delete);
    }
    column->addStretch(1);

    // Filling comes after the widgets exist, because ticking m_recurring fires toggled() and so
    // refresh(), which writes to the chips and the preview. The text fields are not connected yet
    // and stay quiet.
    if (m_editing) {
        m_name->setText(m_editing->name());
        // The exact stored amount, so saving an untouched form stores the same amount.
        m_amount->setText(AmountValidator::fieldText(m_editing->amount()));
        m_recurring->setChecked(m_editing->isRecurring());
    }
    // Taken from the fields after filling, so an untouched edit form compares equal in
    // hasTypedChanges().
    m_initialName = m_name->text();
    m_initialAmount = m_amount->text();
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] { refresh(); });
    CurrencyProvider::of(this, [this] { refresh(); });
    // Filling an add form has set off no signal, so this call gives it its first texts and hides
    // the chips and the clear button.
    refresh();
}

void BillSheet::setDueDate(const std::optional<QDate>& day) {
    m_dueDate = day;
    refresh();
}

// Compares texts, not values: 5 changed to 5.0 counts, while typing something and undoing it does
// not. The due day, recurrence and interval are not looked at, so changing those alone raises no
// discard question.
bool BillSheet::hasTypedChanges() const {
    return m_name->text() != m_initialName || m_amount->text() != m_initialAmount;
}

void BillSheet::chooseInterval(const QString& interval) {
    m_interval = interval;
    refresh();
}

// Unticking the box hides the choice without forgetting it: m_interval stays, so ticking again
// brings the chip back, while saving unticked passes none. Also empty while no chip has been
// picked.
std::optional<QString> BillSheet::chosenInterval() const {
    return m_recurring->isChecked() ? m_interval : std::nullopt;
}

// Can be called repeatedly: it reads the fields and writes only button and label texts, styles,
// visibility and chip states. It must not set the text of m_name or m_amount, as their
// textChanged() would call it again.
void BillSheet::refresh() {
    const QLocale shown = LangService::locale();
    if (m_dueDate) {
        m_dueButton->setText(LangService::t(u"bill_due_date_prefix"_s) + u": "_s +
                             shown.toString(*m_dueDate, u"dd MMM yyyy"_s));
    } else {
        m_dueButton->setText(LangService::t(u"bill_due_date_placeholder"_s));
    }
    if (m_dueClear)
        m_dueClear->setVisible(m_dueDate.has_value());
    m_chips->setVisible(m_recurring->isChecked());
    for (QPushButton* chip : std::as_const(m_chipButtons)) {
        const bool chosen = m_interval && chip->objectName() == u"billInterval_"_s + *m_interval;
        // setChecked() emits toggled() but not clicked(), so this does not lead back into
        // chooseInterval().
        chip->setChecked(chosen);
        chip->setStyleSheet(
            chosen ? u"background: %1; color: white; border-radius: 12px; padding: 4px 10px;"_s.arg(
                         QString::fromLatin1(kTeal))
                   : u"color: #6B7280; border: 1px solid #D1D5DB; border-radius: 12px; padding: 4px 10px;"_s);
    }

    const QString name = m_name->text().trimmed();
    m_previewName->setText(name.isEmpty() ? u"—"_s : name);
    const CurrencyNotifier& currency = CurrencyProvider::of(this);
    const std::optional<Money> amount = AmountValidator::read(m_amount->text(), currency.fmt().locale());
    // Text that cannot be read and an amount of zero both show a dash; validate() gives the reason
    // on saving.
    m_previewAmount->setText(amount && amount->cents() > 0 ? currency.fmt().formatExact(amount->amount())
                                                           : u"—"_s);
    m_previewDue->setVisible(m_dueDate.has_value());
    if (m_dueDate)
        m_previewDue->setText(shown.toString(*m_dueDate, u"dd MMM yyyy"_s));
    const std::optional<QString> interval = chosenInterval();
    m_previewInterval->setVisible(interval.has_value());
    if (interval)
        m_previewInterval->setText(LangService::t(BillTabs::intervalKey(*interval)));
}

// Checks both fields before returning, so both messages can show at once. Messages that no longer
// apply are hidden, so a corrected field clears on the next try.
bool BillSheet::validate() {
    bool valid = true;
    if (m_name->text().trimmed().isEmpty()) {
        m_nameError->setText(LangService::t(u"error_name_required"_s));
        valid = false;
    }
    // `valid` speaks for the name alone here; the amount has its own message below.
    m_nameError->setVisible(!valid);

    NumberParser::Error error = NumberParser::Error::None;
    const std::optional<Money> amount =
        AmountValidator::read(m_amount->text(), CurrencyProvider::of(this).fmt().locale(), &error);
    QString amountMessage;
    // The more specific reasons come first. Input that reads well but comes to 0 cents, such as 0,
    // is caught by the last branch.
    if (error == NumberParser::Error::Empty)
        amountMessage = LangService::t(u"error_amount_required"_s);
    else if (error == NumberParser::Error::OutOfRange)
        amountMessage = LangService::t(u"error_amount_too_large"_s);
    else if (!amount || amount->cents() <= 0)
        amountMessage = LangService::t(u"error_enter_valid_amount"_s);
    m_amountError->setText(amountMessage);
    m_amountError->setVisible(!amountMessage.isEmpty());
    return valid && amountMessage.isEmpty();
}

void BillSheet::save() {
    // validate() comes last because it changes what is shown, which a save under way should not
    // set off.
    if (m_saving || !m_service || !validate())
        return;
    // Reads the same text validate() just accepted, so the value is present when it is
    // dereferenced below.
    const std::optional<Money> amount =
        AmountValidator::read(m_amount->text(), CurrencyProvider::of(this).fmt().locale());
    BillInput input;
    input.name = m_name->text().trimmed();
    input.amount = amount->amount();
    input.dueDate = m_dueDate;
    input.isRecurring = m_recurring->isChecked();
    // Goes through chosenInterval() and not m_interval, so an interval picked before unticking is
    // not passed on.
    input.recurringInterval = chosenInterval();
    m_saving = true;
    m_save->setEnabled(false);
    // `input` is copied into the coroutine, so edits typed while it waits do not change what is
    // sent.
    runGuarded(this,
               [this, self = QPointer(this), input]() -> QCoro::Task<void> {
                   QPointer<BillsService> service = m_service;
                   std::exception_ptr failure;
                   try {
                       if (m_editing)
                           co_await service->updateBill(m_editing->id(), input);
                       else
                           co_await service->addBill(input, BillTabs::status(m_tab));
                   } catch (...) {
                       // Kept for later instead of handled here: the form may have gone during the
                       // wait, and the check for that has to come before touching it on either
                       // path.
                       failure = std::current_exception();
                   }
                   if (!self)
                       co_return;
                   // Reset after success and failure alike, so a failed save leaves the form open,
                   // filled in and ready for another try.
                   m_saving = false;
                   m_save->setEnabled(true);
                   if (failure) {
                       SnackBar::showStyled(this,
                                            LangService::t(u"error_generic"_s) + u": "_s +
                                                CoroutineGuard::describe(failure),
                                            QColor(0xD32F2F), Qt::white, 8);
                       co_return;
                   }
                   if (BottomSheet* sheet = BottomSheet::of(this))
                       sheet->close();
               },
               {});
}

void BillSheet::remove() {
    if (m_deleting || !m_editing || !m_service)
        return;
    runGuarded(this,
               [this, self = QPointer(this)]() -> QCoro::Task<void> {
                   // The question quotes the bill's stored name, not the text now in the field,
                   // which may be edited and unsaved.
                   const bool yes = co_await Dialogs::confirmDelete(
                       this, LangService::t(u"bill_delete_title"_s),
                       LangService::t(u"bill_delete_confirm_prefix"_s) + u" \""_s + m_editing->name() +
                           u"\"?"_s,
                       LangService::t(u"common_delete"_s), LangService::t(u"common_cancel"_s));
                   // The form or the service may have gone while the dialog was open. `self` is
                   // tested first, since reading m_service would touch a destroyed form.
                   if (!self || !yes || !m_service)
                       co_return;
                   // Set only after a yes, so a declined dialog leaves the button usable.
                   m_deleting = true;
                   m_delete->setEnabled(false);
                   QPointer<BillsService> service = m_service;
                   bool deleted = true;
                   try {
                       co_await service->deleteBill(m_editing->id());
                   } catch (...) {
                       // The entry has already left the list; the next full load shows it again.
                       deleted = false;
                   }
                   if (!self)
                       co_return;
                   m_deleting = false;
                   m_delete->setEnabled(true);
                   // A failed delete leaves the sheet open with the button enabled again.
                   if (deleted)
                       if (BottomSheet* sheet = BottomSheet::of(this))
                           sheet->close();
               },
               {});
}
