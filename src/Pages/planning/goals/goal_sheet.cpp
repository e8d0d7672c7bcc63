/*
 * Builds the form for creating or editing a goal, checks its input and hands the result to the
 * callbacks given by the caller. A tap on the save card goes through _submit() and validate() to
 * the coroutine save(), which awaits the save callback and then closes the bottom sheet or shows
 * the failure. The title and amount live in their fields, while the deadline lives in m_deadline
 * and is changed through setDeadline(), which also redraws its button. The sheet can be destroyed
 * while a save is pending, so save() checks for that before it touches a member again.
 */
#include "Pages/planning/goals/goal_sheet.h"

#include "Pages/planning/goals/goals_theme.h"
#include "Pages/planning/goals/tap_scale_card.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = GoalsTheme;

namespace {

// Both count days from m_today: the last day the picker offers (5 × 365), and the day it opens on
// when no deadline is set.
constexpr int kPickerDays = 1825;
constexpr int kDefaultDays = 30;

// Gives "#AARRGGBB", which Qt style sheets accept. The default name() would drop the alpha.
QString css(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

// Plain text keeps markup in a message from being rendered. The label stays hidden until
// showError() gives it a message.
QLabel* errorLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(css(T::Colour::low)));
    label->hide();
    return label;
}

// The invalid rule comes last on purpose: it weighs the same as the focus rule, so the later one
// wins and a wrong field keeps its error border while being edited.
QString fieldStyle() {
    return u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; padding: 8px 10px;"
           " font-size: 15px; color: %3; }"
           "QLineEdit:focus { border: 1.5px solid %4; }"
           "QLineEdit[invalid=\"true\"] { border: 1.5px solid %5; }"_s.arg(
               css(T::Colour::fieldFill), css(T::Colour::border), css(T::Colour::text),
               css(T::Colour::primary), css(T::Colour::low));
}

// An empty message clears the error: the label hides and the "invalid" property turns false.
void showError(QLineEdit* field, QLabel* label, const QString& message) {
    label->setText(message);
    label->setVisible(!message.isEmpty());
    field->setProperty("invalid", !message.isEmpty());
    // Qt doesn't re-evaluate property selectors when a dynamic property changes, so without this
    // unpolish and polish the border would keep its earlier look.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

} // namespace

// An empty `existing` means a new goal; it decides the texts, the starting values and whether
// deletion can be offered. `today` is kept for the picker's range, so the range doesn't move if
// midnight passes while the sheet is open.
GoalSheet::GoalSheet(std::optional<Goal> existing, SavedFn onSaved, std::function<void()> onDelete,
                     QDate today, QWidget* parent)
    : QWidget(parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved))
    , m_onDelete(std::move(onDelete))
    , m_today(today) {
    setObjectName(u"goalSheet"_s);
    const bool editing = m_existing.has_value();
    const QLocale numbers = CurrencyProvider::of(this).fmt().locale();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(IconFont::glyph(editing ? T::Icon::pencil : T::Icon::flag), this);
    icon->setFont(IconFont::font(22));
    icon->setStyleSheet(u"color: %1;"_s.arg(css(T::Colour::primary)));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(LangService::t(editing ? u"goal_edit"_s : u"goal_new"_s), this);
    title->setObjectName(u"goalSheetTitle"_s);
    title->setStyleSheet(u"font-size: 19px; font-weight: 700; color: %1;"_s.arg(css(T::Colour::text)));
    auto* subtitle =
        new QLabel(LangService::t(editing ? u"goal_edit_subtitle"_s : u"goal_new_subtitle"_s), this);
    subtitle->setStyleSheet(u"font-size: 13px; color: %1;"_s.arg(css(T::Colour::muted)));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"goalSheetClose"_s);
    close->setText(IconFont::glyph(T::Icon::close));
    close->setFont(IconFont::font(18));
    close->setAccessibleName(LangService::t(u"goal_close"_s));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        // Asks the sheet to dismiss, whereas a finished save and a deletion call close(). Outside
        // a bottom sheet the button does nothing.
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* titleLabel = new QLabel(LangService::t(u"goal_title_label"_s), this);
    column->addWidget(titleLabel);
    m_title = new QLineEdit(this);
    m_title->setObjectName(u"goalTitleField"_s);
    m_title->setPlaceholderText(LangService::t(u"goal_title_hint"_s));
    m_title->setMaxLength(500);
    m_title->setAccessibleName(LangService::t(u"goal_title_label"_s));
    m_title->setStyleSheet(fieldStyle());
    titleLabel->setBuddy(m_title);
    column->addWidget(m_title);
    m_titleError = errorLabel(u"goalTitleError"_s, this);
    column->addWidget(m_titleError);

    auto* amountLabel = new QLabel(LangService::t(u"goal_target_amount"_s), this);
    column->addWidget(amountLabel);
    auto* amountRow = new QHBoxLayout;
    auto* symbol = new QLabel(CurrencyProvider::of(this).prefs().currencySymbol() + u" "_s, this);
    symbol->setTextFormat(Qt::PlainText);
    amountRow->addWidget(symbol);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"goalAmountField"_s);
    m_amount->setPlaceholderText(LangService::t(u"goal_target_hint"_s));
    // The validator uses the same currency locale with which validate() and _submit() read the
    // text, so typing and reading agree on the separators. It filters what is typed, but an empty
    // or zero amount is still left to validate().
    m_amount->setValidator(new AmountValidator(numbers, false, m_amount));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setAccessibleName(LangService::t(u"goal_target_amount"_s));
    m_amount->setStyleSheet(fieldStyle());
    amountLabel->setBuddy(m_amount);
    amountRow->addWidget(m_amount, 1);
    column->addLayout(amountRow);
    m_amountError = errorLabel(u"goalAmountError"_s, this);
    column->addWidget(m_amountError);

    auto* deadlineRow = new QHBoxLayout;
    m_deadlineButton = new QPushButton(this);
    m_deadlineButton->setObjectName(u"goalDeadline"_s);
    m_deadlineButton->setCursor(Qt::PointingHandCursor);
    connect(m_deadlineButton, &QPushButton::clicked, this, &GoalSheet::_pickDate);
    deadlineRow->addWidget(m_deadlineButton, 1);
    m_clearDeadline = new QToolButton(this);
    m_clearDeadline->setObjectName(u"goalDeadlineClear"_s);
    m_clearDeadline->setText(IconFont::glyph(T::Icon::close));
    m_clearDeadline->setFont(IconFont::font(16));
    m_clearDeadline->setAccessibleName(LangService::t(u"goal_clear_deadline"_s));
    m_clearDeadline->setToolTip(LangService::t(u"goal_clear_deadline"_s));
    connect(m_clearDeadline, &QToolButton::clicked, this, [this] { setDeadline(std::nullopt); });
    deadlineRow->addWidget(m_clearDeadline);
    column->addLayout(deadlineRow);

    auto* saveContent = new QWidget;
    auto* saveRow = new QHBoxLayout(saveContent);
    saveRow->setContentsMargins(16, 12, 16, 12);
    m_saveLabel = new QLabel(saveContent);
    m_saveLabel->setAlignment(Qt::AlignCenter);
    saveRow->addWidget(m_saveLabel);
    saveContent->setStyleSheet(u"QWidget { background: %1; border-radius: 14px; } QLabel { color: %2;"
                               " font-size: 15px; font-weight: 600; background: transparent; }"_s.arg(
                                   css(T::Colour::primary), css(T::Colour::white)));
    // The card has the press timing and scale of the goal cards' theme. _submit() runs as its
    // action, and m_saveLabel inside it is kept as a member so save() can change the text while
    // waiting.
    m_save = new TapScaleCard(saveContent, T::Motion::cardPress, T::Motion::cardScale, this);
    m_save->setObjectName(u"goalSave"_s);
    const QString saveText = LangService::t(editing ? u"common_save_changes"_s : u"goal_create"_s);
    m_saveLabel->setText(saveText);
    m_save->setAccessibleName(saveText);
    m_save->setAction([this] { _submit(); });
    column->addWidget(m_save);

    // Both conditions matter: a new goal has nothing to delete, and calling an empty std::function
    // would throw.
    if (editing && m_onDelete) {
        auto* remove = new QPushButton(
            IconFont::glyph(T::Icon::trash) + u"  "_s + LangService::t(u"goal_delete"_s), this);
        remove->setObjectName(u"goalDelete"_s);
        remove->setAccessibleName(LangService::t(u"goal_delete"_s));
        remove->setStyleSheet(
            u"QPushButton { color: %1; background: transparent; border: 1px solid %1;"
            " border-radius: 14px; padding: 10px; font-size: 15px; }"_s.arg(css(T::Colour::danger)));
        connect(remove, &QPushButton::clicked, this, [this] {
            // Copied to the stack first, because closing the sheet may destroy this widget and
            // m_onDelete with it. After close() the handler uses only the local copy.
            const std::function<void()> onDelete = m_onDelete;
            if (BottomSheet* sheet = BottomSheet::of(this))
                sheet->close();
            onDelete();
        });
        column->addWidget(remove);
    }
    column->addStretch(1);

    if (m_existing) {
        m_title->setText(m_existing->title());
        // The exact stored target, so saving an untouched form changes nothing.
        m_amount->setText(AmountValidator::fieldText(m_existing->targetAmount()));
    }
    // The starting values are read back from the fields instead of from the goal, so a change made
    // by formatting or by the field's length limit doesn't count as an edit.
    m_startTitle = m_title->text();
    m_startAmount = m_amount->text();
    // Called for a new goal too, since this is what first gives the deadline button its text and
    // style and hides the clear button.
    setDeadline(m_existing ? m_existing->deadline() : std::nullopt);
}

// Compares with the starting values, so typing something and undoing it counts as unchanged. The
// texts are compared untrimmed: one added space counts as input although saving would trim it.
bool GoalSheet::hasUnsavedInput() const {
    return m_title->text() != m_startTitle || m_amount->text() != m_startAmount ||
           m_deadline != (m_existing ? m_existing->deadline() : std::nullopt);
}

// Every change of the deadline comes through here (the constructor, the picker and the clear
// button), which keeps the button's text, its accessible name, its border and the clear button in
// step with m_deadline. No value means a goal without a deadline.
void GoalSheet::setDeadline(std::optional<QDate> deadline) {
    m_deadline = deadline;
    if (deadline) {
        m_deadlineButton->setText(IconFont::glyph(T::Icon::calendar) + u"  "_s +
                                  LangService::t(u"goal_deadline"_s) + u": "_s +
                                  LangService::locale().toString(*deadline, u"ddd, MMM d yyyy"_s));
    } else {
        m_deadlineButton->setText(IconFont::glyph(T::Icon::calendar) + u"  "_s +
                                  LangService::t(u"goal_deadline_optional"_s));
    }
    m_deadlineButton->setAccessibleName(m_deadlineButton->text().mid(3));
    m_deadlineButton->setStyleSheet(
        u"QPushButton { text-align: left; padding: 12px; border-radius: 12px; background: %1;"
        " border: %2px solid %3; color: %4; font-size: 14px; }"_s.arg(
            css(T::Colour::fieldFill), deadline ? u"2"_s : u"1"_s,
            css(deadline ? T::Colour::primary : T::Colour::border),
            css(deadline ? T::Colour::text : T::Colour::muted)));
    m_clearDeadline->setVisible(deadline.has_value());
}

// open() returns at once, so the choice arrives later through accepted(). Cancelling leaves
// m_deadline as it was. The dialog deletes itself when closed, and the calendar with it.
void GoalSheet::_pickDate() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"goalDeadlinePicker"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(LangService::t(u"goal_deadline"_s));
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"goalDeadlineCalendar"_s);
    calendar->setLocale(LangService::locale());
    // The range is set before the selection because the calendar fits a selected date into its
    // current range. With no deadline it opens 30 days ahead; a deadline 3000 days ahead opens on
    // day 1825, the last one offered.
    calendar->setMinimumDate(m_today);
    calendar->setMaximumDate(m_today.addDays(kPickerDays));
    // A deadline already past opens the picker at today, the first day it offers.
    calendar->setSelectedDate(std::clamp(m_deadline.value_or(m_today.addDays(kDefaultDays)), m_today,
                                         m_today.addDays(kPickerDays)));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"goalDeadlineOk"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(LangService::t(u"common_cancel"_s));
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Double-clicking a day or pressing Enter on it accepts the dialog as OK does.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The calendar is a child of the dialog and still exists when accepted() is emitted, so its
    // date can be read here.
    connect(dialog, &QDialog::accepted, this, [this, calendar] { setDeadline(calendar->selectedDate()); });
    dialog->open();
}

// Both fields are checked before returning, so a form with two mistakes shows both errors at once.
// A valid field gets an empty message, which removes an error left by an earlier try.
bool GoalSheet::validate() {
    const bool titleOk = !m_title->text().trimmed().isEmpty();
    showError(m_title, m_titleError, titleOk ? QString() : LangService::t(u"error_title_required"_s));

    QString amountMessage;
    const QString amount = m_amount->text().trimmed();
    if (amount.isEmpty()) {
        amountMessage = LangService::t(u"error_amount_required"_s);
    } else {
        // The reason for a failed read picks the message: a number beyond the range is called too
        // large, and other unreadable text is called invalid. A readable amount must also come to
        // at least one cent, so 0 is refused.
        NumberParser::Error error{};
        const std::optional<Money> value =
            AmountValidator::read(amount, CurrencyProvider::of(this).fmt().locale(), &error);
        if (!value && error == NumberParser::Error::OutOfRange)
            amountMessage = LangService::t(u"error_amount_too_large"_s);
        else if (!value || value->cents() <= 0)
            amountMessage = LangService::t(u"error_enter_valid_amount"_s);
    }
    showError(m_amount, m_amountError, amountMessage);
    return titleOk && amountMessage.isEmpty();
}

void GoalSheet::_submit() {
    // m_saving ignores further taps while a save is pending, so one form isn't saved twice at
    // once. It is tested first, so such a tap doesn't redraw the errors either.
    if (m_saving || !validate())
        return;
    // validate() returns only a verdict, so the amount is read again from the same trimmed text
    // and locale.
    const std::optional<Money> target =
        AmountValidator::read(m_amount->text().trimmed(), CurrencyProvider::of(this).fmt().locale());
    if (!target)
        return;
    // Emitted once the input is accepted but before the save starts, so it says nothing about the
    // outcome.
    emit submitted();
    startGuarded(this, save(m_title->text().trimmed(), target->amount()), {});
}

// The title is taken by value so the coroutine frame owns it across the wait; a reference to the
// caller's temporary would dangle.
QCoro::Task<void> GoalSheet::save(QString title, double target) {
    QPointer<GoalSheet> self(this);
    m_saving = true;
    m_saveLabel->setText(u"…"_s);
    // The callback and the deadline are copied into the frame as well, since the members go if the
    // sheet is destroyed during the wait. The callback must outlive the task it returned, which
    // may still use what it captured.
    SavedFn onSaved = m_onSaved;
    const std::optional<QDate> deadline = m_deadline;
    QString failure;
    // A failure is turned into text here instead of leaving the coroutine, so the code below can
    // free the form again whether the save worked or not.
    try {
        co_await onSaved(title, target, deadline);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // The QPointer turns null once the sheet is destroyed. Nothing of `this` may be used after the
    // wait until this check has passed.
    if (!self)
        co_return;
    // Done before the outcome is looked at: after a failure the sheet stays open with its input,
    // and the save card must take another tap.
    m_saving = false;
    m_saveLabel->setText(LangService::t(isEditing() ? u"common_save_changes"_s : u"goal_create"_s));
    if (failure.isEmpty()) {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close();
        co_return;
    }
    // Reached only on failure, with the described exception after the generic text.
    SnackBar::showStyled(this, LangService::t(u"error_generic"_s) + u": "_s + failure,
                         QColor::fromRgb(T::Colour::danger), QColor::fromRgb(T::Colour::white), 12);
}
