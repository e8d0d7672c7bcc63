/*
 * Turns what is typed for a sale or an expense into one call of the owner's submit coroutine.
 * open() puts the form into a BottomSheet; the save button, or Return in the name or amount field,
 * then runs save(), which lets nothing past validate(). The kind is fixed at construction and
 * decides texts, colour, chips and whether budget groups appear. The name lives only in its text
 * field: chips write into it, and refreshChips() derives their checked state from it. m_saving
 * keeps a second save from starting while one is awaited.
 */
#include "Home/home_quick_sheet.h"

#include "Home/home_text.h"
#include "Home/home_theme.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = HomeTheme;

namespace {

QString chipStyle(QRgb accent) {
    return u"QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 10px; background: %2; }"
           u"QPushButton:checked { background: %3; color: white; }"_s.arg(T::css(T::cardBorder),
                                                                          T::css(T::card), T::css(accent));
}

} // namespace

// The position in the list matters: the constructor builds one button per entry in this order, and
// refreshChips() pairs button i with entry i again. It is the translated label that lands in the
// name field and is submitted, not the key.
QList<HomeQuickSheet::Chip> HomeQuickSheet::chips(Kind kind) {
    if (kind == Kind::Sale)
        return {{u"🛒"_s, u"record_chip_grocery"_s}, {u"👗"_s, u"record_chip_clothes"_s},
                {u"📱"_s, u"record_chip_airtime"_s}, {u"\U0001F37D\uFE0F"_s, u"record_chip_food"_s},
                {u"📦"_s, u"record_chip_stock"_s},   {u"🧾"_s, u"record_chip_other"_s}};
    return {{u"🍔"_s, u"record_chip_food"_s},  {u"🚗"_s, u"record_chip_transport"_s},
            {u"💡"_s, u"record_chip_bills"_s}, {u"📱"_s, u"record_chip_airtime"_s},
            {u"🏠"_s, u"record_chip_rent"_s},  {u"🧾"_s, u"record_chip_other"_s}};
}

// Untranslated ids, submitted as they stand and used in the buttons' object names. The constructor
// reads its emojis and keys lists by the same index, so a fifth group without a fifth entry there
// would index past their end.
const QStringList& HomeQuickSheet::groups() {
    static const QStringList all{u"needs"_s, u"wants"_s, u"core"_s, u"growth"_s};
    return all;
}

HomeQuickSheet::HomeQuickSheet(Kind kind, Submit submit, std::function<void()> saved, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_submit(std::move(submit))
    , m_saved(std::move(saved)) {
    setObjectName(u"quickSheet"_s);
    const bool sale = kind == Kind::Sale;
    const QRgb accent = sale ? T::green : T::rose;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(HomeText::label(u"quickEmoji"_s, sale ? u"🛍️"_s : u"💳"_s, 24, false, accent, this));
    auto* titles = new QVBoxLayout;
    titles->addWidget(HomeText::label(u"quickTitle"_s,
                                      LangService::t(sale ? u"home_sale_title"_s : u"home_expense_title"_s),
                                      18, true, T::text, this));
    titles->addWidget(HomeText::label(u"quickSubtitle"_s, LangService::t(u"home_quick_add_from_home"_s), 12,
                                      false, T::muted, this));
    head->addLayout(titles, 1);
    auto* close = new QPushButton(this);
    close->setIcon(IconFont::icon(HomeTheme::Glyph::close, 18, QColor::fromRgba(HomeTheme::muted)));
    close->setObjectName(u"quickClose"_s);
    close->setAccessibleName(LangService::t(u"common_cancel"_s));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close(false);
    });
    head->addWidget(close);
    column->addLayout(head);

    if (!sale) {
        column->addWidget(HomeText::label(u"quickGroupCaption"_s, LangService::t(u"home_budget_group"_s), 12,
                                          true, T::muted, this));
        auto* row = new QHBoxLayout;
        const QStringList emojis{u"🏠"_s, u"🛍️"_s, u"⚙️"_s, u"📈"_s};
        const QStringList keys{u"home_budget_needs"_s, u"home_budget_wants"_s, u"home_budget_core"_s,
                               u"home_budget_growth"_s};
        for (int i = 0; i < groups().size(); ++i) {
            const QString group = groups().at(i);
            auto* button = new QPushButton(emojis.at(i) + u"\n"_s + LangService::t(keys.at(i)), this);
            button->setObjectName(u"quickGroup_"_s + group);
            button->setCheckable(true);
            button->setStyleSheet(chipStyle(accent));
            // A click on a checkable button flips it, even the one already picked. pickGroup()
            // then sets the whole row, so a second click on the picked group leaves it checked.
            connect(button, &QPushButton::clicked, this, [this, group] { pickGroup(group); });
            m_groups.append(button);
            row->addWidget(button, 1);
        }
        column->addLayout(row);
    }

    column->addWidget(HomeText::label(u"quickSelectCaption"_s, LangService::t(u"record_quick_select"_s), 12,
                                      true, T::muted, this));
    auto* chipRow = new QHBoxLayout;
    const QList<Chip> all = chips(kind);
    for (int i = 0; i < all.size(); ++i) {
        const QString label = LangService::t(all.at(i).labelKey);
        auto* chip = new QPushButton(all.at(i).emoji + u" "_s + label, this);
        chip->setObjectName(u"quickChip_"_s + QString::number(i));
        chip->setCheckable(true);
        chip->setStyleSheet(chipStyle(accent));
        // A chip fills the field with its label; the field stays editable.
        connect(chip, &QPushButton::clicked, this, [this, label] {
            m_name->setText(label);
            // Needed besides the textChanged connection: when the field already holds this label,
            // setText() changes nothing and sends no signal, yet the click has just unchecked the
            // chip. This call checks it again.
            refreshChips();
        });
        m_chips.append(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    column->addLayout(chipRow);

    m_name = new QLineEdit(this);
    m_name->setObjectName(u"quickName"_s);
    m_name->setPlaceholderText(LangService::t(sale ? u"record_item_name_hint"_s : u"record_category_hint"_s));
    m_name->setAccessibleName(LangService::t(sale ? u"record_item_name"_s : u"record_category"_s));
    connect(m_name, &QLineEdit::textChanged, this, &HomeQuickSheet::refreshChips);
    column->addWidget(
        HomeText::label(u"quickNameLabel"_s, m_name->accessibleName(), 12, true, T::text, this));
    column->addWidget(m_name);
    m_nameError = HomeText::label(u"quickNameError"_s, QString(), 11, false, T::rose, this);
    m_nameError->hide();
    column->addWidget(m_nameError);

    const UserPreferences& prefs = CurrencyProvider::of(this).prefs();
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"quickAmount"_s);
    m_amount->setPlaceholderText(prefs.currencySymbol() + u" 0"_s);
    m_amount->setAccessibleName(LangService::t(u"record_amount"_s));
    m_amount->setValidator(new AmountValidator(LangService::locale(), false, m_amount));
    column->addWidget(
        HomeText::label(u"quickAmountLabel"_s, m_amount->accessibleName(), 12, true, T::text, this));
    column->addWidget(m_amount);
    m_amountError = HomeText::label(u"quickAmountError"_s, QString(), 11, false, T::rose, this);
    m_amountError->hide();
    column->addWidget(m_amountError);

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(u"quickNote"_s);
    m_note->setTabChangesFocus(true);
    m_note->setPlaceholderText(LangService::t(u"record_note_hint"_s));
    m_note->setAccessibleName(LangService::t(u"record_note_optional"_s));
    m_note->setFixedHeight(60);
    column->addWidget(
        HomeText::label(u"quickNoteLabel"_s, m_note->accessibleName(), 12, true, T::text, this));
    column->addWidget(m_note);

    m_save =
        new BusyButton(LangService::t(sale ? u"record_save_sale"_s : u"record_save_expense"_s), {}, this);
    m_save->setObjectName(u"quickSave"_s);
    m_save->setStyleSheet(
        u"QPushButton { background: %1; color: white; border-radius: 12px; padding: 10px; }"_s.arg(
            T::css(accent)));
    connect(m_save, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { return save(); }, {}); });
    connect(m_amount, &QLineEdit::returnPressed, m_save, &QPushButton::click);
    connect(m_name, &QLineEdit::returnPressed, m_save, &QPushButton::click);
    column->addWidget(m_save);
    column->addStretch();
    // Shows the initial group, needs, on the buttons. A sale has no group buttons and save()
    // passes an empty group for it.
    pickGroup(m_group);
}

BottomSheet* HomeQuickSheet::open(QWidget* anyWidgetInWindow, Kind kind, Submit submit,
                                  std::function<void()> saved) {
    BottomSheet::Options options;
    options.draggable = true;
    const bool sale = kind == Kind::Sale;
    options.initialFraction = sale ? 0.78 : 0.92;
    options.minFraction = sale ? 0.4 : 0.5;
    options.maxFraction = sale ? 0.95 : 0.97;
    auto* form = new HomeQuickSheet(kind, std::move(submit), std::move(saved));
    auto* sheet = new BottomSheet(anyWidgetInWindow, form, options);
    // The sheet keeps the check below and may ask it when the form is gone; the QPointer is null
    // then and the answer is no unsaved input.
    QPointer<HomeQuickSheet> typed(form);
    sheet->setUnsavedInput([typed] { return typed && typed->hasInput(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    sheet->open();
    form->m_name->setFocus(Qt::OtherFocusReason);
    return sheet;
}

// Compares untrimmed text, so a single space counts as input here although validate() treats it as
// blank. A changed budget group alone does not count.
bool HomeQuickSheet::hasInput() const {
    return !m_name->text().isEmpty() || !m_amount->text().isEmpty() || !m_note->toPlainText().isEmpty();
}

// Sets the group that save() submits and checks the one button named after it: "wants" checks
// quickGroup_wants and unchecks the other three. setChecked() does not emit clicked, so this
// cannot trigger itself.
void HomeQuickSheet::pickGroup(const QString& group) {
    m_group = group;
    for (QPushButton* button : std::as_const(m_groups))
        button->setChecked(button->objectName() == u"quickGroup_"_s + group);
}

// Checks a chip only on an exact match with the whole field: a trailing space or another letter
// case leaves it unchecked.
void HomeQuickSheet::refreshChips() {
    const QList<Chip> all = chips(m_kind);
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(m_name->text() == LangService::t(all.at(i).labelKey));
}

// Judges both fields before showing anything, so a blank name and a bad amount are reported
// together. Passes only a non-blank name with an amount of at least one cent.
bool HomeQuickSheet::validate() {
    const QString required = LangService::t(u"common_required"_s);
    const QString nameError = m_name->text().trimmed().isEmpty() ? required : QString();
    QString amountError;
    if (m_amount->text().trimmed().isEmpty()) {
        amountError = required;
    } else {
        // Tells why reading failed. The too large case is tested first because it also leaves
        // amount empty and would otherwise end in the general message. An amount of 0 cents is
        // readable but gets error_invalid_amount; 1 cent passes.
        NumberParser::Error error = NumberParser::Error::None;
        const std::optional<Money> amount =
            AmountValidator::read(m_amount->text(), LangService::locale(), &error);
        if (!amount && error == NumberParser::Error::OutOfRange)
            amountError = LangService::t(u"error_amount_too_large"_s);
        else if (!amount || amount->cents() <= 0)
            amountError = LangService::t(u"error_invalid_amount"_s);
    }
    m_nameError->setText(nameError);
    m_nameError->setVisible(!nameError.isEmpty());
    m_amountError->setText(amountError);
    m_amountError->setVisible(!amountError.isEmpty());
    return nameError.isEmpty() && amountError.isEmpty();
}

// Before the co_await the input is checked and copied; after it the form may be gone or the submit
// may have failed. Exceptions from submit are caught here and shown as text.
QCoro::Task<void> HomeQuickSheet::save() {
    if (m_saving || !validate())
        co_return;
    // validate() returns only yes or no, so the amount is read again from the same text and
    // locale.
    const std::optional<Money> amount = AmountValidator::read(m_amount->text(), LangService::locale());
    if (!amount)
        co_return;
    const QString noteText = m_note->toPlainText().trimmed();
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    // Set before the await, because clicks and Return are still handled while the submit is
    // pending.
    m_saving = true;
    m_save->setBusy(true);
    QPointer<HomeQuickSheet> self(this);
    // Carries the error's text out of the catch block; empty means success. It is acted on after
    // the check of self, since showing it needs the living form.
    std::optional<QString> failure;
    try {
        co_await m_submit(m_name->text().trimmed(), amount->amount(), note,
                          m_kind == Kind::Expense ? m_group : QString());
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return; // closed while saving: the row is stored, nothing more follows
    m_saving = false;
    m_save->setBusy(false);
    if (failure) {
        const QString shown =
            m_kind == Kind::Expense ? LangService::t(u"error_prefix"_s) + u" "_s + *failure : *failure;
        if (SnackBar* bar = SnackBar::show(this, shown)) {
            QPalette red = bar->palette();
            red.setColor(QPalette::Window, QColor::fromRgba(T::rose));
            bar->setPalette(red);
        }
        co_return;
    }
    // Copied to a local because closing the sheet can end the life of this form, and the callback
    // runs after that. The sheet gets true here and false from the close button.
    std::function<void()> saved = m_saved;
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->close(true);
    if (saved)
        saved();
}
