/*
 * Builds and runs the form for adding or editing one task, shown inside a BottomSheet. With an
 * existing task its values fill the fields and later serve as the baseline for spotting unsaved
 * input; without one the form starts empty. The form stores nothing itself: saving passes the
 * checked values to the submit callback and waits for it, and deleting calls the delete callback.
 * m_dueDate holds the chosen date and the due button only displays it, so refreshDue() has to
 * follow each change. m_saving keeps a second save from starting while one is running.
 */
#include "Pages/planning/tasks/task_sheet.h"

#include "Pages/planning/tasks/tasks_theme.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = TasksTheme;

namespace {

// Style for the text fields, set on the form so that it reaches those inside. The last rule
// matches the dynamic property "error", which submit() sets on the title field, and outlines it in
// red.
QString fieldSheet() {
    return u"QLineEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: "
           u"12px;"
           " padding: 10px 12px; }"
           "QLineEdit:focus, QPlainTextEdit:focus { border: 1.5px solid %4; }"
           "QLineEdit[error=\"true\"] { border: 1.5px solid %5; }"_s.arg(
               T::css(T::Colour::fieldFill), T::css(T::Colour::text), T::css(T::Colour::border),
               T::css(T::Colour::teal), T::css(T::Colour::red));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"color: %1; font-weight: 600;"_s.arg(T::css(T::Colour::slate)));
    return label;
}

} // namespace

TaskSheet::TaskSheet(std::optional<Task> existing, Submit onSubmit, Delete onDelete, QWidget* parent)
    : QWidget(parent)
    , m_existing(std::move(existing))
    , m_onSubmit(std::move(onSubmit))
    , m_onDelete(std::move(onDelete)) {
    setObjectName(u"taskSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The head and the form read m_existing and m_onDelete while they are built, so both must be
    // set by the initializer list.
    column->addWidget(buildHead());
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(T::css(T::Colour::border)));
    column->addWidget(line);
    // Only the form scrolls; the head and the line stay in place above it.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(buildForm());
    column->addWidget(scroller, 1);

    // Fills the fields that buildForm() created, so it cannot move above that call. A missing
    // description is shown as empty text, and hasTypedChanges() treats it the same way, so an
    // untouched form counts as unchanged.
    if (m_existing) {
        m_title->setText(m_existing->title());
        m_description->setPlainText(m_existing->description().value_or(QString()));
        m_dueDate = m_existing->dueDate();
    }
    // Needed for a new task too, as the due button has neither text nor style until this runs.
    refreshDue();
}

BottomSheet* TaskSheet::open(QWidget* anyWidgetInWindow, std::optional<Task> existing, Submit onSubmit,
                             Delete onDelete) {
    BottomSheet::Options options;
    options.draggable = true;
    options.minFraction = T::Sheet::minFraction;
    options.initialFraction = T::Sheet::initialFraction;
    options.maxFraction = T::Sheet::maxFraction;
    // Created without a parent and handed to the sheet, which shows it as its content.
    auto* form = new TaskSheet(std::move(existing), std::move(onSubmit), std::move(onDelete));
    auto* sheet = new BottomSheet(anyWidgetInWindow, form, options);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, QColor::fromRgba(T::Colour::surface));
    sheet->setPalette(white);
    // The sheet keeps the check below, so it holds a guarded pointer: once the form is gone the
    // answer is false, meaning there is no input to ask about.
    QPointer<TaskSheet> typed(form);
    sheet->setUnsavedInput([typed] { return typed && typed->hasTypedChanges(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    sheet->open();
    // Lets the user type a title straight away without clicking into the field.
    form->m_title->setFocus(Qt::OtherFocusReason);
    return sheet;
}

// Builds the icon, the title, the subtitle and the close button; whether a task is being edited
// selects the pencil or the plus and the matching texts.
QWidget* TaskSheet::buildHead() {
    auto* head = new QWidget(this);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(20, 4, 20, 14);
    row->setSpacing(12);
    auto* icon = new QLabel(IconFont::glyph(isEditing() ? T::Icon::pencil : T::Icon::plus), head);
    icon->setObjectName(u"taskSheetIcon"_s);
    // The label's text is a character of the icon font, so the icon's plain name is kept beside it
    // as a property.
    icon->setProperty("glyph", isEditing() ? u"pencil"_s : u"plus"_s);
    icon->setFont(IconFont::font(20));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(T::Size::goalTile, T::Size::goalTile);
    icon->setStyleSheet(u"color: %1; background: %2; border-radius: 12px;"_s.arg(
        T::css(T::Colour::teal), T::css(T::Colour::tealSoft)));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(
        LangService::t(isEditing() ? u"task_sheet_edit_title"_s : u"task_sheet_new_title"_s), head);
    title->setObjectName(u"taskSheetTitle"_s);
    title->setStyleSheet(u"color: %1; font-size: 18px; font-weight: 700;"_s.arg(T::css(T::Colour::text)));
    texts->addWidget(title);
    auto* subtitle = new QLabel(
        LangService::t(isEditing() ? u"task_sheet_edit_subtitle"_s : u"task_sheet_new_subtitle"_s), head);
    subtitle->setObjectName(u"taskSheetSubtitle"_s);
    subtitle->setStyleSheet(u"color: %1; font-size: 13px;"_s.arg(T::css(T::Colour::muted)));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* close = new QToolButton(head);
    close->setObjectName(u"taskSheetClose"_s);
    close->setText(IconFont::glyph(T::Icon::close));
    close->setFont(IconFont::font(18));
    close->setFixedSize(36, 36);
    close->setCursor(Qt::PointingHandCursor);
    // The visible text is an icon character that a screen reader cannot read usefully, so the
    // button gets a name in words.
    close->setAccessibleName(LangService::t(u"common_cancel"_s));
    close->setStyleSheet(
        u"QToolButton { color: %1; background: %2; border: none; border-radius: 18px; }"_s.arg(
            T::css(T::Colour::slate), T::css(T::Colour::greySoft)));
    // As the other ways out: asks first while typed input would be lost.
    connect(close, &QToolButton::clicked, this, [this] {
        // Outside a sheet there is nothing to dismiss and the click does nothing.
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return head;
}

// Creates the input widgets and keeps pointers to them for the constructor, refreshDue() and
// submit(). The form has no parent here; the scroll area takes ownership of it in setWidget().
QWidget* TaskSheet::buildForm() {
    auto* form = new QWidget;
    form->setStyleSheet(fieldSheet());
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(8);

    column->addWidget(caption(LangService::t(u"task_title"_s), form));
    m_title = new QLineEdit(form);
    m_title->setObjectName(u"taskTitleField"_s);
    m_title->setPlaceholderText(LangService::t(u"task_title_hint"_s));
    m_title->setAccessibleName(LangService::t(u"task_title"_s));
    m_title->setInputMethodHints(Qt::ImhNone);
    // Return in the title saves, just as the button does; in the description it starts a new line.
    connect(m_title, &QLineEdit::returnPressed, this, &TaskSheet::save);
    column->addWidget(m_title);
    m_titleError = new QLabel(form);
    m_titleError->setObjectName(u"taskTitleError"_s);
    m_titleError->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(T::css(T::Colour::red)));
    // Takes no room in the layout until submit() finds the title empty.
    m_titleError->hide();
    column->addWidget(m_titleError);

    column->addSpacing(8);
    column->addWidget(caption(LangService::t(u"task_description"_s), form));
    m_description = new QPlainTextEdit(form);
    m_description->setObjectName(u"taskDescriptionField"_s);
    m_description->setPlaceholderText(LangService::t(u"task_description_hint"_s));
    m_description->setAccessibleName(LangService::t(u"task_description"_s));
    // Tab moves on to the due button instead of typing a tab character, so the form can be walked
    // through by keyboard.
    m_description->setTabChangesFocus(true);
    // Room for three lines; more scroll.
    m_description->setFixedHeight(QFontMetrics(m_description->font()).lineSpacing() * 3 + 28);
    column->addWidget(m_description);

    column->addSpacing(8);
    auto* dueRow = new QHBoxLayout;
    dueRow->setSpacing(6);
    m_due = new QPushButton(form);
    m_due->setObjectName(u"taskDueButton"_s);
    m_due->setCursor(Qt::PointingHandCursor);
    m_due->setMinimumHeight(48);
    connect(m_due, &QPushButton::clicked, this, &TaskSheet::pickDate);
    dueRow->addWidget(m_due, 1);
    m_dueClear = new QToolButton(form);
    m_dueClear->setObjectName(u"taskDueClear"_s);
    m_dueClear->setText(IconFont::glyph(T::Icon::close));
    m_dueClear->setFont(IconFont::font(16));
    m_dueClear->setAccessibleName(LangService::t(u"task_clear_due_date"_s));
    m_dueClear->setCursor(Qt::PointingHandCursor);
    // Clearing goes through setDueDate() as well, so the button's text and colours follow and this
    // button hides itself.
    connect(m_dueClear, &QToolButton::clicked, this, [this] { setDueDate(std::nullopt); });
    dueRow->addWidget(m_dueClear);
    column->addLayout(dueRow);

    column->addSpacing(16);
    // Kept as a member because setSaving() switches its busy state.
    m_save =
        new BusyButton(LangService::t(isEditing() ? u"task_sheet_save_btn"_s : u"task_sheet_add_btn"_s),
                       {.spinnerDiameter = 18, .spinnerColour = QColor::fromRgba(T::Colour::white)}, form);
    m_save->setObjectName(u"taskSaveButton"_s);
    m_save->setProperty("glyph", isEditing() ? u"disk"_s : u"tick"_s);
    m_save->setFixedHeight(T::Size::buttonHeight);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 14px;"
                          " font-size: 16px; font-weight: 700; }"
                          "QPushButton:disabled { background: %3; }"
                          "QPushButton:focus { border: 2px solid %4; }"_s.arg(
                              T::css(T::Colour::teal), T::css(T::Colour::white), T::css(T::Colour::faint),
                              T::css(T::Colour::text)));
    connect(m_save, &QPushButton::clicked, this, &TaskSheet::save);
    column->addWidget(m_save);

    // Offered only for a task that already exists and when the caller supplied a callback to
    // delete it.
    if (isEditing() && m_onDelete) {
        auto* remove = new QPushButton(LangService::t(u"task_sheet_delete_btn"_s), form);
        remove->setObjectName(u"taskDeleteButton"_s);
        remove->setFixedHeight(T::Size::buttonHeight);
        remove->setCursor(Qt::PointingHandCursor);
        // Both %1 places take the single argument, so the text and the border share the red.
        remove->setStyleSheet(
            u"QPushButton { background: transparent; color: %1; border: 1.5px solid %1; border-radius: 14px;"
            " font-size: 15px; font-weight: 600; }"_s.arg(T::css(T::Colour::red)));
        connect(remove, &QPushButton::clicked, this, &TaskSheet::deleteTask);
        column->addWidget(remove);
    }
    // Takes up the spare height when the sheet is taller than the form, so the fields stay
    // together at the top.
    column->addStretch(1);
    return form;
}

// The picker and the clear button both come through here, so the date and what the button shows
// cannot drift apart.
void TaskSheet::setDueDate(std::optional<QDateTime> dueDate) {
    m_dueDate = std::move(dueDate);
    refreshDue();
}

void TaskSheet::refreshDue() {
    // The stored moment is turned into local time before its day is taken; otherwise a time near
    // midnight could show the neighbouring day.
    if (m_dueDate) {
        // The day in the shown language's names and digits.
        const QString day =
            LangService::locale().toString(m_dueDate->toLocalTime().date(), u"ddd, MMM d yyyy"_s);
        m_due->setText(LangService::t(u"task_due_prefix"_s) + u' ' + day);
    } else {
        m_due->setText(LangService::t(u"task_set_due_date"_s));
    }
    // The text changes with the date, so the accessible name is copied from it each time.
    m_due->setAccessibleName(m_due->text());
    const bool set = m_dueDate.has_value();
    // The third place is the border's width: 2px in teal with a date set, 1px in the plain border
    // colour without.
    m_due->setStyleSheet(u"QPushButton { text-align: left; padding: 0 14px; background: %1; color: %2;"
                         " border: %3px solid %4; border-radius: 12px; font-size: 14px; }"_s.arg(
                             T::css(T::Colour::fieldFill), T::css(set ? T::Colour::teal : T::Colour::slate),
                             set ? u"2"_s : u"1"_s, T::css(set ? T::Colour::teal : T::Colour::border)));
    // Without a date there is nothing to clear.
    m_dueClear->setVisible(set);
}

// Shows a calendar in a dialog of its own and takes over the day only when the dialog is accepted;
// closing it any other way leaves the date as it was.
void TaskSheet::pickDate() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"taskDatePicker"_s);
    // A new dialog is made for each pick, so it must delete itself on closing or they would pile
    // up as children of the form.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(LangService::t(u"task_set_due_date"_s));
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"taskDateCalendar"_s);
    calendar->setLocale(LangService::locale());
    const QDate today = QDate::currentDate();
    calendar->setDateRange(today.addDays(-T::Sheet::pickBackDays), today.addDays(T::Sheet::pickAheadDays));
    // A stored day outside the range is shown as it is; the calendar clamps only what it shows.
    calendar->setSelectedDate(m_dueDate ? m_dueDate->toLocalTime().date() : today);
    column->addWidget(calendar);
    QPointer<TaskSheet> self(this);
    // activated() comes from a double click or Enter on a day; a single click only selects, and
    // the button below then confirms.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    auto* ok = new QPushButton(LangService::t(u"task_date_done"_s), dialog);
    ok->setObjectName(u"taskDateOk"_s);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(ok);
    // The calendar is the dialog's child, and the dialog is deleted later through the event loop,
    // so the selected day can still be read here. The time becomes the start of that day in local
    // time.
    connect(dialog, &QDialog::accepted, this, [self, calendar] {
        if (self)
            self->setDueDate(calendar->selectedDate().startOfDay());
    });
    // open() returns at once, so the result arrives only through accepted() above.
    dialog->open();
}

// Compares the fields with the values they started from, or with empty ones for a new task. The
// text is compared untrimmed, so even a typed space counts as input.
bool TaskSheet::hasTypedChanges() const {
    const QString title = m_existing ? m_existing->title() : QString();
    const QString description = m_existing ? m_existing->description().value_or(QString()) : QString();
    const std::optional<QDateTime> due = m_existing ? m_existing->dueDate() : std::nullopt;
    // The due date is compared as a moment, not as a day: picking the same day again for a task
    // due at 14:30 moves it to the start of the day and counts as a change.
    return m_title->text() != title || m_description->toPlainText() != description || m_dueDate != due;
}

void TaskSheet::save() {
    // Return in the title field leads here as well as the button, so this flag keeps out a second
    // save however it was asked for.
    if (m_saving)
        return;
    runGuarded(this, [this] { return submit(); }, {});
}

// Checks the title, then waits for the submit callback, and closes the sheet on success or shows
// the error and leaves the form open. Members may be used after the wait only once the form is
// known to exist.
QCoro::Task<void> TaskSheet::submit() {
    // A title of nothing but spaces becomes empty here and is refused.
    const QString title = m_title->text().trimmed();
    const bool valid = !title.isEmpty();
    // Set on each attempt, so a title put right since the last one loses its red border and
    // message.
    m_title->setProperty("error", !valid);
    // A style sheet does not look at a dynamic property again by itself; without unpolishing and
    // polishing, the border would keep its old colour.
    m_title->style()->unpolish(m_title);
    m_title->style()->polish(m_title);
    m_titleError->setText(valid ? QString() : LangService::t(u"task_title_required"_s));
    m_titleError->setVisible(!valid);
    if (m_saving || !valid)
        co_return;
    // A description left blank, or holding only spaces, is passed as no description rather than as
    // an empty string.
    const QString descriptionText = m_description->toPlainText().trimmed();
    const std::optional<QString> description =
        descriptionText.isEmpty() ? std::nullopt : std::optional<QString>(descriptionText);

    setSaving(true);
    // The form can be destroyed while the callback is awaited, and this pointer turns null when
    // that happens.
    QPointer<TaskSheet> self(this);
    std::optional<QString> failure;
    try {
        // Both the call and the wait are inside the try, so an error thrown before the task is
        // even returned is caught as well.
        QCoro::Task<void> saving = m_onSubmit(title, description, m_dueDate);
        co_await std::move(saving);
    } catch (...) {
        // The exception is current only inside the handler, so it is turned into text here and
        // shown further down.
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // Has to come before any use of a member, including the failure message, which needs this
    // widget.
    if (!self)
        co_return;
    // The sheet stays open with all that was typed, so the user can try again.
    if (failure) {
        SnackBar::showStyled(this, LangService::t(u"error_prefix"_s) + u' ' + *failure,
                             QColor::fromRgba(T::Colour::red), QColor::fromRgba(T::Colour::white), 12);
    } else if (BottomSheet* sheet = BottomSheet::of(this)) {
        // close() rather than dismiss(): the fields still differ from the values they started
        // with, so dismiss() would ask about discarding input that has just been saved.
        sheet->close();
    }
    // Runs after success and failure alike, so the button can be used again. It still touches
    // members, so it relies on close() not deleting the form on the spot.
    setSaving(false);
}

// Changes the flag and the button's busy look together, so the two always agree.
void TaskSheet::setSaving(bool saving) {
    m_saving = saving;
    m_save->setBusy(saving);
}

void TaskSheet::deleteTask() {
    // Closes first, with no question; the owner removes the task.
    Delete onDelete = m_onDelete;
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->close();
    // Calls the local copy taken before closing, not the member, so it no longer matters whether
    // the form outlives the sheet.
    if (onDelete)
        onDelete();
}
