/*
 * Runs the setup page inside a shown navigator against a test backend and checks what it displays,
 * stores and navigates to. The fixture makes a new backend, account and navigator for each run;
 * openPage then writes the catalogue file and pushes a page, and the tests click and type through
 * the driver helpers. Results are read back from the page, from the route log the fixture keeps,
 * from the currency notifier and from the stored user row. The loaded catalogue and the language
 * outlive a single test, so the order of the tests and restoring English both matter.
 */
#include "Pages/setup/completion_bar.h"
#include "Pages/setup/setup_card.h"
#include "Pages/setup/setup_choices.h"
#include "Pages/setup/setup_page.h"
#include "Pages/setup/setup_theme.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/user_preferences.h"
#include "setup_driver.h"
#include "support/await_task.h"
#include "support/directions.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <cstdlib>
#include <memory>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace SetupDriver;

namespace {

// Seven currencies; in name order: Euro, Indian Rupee, Japanese Yen, Kenyan Shilling, Tanzanian
// Shilling, US Dollar, Ugandan Shilling (capitals sort first). UGX has no native symbol.
const QByteArray kCatalogue = R"({
  "USD": {"code": "USD", "name": "US Dollar", "symbol": "$", "symbol_native": "$", "decimal_digits": 2},
  "TZS": {"code": "TZS", "name": "Tanzanian Shilling", "symbol": "TSh", "symbol_native": "TSh", "decimal_digits": 0},
  "EUR": {"code": "EUR", "name": "Euro", "symbol": "€", "symbol_native": "€", "decimal_digits": 2},
  "UGX": {"code": "UGX", "name": "Ugandan Shilling", "symbol": "USh", "symbol_native": "", "decimal_digits": 0},
  "KES": {"code": "KES", "name": "Kenyan Shilling", "symbol": "Ksh", "symbol_native": "Ksh", "decimal_digits": 2},
  "JPY": {"code": "JPY", "name": "Japanese Yen", "symbol": "¥", "symbol_native": "￥", "decimal_digits": 0},
  "INR": {"code": "INR", "name": "Indian Rupee", "symbol": "Rs", "symbol_native": "₹", "decimal_digits": 2}
})";

// Compared word for word with the snack bar, so it holds only while the English table is loaded.
const QString kSaveFailed = u"Could not save preferences. Please try again."_s;
// The route a successful save ends on. The fixture registers a plain label under it, so arriving
// there needs no real gate page.
const QString kGate = u"/Passcheckpage"_s;

// Reads the keys in row order, so one comparison covers both which rows pass the filter and how
// they are sorted. Currency rows have their code as key.
QStringList keysOf(const SetupPicker* picker) {
    QStringList keys;
    for (int row = 0; row < picker->entryCount(); ++row) {
        keys.append(picker->entry(row).key);
    }
    return keys;
}

// Gives one flag per step, in the order language, currency, country, workspace. A page without a
// currency but with the rest answered reads as true, false, true, true. When the bar is missing
// each flag is false, so the caller's comparison fails instead of the test crashing.
QList<bool> litSegments(const QWidget* page) {
    const auto* bar = page->findChild<CompletionBar*>(u"setupCompletionBar"_s);
    QList<bool> lit;
    for (int i = 0; i < CompletionBar::kSegments; ++i) {
        lit.append(bar && bar->isLit(i));
    }
    return lit;
}

} // namespace

class TestSetupPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, init and cleanup around each data row, and the tests in the
    // order they are declared here. Moving a declaration therefore changes the state a test starts
    // from.
    void initTestCase();
    void init();
    void cleanup();

    // First: a catalogue that failed or came out empty is read again by the next page, while a
    // filled one is kept for the process.
    void unusableCatalogueKeepsTheCurrencyLoading_data();
    void unusableCatalogueKeepsTheCurrencyLoading();

    void freshPageHasEnglishAndTzsChosen();
    void summaryNeedsEveryAnswer_data();
    void summaryNeedsEveryAnswer();
    void languageTileMarksOnlyTheChoice();
    void currencySearchFiltersThePicker_data();
    void currencySearchFiltersThePicker();
    void choosingACurrencyClosesAndClearsThePicker();
    void aScreenReaderChoosesAListItem();
    void countrySearchKeepsTheListOrder_data();
    void countrySearchKeepsTheListOrder();
    void choosingACountryShowsItInTheSelector();
    void saveStoresTheChoicesAndReturnsToTheGate_data();
    void saveStoresTheChoicesAndReturnsToTheGate();
    void failedSaveShowsTheSnackAndKeepsTheChoices_data();
    void failedSaveShowsTheSnackAndKeepsTheChoices();
    void saveFinishingAfterThePageLeftChangesNothing();
    void readsInTheLanguage_data();
    void readsInTheLanguage();
    void mirrorsWithTheWindow_data();
    void mirrorsWithTheWindow();

private:
    SetupPage* openPage(const QByteArray& catalogue = kCatalogue);
    void answerAll(const QString& lang, const QString& code, const QString& country,
                   const QString& workspace);
    QJsonObject userRow();

    // Lives as long as the test object, so the catalogue path stays valid across tests while the
    // file in it is rewritten by each openPage.
    QTemporaryDir m_config;
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<Navigator> m_navigator;
    // Turns null by itself once the page is deleted, which is how the save test sees that the page
    // is really gone.
    QPointer<SetupPage> m_page;
    // The account signed up for the current run; userRow looks up the stored row by it.
    QString m_uid;
    // What was pushed since the last openPage, by route name or, for a page without one, by object
    // name.
    QStringList m_pushed;
    // Counts up across the whole run and is not reset, so each sign-up gets an address of its own.
    // The failed-save test builds the current address from it again.
    int m_accounts = 0;
};

void TestSetupPage::initTestCase() {
    QVERIFY(m_config.isValid());
    // Without animations a picker or page change is complete at once, so the tests can check a
    // state right after the click that causes it.
    Navigator::setAnimationsEnabled(false);
    // The texts below are the English entries of the tables.
    LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
    // Waits for the table to load, because a page opened earlier could not show the English texts
    // the tests compare with.
    await(LangService::load(u"en"_s));
}

// Builds the fixture in the order of its dependencies: the backend first, then an account in it,
// then the navigator with its gate route and log. A failed check here makes Qt Test skip the test
// itself.
void TestSetupPage::init() {
    m_backend = std::make_unique<TestBackend>();
    m_uid = m_backend->signUp(u"setup%1@example.com"_s.arg(++m_accounts));
    QVERIFY(!m_uid.isEmpty());
    m_navigator = std::make_unique<Navigator>();
    m_navigator->registerRoute(kGate, [](const QVariant&) {
        auto* gate = new QLabel(u"gate"_s);
        gate->setObjectName(u"standInGate"_s);
        return gate;
    });
    m_pushed.clear();
    // A page pushed as a widget has no route name, so its object name is logged instead. That is
    // how the waiting page shows up as setupRedirect, next to the gate under its route name.
    connect(m_navigator.get(), &Navigator::routePushed, this, [this](Navigator::RouteId id) {
        const QString name = m_navigator->routeName(id);
        m_pushed.append(name.isEmpty() ? m_navigator->page(id)->objectName() : name);
    });
    m_navigator->resize(420, 1400);
    // Children of a hidden window report isVisible() as false, so the visibility checks in the
    // tests depend on the navigator being shown and exposed first.
    m_navigator->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
}

// The navigator goes first, and the pages on its stack with it, so that no page is left using a
// backend that is already gone.
void TestSetupPage::cleanup() {
    m_navigator.reset();
    m_backend.reset();
}

// Writes the catalogue before it creates the page, since a page does not pick up a catalogue that
// arrives after it has started. Once a filled catalogue has loaded, later tests get that one
// whatever they write here.
SetupPage* TestSetupPage::openPage(const QByteArray& catalogue) {
    writeCatalogue(m_config.path(), catalogue);
    m_page = new SetupPage;
    m_navigator->push(m_page, Navigator::Transition::None);
    // Forgets the push of the page itself, so the log holds only what happens afterwards and can
    // be compared as a whole.
    m_pushed.clear();
    return m_page;
}

// Works on m_page, so openPage has to come first. It gives the four answers the way a user would
// and checks that together they are enough to submit. A failed check returns from this helper
// only: the test counts as failed, but the caller's next lines still run.
void TestSetupPage::answerAll(const QString& lang, const QString& code, const QString& country,
                              const QString& workspace) {
    QTest::mouseClick(languageTile(m_page, lang), Qt::LeftButton);
    QVERIFY(pickCurrency(m_page, code));
    QVERIFY(pickCountry(m_page, country));
    typeWorkspace(m_page, workspace);
    QVERIFY(m_page->canSubmit());
}

// Blocks until the store has answered. Anything other than an object becomes an empty one, whose
// values read as false or empty text, so a caller can poll it until a field is set.
QJsonObject TestSetupPage::userRow() {
    return await(supabase().from(u"users"_s).select(u"*"_s).eq(u"id"_s, m_uid).single().execute()).toObject();
}

// Each row is unusable in its own way: cut-off JSON, a list where an object belongs, an entry
// lacking a field, a field of the wrong type, and a well-formed catalogue without a single
// currency.
void TestSetupPage::unusableCatalogueKeepsTheCurrencyLoading_data() {
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addRow("not JSON") << QByteArray("{ \"TZS\": ");
    QTest::addRow("a list") << QByteArray("[]");
    QTest::addRow("entry without decimal digits") << QByteArray(
        R"({"TZS": {"code": "TZS", "name": "Tanzanian Shilling", "symbol": "TSh", "symbol_native": "TSh"}})");
    QTest::addRow("decimal digits as text") << QByteArray(
        R"({"TZS": {"code": "TZS", "name": "T", "symbol": "T", "symbol_native": "", "decimal_digits": "0"}})");
    QTest::addRow("empty") << QByteArray("{}");
}

void TestSetupPage::unusableCatalogueKeepsTheCurrencyLoading() {
    QFETCH(QByteArray, catalogue);
    SetupPage* page = openPage(catalogue);
    // Gives a load that is still pending the chance to finish, so the loading state below is the
    // lasting outcome and not just a moment before the answer.
    QCoreApplication::processEvents();

    QVERIFY(currencySelector(page)->isLoading());
    QVERIFY(!page->selectedCurrency());
    // While it loads, the selector ignores the click: there is nothing to list, so the picker must
    // stay shut.
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QVERIFY(!currencyPicker(page)->isOpen());

    // The rest of the page stays usable, but the summary never shows.
    QVERIFY(pickCountry(page, u"Kenya"_s));
    typeWorkspace(page, u"Duka"_s);
    QCOMPARE(page->selectedCountry(), u"Kenya"_s);
    QVERIFY(!page->canSubmit());
    QVERIFY(!summary(page)->isVisible());
    // Only the currency step stays dark; the country and the workspace count although the step
    // before them is open.
    QCOMPARE(litSegments(page), (QList<bool>{true, false, true, true}));
}

void TestSetupPage::freshPageHasEnglishAndTzsChosen() {
    SetupPage* page = openPage();

    // Walks through the whole list of options, so this proves both that English is marked and that
    // no other tile is.
    for (const SetupChoices::LangOption& option : SetupChoices::langOptions()) {
        QCOMPARE(languageTile(page, option.code)->isSelected(), option.code == u"en"_s);
    }
    // TZS, not the preferences' default INR.
    QVERIFY(!currencySelector(page)->isLoading());
    QCOMPARE(page->selectedCurrency()->code(), u"TZS"_s);
    QCOMPARE(currencySelector(page)->title(), u"Tanzanian Shilling"_s);
    QCOMPARE(currencySelector(page)->subtitle(), u"TZS"_s);
    QCOMPARE(currencySelector(page)->badgeText(), u"TSh"_s);
    QCOMPARE(countrySelector(page)->title(), u"Select country"_s);
    // The caption is empty until a country is chosen; afterwards it reads "Country" and the title
    // gives the name.
    QCOMPARE(countrySelector(page)->caption(), QString());
    QVERIFY(!currencyPicker(page)->isOpen());
    QVERIFY(!countryPicker(page)->isOpen());
    QVERIFY(workspaceField(page)->text().isEmpty());
    QVERIFY(!summary(page)->isVisible());
    // Language and currency start out answered, which leaves the country and the workspace name
    // for the user to fill in.
    QCOMPARE(litSegments(page), (QList<bool>{true, true, false, false}));
}

// Language and currency are preset on a fresh page, so the rows vary only the two answers that are
// missing.
void TestSetupPage::summaryNeedsEveryAnswer_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("ready");
    QTest::addRow("no country, no name") << QString() << QString() << false;
    QTest::addRow("country only") << u"Kenya"_s << QString() << false;
    QTest::addRow("name only") << QString() << u"Duka"_s << false;
    // Three blanks count as no name. The trimming serves this check alone: the last row expects
    // its outer blanks to appear in the summary unchanged.
    QTest::addRow("blank name") << u"Kenya"_s << u"   "_s << false;
    QTest::addRow("both") << u"Kenya"_s << u"Duka"_s << true;
    QTest::addRow("name with blanks, shown as typed") << u"Tanzania"_s << u"  Duka la Juma  "_s << true;
}

void TestSetupPage::summaryNeedsEveryAnswer() {
    QFETCH(QString, country);
    QFETCH(QString, workspace);
    QFETCH(bool, ready);
    SetupPage* page = openPage();
    if (!country.isEmpty()) {
        QVERIFY(pickCountry(page, country));
    }
    typeWorkspace(page, workspace);

    QCOMPARE(page->canSubmit(), ready);
    QCOMPARE(summary(page)->isVisible(), ready);
    // The steps light up one by one, independently of the summary. For Kenya with a blank name
    // this expects true, true, true, false while the summary stays hidden.
    QCOMPARE(litSegments(page),
             (QList<bool>{true, true, !country.isEmpty(), !workspace.trimmed().isEmpty()}));
    // The card's rows are compared only when the answers are complete; otherwise the card is
    // hidden and its content does not matter.
    if (!ready) {
        return;
    }
    const SummaryCard* card = summary(page);
    QCOMPARE(card->rowBadge(SummaryCard::Language), u"🇬🇧"_s);
    QCOMPARE(card->rowValue(SummaryCard::Language), u"English (English)"_s);
    QCOMPARE(card->rowBadge(SummaryCard::Currency), u"TSh"_s);
    QCOMPARE(card->rowValue(SummaryCard::Currency), u"TZS  ·  Tanzanian Shilling"_s);
    QCOMPARE(card->rowBadge(SummaryCard::Country), u"🌍"_s);
    QCOMPARE(card->rowValue(SummaryCard::Country), country);
    QCOMPARE(card->rowBadge(SummaryCard::Workspace), u"🏢"_s);
    QCOMPARE(card->rowValue(SummaryCard::Workspace), workspace);
    QVERIFY(getStarted(page)->isVisible());

    // Taking an answer back hides the summary again.
    workspaceField(page)->clear();
    // The summary follows the field directly, without a further click, and just the last step goes
    // dark.
    QVERIFY(!summary(page)->isVisible());
    QCOMPARE(litSegments(page), (QList<bool>{true, true, true, false}));
}

void TestSetupPage::languageTileMarksOnlyTheChoice() {
    // Noted before the click, so the comparison below shows that choosing a tile leaves the
    // application language alone.
    const QString applied = LangService::currentLanguage();
    SetupPage* page = openPage();
    QTest::mouseClick(languageTile(page, u"ar"_s), Qt::LeftButton);

    QCOMPARE(page->selectedLanguage(), u"ar"_s);
    for (const SetupChoices::LangOption& option : SetupChoices::langOptions()) {
        QCOMPARE(languageTile(page, option.code)->isSelected(), option.code == u"ar"_s);
    }
    // The application language changes only when the gate resolves the user after the save.
    QCOMPARE(LangService::currentLanguage(), applied);
    QCOMPARE(child<QLabel>(page, u"setupTitle"_s)->text(), u"Welcome aboard! 👋"_s);

    QVERIFY(pickCountry(page, u"Egypt"_s));
    typeWorkspace(page, u"Souk"_s);
    QCOMPARE(summary(page)->rowBadge(SummaryCard::Language), u"🇸🇦"_s);
    // The native name comes first and the English one in brackets. For English the two are the
    // same, which is why that summary reads "English (English)".
    QCOMPARE(summary(page)->rowValue(SummaryCard::Language), u"العربية (Arabic)"_s);
}

// The expected codes are in the order of the names, not of the codes: US Dollar stands before
// Ugandan Shilling because a capital S sorts before a small g.
void TestSetupPage::currencySearchFiltersThePicker_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("codes");
    const QStringList all = {u"EUR"_s, u"INR"_s, u"JPY"_s, u"KES"_s, u"TZS"_s, u"USD"_s, u"UGX"_s};
    QTest::addRow("nothing typed: the catalogue in name order") << QString() << all;
    QTest::addRow("part of a name") << u"shil"_s << QStringList{u"KES"_s, u"TZS"_s, u"UGX"_s};
    QTest::addRow("capitals match as small letters")
        << u"SHIL"_s << QStringList{u"KES"_s, u"TZS"_s, u"UGX"_s};
    QTest::addRow("one entry still counts in currencies") << u"euro"_s << QStringList{u"EUR"_s};
    // The text matches the native symbol, and the driver inserts it because key clicks cannot type
    // it.
    QTest::addRow("native symbol") << u"₹"_s << QStringList{u"INR"_s};
    QTest::addRow("symbol of an entry without a native one") << u"ush"_s << QStringList{u"UGX"_s};
    // Euro is the one name without a space in it, so a search for a single blank drops EUR and
    // keeps the other six.
    QTest::addRow("a blank is not trimmed")
        << u" "_s << QStringList{u"INR"_s, u"JPY"_s, u"KES"_s, u"TZS"_s, u"USD"_s, u"UGX"_s};
    QTest::addRow("no match") << u"zzz"_s << QStringList{};
}

void TestSetupPage::currencySearchFiltersThePicker() {
    QFETCH(QString, search);
    QFETCH(QStringList, codes);
    SetupPage* page = openPage();
    SetupPicker* picker = currencyPicker(page);
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QVERIFY(picker->isOpen());
    QVERIFY(picker->isVisible());
    QVERIFY(currencySelector(page)->isOpen());
    QCOMPARE(picker->searchField()->lineEdit()->placeholderText(), u"Search by name or code…"_s);

    // An empty search types nothing, so that row checks the list as it stands right after opening.
    type(picker->searchField()->lineEdit(), search);
    QCOMPARE(keysOf(picker), codes);
    // The count line and the list appear and disappear together, and the empty label takes their
    // place when nothing matches.
    QCOMPARE(picker->countLabel()->isVisible(), !codes.isEmpty());
    QCOMPARE(picker->listView()->isVisible(), !codes.isEmpty());
    QCOMPARE(picker->emptyLabel()->isVisible(), codes.isEmpty());
    if (codes.isEmpty()) {
        QCOMPARE(picker->emptyLabel()->text(), u"No currencies found"_s);
    } else {
        // The wording has no singular form: one match reads "1 currencies".
        QCOMPARE(picker->countLabel()->text(), QString::number(codes.size()) + u" currencies"_s);
    }
    // The chosen entry stays chosen while it is filtered away.
    QCOMPARE(page->selectedCurrency()->code(), u"TZS"_s);
}

// A screen reader's default action on a list item (Toggle) chooses it as a click does; moving
// through the list with the keys still only moves.
void TestSetupPage::aScreenReaderChoosesAListItem() {
    SetupPage* page = openPage();
    SetupPicker* picker = currencyPicker(page);
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QVERIFY(picker->isOpen());
    // The list needs the focus to receive the keys. Two steps down move the current row, yet the
    // picker stays open, TZS stays chosen and nothing becomes selected.
    picker->listView()->setFocus();
    QTest::keyClick(picker->listView(), Qt::Key_Down);
    QTest::keyClick(picker->listView(), Qt::Key_Down);
    QVERIFY(picker->isOpen());
    QCOMPARE(page->selectedCurrency()->code(), u"TZS"_s);
    QVERIFY(picker->listView()->selectionModel()->selectedIndexes().isEmpty());

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(picker->listView());
    QVERIFY(list);
    QAccessibleInterface* euro = nullptr;
    // Takes the first list item whose spoken name contains the code, and so also requires that the
    // code is part of what a screen reader says.
    for (int i = 0; i < list->childCount() && !euro; ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item && item->role() == QAccessible::ListItem && item->text(QAccessible::Name).contains(u"EUR"_s))
            euro = item;
    }
    QVERIFY(euro);
    QAccessibleActionInterface* actions = euro->actionInterface();
    QVERIFY(actions);
    // value(0) gives an empty string when the item offers no action, so the check below fails
    // cleanly instead of reading past the end of the list.
    const QString action = actions->actionNames().value(0);
    QVERIFY(!action.isEmpty());
    actions->doAction(action);
    QCOMPARE(page->selectedCurrency()->code(), u"EUR"_s);
    QVERIFY(!picker->isOpen());
}

void TestSetupPage::choosingACurrencyClosesAndClearsThePicker() {
    SetupPage* page = openPage();
    SetupPicker* picker = currencyPicker(page);
    QVERIFY(pickCurrency(page, u"EUR"_s));

    QCOMPARE(page->selectedCurrency()->code(), u"EUR"_s);
    QCOMPARE(currencySelector(page)->title(), u"Euro"_s);
    QCOMPARE(currencySelector(page)->subtitle(), u"EUR"_s);
    QCOMPARE(currencySelector(page)->badgeText(), u"€"_s);
    QVERIFY(!picker->isOpen());
    QVERIFY(!picker->isVisible());
    QVERIFY(!currencySelector(page)->isOpen());
    // The search is cleared by the choice itself; otherwise the reopened picker would still be
    // filtered by "EUR" and list one row instead of seven.
    QVERIFY(picker->searchField()->text().isEmpty());
    QVERIFY(!picker->searchField()->lineEdit()->hasFocus());

    // Reopened, it shows the whole catalogue with the choice marked.
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QCOMPARE(picker->entryCount(), 7);
    QCOMPARE(picker->chosenKey(), u"EUR"_s);

    // The clear button empties the search and lists everything again.
    QTest::keyClicks(picker->searchField()->lineEdit(), u"yen"_s);
    // Only Japanese Yen contains "yen", so the single row shows that the filter is active before
    // the clear button removes it.
    QCOMPARE(picker->entryCount(), 1);
    auto* clear = child<QToolButton>(page, u"setupCurrencySearchClear"_s);
    QVERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(picker->searchField()->text().isEmpty());
    // The button is there only while the field holds text, so clearing the search also hides it.
    QVERIFY(!clear->isVisible());
    QCOMPARE(picker->entryCount(), 7);
}

// Tanzania leads the results because it leads the country list; the filter takes rows out but does
// not sort again.
void TestSetupPage::countrySearchKeepsTheListOrder_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    const QStringList tan = {u"Tanzania"_s,     u"Afghanistan"_s, u"Bhutan"_s,   u"Kazakhstan"_s,
                             u"Kyrgyzstan"_s,   u"Mauritania"_s,  u"Pakistan"_s, u"Tajikistan"_s,
                             u"Turkmenistan"_s, u"Uzbekistan"_s};
    QTest::addRow("tan: Tanzania first, then list order") << u"tan"_s << tan;
    QTest::addRow("any case") << u"TaN"_s << tan;
    // As a regular expression "(k" would be invalid. Taken literally and without regard to case it
    // finds Congo (Kinshasa) and leaves out Congo (Brazzaville).
    QTest::addRow("punctuation is literal") << u"(k"_s << QStringList{u"Congo (Kinshasa)"_s};
    QTest::addRow("nothing typed") << QString() << SetupChoices::allCountries();
    QTest::addRow("no match") << u"xyz"_s << QStringList{};
}

void TestSetupPage::countrySearchKeepsTheListOrder() {
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    SetupPage* page = openPage();
    SetupPicker* picker = countryPicker(page);
    QTest::mouseClick(countrySelector(page), Qt::LeftButton);
    QVERIFY(picker->isOpen());
    QCOMPARE(picker->searchField()->lineEdit()->placeholderText(), u"Search country…"_s);

    type(picker->searchField()->lineEdit(), search);
    QCOMPARE(rowTitles(picker), names);
    // The country picker has no count line.
    QVERIFY(!picker->countLabel()->isVisible());
    QCOMPARE(picker->emptyLabel()->isVisible(), names.isEmpty());
    // The empty label has its text even while it is hidden, so this is compared in each row, with
    // or without matches.
    QCOMPARE(picker->emptyLabel()->text(), u"No countries found"_s);
}

void TestSetupPage::choosingACountryShowsItInTheSelector() {
    SetupPage* page = openPage();
    SetupPicker* countries = countryPicker(page);

    // Both pickers open and close independently.
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QTest::mouseClick(countrySelector(page), Qt::LeftButton);
    // Opening the second picker must not close the first. Further down, the choice of a country
    // closes its own picker and leaves this one open.
    QVERIFY(currencyPicker(page)->isOpen());
    QVERIFY(countries->isOpen());

    QTest::keyClicks(countries->searchField()->lineEdit(), u"tan"_s);
    QVERIFY(clickRow(countries, u"Tanzania"_s));
    QCOMPARE(page->selectedCountry(), u"Tanzania"_s);
    QCOMPARE(countrySelector(page)->caption(), u"Country"_s);
    QCOMPARE(countrySelector(page)->title(), u"Tanzania"_s);
    QVERIFY(child<SetupCard>(page, u"setupCountryCard"_s)->isChosen());
    QVERIFY(!countries->isOpen());
    QVERIFY(currencyPicker(page)->isOpen());
    QVERIFY(countries->searchField()->text().isEmpty());
    QVERIFY(!countries->searchField()->lineEdit()->hasFocus());

    QTest::mouseClick(countrySelector(page), Qt::LeftButton);
    // The whole list is back, not the ten matches for "tan", because the choice cleared the
    // search.
    QCOMPARE(countries->entryCount(), 196);
    QCOMPARE(countries->chosenKey(), u"Tanzania"_s);
}

// Symbol and locale are what the save has to derive from the code. UGX has no native symbol and no
// locale entry, so it is stored with USh and en_US; INR is stored with its native symbol and not
// with Rs.
void TestSetupPage::saveStoresTheChoicesAndReturnsToTheGate_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("byEnter");
    QTest::addRow("Swahili, shillings")
        << u"sw"_s << u"TZS"_s << u"Tanzania"_s << u"TSh"_s << u"sw_TZ"_s << false;
    QTest::addRow("Arabic, euro in en_EU")
        << u"ar"_s << u"EUR"_s << u"Germany"_s << u"€"_s << u"en_EU"_s << false;
    QTest::addRow("code outside the locale table")
        << u"en"_s << u"UGX"_s << u"Uganda"_s << u"USh"_s << u"en_US"_s << false;
    QTest::addRow("native symbol wins, Enter in the name field")
        << u"hi"_s << u"INR"_s << u"India"_s << u"₹"_s << u"en_IN"_s << true;
}

void TestSetupPage::saveStoresTheChoicesAndReturnsToTheGate() {
    QFETCH(QString, lang);
    QFETCH(QString, code);
    QFETCH(QString, country);
    QFETCH(QString, symbol);
    QFETCH(QString, locale);
    QFETCH(bool, byEnter);
    // A business type from before is cleared by the save.
    await(supabase()
              .from(u"users"_s)
              .upsert(QJsonObject{{u"id"_s, m_uid}, {u"business_type"_s, u"retail"_s}}, u"id"_s)
              .execute());
    openPage();
    answerAll(lang, code, country, u"Juma's Shop"_s);
    // Starts listening after the answers are given, so the count below covers the save alone.
    QSignalSpy updates(&CurrencyProvider::notifier(), &CurrencyNotifier::changed);

    if (byEnter) {
        QTest::keyClick(workspaceField(m_page), Qt::Key_Return);
    } else {
        QTest::mouseClick(getStarted(m_page), Qt::LeftButton);
    }
    // Checked before the event loop runs again: the page has to be busy from the click on, not
    // only once the store starts to work.
    QVERIFY(m_page->isSaving());
    QVERIFY(getStarted(m_page)->isLoading());
    QTRY_COMPARE(m_navigator->routeName(m_navigator->currentId()), kGate);

    // The waiting page replaced the whole stack, then itself: nothing is left below the gate.
    QCOMPARE(m_pushed, (QStringList{u"setupRedirect"_s, kGate}));
    QCOMPARE(m_navigator->depth(), 1);
    // With a depth of one there is nothing to go back to, so pop refuses and the finished setup
    // cannot be reached again.
    QVERIFY(!m_navigator->pop());
    // The page may be deleted a little later than it leaves the stack, hence the wait.
    QTRY_VERIFY(m_page.isNull());

    const UserPreferences expected({.currencyCode = code,
                                    .currencySymbol = symbol,
                                    .currencyLocale = locale,
                                    .country = country,
                                    .businessType = std::nullopt,
                                    .setupComplete = true,
                                    .language = lang});
    // Listeners are told exactly once per save, and the notifier already holds the new
    // preferences.
    QCOMPARE(updates.count(), 1);
    QVERIFY(CurrencyProvider::notifier().prefs() == expected);

    const QJsonObject row = userRow();
    QCOMPARE(row.value(u"language"_s).toString(), lang);
    QCOMPARE(row.value(u"currency_code"_s).toString(), code);
    QCOMPARE(row.value(u"currency_symbol"_s).toString(), symbol);
    QCOMPARE(row.value(u"currency_locale"_s).toString(), locale);
    QCOMPARE(row.value(u"country"_s).toString(), country);
    QCOMPARE(row.value(u"setup_complete"_s), QJsonValue(true));
    // isNull() is true for a stored null but not for a missing key, so the column has to be in the
    // row and be empty. This is what shows that "retail" was cleared.
    QVERIFY(row.value(u"business_type"_s).isNull());
    // Reading the row back must give the same preferences the notifier holds, so both ways of
    // mapping a field have to agree.
    QVERIFY(UserPreferences::fromMap(row) == expected);

    // The workspace name is asked for but not stored anywhere.
    for (const QJsonValue& value : row) {
        QVERIFY(value.toString() != u"Juma's Shop"_s);
    }
    const QJsonArray workspaces =
        await(supabase().from(u"workspaces"_s).select(u"name"_s).eq(u"user_id"_s, m_uid).execute()).toArray();
    for (const QJsonValue& workspace : workspaces) {
        QVERIFY(workspace[u"name"_s].toString() != u"Juma's Shop"_s);
    }
}

// One row fails for want of a signed-in user, the other in the store itself; the page has to react
// to both in the same way.
void TestSetupPage::failedSaveShowsTheSnackAndKeepsTheChoices_data() {
    QTest::addColumn<bool>("signedOut");
    QTest::addRow("signed out") << true;
    QTest::addRow("store refuses the write") << false;
}

void TestSetupPage::failedSaveShowsTheSnackAndKeepsTheChoices() {
    QFETCH(bool, signedOut);
    openPage();
    answerAll(u"sw"_s, u"KES"_s, u"Kenya"_s, u"Duka"_s);
    // The counter has not moved since init, so this is the address of the current account, needed
    // to sign in again later.
    const QString email = u"setup%1@example.com"_s.arg(m_accounts);
    if (signedOut) {
        m_backend->signOut();
    } else {
        // Runs to its end before the click below, so the triggers are in place when the save
        // arrives. Both are needed because an upsert may end as an insert or as an update; each
        // aborts the statement with an error.
        m_backend->backend().store().runBlocking([](StoreConnection& c) {
            c.exec(
                u"CREATE TRIGGER refuse_insert BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
            c.exec(
                u"CREATE TRIGGER refuse_update BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
        });
    }
    QSignalSpy updates(&CurrencyProvider::notifier(), &CurrencyNotifier::changed);

    QTest::mouseClick(getStarted(m_page), Qt::LeftButton);
    // Waits for the end of the save, whether it fails at once or only after the store has
    // answered.
    QTRY_VERIFY(!m_page->isSaving());
    SnackBar* bar = SnackBar::current(m_page);
    QVERIFY(bar);
    QCOMPARE(bar->text(), kSaveFailed);
    QVERIFY(!getStarted(m_page)->isLoading());
    QCOMPARE(updates.count(), 0);
    // The page is still the current route and nothing was pushed, so the waiting page may appear
    // only after a successful save.
    QCOMPARE(m_navigator->currentId(), m_navigator->routeOf(m_page));
    QVERIFY(m_pushed.isEmpty());

    // Every choice is kept, and Get Started can be tapped again.
    QCOMPARE(m_page->selectedLanguage(), u"sw"_s);
    QCOMPARE(m_page->selectedCurrency()->code(), u"KES"_s);
    QCOMPARE(m_page->selectedCountry(), u"Kenya"_s);
    QCOMPARE(m_page->workspaceName(), u"Duka"_s);
    QVERIFY(summary(m_page)->isVisible());

    // Removes the cause of the failure and leaves the page untouched, so the second tap has to
    // succeed with the answers kept from before.
    if (signedOut) {
        m_backend->signIn(email);
    } else {
        m_backend->backend().store().runBlocking([](StoreConnection& c) {
            c.exec(u"DROP TRIGGER refuse_insert"_s);
            c.exec(u"DROP TRIGGER refuse_update"_s);
        });
    }
    QTest::mouseClick(getStarted(m_page), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->routeName(m_navigator->currentId()), kGate);
    QCOMPARE(userRow().value(u"currency_code"_s).toString(), u"KES"_s);
    // The spy has been running since before the first attempt, so one update in total means the
    // failed save announced nothing.
    QCOMPARE(updates.count(), 1);
}

void TestSetupPage::saveFinishingAfterThePageLeftChangesNothing() {
    openPage();
    answerAll(u"fr"_s, u"EUR"_s, u"France"_s, u"Boutique"_s);
    QSignalSpy updates(&CurrencyProvider::notifier(), &CurrencyNotifier::changed);

    QTest::mouseClick(getStarted(m_page), Qt::LeftButton);
    QVERIFY(m_page->isSaving());
    auto* elsewhere = new QLabel(u"elsewhere"_s);
    // Takes the page off the stack while its save is still under way, as a change of screen at the
    // wrong moment would.
    m_navigator->replaceAll(elsewhere, Navigator::Transition::None);

    // The store answers in order: once this read is back, the save's answer has been handled.
    QTRY_VERIFY(userRow().value(u"setup_complete"_s).toBool());
    QCoreApplication::processEvents();
    // Neither the notifier nor the navigator may hear of the late save, so the user stays on the
    // screen that was opened in between.
    QCOMPARE(updates.count(), 0);
    QCOMPARE(m_navigator->current(), elsewhere);
    QCOMPARE(m_navigator->depth(), 1);
    QVERIFY(!m_pushed.contains(u"setupRedirect"_s));
    QVERIFY(!m_pushed.contains(kGate));
}

// The whole page, its pickers, its summary and its painted labels in Hindi and Arabic; the names of
// languages, currencies and countries and the typed workspace are data, not English left in the code.
void TestSetupPage::readsInTheLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addRow("Hindi") << u"hi"_s;
    QTest::addRow("Arabic") << u"ar"_s;
}

void TestSetupPage::readsInTheLanguage() {
    QFETCH(QString, code);
    // Puts English back even when a check below returns early; the other tests compare English
    // texts and would fail after this one.
    const auto restore = qScopeGuard([] { await(LangService::load(u"en"_s)); });
    // The language has to be loaded before the page is created, so that the page is built with its
    // texts.
    await(LangService::load(code));
    SetupPage* page = openPage();
    QTRY_VERIFY(!currencySelector(page)->isLoading());
    // Expected texts come from the loaded table by key, so the same checks serve both languages.
    QCOMPARE(countrySelector(page)->title(), LangService::t(u"setup_select_country"_s));
    QVERIFY(pickCountry(page, u"Kenya"_s));
    typeWorkspace(page, u"Duka"_s);
    QVERIFY(summary(page)->isVisible());
    QCOMPARE(countrySelector(page)->caption(), LangService::t(u"setup_step_country"_s));
    // Opens both pickers while the summary is showing, so that the search for English below covers
    // their texts too.
    QTest::mouseClick(currencySelector(page), Qt::LeftButton);
    QTest::mouseClick(countrySelector(page), Qt::LeftButton);
    QTRY_VERIFY(currencyPicker(page)->isOpen() && countryPicker(page)->isOpen());

    QCOMPARE(CompletionBar::label(3), LangService::t(u"setup_step_workspace"_s));
    QCOMPARE(child<QToolButton>(page, u"setupCurrencySearchClear"_s)->accessibleName(),
             LangService::t(u"setup_clear_search"_s));
    QCOMPARE(getStarted(page)->text(), LangService::t(u"setup_get_started"_s));

    // Currency and country names stay as the catalogue and the list give them, so their words are
    // allowed one by one.
    QStringList names{u"Kenya"_s, u"Duka"_s, u"Tanzanian"_s, u"Shilling"_s, u"TZS"_s, u"TSh"_s};
    // The checker sees "Espa" in "Español": the names are allowed word by word.
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    for (const SetupChoices::LangOption& option : SetupChoices::langOptions()) {
        for (const QRegularExpressionMatch& match :
             word.globalMatch(option.nativeName + u' ' + option.englishName)) {
            names << match.captured();
        }
    }
    const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(page), names);
    // Prints the offending texts on failure, so the missing translation can be found without a
    // debugger.
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
}

// Supplies main() for this test class. The class is declared in a source file, so its generated
// meta-object code has to be included here as well.
QTEST_MAIN(TestSetupPage)
#include "tst_setup_page.moc"

void TestSetupPage::mirrorsWithTheWindow_data() {
    // Supplies the direction column that the test fetches.
    addDirectionRows();
}

// The painted parts follow the window's direction: the chosen currency's badge and the first,
// lit, steps of the bar stand at the start side.
void TestSetupPage::mirrorsWithTheWindow() {
    QFETCH(Qt::LayoutDirection, direction);
    const bool mirrored = direction == Qt::RightToLeft;
    SetupPage* page = openPage();
    // Set on the page and passed down by Qt to its children, so the selector and the bar turn
    // without being told one by one.
    page->setLayoutDirection(direction);
    // Paints onto a transparent image and leaves out the window background, so a pixel the widget
    // does not paint keeps an alpha of zero.
    const auto render = [](QWidget* widget) {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Compares colours by the sum of their channel differences: 10 in each channel gives 30 and
    // matches, 20 in two of them gives 40 and does not. The alpha limit keeps out unpainted and
    // faint edge pixels.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <
                   40 &&
               qAlpha(a) > 200;
    };

    SetupSelector* currency = currencySelector(page);
    QTRY_VERIFY(!currency->isLoading() && page->selectedCurrency());
    const QImage selector = render(currency);
    // Counts accent-coloured pixels over the full height, from the first column up to but not
    // including the last.
    const auto accentIn = [&](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < selector.height(); ++y)
                count += near(selector.pixel(x, y), SetupTheme::kAccent) ? 1 : 0;
        return count;
    };
    const int width = selector.width();
    // The badge puts more accent colour into the 60 pixels at its own edge: the left one normally,
    // the right one when mirrored.
    QCOMPARE(accentIn(width - 60, width) > accentIn(0, 60), mirrored);

    auto* bar = page->findChild<CompletionBar*>();
    // The first step is lit by the preset language and the last is dark for want of a workspace
    // name, so the two ends of the bar can be told apart.
    QVERIFY(bar && bar->isLit(0) && !bar->isLit(3));
    // Renders the bar anew on each call, so the waiting check below sees a change that is painted
    // later.
    const auto litAt = [&](int x) { return near(render(bar).pixel(x, 2), SetupTheme::kSegmentLit); };
    // Both points lie five pixels inside an edge. In a bar 300 wide they are at 5 and 294, and
    // mirroring swaps which one is the start.
    const int start = mirrored ? bar->width() - 6 : 5;
    const int end = mirrored ? 5 : bar->width() - 6;
    QTRY_VERIFY(litAt(start));
    QVERIFY(!litAt(end));
}
