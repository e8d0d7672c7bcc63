/*
 * Builds the first-run form and saves its answers. The build methods create header, cards and
 * pickers; the constructor then calls refresh() and starts loadCurrencies(), which fills the
 * currency list later. Answers live in fields of the page: a handler changes one and calls
 * refresh(), which updates segments, tiles, selectors and summary, while showCurrencies() and
 * showCountries() fill the picker lists. Once canSubmit() holds, submit() copies the answers and
 * runs save(), which on success replaces the navigator's stack with the redirect page. The page
 * may be gone when a coroutine resumes, so both check a QPointer after waiting.
 */
#include "Pages/setup/setup_page.h"

#include "Pages/setup/completion_bar.h"
#include "Pages/setup/get_started_button.h"
#include "Pages/setup/language_tile.h"
#include "Pages/setup/passcheck_redirect.h"
#include "Pages/setup/setup_card.h"
#include "Pages/setup/setup_choices.h"
#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_picker.h"
#include "Pages/setup/setup_search_field.h"
#include "Pages/setup/setup_selector.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "Pages/setup/summary_card.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/user_preferences_service.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// The fixed band at the top: a diagonal navy-to-teal gradient with two faint circles.
class HeaderBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // No text here: a window laid out right to left sees the whole band mirrored.
        if (isRightToLeft()) {
            // Maps x to width - x: on a band 1000 wide, the circle centred at 960 is drawn at 40.
            // The shift must come before the flip, or the band would land left of the widget.
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor::fromRgba(SetupTheme::kHeaderFrom));
        gradient.setColorAt(1, QColor::fromRgba(SetupTheme::kHeaderTo));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(SetupTheme::kHeaderCircle));
        painter.drawEllipse(QPointF(width() - 40, 10), 110, 110);
        painter.drawEllipse(QPointF(width() * 0.12, height() + 30), 90, 90);
    }
};

// The "FINANCE APP" pill of the header.
class HeaderPill : public QLabel {
public:
    explicit HeaderPill(const QString& text, QWidget* parent)
        : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setContentsMargins(10, 4, 12, 4);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(SetupTheme::kPillBorder), 1));
        painter.setBrush(QColor::fromRgba(SetupTheme::kPillBackground));
        // Half a pixel in, so the 1 pixel outline lies on whole pixels and isn't cut at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // The painter has to end here: QLabel::paintEvent() opens its own on the same widget, and
        // two can't be active at once. The label's text then lands on top of the pill.
        painter.end();
        QLabel::paintEvent(event);
    }
};

// The small red dot of the save-failure snack bar.
class SnackDot : public QWidget {
public:
    explicit SnackDot(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(SetupTheme::kSnackDotSize, SetupTheme::kSnackDotSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(SetupTheme::kSnackDot));
        painter.drawEllipse(QRectF(rect()));
    }
};

// A label with the icon font at `size`, in `colour`.
QLabel* iconLabel(char32_t icon, int size, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(IconFont::glyph(icon), parent);
    label->setFont(IconFont::font(size));
    SetupPaint::setTextColour(label, QColor::fromRgba(colour));
    return label;
}

QLabel* textLabel(const QString& text, int size, QFont::Weight weight, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a text that looks like markup would be rendered
    // as such.
    label->setTextFormat(Qt::PlainText);
    label->setFont(SetupPaint::textFont(size, weight));
    SetupPaint::setTextColour(label, QColor::fromRgba(colour));
    return label;
}

// Centres `content` in a row, no wider than the setup's column.
QWidget* centredColumn(QWidget* content, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SetupTheme::kPagePadding, 0, SetupTheme::kPagePadding, 0);
    layout->setSpacing(0);
    content->setMaximumWidth(SetupTheme::kContentMaxWidth);
    // An alignment here would hold the content at its size hint; without one it fills the row up
    // to the maximum width and is centred beyond that.
    layout->addWidget(content, 1);
    return row;
}

} // namespace

// Order matters: buildHeader() and buildBody() create the widgets that refresh() writes to, and
// loading starts last because its result goes to the same widgets. The language starts as "en", so
// the first segment is lit from the beginning, while country and workspace wait for the user.
SetupPage::SetupPage(QWidget* parent)
    : QWidget(parent)
    , m_countries(SetupChoices::allCountries())
    , m_selectedLang(u"en"_s) {
    setObjectName(u"setupPage"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(SetupTheme::kBackground));
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"setupScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(buildBody());
    // setWidget() turns background filling on for the widget it is given, so this has to come
    // after it for the page's own colour to show through.
    m_scroll->widget()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    m_scroll->verticalScrollBar()->installEventFilter(this);

    // Runs linearly because applyEntrance() puts its own curves on the progress, one for the fade
    // and another for the slide. It starts at 1, the finished state.
    m_entrance = new SetupTween(this, SetupTheme::kEntrance, QEasingCurve::Linear, 1);
    connect(m_entrance, &SetupTween::changed, this, &SetupPage::applyEntrance);

    refresh();
    startGuarded(this, loadCurrencies(), [](const QString& message) {
        // The currency card keeps its spinner; opening the page again tries the catalogue again.
        qWarning("SetupPage: the currency catalogue did not load: %s", qUtf8Printable(message));
    });
}

SetupPage::~SetupPage() = default;

QWidget* SetupPage::buildHeader() {
    auto* band = new HeaderBand(this);
    band->setObjectName(u"setupHeader"_s);
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* content = new QWidget(band);
    auto* column = new QVBoxLayout(content);
    // Inset like the cards' visible edges below, which keep a margin for their shadows.
    column->setContentsMargins(SetupPaint::kShadowMargin, 22, SetupPaint::kShadowMargin, 18);
    column->setSpacing(0);

    auto* pill = new HeaderPill(
        IconFont::glyph(SetupTheme::kIconSparkle) + u"  "_s + LangService::t(u"setup_pill"_s), content);
    QFont pillFont = SetupPaint::textFont(SetupTheme::kPillFont, QFont::Bold);
    pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    // Icon and words share one label. The icon family goes last, so letters come from the text
    // font, and the sparkle falls back to the icon font when the text font lacks it.
    pillFont.setFamilies(pillFont.families() + QStringList{QString::fromLatin1(IconFont::familyName)});
    pill->setFont(pillFont);
    SetupPaint::setTextColour(pill, QColor::fromRgba(SetupTheme::kHeaderText));
    column->addWidget(pill, 0, Qt::AlignLeft);
    column->addSpacing(14);

    auto* title = textLabel(LangService::t(u"setup_title"_s), SetupTheme::kTitleFont, QFont::ExtraBold,
                            SetupTheme::kHeaderText, content);
    title->setObjectName(u"setupTitle"_s);
    column->addWidget(title);
    column->addSpacing(6);
    auto* subtitle = textLabel(LangService::t(u"setup_subtitle"_s), SetupTheme::kSubtitleFont, QFont::Normal,
                               SetupTheme::kHeaderSubtext, content);
    subtitle->setObjectName(u"setupSubtitle"_s);
    column->addWidget(subtitle);
    column->addSpacing(18);

    m_completion = new CompletionBar(content);
    column->addWidget(m_completion);

    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* row = centredColumn(content, band);
    // Kept for eventFilter(), which widens its right margin while the scroll bar shows.
    m_headerRow = qobject_cast<QHBoxLayout*>(row->layout());
    layout->addWidget(row);
    return band;
}

QWidget* SetupPage::buildBody() {
    // Created without a parent because the scroll area takes ownership in setWidget(). The
    // entrance's fade and moving top margin belong to m_body inside it.
    auto* outer = new QWidget;
    outer->setObjectName(u"setupBody"_s);
    m_body = new QWidget(outer);
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 22, 0, 32);
    m_bodyColumn->setSpacing(10);

    m_bodyColumn->addWidget(sectionLabel(u"01"_s, SetupTheme::kIconTranslate,
                                         LangService::t(u"setup_language_title"_s),
                                         LangService::t(u"setup_language_subtitle"_s)));
    m_bodyColumn->addWidget(buildLanguageGrid());
    // The column's own spacing of 10 is added between the two widgets as well, so a section
    // spacing of 30 would need a spacer of 20.
    m_bodyColumn->addSpacing(SetupTheme::kSectionSpacing - 10);
    m_bodyColumn->addWidget(sectionLabel(u"02"_s, SetupTheme::kIconCoins,
                                         LangService::t(u"setup_currency_title"_s),
                                         LangService::t(u"setup_currency_subtitle"_s)));
    m_bodyColumn->addWidget(buildCurrencyCard());
    m_bodyColumn->addSpacing(SetupTheme::kSectionSpacing - 10);
    m_bodyColumn->addWidget(sectionLabel(u"03"_s, SetupTheme::kIconGlobe,
                                         LangService::t(u"setup_country_title"_s),
                                         LangService::t(u"setup_country_subtitle"_s)));
    m_bodyColumn->addWidget(buildCountryCard());
    m_bodyColumn->addSpacing(SetupTheme::kSectionSpacing - 10);
    m_bodyColumn->addWidget(sectionLabel(u"04"_s, SetupTheme::kIconBriefcase,
                                         LangService::t(u"setup_workspace_title"_s),
                                         LangService::t(u"setup_workspace_subtitle"_s)));
    m_bodyColumn->addWidget(buildWorkspaceCard());

    // Hidden until refresh() finds that canSubmit() holds; its button leads to submit().
    m_summary = new SummaryCard(m_body);
    m_summary->hide();
    connect(m_summary->button(), &QAbstractButton::clicked, this, &SetupPage::submit);
    m_bodyColumn->addSpacing(SetupTheme::kSectionSpacing - 10);
    m_bodyColumn->addWidget(m_summary);
    m_bodyColumn->addStretch(1);

    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centredColumn(m_body, outer));
    return outer;
}

// Builds a section's heading row: a filled number badge, then icon and title above a wrapping
// subtitle. The number also ends the object names, so it must differ between sections for these to
// stay unique. The row is parented to m_body, which must exist by then.
QWidget* SetupPage::sectionLabel(const QString& number, char32_t icon, const QString& title,
                                 const QString& subtitle) {
    auto* row = new QWidget(m_body);
    row->setObjectName(u"setupSection"_s + number);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SetupPaint::kShadowMargin, 0, 0, 0);
    layout->setSpacing(12);

    auto* badge = new QLabel(number, row);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(SetupTheme::kNumberBadge, SetupTheme::kNumberBadge);
    badge->setFont(SetupPaint::textFont(SetupTheme::kSmallFont, QFont::Bold));
    badge->setAutoFillBackground(true);
    QPalette badgeColours = badge->palette();
    badgeColours.setColor(QPalette::Window, QColor::fromRgba(SetupTheme::kAccent));
    badgeColours.setColor(QPalette::WindowText, QColor::fromRgba(SetupTheme::kOnAccent));
    badge->setPalette(badgeColours);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(iconLabel(icon, SetupTheme::kIconFont - 2, SetupTheme::kAccent, row));
    auto* titleLabel =
        textLabel(title, SetupTheme::kSectionTitleFont, QFont::Bold, SetupTheme::kTextPrimary, row);
    titleLabel->setObjectName(u"setupSectionTitle"_s + number);
    heading->addWidget(titleLabel);
    heading->addStretch(1);
    texts->addLayout(heading);
    auto* subtitleLabel =
        textLabel(subtitle, SetupTheme::kSectionSubtitleFont, QFont::Normal, SetupTheme::kTextSecondary, row);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);

    layout->addWidget(badge, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    return row;
}

QWidget* SetupPage::buildLanguageGrid() {
    auto* card = new SetupCard(m_body);
    card->setObjectName(u"setupLanguageCard"_s);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(SetupTheme::kGridGap);
    grid->setVerticalSpacing(SetupTheme::kGridGap);
    const auto& options = SetupChoices::langOptions();
    for (int i = 0; i < options.size(); ++i) {
        auto* tile = new LanguageTile(options.at(i), QColor::fromRgba(SetupTheme::kAccent),
                                      QColor::fromRgba(SetupTheme::kAccentLight), card);
        const QString code = options.at(i).code;
        connect(tile, &QAbstractButton::clicked, this, [this, code] { selectLanguage(code); });
        // Two columns filled row by row: the tile at index 5 goes to row 2, column 1, and the
        // seventh, at index 6, sits alone in row 3.
        grid->addWidget(tile, i / 2, i % 2);
        m_tiles.append(tile);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return card;
}

// Starts in the loading state with no currencies: loadCurrencies() fills the picker through
// showCurrencies(), and refresh() then ends the loading state. Selector and picker are separate
// widgets, and the page passes clicks, search text and choices between them.
QWidget* SetupPage::buildCurrencyCard() {
    m_currencyCard = new SetupCard(m_body);
    m_currencyCard->setObjectName(u"setupCurrencyCard"_s);
    auto* layout = new QVBoxLayout(m_currencyCard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_currencySelector = new SetupSelector(m_currencyCard);
    m_currencySelector->setObjectName(u"setupCurrencySelector"_s);
    // Its name is the currency shown; the description says which choice it opens.
    m_currencySelector->setAccessibleDescription(LangService::t(u"setup_currency_title"_s));
    m_currencySelector->setLoading(true);
    m_currencyPicker = new SetupPicker({u"setupCurrency"_s, LangService::t(u"setup_currency_search_hint"_s),
                                        u"setup_currency_count"_s, LangService::t(u"setup_currency_empty"_s)},
                                       m_currencyCard);
    layout->addWidget(m_currencySelector);
    layout->addWidget(m_currencyPicker);
    connect(m_currencySelector, &QAbstractButton::clicked, this, &SetupPage::toggleCurrencyPicker);
    connect(m_currencyPicker, &SetupPicker::searchChanged, this, &SetupPage::onCurrencySearch);
    connect(m_currencyPicker, &SetupPicker::chosen, this, &SetupPage::chooseCurrency);
    // Queued: the layout has to give the opened panel its height first.
    connect(
        m_currencyPicker, &SetupPicker::opened, this,
        [this] { m_scroll->ensureWidgetVisible(m_currencyPicker, 0, SetupTheme::kPagePadding); },
        Qt::QueuedConnection);
    return m_currencyCard;
}

QWidget* SetupPage::buildCountryCard() {
    m_countryCard = new SetupCard(m_body);
    m_countryCard->setObjectName(u"setupCountryCard"_s);
    auto* layout = new QVBoxLayout(m_countryCard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_countrySelector = new SetupSelector(m_countryCard);
    m_countrySelector->setObjectName(u"setupCountrySelector"_s);
    m_countrySelector->setAccessibleDescription(LangService::t(u"setup_country_title"_s));
    m_countrySelector->setBadge(IconFont::glyph(SetupTheme::kIconGlobe), true);
    m_countryPicker = new SetupPicker({u"setupCountry"_s, LangService::t(u"setup_country_search_hint"_s),
                                       QString(), LangService::t(u"setup_country_empty"_s)},
                                      m_countryCard);
    layout->addWidget(m_countrySelector);
    layout->addWidget(m_countryPicker);
    connect(m_countrySelector, &QAbstractButton::clicked, this, &SetupPage::toggleCountryPicker);
    connect(m_countryPicker, &SetupPicker::searchChanged, this, &SetupPage::onCountrySearch);
    connect(m_countryPicker, &SetupPicker::chosen, this, &SetupPage::chooseCountry);
    connect(
        m_countryPicker, &SetupPicker::opened, this,
        [this] { m_scroll->ensureWidgetVisible(m_countryPicker, 0, SetupTheme::kPagePadding); },
        Qt::QueuedConnection);
    // The countries need no loading, so the list is filled at once; the picker has to exist by
    // now.
    showCountries();
    return m_countryCard;
}

QWidget* SetupPage::buildWorkspaceCard() {
    m_workspaceCard = new SetupCard(m_body);
    m_workspaceCard->setObjectName(u"setupWorkspaceCard"_s);
    auto* layout = new QHBoxLayout(m_workspaceCard);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(12);
    m_workspaceIcon = iconLabel(SetupTheme::kIconBriefcase, SetupTheme::kIconFont + 2, SetupTheme::kTextHint,
                                m_workspaceCard);
    m_workspaceIcon->setObjectName(u"setupWorkspaceIcon"_s);
    m_workspaceField = new QLineEdit(m_workspaceCard);
    m_workspaceField->setObjectName(u"setupWorkspaceName"_s);
    m_workspaceField->setPlaceholderText(LangService::t(u"setup_workspace_hint"_s));
    m_workspaceField->setAccessibleName(LangService::t(u"setup_workspace_title"_s));
    m_workspaceField->setFont(SetupPaint::textFont(SetupTheme::kBodyFont + 1, QFont::DemiBold));
    m_workspaceField->setMinimumHeight(SetupTheme::kSearchHeight);
    SetupPaint::styleLineEdit(m_workspaceField);
    layout->addWidget(m_workspaceIcon);
    layout->addWidget(m_workspaceField, 1);
    // The raw text is stored, and trimming happens where it is tested, so "  Home " counts as an
    // answer and the summary is given it as typed.
    connect(m_workspaceField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_workspaceName = text;
        refresh();
    });
    // Enter in the last field is the keyboard's Get Started (nothing happens until every answer is in).
    connect(m_workspaceField, &QLineEdit::returnPressed, this, &SetupPage::submit);
    return m_workspaceCard;
}

// Waits for the catalogue, then picks a default. The page may be destroyed during the wait, so no
// member is touched before the QPointer check.
QCoro::Task<void> SetupPage::loadCurrencies() {
    QPointer<SetupPage> self(this);
    co_await CurrencyService::load();
    if (!self) {
        co_return;
    }
    m_currencies = CurrencyService::all();
    if (m_currencies.isEmpty()) {
        // An empty catalogue offers nothing to choose: the card keeps its spinner.
        co_return;
    }
    // TZS is chosen in advance, or the first currency when the catalogue lacks it, so the currency
    // counts as answered without a click. The emptiness check above makes first() valid.
    m_selectedCurrency = CurrencyService::findByCode(u"TZS"_s);
    if (!m_selectedCurrency) {
        m_selectedCurrency = m_currencies.first();
    }
    // Cleared before refresh(), which hands the flag to the selector; toggleCurrencyPicker()
    // ignores clicks until then.
    m_loadingCurrencies = false;
    showCurrencies();
    refresh();
}

// m_currencies now holds the matches, not the catalogue. The choice survives because
// m_selectedCurrency is kept apart from the list.
void SetupPage::onCurrencySearch(const QString& text) {
    m_currencies = CurrencyService::search(text);
    showCurrencies();
}

// Filters from the full list, not from m_countries, so names come back when letters are deleted.
void SetupPage::onCountrySearch(const QString& text) {
    m_countries = SetupChoices::filterCountries(SetupChoices::allCountries(), text);
    showCountries();
}

// Guards both submit() and the summary. A true result means that m_selectedCurrency may be
// dereferenced; a workspace name of spaces alone counts as missing.
bool SetupPage::canSubmit() const {
    return !m_selectedLang.isEmpty() && m_selectedCurrency.has_value() && !m_selectedCountry.isEmpty() &&
           !m_workspaceName.trimmed().isEmpty();
}

void SetupPage::selectLanguage(const QString& code) {
    // Only the choice changes here; the application switches language once the gate resolves the
    // user after the save.
    m_selectedLang = code;
    refresh();
}

// m_currencyOpen is the state; selector and picker are both set from it so that they open and
// close together. While the catalogue loads there is nothing to open.
void SetupPage::toggleCurrencyPicker() {
    if (m_loadingCurrencies) {
        return;
    }
    m_currencyOpen = !m_currencyOpen;
    m_currencySelector->setOpen(m_currencyOpen);
    m_currencyPicker->setOpen(m_currencyOpen);
}

void SetupPage::toggleCountryPicker() {
    m_countryOpen = !m_countryOpen;
    m_countrySelector->setOpen(m_countryOpen);
    m_countryPicker->setOpen(m_countryOpen);
}

// Looks the code up among the entries on show; a code not found keeps the earlier choice, but the
// picker closes all the same. The lookup ends before the search is cleared, since clearing
// replaces the list that is being walked.
void SetupPage::chooseCurrency(const QString& code) {
    for (const CurrencyInfo& entry : std::as_const(m_currencies)) {
        if (entry.code() == code) {
            m_selectedCurrency = entry;
            break;
        }
    }
    m_currencyOpen = false;
    m_currencySelector->setOpen(false);
    m_currencyPicker->setOpen(false);
    // Clearing the search shows the whole catalogue again (through onCurrencySearch).
    m_currencyPicker->searchField()->clearAndUnfocus();
    // The focus leaves the search for the selector, so keyboard users keep their place.
    m_currencySelector->setFocus(Qt::OtherFocusReason);
    // Covers the case where the search was already empty and clearing it may report no change:
    // this call moves the chosen mark to the new code.
    showCurrencies();
    refresh();
}

void SetupPage::chooseCountry(const QString& name) {
    m_selectedCountry = name;
    m_countryOpen = false;
    m_countrySelector->setOpen(false);
    m_countryPicker->setOpen(false);
    m_countryPicker->searchField()->clearAndUnfocus();
    m_countrySelector->setFocus(Qt::OtherFocusReason);
    showCountries();
    refresh();
}

// Reached from the summary's button and from Enter in the workspace field. The button refuses
// input while loading, but Enter does not pass through it, so m_saving is what stops a second
// save.
void SetupPage::submit() {
    if (!canSubmit() || m_saving) {
        return;
    }
    m_saving = true;
    m_summary->button()->setLoading(true);
    // The values at this moment are saved, whatever the user changes while the save runs.
    const CurrencyInfo& currency = *m_selectedCurrency;
    const UserPreferences prefs({.currencyCode = currency.code(),
                                 .currencySymbol = currency.displaySymbol(),
                                 .currencyLocale = SetupChoices::localeFor(currency.code()),
                                 .country = m_selectedCountry,
                                 .businessType = std::nullopt,
                                 .setupComplete = true,
                                 .language = m_selectedLang});
    QPointer<SetupPage> self(this);
    // An exception leaves save() before its own reset, so the flag and the button are set back
    // here. The lambda holds a QPointer because the page may be gone by then.
    startGuarded(this, save(prefs), [self](const QString& message) {
        qWarning("SetupPage: the save failed: %s", qUtf8Printable(message));
        if (self) {
            self->m_saving = false;
            self->m_summary->button()->setLoading(false);
            self->snack();
        }
    });
}

// prefs is taken by value so that the coroutine keeps its own copy once submit() has returned.
// Navigator and route are read before the wait, while the page is known to exist, and checked
// again after it.
QCoro::Task<void> SetupPage::save(UserPreferences prefs) {
    QPointer<SetupPage> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    // Tells a page that had no navigator from one whose navigator was destroyed during the save:
    // the first still updates the currency below, the second stops.
    const bool onStack = navigator != nullptr;
    const Navigator::RouteId route = onStack ? navigator->routeOf(this) : Navigator::kNoRoute;

    const bool saved = co_await UserPreferencesService().save(prefs);

    // A save that finishes after the page left the stack changes nothing.
    if (!self || (onStack && (!navigator || !navigator->contains(route)))) {
        co_return;
    }
    m_saving = false;
    m_summary->button()->setLoading(false);
    if (!saved) {
        snack();
        co_return;
    }
    // The currency is updated before the stack is replaced, because this page may not outlive
    // replaceAll(); nothing after that call touches it.
    CurrencyProvider::of(this).update(prefs);
    if (!navigator) {
        qWarning("SetupPage: saved, but not on a navigator's stack to leave");
        co_return;
    }
    navigator->replaceAll(new PasscheckRedirect);
}

void SetupPage::snack() {
    // A page that isn't on screen shows no message; the callers have already reset m_saving, so
    // another try is possible.
    if (!isVisible()) {
        return;
    }
    SnackBar* bar = SnackBar::show(this, LangService::t(u"setup_save_failed"_s));
    if (!bar) {
        return;
    }
    // The toolkit's snack bar is dark; this one is white with a faint red border and a red dot.
    bar->setAutoFillBackground(false);
    bar->setStyleSheet(u"#snackBar { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
        QColor::fromRgba(SetupTheme::kSnackBackground).name(),
        QColor::fromRgba(SetupTheme::kSnackBorder).name(), QString::number(SetupTheme::kSnackRadius)));
    SetupPaint::setTextColour(bar, QColor::fromRgba(SetupTheme::kSnackText));
    if (auto* layout = qobject_cast<QBoxLayout*>(bar->layout())) {
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(10);
        layout->insertWidget(0, new SnackDot(bar), 0, Qt::AlignVCenter);
    }
    // The border and margins make it taller than the toolkit measured: grow upwards from its place.
    const int height =
        bar->hasHeightForWidth() ? bar->heightForWidth(bar->width()) : bar->sizeHint().height();
    // QRect::bottom() is y + height - 1, hence the + 1. A bar at y 500 and 40 high has its bottom
    // at 539; grown to 56 it starts at 484 and still ends at 539.
    bar->setGeometry(bar->x(), bar->geometry().bottom() + 1 - height, bar->width(), height);
}

// Rebuilds the picker from m_currencies. The chosen key is set after the entries and may name a
// currency that the search has filtered out.
void SetupPage::showCurrencies() {
    QList<SetupPickerEntry> entries;
    entries.reserve(m_currencies.size());
    for (const CurrencyInfo& entry : std::as_const(m_currencies)) {
        entries.append({entry.code(), entry.displaySymbol(), false, entry.name(), entry.code()});
    }
    m_currencyPicker->setEntries(std::move(entries));
    m_currencyPicker->setChosenKey(m_selectedCurrency ? m_selectedCurrency->code() : QString());
}

// The name is both key and title, so a chosen key can be stored as the country without a lookup.
// The flag is true here, where the badge is an icon glyph, and false for currency symbols.
void SetupPage::showCountries() {
    QList<SetupPickerEntry> entries;
    entries.reserve(m_countries.size());
    const QString globe = IconFont::glyph(SetupTheme::kIconGlobe);
    for (const QString& name : std::as_const(m_countries)) {
        entries.append({name, globe, true, name, QString()});
    }
    m_countryPicker->setEntries(std::move(entries));
    m_countryPicker->setChosenKey(m_selectedCountry);
}

// Derives the state on show from the answer fields, so it can run after any change, whatever the
// order of the answers. It leaves the picker lists alone; those change through showCurrencies()
// and showCountries().
void SetupPage::refresh() {
    const bool hasLanguage = !m_selectedLang.isEmpty();
    const bool hasCurrency = m_selectedCurrency.has_value();
    const bool hasCountry = !m_selectedCountry.isEmpty();
    const bool hasWorkspace = !m_workspaceName.trimmed().isEmpty();
    m_completion->setLit(0, hasLanguage);
    m_completion->setLit(1, hasCurrency);
    m_completion->setLit(2, hasCountry);
    m_completion->setLit(3, hasWorkspace);

    for (LanguageTile* tile : std::as_const(m_tiles)) {
        tile->setSelected(tile->option().code == m_selectedLang);
    }

    m_currencySelector->setLoading(m_loadingCurrencies);
    if (hasCurrency) {
        m_currencySelector->setBadge(m_selectedCurrency->displaySymbol(), false);
        m_currencySelector->setTexts({}, m_selectedCurrency->name(), m_selectedCurrency->code());
    } else {
        m_currencySelector->setBadge(u"?"_s, false);
        m_currencySelector->setTexts({}, LangService::t(u"setup_select_currency"_s), {});
    }
    m_currencySelector->setChosen(hasCurrency);
    m_currencyCard->setChosen(hasCurrency);

    if (hasCountry) {
        m_countrySelector->setTexts(LangService::t(u"setup_step_country"_s), m_selectedCountry, {});
    } else {
        m_countrySelector->setTexts({}, LangService::t(u"setup_select_country"_s), {});
    }
    m_countrySelector->setChosen(hasCountry);
    m_countryCard->setChosen(hasCountry);

    m_workspaceCard->setChosen(hasWorkspace);
    SetupPaint::setTextColour(m_workspaceIcon,
                              QColor::fromRgba(hasWorkspace ? SetupTheme::kAccent : SetupTheme::kTextHint));

    const bool ready = canSubmit();
    // Rows are written just for a complete set of answers, since the currency is dereferenced
    // here; an incomplete form hides the summary with its old rows.
    if (ready) {
        // An unknown code is shown as it is; a known one reads like "Deutsch (German)".
        const SetupChoices::LangOption* lang = SetupChoices::findLang(m_selectedLang);
        m_summary->setRow(SummaryCard::Language, lang ? lang->flag : QString(),
                          lang ? lang->nativeName + u" ("_s + lang->englishName + u')' : m_selectedLang);
        m_summary->setRow(SummaryCard::Currency, m_selectedCurrency->displaySymbol(),
                          m_selectedCurrency->code() + u"  ·  "_s + m_selectedCurrency->name());
        m_summary->setRow(SummaryCard::Country, u"🌍"_s, m_selectedCountry);
        m_summary->setRow(SummaryCard::Workspace, u"🏢"_s, m_workspaceName);
    }
    m_summary->setVisible(ready);
}

void SetupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_entered) {
        return;
    }
    m_entered = true;
    // Runs on the first show alone. The start state is applied directly, so the first frame is
    // already transparent and shifted instead of flashing the finished page.
    m_entrance->jump(0);
    applyEntrance(0);
    m_entrance->setTarget(1);
}

bool SetupPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize)) {
        // The header's column stays above the body's, which the scroll bar narrows.
        const QScrollBar* bar = m_scroll->verticalScrollBar();
        // isVisibleTo() tells whether the bar would show inside the scroll area, even while the
        // page itself is hidden. With a padding of 20 and a bar 12 wide, the right margin becomes
        // 32; without a bar it is 20 again.
        const int inset = bar->isVisibleTo(m_scroll) ? bar->width() : 0;
        m_headerRow->setContentsMargins(SetupTheme::kPagePadding, 0, SetupTheme::kPagePadding + inset, 0);
    }
    return QWidget::eventFilter(watched, event);
}

void SetupPage::applyEntrance(double progress) {
    if (progress >= 1) {
        // Passing null deletes the effect, so the body is painted directly again instead of
        // through an off-screen image. A later run would create a new one.
        m_body->setGraphicsEffect(nullptr);
        m_bodyColumn->setContentsMargins(0, 22, 0, 32);
        return;
    }
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_body->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_body);
        m_body->setGraphicsEffect(fade);
    }
    fade->setOpacity(QEasingCurve(QEasingCurve::OutQuad).valueForProgress(progress));
    // Halfway, OutCubic gives 0.875, so 0.125 of the slide is left; with a slide factor of 0.1 and
    // a body 1000 high, that is 12 pixels on top of the usual 22. The fade, on OutQuad, is at 0.75
    // by then.
    const double slide = 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
    m_bodyColumn->setContentsMargins(0, 22 + int(slide * SetupTheme::kEntranceSlide * m_body->height()), 0,
                                     32);
}
