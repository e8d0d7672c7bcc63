/*
 * Collects a new task's title, optional description and optional due day, and hands them to the
 * submit callback given to open(). The due day lives in m_due and changes only through
 * setDueDay(), which keeps its two buttons in step; pickDate() feeds it from a calendar dialog.
 * save() checks the title, awaits the submit and then either shows the error and keeps the form,
 * or closes the sheet and calls saved. m_saving blocks a second save in between.
 */
#include "Home/home_task_sheet.h"

#include "Home/home_text.h"
#include "Home/home_theme.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = HomeTheme;

namespace {} // namespace

// The caller supplies today instead of the form asking the system clock; it sets the calendar's
// range and its starting day.
HomeTaskSheet::HomeTaskSheet(Submit submit, std::function<void()> saved, QDate today, QWidget* parent)
    : QWidget(parent)
    , m_submit(std::move(submit))
    , m_saved(std::move(saved))
    , m_today(today) {
    setObjectName(u"quickTaskSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(HomeText::label(u"taskEmoji"_s, u"📋"_s, 24, false, T::teal, this));
    auto* titles = new QVBoxLayout;
    titles->addWidget(HomeText::label(u"taskSheetTitle"_s, LangService::t(u"task_sheet_new_title"_s), 18,
                                      true, T::text, this));
    titles->addWidget(HomeText::label(u"taskSheetSubtitle"_s, LangService::t(u"home_quick_add_from_home"_s),
                                      12, false, T::muted, this));
    head->addLayout(titles, 1);
    auto* close = new QPushButton(this);
    close->setIcon(IconFont::icon(HomeTheme::Glyph::close, 18, QColor::fromRgba(HomeTheme::muted)));
    close->setObjectName(u"taskClose"_s);
    close->setAccessibleName(LangService::t(u"common_cancel"_s));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close(false);
    });
    head->addWidget(close);
    column->addLayout(head);

    m_title = new QLineEdit(this);
    m_title->setObjectName(u"taskTitle"_s);
    m_title->setPlaceholderText(LangService::t(u"task_title_hint"_s));
    m_title->setAccessibleName(LangService::t(u"task_title"_s));
    column->addWidget(
        HomeText::label(u"taskTitleLabel"_s, m_title->accessibleName(), 12, true, T::text, this));
    column->addWidget(m_title);
    m_titleError = HomeText::label(u"taskTitleError"_s, QString(), 11, false, T::rose, this);
    m_titleError->hide();
    column->addWidget(m_titleError);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(u"taskDescription"_s);
    m_description->setTabChangesFocus(true);
    m_description->setPlaceholderText(LangService::t(u"task_description_hint"_s));
    m_description->setAccessibleName(LangService::t(u"task_description"_s));
    m_description->setFixedHeight(80);
    column->addWidget(
        HomeText::label(u"taskDescriptionLabel"_s, m_description->accessibleName(), 12, true, T::text, this));
    column->addWidget(m_description);

    auto* dueRow = new QHBoxLayout;
    m_dueButton = new QPushButton(this);
    m_dueButton->setObjectName(u"taskDue"_s);
    m_dueButton->setAccessibleName(LangService::t(u"task_set_due_date"_s));
    connect(m_dueButton, &QPushButton::clicked, this, &HomeTaskSheet::pickDate);
    m_dueClear = new QPushButton(this);
    m_dueClear->setIcon(IconFont::icon(HomeTheme::Glyph::close, 16, QColor::fromRgba(HomeTheme::muted)));
    m_dueClear->setObjectName(u"taskDueClear"_s);
    m_dueClear->setAccessibleName(LangService::t(u"task_clear_due_date"_s));
    connect(m_dueClear, &QPushButton::clicked, this, [this] { setDueDay(std::nullopt); });
    dueRow->addWidget(m_dueButton, 1);
    dueRow->addWidget(m_dueClear);
    column->addLayout(dueRow);

    m_save = new BusyButton(LangService::t(u"task_sheet_add_btn"_s), {}, this);
    m_save->setObjectName(u"taskSave"_s);
    m_save->setStyleSheet(
        u"QPushButton { background: %1; color: white; border-radius: 12px; padding: 10px; }"_s.arg(
            T::css(T::teal)));
    connect(m_save, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { return save(); }, {}); });
    connect(m_title, &QLineEdit::returnPressed, m_save, &QPushButton::click);
    column->addWidget(m_save);
    column->addStretch();
    // Gives the due button its first caption and hides the clear button, so it must come after
    // both exist.
    setDueDay(std::nullopt);
}

BottomSheet* HomeTaskSheet::open(QWidget* anyWidgetInWindow, Submit submit, std::function<void()> saved,
                                 QDate today) {
    BottomSheet::Options options;
    options.draggable = true;
    options.initialFraction = 0.62;
    options.minFraction = 0.4;
    options.maxFraction = 0.92;
    auto* form = new HomeTaskSheet(std::move(submit), std::move(saved), today);
    auto* sheet = new BottomSheet(anyWidgetInWindow, form, options);
    // Guards the callback kept by the sheet: once the form is destroyed it reports no unsaved
    // input instead of reading a dead object.
    QPointer<HomeTaskSheet> typed(form);
    sheet->setUnsavedInput([typed] { return typed && typed->hasInput(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    sheet->open();
    form->m_title->setFocus(Qt::OtherFocusReason);
    return sheet;
}

// A picked due day alone counts as input. Text is not trimmed, so blanks count too, though save()
// would reject them as a title.
bool HomeTaskSheet::hasInput() const {
    return !m_title->text().isEmpty() || !m_description->toPlainText().isEmpty() || m_due.has_value();
}

// nullopt clears the day. A day is stored as its first moment in local time: startOfDay() gives
// midnight, or the first valid time where a clock change skips midnight. Caption and clear button
// are both derived from m_due, so they cannot disagree with what save() submits.
void HomeTaskSheet::setDueDay(std::optional<QDate> day) {
    if (day)
        m_due = day->startOfDay();
    else
        m_due.reset();
    const QString label = m_due ? LangService::t(u"task_due_prefix"_s) + u" "_s +
                                      LangService::locale().toString(m_due->date(), u"ddd, MMM d yyyy"_s)
                                : LangService::t(u"task_set_due_date"_s);
    m_dueButton->setText(u"📅 "_s + label);
    m_dueClear->setVisible(m_due.has_value());
}

// Returns right away: the dialog opens without a nested event loop and the choice arrives later
// through its accepted signal. Its parent is the form, so it cannot outlive the form, and
// otherwise it deletes itself on closing; each click builds a new one.
void HomeTaskSheet::pickDate() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"taskDueDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"taskDueCalendar"_s);
    calendar->setLocale(LangService::locale());
    // The range is set before the selection, because the calendar keeps its selected date inside
    // the range.
    calendar->setMinimumDate(firstDay(m_today));
    calendar->setMaximumDate(lastDay(m_today));
    // Reopens on the day already picked, else on today.
    calendar->setSelectedDate(m_due ? m_due->date() : m_today);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating a day, as by Enter or a double-click, confirms it like Ok.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Cancelling changes nothing.
    connect(dialog, &QDialog::accepted, this, [this, calendar] { setDueDay(calendar->selectedDate()); });
    dialog->open();
}

// The part after the co_await runs later, when the form may have been closed, so its checks come
// in a fixed order: first whether the form still exists, then the outcome.
QCoro::Task<void> HomeTaskSheet::save() {
    if (m_saving)
        co_return;
    const QString title = m_title->text().trimmed();
    // Text and visibility are set on each attempt, so a message from an earlier try disappears
    // once a title is there.
    m_titleError->setText(title.isEmpty() ? LangService::t(u"common_required"_s) : QString());
    m_titleError->setVisible(title.isEmpty());
    if (title.isEmpty())
        co_return;
    const QString text = m_description->toPlainText().trimmed();
    // A blank description is passed as nullopt, never as an empty string.
    const std::optional<QString> description = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    m_saving = true;
    m_save->setBusy(true);
    QPointer<HomeTaskSheet> self(this);
    std::optional<QString> failure;
    try {
        co_await m_submit(title, description, m_due);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // Members, m_saving included, must not be touched before this check; self turns null when the
    // form is destroyed.
    if (!self)
        co_return;
    m_saving = false;
    m_save->setBusy(false);
    if (failure) {
        if (SnackBar* bar = SnackBar::show(this, *failure)) {
            QPalette red = bar->palette();
            red.setColor(QPalette::Window, QColor::fromRgba(T::rose));
            bar->setPalette(red);
        }
        co_return;
    }
    // Taken out of the member first, since the form may not outlive the closing; the local copy
    // lives in the coroutine and can still be called.
    std::function<void()> saved = m_saved;
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->close(true);
    if (saved)
        saved();
}
