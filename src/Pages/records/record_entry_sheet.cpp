/*
 * Builds the form for a sale or an expense, fills it from an existing record when there is one,
 * and takes it through checking and saving. After filling, the three texts are kept as a snapshot,
 * and later comparisons with it tell whether closing would lose input. The save button and the
 * Enter key both start a coroutine that validates, hands the values to the owner's callback and
 * waits for it. A saving flag covers that wait, so a second save cannot start before the first has
 * ended.
 */
#include "Pages/records/record_entry_sheet.h"

#include "Pages/records/record_chip.h"
#include "Pages/records/record_form_field.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_font.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {

// The unselected colours are the same for both kinds; the accent comes in with selection, as a
// tinted fill, the text and a border of focus width. selectedShadow keeps its default of false, so
// these chips are drawn without a shadow.
RecordChipLook quickLook(QRgb accent) {
    RecordChipLook look;
    look.fill = T::Colour::fieldFill;
    look.text = T::Colour::chipText;
    look.border = T::Colour::fieldBorder;
    look.borderWidth = 1;
    look.selectedFill = S::tint(accent, T::Tint::chipFill).rgba();
    look.selectedText = accent;
    look.selectedBorder = accent;
    look.selectedBorderWidth = T::Size::focusBorder;
    look.duration = T::Duration::quickChip;
    return look;
}

// The disabled rule replaces just the background with a tint of the accent, so the button keeps
// its white text and its shape while it cannot be pressed.
QString saveSheet(QRgb accent) {
    return u"QPushButton { background: %1; color: %2; border: none; border-radius: 14px; }"
           "QPushButton:disabled { background: %3; }"
           "QPushButton:focus { border: 2px solid %4; }"_s.arg(S::css(accent), S::css(T::Colour::white),
                                                               S::css(S::tint(accent, 0x99)),
                                                               S::css(T::Colour::text));
}

} // namespace

// A chip is known by its position in this list: buildForm() connects it by index, and pickChip()
// and refreshChips() look the index up again in a fresh copy. The order for a kind must therefore
// be the same on each call. labelKey is a translation key; the translated text is what goes into
// the name field.
QList<RecordEntrySheet::QuickChip> RecordEntrySheet::quickChips(Kind kind) {
    if (kind == Kind::Sale) {
        return {{u"🛒"_s, u"record_chip_grocery"_s}, {u"👗"_s, u"record_chip_clothes"_s},
                {u"📱"_s, u"record_chip_airtime"_s}, {u"\U0001F37D\uFE0F"_s, u"record_chip_food"_s},
                {u"📦"_s, u"record_chip_stock"_s},   {u"🧾"_s, u"record_chip_other"_s}};
    }
    return {{u"🍔"_s, u"record_chip_food"_s},  {u"🚗"_s, u"record_chip_transport"_s},
            {u"💡"_s, u"record_chip_bills"_s}, {u"📱"_s, u"record_chip_airtime"_s},
            {u"🏠"_s, u"record_chip_rent"_s},  {u"🧾"_s, u"record_chip_other"_s}};
}

// The order of the steps matters. Both build methods read m_kind and m_existing, so these are set
// first, and the field pointers are null until buildForm() has run, so filling comes after it.
RecordEntrySheet::RecordEntrySheet(Kind kind, std::optional<Record> existing, Submit onSubmit,
                                   QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_existing(std::move(existing))
    , m_onSubmit(std::move(onSubmit)) {
    setObjectName(u"recordEntrySheet"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#recordEntrySheet { background: transparent; }"_s);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHead());
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(S::css(T::Colour::border)));
    column->addWidget(line);

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(u"sheetScroller"_s);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(buildForm());
    scroller->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget > QWidget#sheetForm { background: %1; }"_s.arg(
            S::css(T::Colour::surface)));
    column->addWidget(scroller, 1);

    // Pre-filling: the exact stored amount, so saving an untouched form changes nothing.
    if (m_existing) {
        // A sale is named by its item and an expense by its category; a record without that value
        // opens with an empty name field.
        const std::optional<QString>& name =
            m_kind == Kind::Sale ? m_existing->itemName() : m_existing->category();
        m_name->setText(name.value_or(QString()));
        m_amount->setText(AmountValidator::fieldText(m_existing->amount()));
        m_note->setText(m_existing->note().value_or(QString()));
    }
    // Taken after the filling, or an untouched edit would already count as changed. The chips are
    // refreshed next, so a stored name that equals a label shows its chip as selected.
    m_opened = entries();
    refreshChips();
}

// Creates the form without a parent and hands it to a new sheet. The unsaved-input check is
// installed before the sheet opens, so it covers the user's input from the start.
BottomSheet* RecordEntrySheet::open(QWidget* anyWidgetInWindow, Kind kind, std::optional<Record> existing,
                                    Submit onSubmit) {
    BottomSheet::Options options;
    options.draggable = true;
    options.minFraction = T::Sheet::minFraction;
    options.initialFraction = T::Sheet::initialFraction;
    options.maxFraction = T::Sheet::maxFraction;
    auto* form = new RecordEntrySheet(kind, std::move(existing), std::move(onSubmit));
    auto* sheet = new BottomSheet(anyWidgetInWindow, form, options);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, QColor::fromRgb(T::Colour::surface));
    sheet->setPalette(white);
    // The sheet keeps this check as a callback, which could be called after the form is gone. The
    // guarded pointer is null by then and the answer is false, meaning nothing is left to lose.
    QPointer<RecordEntrySheet> typed(form);
    sheet->setUnsavedInput([typed] { return typed && typed->hasTypedChanges(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    sheet->open();
    // Puts the cursor in the name, so the user can start typing without a click.
    form->m_name->editor()->setFocus(Qt::OtherFocusReason);
    return sheet;
}

QRgb RecordEntrySheet::accent() const {
    return m_kind == Kind::Sale ? T::Colour::sale : T::Colour::expense;
}

QWidget* RecordEntrySheet::buildHead() {
    auto* head = new QWidget(this);
    head->setObjectName(u"sheetHead"_s);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(T::Size::sheetPadding, 4, T::Size::sheetPadding, 14);
    row->setSpacing(12);
    const bool sale = m_kind == Kind::Sale;
    // An edit shows the pencil for both kinds; the accent behind it still tells a sale from an
    // expense.
    const char32_t icon = isEditing() ? T::Icon::pencil : (sale ? T::Icon::sale : T::Icon::expense);
    QLabel* badge = S::badge(icon, accent(), head);
    badge->setObjectName(u"sheetBadge"_s);
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString titleKey = sale ? (isEditing() ? u"record_edit_sale"_s : u"record_record_sale"_s)
                                  : (isEditing() ? u"record_edit_expense"_s : u"record_add_expense"_s);
    auto* title = new QLabel(LangService::t(titleKey), head);
    title->setObjectName(u"sheetTitle"_s);
    title->setFont(S::font(18, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    texts->addWidget(title);
    auto* subtitle = new QLabel(LangService::t(u"record_quick_add"_s), head);
    subtitle->setObjectName(u"sheetSubtitle"_s);
    subtitle->setFont(S::font(13));
    subtitle->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    auto* close = new QToolButton(head);
    close->setObjectName(u"sheetClose"_s);
    close->setText(IconFont::glyph(T::Icon::close));
    close->setFont(IconFont::font(18));
    close->setFixedSize(T::Size::closeSize, T::Size::closeSize);
    close->setCursor(Qt::PointingHandCursor);
    close->setAccessibleName(LangService::t(u"common_cancel"_s));
    close->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: %3px; }"
                         "QToolButton:hover, QToolButton:focus { background: %4; }"_s.arg(
                             S::css(T::Colour::chipText), S::css(T::Colour::chip),
                             QString::number(T::Size::closeSize / 2), S::css(T::Colour::border)));
    // As the user's other ways out: asks first while something typed would be lost.
    connect(close, &QToolButton::clicked, this, [this] {
        // Looked up at the click, because the head is built in the constructor, before open() has
        // put the form into a sheet.
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return head;
}

// Creates the scrolled part and sets m_chips, m_name, m_amount, m_note and m_save, which the other
// methods use without null checks. The returned widget has no parent yet; the scroll area takes
// ownership of it in the constructor.
QWidget* RecordEntrySheet::buildForm() {
    auto* form = new QWidget;
    form->setObjectName(u"sheetForm"_s);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(T::Size::sheetPadding, 16, T::Size::sheetPadding, 24);
    column->setSpacing(16);

    auto* quick = new QLabel(LangService::t(u"record_quick_select"_s), form);
    quick->setObjectName(u"sheetQuickSelect"_s);
    quick->setFont(S::font(13, true));
    quick->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::chipText)));
    column->addWidget(quick);
    auto* chipArea = new QWidget(form);
    auto* flow = new FlowLayout(chipArea, 6);
    const QList<QuickChip> chips = quickChips(m_kind);
    for (int i = 0; i < chips.size(); ++i) {
        auto* chip = new RecordChip(chips.at(i).emoji + u" "_s + LangService::t(chips.at(i).labelKey),
                                    quickLook(accent()), chipArea);
        chip->setObjectName(u"quickChip_"_s + QString::number(i));
        // The index is captured by value, since the loop variable is gone when the click arrives.
        connect(chip, &RecordChip::clicked, this, [this, i] { pickChip(i); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chipArea);

    const bool sale = m_kind == Kind::Sale;
    m_name = new RecordFormField(
        u"sheetName"_s, LangService::t(sale ? u"record_item_name"_s : u"record_category"_s),
        LangService::t(sale ? u"record_item_name_hint"_s : u"record_category_hint"_s), accent(),
        RecordFormField::Editor::Line, {}, form);
    column->addWidget(m_name);

    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    // The hint in the digits and decimal point the field reads.
    const QString zero = CurrencyProvider::of(this).fmt().locale().toString(0.0, 'f', 2);
    m_amount = new RecordFormField(u"sheetAmount"_s, LangService::t(u"record_amount"_s), zero, accent(),
                                   RecordFormField::Editor::Line, symbol + u" "_s, form);
    QLineEdit* amountEdit = m_amount->lineEdit();
    // The numeric keyboard with a decimal point and no sign, where there is one. What is typed or
    // pasted stays as it is; saving reads it.
    amountEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    column->addWidget(m_amount);

    m_note = new RecordFormField(u"sheetNote"_s, LangService::t(u"record_note_optional"_s),
                                 LangService::t(u"record_note_hint"_s), accent(),
                                 RecordFormField::Editor::TwoLines, {}, form);
    column->addWidget(m_note);

    // Enter in either single-line field saves just as the button does. The note takes two lines
    // and has no such connection.
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, &RecordEntrySheet::save);
    connect(amountEdit, &QLineEdit::returnPressed, this, &RecordEntrySheet::save);

    m_saveText = LangService::t(isEditing() ? u"common_save_changes"_s
                                            : (sale ? u"record_save_sale"_s : u"record_save_expense"_s));
    m_save = new BusyButton(m_saveText, {.spinnerColour = QColor::fromRgb(T::Colour::white)}, form);
    m_save->setObjectName(u"sheetSaveButton"_s);
    m_save->setFixedHeight(T::Size::saveHeight);
    m_save->setFont(S::font(16, true));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(saveSheet(accent()));
    m_save->spinner()->setObjectName(u"sheetSaveSpinner"_s);
    connect(m_save, &QPushButton::clicked, this, &RecordEntrySheet::save);
    column->addWidget(m_save);
    // Takes up the spare height when the sheet is taller than the form, so the fields stay
    // together at the top.
    column->addStretch(1);
    return form;
}

// validate() and submit() both read the amount through here, so the value that was checked and the
// value that is saved come from the same parsing rules.
std::optional<Money> RecordEntrySheet::typedAmount(NumberParser::Error* error) const {
    // Read in the user's number locale, then the C locale.
    return AmountValidator::read(m_amount->text(), CurrencyProvider::of(this).fmt().locale(), error);
}

// The texts are raw, neither trimmed nor parsed. The snapshot and the later comparison both use
// this method, so their order always matches.
QStringList RecordEntrySheet::entries() const {
    return {m_name->text(), m_amount->text(), m_note->text()};
}

// Compares text and not meaning: an added trailing space counts as a change, as does 5 rewritten
// as 5.0, while typing something and then restoring the old text does not.
bool RecordEntrySheet::hasTypedChanges() const {
    return entries() != m_opened;
}

// Replaces whatever is in the name field with the chip's translated label, so that label is what
// gets saved. The chips are refreshed here because a change of the text does not do it by itself.
// An index outside the list is ignored.
void RecordEntrySheet::pickChip(int index) {
    const QList<QuickChip> chips = quickChips(m_kind);
    if (index < 0 || index >= chips.size())
        return;
    m_name->setText(LangService::t(chips.at(index).labelKey));
    refreshChips();
}

void RecordEntrySheet::refreshChips() {
    // A chip shows as selected when the name is exactly its label; typing alone does not change it.
    const QList<QuickChip> chips = quickChips(m_kind);
    const QString name = m_name->text();
    // m_chips was filled from the same list, so the indexes match. The comparison uses the current
    // translation: a record named in another language may match no chip.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setSelected(name == LangService::t(chips.at(i).labelKey));
}

// There is no early return after the name, so a form with two mistakes shows both messages in one
// go. A field that passes gets an empty text in place of its earlier message. The note is optional
// and is not checked.
bool RecordEntrySheet::validate() {
    const QString required = LangService::t(u"common_required"_s);
    const bool nameOk = !m_name->text().trimmed().isEmpty();
    m_name->setError(nameOk ? QString() : required);

    NumberParser::Error readError = NumberParser::Error::None;
    const std::optional<Money> cents = typedAmount(&readError);
    QString amountError;
    // The specific reasons come first, as they have their own messages. What remains is text that
    // gives no amount, or an amount that is not above zero: "abc" and "0" both end up as invalid.
    if (readError == NumberParser::Error::Empty)
        amountError = required;
    else if (readError == NumberParser::Error::OutOfRange)
        amountError = LangService::t(u"error_amount_too_large"_s);
    else if (!cents || *cents <= Money())
        amountError = LangService::t(u"error_invalid_amount"_s);
    m_amount->setError(amountError);
    return nameOk && amountError.isEmpty();
}

// The common entry for the button and the Enter key. It returns at once during a running save;
// otherwise the coroutine runs under runGuarded().
void RecordEntrySheet::save() {
    if (m_saving)
        return;
    runGuarded(this, [this] { return submit(); }, {});
}

// Checks the form, passes the values to the owner's callback and waits. On success the sheet
// closes; on failure it stays open with the entries untouched, so the user can try again.
QCoro::Task<void> RecordEntrySheet::submit() {
    if (m_saving || !validate())
        co_return;
    // validate() answers just yes or no, so the amount is read again here. The test repeats its
    // rule and guards the dereference of `cents` below.
    const std::optional<Money> cents = typedAmount();
    if (!cents || *cents <= Money())
        co_return;
    const QString name = m_name->text().trimmed();
    const QString noteText = m_note->text().trimmed();
    // A note of nothing but spaces is empty after trimming and is passed on as no note at all.
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    const double amount = cents->amount();

    // Set before the wait begins, so that a click or Enter arriving during it stops at the
    // m_saving test.
    setSaving(true);
    // The form can be destroyed while the save is awaited. This pointer is a local of the
    // coroutine, so it can still be asked afterwards whether the form exists.
    QPointer<RecordEntrySheet> self(this);
    QString failure;
    bool failed = false;
    try {
        // The call is inside the try along with the wait, so a callback that throws before
        // returning its task is handled like a save that fails later.
        QCoro::Task<void> saving = m_onSubmit(name, amount, note);
        co_await std::move(saving);
    } catch (...) {
        // The failure is just kept as text here; showing it needs the form, whose existence is
        // tested after the try block.
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // No member may be touched between the wait and this test.
    if (!self)
        co_return;
    if (failed) {
        S::showSheetError(this, failure);
    } else if (BottomSheet* sheet = BottomSheet::of(this)) {
        // Uses close() and not dismiss(): the entries still differ from the snapshot after a save,
        // and dismiss() is the way out that asks about unsaved input.
        sheet->close();
    }
    // Reached after both outcomes, so a failed save gives the button back for another attempt.
    setSaving(false);
}

// Changes the flag and the button's busy look together; setting m_saving directly would let the
// two disagree.
void RecordEntrySheet::setSaving(bool saving) {
    m_saving = saving;
    m_save->setBusy(saving);
}
