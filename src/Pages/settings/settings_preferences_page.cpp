/*
 * Lets the user see and change the currency, the language and the date and number formats. The
 * widgets are built once; applyTexts() then fills the fixed texts and applyState() copies the
 * members into the widgets, so handlers change a member first and call applyState() after it.
 * startLoad() runs _load(), which fills the members from the profile, LangService and the device
 * preferences. A currency or language picked in a bottom sheet is shown at once and saved by a
 * coroutine that corrects the row if saving fails, while formats wait for the save button. The
 * coroutines hold a QPointer to the page and check it after a wait, before they touch any member.
 */
#include "Pages/settings/settings_preferences_page.h"

#include "Pages/settings/settings_back_arrow.h"
#include "Pages/settings/settings_preferences_currency_sheet.h"
#include "Pages/settings/settings_preferences_language_sheet.h"
#include "Pages/settings/settings_preferences_theme.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "services/settings/preferences_settings.h"

#include <stdexcept>

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = PreferencesTheme;

namespace {

QString hex(QRgb rgb) {
    return QColor::fromRgba(rgb).name();
}

// Plain text matters because the load error shows a failure description, in which markup must
// appear literally. Mouse events pass through, so a label placed inside a row button does not get
// in the way of a click.
QLabel* textLabel(const QString& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The rule selects by object name because QLabel derives from QFrame: a bare QFrame rule would
// also put the border and background on every label inside the card.
QFrame* card(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        u"QFrame#%1 { background: %2; border-radius: %3px; border: 1px solid %4; }"_s.arg(name, hex(T::card))
            .arg(T::cardRadius)
            .arg(hex(T::line)));
    return frame;
}

// The header row of a card: the icon on a tile of its colour, then the title (returned).
QLabel* cardHeader(QVBoxLayout* into, char32_t icon, QRgb colour, QRgb tint, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* tile = new QLabel(IconFont::glyph(icon), parent);
    tile->setFont(IconFont::font(18));
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(36, 36);
    tile->setStyleSheet(u"color: %1; background: %2; border-radius: 10px;"_s.arg(hex(colour), hex(tint)));
    row->addWidget(tile);
    QLabel* title = textLabel(u"color: %1; font-size: 16px; font-weight: 700;"_s.arg(hex(T::ink)), parent);
    row->addWidget(title, 1);
    into->addLayout(row);
    // The title is still empty here. applyTexts() sets it, and sets it again after a language
    // change.
    return title;
}

// A range of 0 to 0 makes Qt show a moving bar without a percentage. It stays hidden until
// applyState() finds a save running.
QProgressBar* busyBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    bar->setStyleSheet(
        u"QProgressBar { border: none; background: %1; } QProgressBar::chunk { background: %2; }"_s.arg(
            hex(T::line), hex(T::teal)));
    bar->hide();
    return bar;
}

// %3 stands twice in the text and one argument fills both places, so a checked chip has the same
// colour for fill and border.
QString chipStyle() {
    return u"QPushButton { border: 1px solid %1; border-radius: 16px; padding: 6px 12px; color: %2;"
           " background: transparent; }"
           " QPushButton:checked { background: %3; border-color: %3; color: white; }"_s.arg(
               hex(T::line), hex(T::ink), hex(T::teal));
}

// A wrapping group of choice chips, `columns` to a row; each shows and stores its own text.
QButtonGroup* chips(QVBoxLayout* into, const QString& prefix, const QStringList& texts, int columns,
                    QWidget* parent) {
    auto* group = new QButtonGroup(parent);
    // applyState() relies on this: it only checks the wanted chip and leaves it to the group to
    // uncheck the previous one.
    group->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(T::chipGap);
    grid->setVerticalSpacing(T::chipGap);
    for (int i = 0; i < texts.size(); ++i) {
        auto* chip = new QPushButton(texts.at(i), parent);
        chip->setObjectName(prefix + QString::number(i));
        chip->setCheckable(true);
        chip->setStyleSheet(chipStyle());
        // The id is the index into `texts`. The click handlers use it to find the pattern, and
        // applyState() uses the index of a pattern to find its chip.
        group->addButton(chip, i);
        // With three columns, chip 4 lands in row 1, column 1, both counted from 0.
        grid->addWidget(chip, i / columns, i % columns);
    }
    // This column lies one past the last chip and stays empty. It takes the spare width, so the
    // chips keep their natural size at the start of the row.
    grid->setColumnStretch(columns, 1);
    into->addLayout(grid);
    return group;
}

} // namespace

SettingsPreferencesPage::SettingsPreferencesPage(QWidget* parent)
    : SettingsPreferencesPage(Auth_Services(), LangService::preferences(), parent) {}

// The page does not own `preferences`, which has to outlive it. Null is accepted: _load() then
// reports a failure and _saveFormats() shows its error message. The default formats give the chips
// a selection before the load has finished.
SettingsPreferencesPage::SettingsPreferencesPage(Auth_Services auth, DevicePreferences* preferences,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_auth(std::move(auth))
    , m_preferences(preferences)
    , m_dateFormat(PreferencesSettings::kDefaultDateFormat)
    , m_numberFormat(PreferencesSettings::kDefaultNumberFormat) {
    setObjectName(u"SettingsPreferencesPage"_s);
    // Must come first, as applyTexts() and applyState() use the widgets created here without
    // checking them. The load starts last, once there is a complete page to show its outcome.
    build();
    // Every text follows a language change at once, this page's own choice included.
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, [this] {
        // The state is applied again too, because the language name and the "not set" text in the
        // value rows also come from the language table.
        applyTexts();
        applyState();
    });
    applyTexts();
    applyState();
    startLoad();
}

void SettingsPreferencesPage::build() {
    // Without this attribute a QWidget subclass does not paint the background given in its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#SettingsPreferencesPage { background: %1; }"_s.arg(hex(T::background)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(u"prefAppBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"QWidget#prefAppBar { background: %1; }"_s.arg(hex(T::appBar)));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 10, 16, 10);
    // Esc and Alt+Left pop the page through the navigator as well.
    m_back = Navigator::createBackButton(this);
    m_back->setParent(bar);
    m_back->setObjectName(u"prefBack"_s);
    SettingsBackArrow::dress(m_back);
    barRow->addWidget(m_back);
    m_title = textLabel(u"color: white; font-size: 18px; font-weight: 700;"_s, bar);
    m_title->setObjectName(u"prefTitle"_s);
    barRow->addWidget(m_title, 1);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    // The body follows the width of the viewport, so long labels wrap instead of making the page
    // scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"prefBody"_s);
    body->setStyleSheet(u"QWidget#prefBody { background: %1; }"_s.arg(hex(T::background)));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    // A failed load names itself and offers another try; the defaults stay shown meanwhile.
    m_loadError = new QFrame(body);
    m_loadError->setObjectName(u"prefLoadError"_s);
    m_loadError->setStyleSheet(u"QFrame#prefLoadError { background: %1; border-radius: 12px; }"_s.arg(
        QColor::fromRgba(T::rose).lighter(190).name()));
    auto* errorRow = new QHBoxLayout(m_loadError);
    errorRow->setContentsMargins(12, 10, 12, 10);
    m_loadErrorText = textLabel(u"color: %1;"_s.arg(hex(T::rose)), m_loadError);
    m_loadErrorText->setObjectName(u"prefLoadErrorText"_s);
    errorRow->addWidget(m_loadErrorText, 1);
    m_retry = new QPushButton(m_loadError);
    m_retry->setObjectName(u"prefRetry"_s);
    m_retry->setStyleSheet(
        u"QPushButton { color: %1; border: 1px solid %1; border-radius: 10px; padding: 6px 12px;"
        " background: white; font-weight: 600; }"_s.arg(hex(T::rose)));
    connect(m_retry, &QPushButton::clicked, this, &SettingsPreferencesPage::startLoad);
    errorRow->addWidget(m_retry);
    m_loadError->hide();
    column->addWidget(m_loadError);

    // Builds the row shared by currency and language. The caller receives the two labels through
    // the pointers, to be filled later by applyTexts() and applyState(). The caret goes into the
    // list so that applyTexts() can turn it with the layout direction.
    const auto pickRow = [](const QString& name, QLabel** label, QLabel** value, QList<QLabel*>& carets,
                            QWidget* parent) {
        auto* row = new QPushButton(parent);
        row->setObjectName(name);
        row->setMinimumHeight(60);
        row->setStyleSheet(
            u"QPushButton { background: %1; border: none; border-radius: 12px; }"
            " QPushButton:hover, QPushButton:focus { background: %2; }"_s.arg(hex(T::row), hex(T::line)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 14, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        *label = textLabel(u"color: %1; font-size: 12px;"_s.arg(hex(T::muted)), row);
        *value = textLabel(u"color: %1; font-size: 15px; font-weight: 700;"_s.arg(hex(T::ink)), row);
        (*value)->setObjectName(name + u"Value"_s);
        texts->addWidget(*label);
        texts->addWidget(*value);
        line->addLayout(texts, 1);
        auto* caret = textLabel(u"color: %1;"_s.arg(hex(T::muted)), row);
        caret->setFont(IconFont::font(16));
        carets.append(caret);
        line->addWidget(caret);
        return row;
    };

    QFrame* currencyCard = card(body, u"prefCurrencyCard"_s);
    auto* currencyColumn = new QVBoxLayout(currencyCard);
    currencyColumn->setContentsMargins(16, 16, 16, 16);
    currencyColumn->setSpacing(12);
    m_currencyHeader = cardHeader(currencyColumn, T::Icon::currency, T::teal, T::tealTint, currencyCard);
    m_currencyRow = pickRow(u"prefCurrencyRow"_s, &m_currencyLabel, &m_currencyValue, m_carets, currencyCard);
    connect(m_currencyRow, &QPushButton::clicked, this, &SettingsPreferencesPage::_showCurrencyPicker);
    currencyColumn->addWidget(m_currencyRow);
    m_currencyBusy = busyBar(currencyCard);
    m_currencyBusy->setObjectName(u"prefCurrencyBusy"_s);
    currencyColumn->addWidget(m_currencyBusy);
    column->addWidget(currencyCard);

    QFrame* languageCard = card(body, u"prefLanguageCard"_s);
    auto* languageColumn = new QVBoxLayout(languageCard);
    languageColumn->setContentsMargins(16, 16, 16, 16);
    languageColumn->setSpacing(12);
    m_languageHeader = cardHeader(languageColumn, T::Icon::globe, T::indigo, T::indigoTint, languageCard);
    m_languageRow = pickRow(u"prefLanguageRow"_s, &m_languageLabel, &m_languageValue, m_carets, languageCard);
    connect(m_languageRow, &QPushButton::clicked, this, &SettingsPreferencesPage::_showLangPicker);
    languageColumn->addWidget(m_languageRow);
    m_languageBusy = busyBar(languageCard);
    m_languageBusy->setObjectName(u"prefLanguageBusy"_s);
    languageColumn->addWidget(m_languageBusy);
    column->addWidget(languageCard);

    QFrame* formatsCard = card(body, u"prefFormatsCard"_s);
    auto* formatsColumn = new QVBoxLayout(formatsCard);
    formatsColumn->setContentsMargins(16, 16, 16, 16);
    formatsColumn->setSpacing(10);
    m_formatsHeader = cardHeader(formatsColumn, T::Icon::formats, T::amber, T::amberTint, formatsCard);
    m_dateLabel =
        textLabel(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(hex(T::muted)), formatsCard);
    formatsColumn->addWidget(m_dateLabel);
    // Patterns are written left to right in every language, as they are stored.
    m_dates = chips(formatsColumn, u"prefDateChip"_s, PreferencesSettings::datePatterns(), 3, formatsCard);
    m_numberLabel =
        textLabel(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(hex(T::muted)), formatsCard);
    formatsColumn->addWidget(m_numberLabel);
    m_numbers =
        chips(formatsColumn, u"prefNumberChip"_s, PreferencesSettings::numberStyles(), 4, formatsCard);
    // A chip only selects; nothing is stored before the button.
    connect(m_dates, &QButtonGroup::idClicked, this, [this](int id) {
        // An id outside the list keeps the present format. idClicked comes from user clicks only,
        // not from setChecked(), so calling applyState() here cannot loop back.
        m_dateFormat = PreferencesSettings::datePatterns().value(id, m_dateFormat);
        applyState();
    });
    connect(m_numbers, &QButtonGroup::idClicked, this, [this](int id) {
        m_numberFormat = PreferencesSettings::numberStyles().value(id, m_numberFormat);
        applyState();
    });
    m_saveFormats = new QPushButton(formatsCard);
    m_saveFormats->setObjectName(u"prefSaveFormats"_s);
    m_saveFormats->setFixedHeight(T::saveHeight);
    m_saveFormats->setIcon(IconFont::icon(T::Icon::check, 18, Qt::white));
    m_saveFormats->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
        " font-weight: 700; text-align: center; }"_s.arg(hex(T::teal)));
    connect(m_saveFormats, &QPushButton::clicked, this, &SettingsPreferencesPage::_saveFormats);
    formatsColumn->addSpacing(6);
    formatsColumn->addWidget(m_saveFormats);
    column->addWidget(formatsCard);
    // Takes the height left over in a tall window, so the cards stay at the top at their own size.
    column->addStretch(1);

    // The scroll area takes ownership of the body. QScrollArea expects the widget's layout to be
    // in place before this call.
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

// Holds the texts that depend on the language alone; values that also depend on members belong in
// applyState(). Both may be repeated at any time, since they only overwrite what is shown.
void SettingsPreferencesPage::applyTexts() {
    m_back->setToolTip(LangService::t(u"pref_back"_s));
    m_back->setAccessibleName(LangService::t(u"pref_back"_s));
    SettingsBackArrow::dress(m_back);
    m_title->setText(LangService::t(u"pref_page_title"_s));
    m_retry->setText(LangService::t(u"common_retry"_s));
    m_currencyHeader->setText(LangService::t(u"pref_currency_header"_s));
    m_currencyLabel->setText(LangService::t(u"pref_selected_currency_label"_s));
    m_languageHeader->setText(LangService::t(u"pref_language_header"_s));
    m_languageLabel->setText(LangService::t(u"pref_app_language_label"_s));
    m_formatsHeader->setText(LangService::t(u"pref_date_number_header"_s));
    m_dateLabel->setText(LangService::t(u"pref_date_format_label"_s));
    m_numberLabel->setText(LangService::t(u"pref_number_format_label"_s));
    m_saveFormats->setText(LangService::t(u"pref_save_formats_btn"_s));
    // The row buttons have no text of their own, only labels inside them, so a screen reader needs
    // a name set here.
    m_currencyRow->setAccessibleName(LangService::t(u"pref_selected_currency_label"_s));
    m_languageRow->setAccessibleName(LangService::t(u"pref_app_language_label"_s));
    // The direction is read on each call, so the carets point towards the end of the row in either
    // layout direction.
    for (QLabel* caret : std::as_const(m_carets))
        caret->setText(IconFont::glyph(isRightToLeft() ? T::Icon::caretStart : T::Icon::caretEnd));
}

void SettingsPreferencesPage::applyState() {
    // For example "USD  $  —  US Dollar" for a currency with that code, symbol and name.
    m_currencyValue->setText(m_currency ? m_currency->code() + u"  "_s + m_currency->displaySymbol() +
                                              u"  —  "_s + m_currency->name()
                                        : LangService::t(u"pref_not_set"_s));
    m_languageValue->setText(SettingsPreferencesLanguageSheet::languageName(m_lang));
    // Counters rather than flags, because saves can overlap: with two running, the first to finish
    // lowers the count from 2 to 1 and the bar stays until the second is done.
    m_currencyBusy->setVisible(m_savingCurrency > 0);
    m_languageBusy->setVisible(m_savingLang > 0);
    // A format that is not in the list gives -1, for which there is no button. The chips then stay
    // as they were.
    const int date = int(PreferencesSettings::datePatterns().indexOf(m_dateFormat));
    const int number = int(PreferencesSettings::numberStyles().indexOf(m_numberFormat));
    if (QAbstractButton* chip = m_dates->button(date))
        chip->setChecked(true);
    if (QAbstractButton* chip = m_numbers->button(number))
        chip->setChecked(true);
}

// An ordinary function, so that the constructor and the retry button can start the coroutine
// without awaiting it.
void SettingsPreferencesPage::startLoad() {
    runGuarded(
        this, [this] { return _load(); }, snackBarErrors(this));
}

QCoro::Task<void> SettingsPreferencesPage::_load() {
    // The page can be closed during a wait. The pointer turns null then, while `this` would
    // dangle.
    QPointer<SettingsPreferencesPage> self(this);
    // Taking a new token makes this the current load. An older one still waiting finds its token
    // outdated at the next check and leaves without touching the page.
    const LoadGeneration::Token token = m_loads.next();
    m_loading = true;
    m_loadError->hide();
    QString failure;
    std::optional<QJsonObject> profile;
    try {
        // The catalogue comes before the profile because findByCode() below looks the stored code
        // up in it.
        co_await CurrencyService::load();
        // The order of the two tests matters: m_loads is a member and may be read only while the
        // page exists.
        if (!self || !m_loads.isCurrent(token))
            co_return;
        profile = co_await m_auth.getProfile();
        if (!self || !m_loads.isCurrent(token))
            co_return;
        // Thrown so that missing preferences take the same path as a failed request and end up in
        // the error box with the retry button.
        if (!m_preferences)
            throw std::runtime_error("no preferences file");
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // Checked again because an exception may have arrived after a wait during which the page
    // closed or a newer load began, and the catch block tests neither.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_loading = false;
    // Null means that nothing was thrown. An empty but non-null description still counts as a
    // failure, which isEmpty() could not tell apart.
    if (!failure.isNull()) {
        // The rest of the load is skipped: the defaults stay, and a save stores them.
        m_loadErrorText->setText(LangService::t(u"pref_load_failed"_s) + u" "_s + failure);
        m_loadError->show();
        applyState();
        co_return;
    }
    // A profile that is absent, or whose currency_code is missing or not a string, leaves
    // m_currency as it was.
    if (profile && profile->value(u"currency_code"_s).isString())
        m_currency = CurrencyService::findByCode(profile->value(u"currency_code"_s).toString());
    // Taken from the application and not from the profile, so the row names the language the page
    // is shown in.
    m_lang = LangService::currentLanguage();
    // The pointer cannot be null here, since null was thrown above and left through the failure
    // branch.
    const PreferencesSettings::Formats formats = PreferencesSettings::loadFormats(*m_preferences);
    m_dateFormat = formats.date;
    m_numberFormat = formats.number;
    applyState();
}

// One guard serves both pickers: while m_sheet is set, neither row opens another sheet.
void SettingsPreferencesPage::_showLangPicker() {
    if (m_sheet)
        return;
    auto* content = new SettingsPreferencesLanguageSheet(m_lang);
    m_sheet = BottomSheet::show(this, content);
    connect(content, &SettingsPreferencesLanguageSheet::chosen, this, [this](const QString& code) {
        closeSheet();
        // The current language is saved again all the same.
        m_lang = code;
        applyState();
        // The code is captured by value because the signal's argument is only a reference, valid
        // for the duration of this handler.
        runGuarded(
            this, [this, code] { return _saveLang(code); }, snackBarErrors(this));
    });
}

// The code is taken by value so that it is copied into the coroutine's frame. A reference could
// dangle after the first suspension.
QCoro::Task<void> SettingsPreferencesPage::_saveLang(QString code) {
    QPointer<SettingsPreferencesPage> self(this);
    ++m_savingLang;
    applyState();
    QString failure;
    try {
        co_await PreferencesSettings::saveLanguage(m_auth, code);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, so each increment is matched. The return above
    // skips it only when the page, and the counter with it, is gone.
    --m_savingLang;
    if (failure.isNull()) {
        // Looked up now, so it reads in the new language.
        _snack(LangService::t(u"pref_language_updated"_s), true);
    } else {
        // The row shows the language the device shows, which a failed row write may leave changed.
        m_lang = LangService::currentLanguage();
        _snack(failure, false);
    }
    applyState();
}

void SettingsPreferencesPage::_showCurrencyPicker() {
    if (m_sheet)
        return;
    // The catalogue may still be loading (or have failed); the sheet shows what is there.
    auto* content = new SettingsPreferencesCurrencySheet(m_currency);
    // The opening height lies within the drag range: 0.4 is below 0.75, and 0.75 is below 0.95.
    BottomSheet::Options options;
    options.draggable = true;
    options.initialFraction = 0.75;
    options.minFraction = 0.4;
    options.maxFraction = 0.95;
    m_sheet = BottomSheet::show(this, content, options);
    connect(content, &SettingsPreferencesCurrencySheet::chosen, this, [this](const CurrencyInfo& currency) {
        closeSheet();
        // Must be taken before m_currency is overwritten, as it is what a failed save goes back
        // to. Being optional, it can also bring back "not set".
        const std::optional<CurrencyInfo> before = m_currency;
        m_currency = currency;
        applyState();
        runGuarded(
            this, [this, before] { return _saveCurrency(before); }, snackBarErrors(this));
    });
}

QCoro::Task<void> SettingsPreferencesPage::_saveCurrency(std::optional<CurrencyInfo> before) {
    QPointer<SettingsPreferencesPage> self(this);
    // The picker sets m_currency just before it starts this, so the branch matters for a call made
    // with nothing chosen. It returns before the counter is raised.
    if (!m_currency) {
        _snack(LangService::t(u"pref_select_currency"_s), false);
        co_return;
    }
    // Kept apart from m_currency, which a second pick can change during the wait. If EUR is being
    // saved, the user picks USD and EUR then fails, the codes differ and the row keeps USD.
    const CurrencyInfo chosen = *m_currency;
    ++m_savingCurrency;
    applyState();
    QString failure;
    try {
        // The notifier is updated by the save itself, even when this page has closed meanwhile.
        co_await PreferencesSettings::saveCurrency(m_auth, chosen);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    --m_savingCurrency;
    if (failure.isNull()) {
        _snack(LangService::t(u"pref_currency_updated"_s), true);
    } else {
        // Nothing was kept: the row goes back to the currency the application still uses.
        if (m_currency && m_currency->code() == chosen.code())
            m_currency = before;
        _snack(failure, false);
    }
    applyState();
}

// Runs without a coroutine or busy bar. Both formats are written together, even if only one chip
// was changed.
void SettingsPreferencesPage::_saveFormats() {
    const PreferencesSettings::Formats formats{.date = m_dateFormat, .number = m_numberFormat};
    // The null test comes first, so missing preferences are not dereferenced and give the same
    // message as a failed write.
    if (m_preferences && PreferencesSettings::saveFormats(*m_preferences, formats))
        _snack(LangService::t(u"pref_formats_saved"_s), true);
    else
        _snack(LangService::t(u"pref_formats_save_failed"_s), false);
}

void SettingsPreferencesPage::closeSheet() {
    // Forgotten at once, so the row opens a new sheet while this one slides away.
    if (BottomSheet* closing = m_sheet.data()) {
        // m_sheet is cleared before close(), so code run by the closing already finds no open
        // sheet. `closing` keeps the pointer needed for the call.
        m_sheet = nullptr;
        closing->close();
    }
}

// Teal marks success and rose failure. The text is shown as passed, so callers look it up in the
// language table first or hand over a failure description.
void SettingsPreferencesPage::_snack(const QString& text, bool success) {
    SnackBar::showStyled(this, text, QColor::fromRgba(success ? T::teal : T::rose), Qt::white,
                         T::snackRadius);
}
