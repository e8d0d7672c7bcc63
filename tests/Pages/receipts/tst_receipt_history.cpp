/*
 * Drives the receipt history page in a window against a test backend and checks what it loads,
 * shows and asks for. init() signs up a user and builds the window anew for each test; a test then
 * issues receipts, pushes the page, and compares the page's own rows with the cards and labels on
 * screen. Tests about ordering go through pushHeldPage(), whose client catches reads of receipts
 * in the order they are made, and letGo() passes one answer by its index. Index 0 is the page's
 * first load, so it has to be let go before anything later can be told apart. cleanup() takes
 * these pieces down in a fixed order, because the page reads through the client and the client
 * through the backend.
 */
#include "Pages/receipts/receipt_history.h"
#include "Pages/receipts/receipt_history_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_theme.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "receipt_harness.h"
#include "support/held_backend.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>
#include <optional>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The search pattern of a read of receipts, as the service put it in the query; none without one.
std::optional<QString> searchOf(const Query& query) {
    // Column and operator must both match, so a filter on another column or with another operator
    // is passed over. The first match decides.
    for (const Filter& filter : query.filters) {
        if (filter.column == u"customer_name"_s && filter.op == FilterOp::Ilike)
            return filter.value.toString();
    }
    // Having no search is a value of its own here, so a test can tell an unfiltered read from one
    // that searches.
    return std::nullopt;
}

// Builds the expected pattern with the service's own function, so the escaping rules are not
// repeated in the tests. It is an optional like the result of searchOf(), which lets QCOMPARE take
// the two side by side.
std::optional<QString> searchFor(const QString& text) {
    return ReceiptService::_containsPattern(text);
}

} // namespace

// The receipt history: pages of twenty over a real store, the buyer search with its wildcards taken
// literally, the summary, the empty and error views; and with the store's answers let go in any
// order, that the newest load always wins.
class TestReceiptHistory : public QObject {
    Q_OBJECT

private:
    // Made anew by init(), so receipts issued in one test are not there in the next.
    std::unique_ptr<TestBackend> m_backend;
    // Holds the window and the navigator the pages are pushed on. It is the first thing cleanup()
    // resets.
    std::unique_ptr<ReceiptHarness> m_harness;
    // The fixture's store behind a client whose reads of receipts wait for the test.
    std::unique_ptr<Client> m_heldClient;
    // Not owned: the backend belongs to m_heldClient once it has been moved in. It stays null in
    // tests that never call pushHeldPage(), which is how cleanup() knows whether answers may still
    // be waiting.
    HeldBackend* m_held = nullptr;
    // The folder of the language tables, filled once by initTestCase() and used again when a test
    // switches language.
    QTemporaryDir m_tables;

    // A page that reads through the held client; receipts are still issued straight to the store.
    ReceiptHistoryPage* pushHeldPage(Clock& clock = systemClock()) {
        // The order matters: the raw pointer is taken before the move gives the backend away, and
        // holding starts before the page exists. That way the page's very first read is already
        // caught, as index 0.
        auto held = std::make_unique<HeldBackend>(m_backend->backend());
        m_held = held.get();
        m_held->hold(HeldBackend::table(u"receipts"_s));
        m_heldClient = std::make_unique<Client>(std::move(held));
        return m_harness->push(new ReceiptHistoryPage(ReceiptService(*m_heldClient), clock));
    }

    // Lets caught read `index` answer, or fail with `failure`, once its answer waits, and waits
    // until the page has taken it: the page goes on in the same event that lets the answer pass.
    void letGo(int index, const std::optional<QString>& failure = std::nullopt) {
        // The count is checked first, so answerWaits() is asked only about a read that has really
        // been caught.
        QVERIFY(QTest::qWaitFor([&] { return m_held->caught() > index && m_held->answerWaits(index); }));
        // Noted before the answer is let go; read afterwards, it might already include that answer
        // and the wait below would never end.
        const int passed = m_held->passed();
        if (failure)
            m_held->failCaught(index, *failure);
        else
            m_held->releaseCaught(index);
        QVERIFY(QTest::qWaitFor([&] { return m_held->passed() == passed + 1; }));
    }

    // Names as drawn on the cards, in the order findChildren() meets them. Tests read the first as
    // the newest receipt and the last as the oldest, so the cards have to be children in list
    // order.
    static QStringList shownNames(const ReceiptHistoryPage* page) {
        QStringList names;
        for (const ReceiptHistoryCard* card :
             page->findChildren<ReceiptHistoryCard*>(u"receiptHistoryCard"_s))
            names << card->record().customerName();
        return names;
    }

    // The same names from the page's data, to compare the rows it holds with the cards it shows.
    static QStringList namesOf(const QList<ReceiptRecord>& rows) {
        QStringList names;
        for (const ReceiptRecord& row : rows)
            names << row.customerName();
        return names;
    }

    // A label that is not there gives "(no name)" with its object name filled in, so a comparison
    // fails with a readable text instead of crashing on a null pointer. It takes any widget, so it
    // also searches within one card.
    static QString label(const QWidget* page, const QString& name) {
        const auto* found = page->findChild<PlainLabel*>(name);
        return found ? found->text() : u"(no %1)"_s.arg(name);
    }

    // Scrolls to the end once the list's layout has made it scrollable.
    static void scrollToEnd(ReceiptHistoryPage* page) {
        // Until the layout has run the maximum is 0; setting the value to it then would move
        // nothing and no further page would be asked for.
        QScrollBar* bar = page->findChild<QScrollArea*>(u"receiptHistoryScroll"_s)->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([bar] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
    }

    // Types as a keyboard would; keyClicks() knows only ASCII, so other letters go as their text.
    static void type(ReceiptHistoryPage* page, const QString& text) {
        // Keys go to the field itself and add to what it holds: typing "a" and later "b" leaves
        // "ab".
        auto* field = page->findChild<QLineEdit*>(u"receiptSearchField"_s);
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // `count` receipts to `prefix` 01, 02, …, the n-th for n; the last is the newest.
    static void issueMany(int count, const QString& prefix = u"Buyer"_s) {
        // The number is padded to two digits, so i = 8 gives "Buyer 09" for an amount of 9. As the
        // amounts differ, a total tells which receipts were added up and not only how many.
        for (int i = 0; i < count; ++i)
            ReceiptTestSupport::issue(u"%1 %2"_s.arg(prefix).arg(i + 1, 2, 10, QChar(u'0')),
                                      {ReceiptItem(u"Line"_s, 1, double(i + 1))});
    }

    // Matched by "a" and "ab", by "a" only, by neither; newest last.
    static void issueThreeBuyers() {
        for (const QString& name : {u"Zed"_s, u"Asha"_s, u"Ab Stores"_s})
            ReceiptTestSupport::issue(name, {ReceiptItem(u"Line"_s, 1, 1.0)});
    }

private slots:
    // One language for the whole run; readsInTheLanguage() switches to another through a local
    // object.
    void initTestCase() { ReceiptTestSupport::installEnglish(m_tables); }

    // The store functions are registered and the user signed up before any receipt is issued or
    // page pushed, since both depend on them. If the harness is not ready, Qt Test skips the test
    // function.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        registerReceiptFunctions(m_backend->backend().functions());
        m_backend->signUp(u"asha@example.com"_s);
        m_harness = std::make_unique<ReceiptHarness>();
        QVERIFY(m_harness->ready);
    }

    // The harness goes first and takes the pages with it, so whatever is released after that finds
    // no page to change.
    void cleanup() {
        m_harness.reset();
        // An answer still held goes now, so its coroutine finishes (and finds its page gone).
        if (m_held) {
            // Releasing only lets the answers start on their way; settle() then gives them time to
            // arrive while client and backend still exist.
            m_held->release();
            m_backend->settle();
        }
        // The held backend was built on m_backend's backend, so its client has to go before
        // m_backend does. The pointer is cleared because its object went with the client.
        m_heldClient.reset();
        m_held = nullptr;
        m_backend.reset();
    }

    // With 25, five receipts are left for the second page. With exactly 20 the first page is full,
    // so the page cannot yet know that nothing follows and has to ask once more.
    void pagesOfTwentyLoadWhileScrolling_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("25 receipts") << 25;
        QTest::newRow("exactly 20") << 20;
    }
    void pagesOfTwentyLoadWhileScrolling() {
        QFETCH(int, count);
        issueMany(count);
        auto* page = m_harness->push(new ReceiptHistoryPage);
        // Checked before the event loop runs again, so the load must have begun with the push
        // itself.
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryLoading"_s)->isVisible());

        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->receipts().size(), 20);
        QCOMPARE(page->offset(), 20);
        QVERIFY(page->hasMore());
        QCOMPARE(shownNames(page).first(), u"Buyer %1"_s.arg(count)); // newest first
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryMore"_s)->isVisible());
        // While more may follow, the tiles count only what is loaded, and their captions have to
        // say so.
        QCOMPARE(label(page, u"receiptCountValue"_s), u"20"_s);
        QCOMPARE(label(page, u"receiptCountCaption"_s), LangService::t(u"receipt_loaded_so_far"_s));
        QCOMPARE(label(page, u"receiptTotalCaption"_s), LangService::t(u"receipt_loaded_so_far"_s));
        // Adds up the twenty newest amounts: for 25 receipts 25 + 24 + … + 6 = 310, for 20
        // receipts 20 + … + 1 = 210.
        double loaded = 0;
        for (int i = count; i > count - 20; --i)
            loaded += i;
        QCOMPARE(page->_totalAmount(), loaded);
        QCOMPARE(label(page, u"receiptTotalValue"_s), CurrencyProvider::notifier().fmt().format(loaded));

        scrollToEnd(page);
        // hasMore() turns false only once the second answer is in, so this waits for the whole
        // further load and not just for its start.
        QTRY_VERIFY(!page->hasMore());
        QTRY_VERIFY(!page->isLoadingMore());
        QCOMPARE(page->receipts().size(), count);
        QCOMPARE(shownNames(page).size(), count);
        QCOMPARE(shownNames(page).last(), u"Buyer 01"_s);
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryMore"_s)->isHidden());
        QCOMPARE(label(page, u"receiptCountValue"_s), QString::number(count));
        // Now that everything is loaded, the captions change from "so far" to the full count and
        // sum.
        QCOMPARE(label(page, u"receiptCountCaption"_s), LangService::t(u"receipt_receipts_total"_s));
        QCOMPARE(label(page, u"receiptTotalCaption"_s), LangService::t(u"receipt_all_time"_s));
        // The sum of 1 to count: 325 for 25 receipts, 210 for 20.
        QCOMPARE(label(page, u"receiptTotalValue"_s),
                 CurrencyProvider::notifier().fmt().format(count * (count + 1) / 2.0));
    }

    void searchesByBuyerName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Newest first, so the reverse of the order in which the test issues them. Rows with
        // several matches follow the same order.
        const QStringList all{u"Éric Bank"_s, u"back\\slash"_s,  u"axb Mart"_s,
                              u"a_b Mart"_s,  u"5000 Traders"_s, u"50% Off Store"_s};
        // Taken as a wildcard, the percent sign would also find "5000 Traders".
        QTest::newRow("percent is literal") << u"50%"_s << QStringList{u"50% Off Store"_s};
        // Taken as a wildcard for one character, the underscore would also find "axb Mart".
        QTest::newRow("underscore is literal") << u"a_b"_s << QStringList{u"a_b Mart"_s};
        // The typed text is k\s. A backslash left as the pattern's escape character would vanish
        // from the search and look for "ks" instead.
        QTest::newRow("backslash is literal") << u"k\\s"_s << QStringList{u"back\\slash"_s};
        QTest::newRow("any case") << u"MART"_s << QStringList{u"axb Mart"_s, u"a_b Mart"_s};
        QTest::newRow("beyond ASCII") << u"éRIC"_s << QStringList{u"Éric Bank"_s};
        QTest::newRow("trimmed") << u"  traders "_s << QStringList{u"5000 Traders"_s};
        // Trimmed, this is an empty search, so all six stay listed.
        QTest::newRow("blanks search nothing") << u"   "_s << all;
        QTest::newRow("no match") << u"zzz"_s << QStringList();
    }
    void searchesByBuyerName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // Every receipt is for 1, so the total of any result equals its number of receipts; the
        // check of the total below relies on that.
        for (const QString& name : {u"50% Off Store"_s, u"5000 Traders"_s, u"a_b Mart"_s, u"axb Mart"_s,
                                    u"back\\slash"_s, u"Éric Bank"_s})
            ReceiptTestSupport::issue(name, {ReceiptItem(u"Line"_s, 1, 1.0)});
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_COMPARE(page->receipts().size(), 6);

        type(page, typed);
        QTRY_COMPARE(namesOf(page->receipts()), found);
        // The list is also empty while a search is under way, so the "no match" row could get past
        // the comparison above too early. Only after loading ends is it clear which view is shown.
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(shownNames(page), found);
        // Visible for the row of blanks too: the button follows the text in the field, not the
        // trimmed search.
        QVERIFY(page->findChild<QAction*>(u"receiptSearchClear"_s)->isVisible());
        if (found.isEmpty()) {
            QVERIFY(page->findChild<QWidget*>(u"receiptHistoryEmpty"_s)->isVisible());
            // A search without a match has its own title and subtitle, different from those of a
            // history with no receipts at all.
            QCOMPARE(label(page, u"receiptEmptyTitle"_s), LangService::t(u"receipt_no_results_found"_s));
            QCOMPARE(label(page, u"receiptEmptySubtitle"_s),
                     LangService::t(u"receipt_empty_search_subtitle"_s));
        } else {
            QCOMPARE(label(page, u"receiptCountValue"_s), QString::number(found.size()));
            QCOMPARE(label(page, u"receiptTotalValue"_s),
                     CurrencyProvider::notifier().fmt().format(found.size()));
        }

        // Clearing lists everything again at once.
        page->findChild<QAction*>(u"receiptSearchClear"_s)->trigger();
        QVERIFY(page->findChild<QLineEdit*>(u"receiptSearchField"_s)->text().isEmpty());
        QVERIFY(!page->findChild<QAction*>(u"receiptSearchClear"_s)->isVisible());
        // Looked at before any event runs, so clearing must start the load itself instead of
        // waiting for the typing pause. The row of blanks gets here too, although its trimmed text
        // was empty already.
        QVERIFY(page->isLoading());
        QTRY_COMPARE(page->receipts().size(), 6);
    }

    void withoutReceiptsShowsTheEmptyView() {
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryEmpty"_s)->isVisible());
        QCOMPARE(label(page, u"receiptEmptyTitle"_s), LangService::t(u"receipt_no_receipts_yet"_s));
        QCOMPARE(label(page, u"receiptEmptySubtitle"_s), LangService::t(u"receipt_empty_subtitle"_s));
        QCOMPARE(label(page, u"receiptHistoryTitle"_s), LangService::t(u"receipt_history_title"_s));
        // The checks above have the same lookup on both sides, so they would also hold if it
        // merely handed back the key. This one shows that a real text was found.
        QVERIFY(LangService::t(u"receipt_history_title"_s) != u"receipt_history_title"_s);
    }

    void aFailedLoadShowsTheErrorViewAndRetries() {
        // Issued while still signed in, so that the retry later has something to list.
        ReceiptTestSupport::issue(u"Asha"_s, {ReceiptItem(u"Line"_s, 1, 1.0)});
        m_backend->signOut();
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->error(), std::optional<QString>(ReceiptService::loadFailedMessage));
        QVERIFY(page->findChild<ErrorView*>()->isVisible());
        QCOMPARE(label(page, u"receiptHistoryErrorMessage"_s), ReceiptService::loadFailedMessage);
        auto* retry = page->findChild<QPushButton*>(u"receiptHistoryRetry"_s);
        QCOMPARE(retry->text(), LangService::t(u"receipt_try_again"_s));

        // Signs in as the same user again, the one who issued the receipt; the retry button alone
        // would only fail once more.
        m_backend->signIn(u"asha@example.com"_s);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(shownNames(page), QStringList{u"Asha"_s});
        // A load that succeeds also has to clear the earlier error.
        QVERIFY(!page->error());
    }

    // The list in Hindi and Arabic; a card's number and date in the digits of its amount.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addRow("Hindi, rupees") << u"hi"_s << u"en_IN"_s;
        // Language and money format vary apart from each other: with en_IN the figures stay 0 to 9
        // even under Arabic texts, with ar_SA they become Arabic-Indic digits.
        QTest::addRow("Arabic, rupees") << u"ar"_s << u"en_IN"_s;
        QTest::addRow("Arabic, riyals") << u"ar"_s << u"ar_SA"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        // Made before the page, so the page builds its texts in this language, and kept as a named
        // local so that it lasts until the test ends.
        const ReceiptTestSupport::ShownIn shown(m_tables, code, locale);
        const QLocale figures(locale);
        ReceiptTestSupport::issue(u"Asha"_s, {ReceiptItem(u"Scarf"_s, 2, 14.9)}, u"card"_s);
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_COMPARE(shownNames(page).size(), 1);

        // Collects shown texts that still have words in Latin letters; the buyer's name is exempt
        // because it is data. What is left over becomes the failure message.
        const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(page), {u"Asha"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        ReceiptHistoryCard* card = page->findChild<ReceiptHistoryCard*>(u"receiptHistoryCard"_s);
        const ReceiptRecord& record = card->record();
        // The expected text is the record's own date and time with only the digits exchanged, so
        // the words and the separator have to match as well.
        QCOMPARE(
            label(card, u"receiptHistoryDate"_s),
            LangService::withDigitsOf(record.formattedDate() + u"  ·  "_s + record.formattedTime(), figures));
        QCOMPARE(label(card, u"receiptHistoryNumber"_s),
                 LangService::withDigitsOf(record.receiptNumber(), figures));
        QCOMPARE(label(card, u"receiptHistoryPaymentLabel"_s), LangService::t(u"receipt_pay_card"_s));
    }

    void aCardOpensItsReceiptWithItsCompany() {
        ReceiptTestSupport::issue(u"Asha"_s,
                                  {ReceiptItem(u"Scarf"_s, 2, 14.9), ReceiptItem(u"Hat"_s, 1, 39.99)},
                                  u"card"_s, u"Corner Shop"_s);
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_COMPARE(shownNames(page).size(), 1);
        ReceiptHistoryCard* card = page->findChild<ReceiptHistoryCard*>(u"receiptHistoryCard"_s);
        // A receipt's own total is shown exactly; the summary tile keeps whole units.
        QCOMPARE(label(card, u"receiptHistoryTotal"_s), u"₹69.79"_s);
        // The exact sum is 2 × 14.90 + 39.99 = 69.79, which rounds to 70 on the tile.
        QCOMPARE(label(page, u"receiptTotalValue"_s), u"₹70"_s);
        QCOMPARE(label(card, u"receiptHistoryPaymentLabel"_s), u"Card"_s);
        QCOMPARE(label(card, u"receiptHistoryNumber"_s), card->record().receiptNumber());
        // The click opens the view before it returns, so the top page can be looked up without
        // waiting.
        QTest::mouseClick(card, Qt::LeftButton);
        ReceiptPage* view = m_harness->top<ReceiptPage>();
        QVERIFY(view);
        QCOMPARE(view->receiptId(), card->record().id());
        // The history hands over no company, so the name on the card further down can only come
        // from the stored receipt.
        QVERIFY(view->companyName().isEmpty());
        QTRY_VERIFY(view->receipt().has_value());
        // The issuer was kept with the receipt, so the card and the shared picture name it.
        QCOMPARE(label(view, u"receiptCardIssuer"_s), u"Corner Shop"_s);
        QCOMPARE(label(view, u"receiptCardFooter"_s), u"Thank you for choosing Corner Shop"_s);

        // Coming back shows the same list without a reload.
        m_harness->navigator->pop();
        // It must be the very same page object, and not loading; a page built anew would fail one
        // or the other.
        QCOMPARE(m_harness->top<ReceiptHistoryPage>(), page);
        QVERIFY(!page->isLoading());
    }

    void aNewerSearchWinsOverAnOlderAnswer_data() {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("newer answers first") << true;
        QTest::newRow("older answers first") << false;
    }
    void aNewerSearchWinsOverAnOlderAnswer() {
        QFETCH(bool, newerFirst);
        issueThreeBuyers();
        auto* page = pushHeldPage();
        // Already caught when push() returns, since the page starts its first load straight away.
        QCOMPARE(m_held->caught(), 1);
        letGo(0);
        QCOMPARE(page->receipts().size(), 3);

        type(page, u"a"_s);
        // Waiting for this request before typing on keeps the two searches apart; typed without a
        // pause, both letters would end up in one.
        QTRY_COMPARE(m_held->caught(), 2);
        QCOMPARE(searchOf(m_held->caughtQuery(1)), searchFor(u"a"_s));
        type(page, u"b"_s);
        QTRY_COMPARE(m_held->caught(), 3);
        QCOMPARE(searchOf(m_held->caughtQuery(2)), searchFor(u"ab"_s));

        const int older = 1;
        const int newer = 2;
        if (newerFirst) {
            // The older answer holds two names, Asha and Ab Stores, and arrives when the list is
            // already complete. It has to leave no trace.
            letGo(newer);
            letGo(older);
        } else {
            letGo(older);
            // The older answer neither ends the loading nor fills the list, since the search for
            // "ab" is still open.
            QVERIFY(page->isLoading());
            QVERIFY(page->receipts().isEmpty());
            letGo(newer);
        }
        QVERIFY(!page->isLoading());
        QCOMPARE(shownNames(page), QStringList{u"Ab Stores"_s});
        // Counts only the row of the winning answer; rows taken from the older one would push it
        // higher.
        QCOMPARE(page->offset(), 1);
    }

    void loadMoreOfAnOlderSearchIsDropped_data() {
        QTest::addColumn<bool>("moreAnswersLast");
        QTest::newRow("more answers after the search") << true;
        QTest::newRow("more answers before the search") << false;
    }
    void loadMoreOfAnOlderSearchIsDropped() {
        QFETCH(bool, moreAnswersLast);
        // Twenty-two found by "x" under three newer that are not, so each list has its own pages.
        issueMany(22, u"Xavier"_s);
        issueMany(3);
        auto* page = pushHeldPage();
        letGo(0);
        QVERIFY(page->hasMore());
        QCOMPARE(page->receipts().first().customerName(), u"Buyer 03"_s);

        scrollToEnd(page);
        // Scrolling asks for the next page at once, with no pause as in typing, so no wait is
        // needed.
        QCOMPARE(m_held->caught(), 2);
        QCOMPARE(m_held->caughtQuery(1).rangeFrom, std::optional<qint64>(20));
        QVERIFY(!searchOf(m_held->caughtQuery(1)));
        QVERIFY(page->isLoadingMore());

        type(page, u"x"_s);
        QTRY_COMPARE(m_held->caught(), 3);
        QCOMPARE(m_held->caughtQuery(2).rangeFrom, std::optional<qint64>(0));
        QCOMPARE(searchOf(m_held->caughtQuery(2)), searchFor(u"x"_s));
        // The further page has not been answered yet, but it belongs to a list no longer shown, so
        // the new search ends that state.
        QVERIFY(!page->isLoadingMore());

        const int more = 1;
        const int search = 2;
        if (moreAnswersLast) {
            letGo(search);
            letGo(more);
        } else {
            letGo(more);
            QVERIFY(page->receipts().isEmpty());
            letGo(search);
        }
        // Had the five rows of the dropped page been added, there would be 25 here and the offset
        // would have moved too.
        QCOMPARE(page->receipts().size(), 20);
        QCOMPARE(page->receipts().first().customerName(), u"Xavier 22"_s);
        QCOMPARE(page->offset(), 20);
        QVERIFY(!page->isLoadingMore());

        // The next page continues the search shown.
        scrollToEnd(page);
        QTRY_COMPARE(m_held->caught(), 4);
        // Starts at the search's own offset; the two rows it brings, Xavier 02 and 01, are fewer
        // than a page and so end the list.
        QCOMPARE(m_held->caughtQuery(3).rangeFrom, std::optional<qint64>(20));
        QCOMPARE(searchOf(m_held->caughtQuery(3)), searchFor(u"x"_s));
        letGo(3);
        QCOMPARE(page->receipts().size(), 22);
        QCOMPARE(page->receipts().last().customerName(), u"Xavier 01"_s);
        QVERIFY(!page->hasMore());
    }

    void aFailedFurtherPageKeepsTheList() {
        issueMany(25);
        auto* page = pushHeldPage();
        letGo(0);
        scrollToEnd(page);
        QCOMPARE(m_held->caught(), 2);
        letGo(1, u"busy"_s);
        QCOMPARE(m_harness->snackText(), ReceiptService::databaseErrorPrefix + u"busy"_s);
        QCOMPARE(page->receipts().size(), 20);
        // The page stays open to another try: there is still more, and nothing is marked as
        // loading.
        QVERIFY(page->hasMore());
        QVERIFY(!page->isLoadingMore());

        // The next scroll near the end tries again.
        QScrollBar* bar = page->findChild<QScrollArea*>(u"receiptHistoryScroll"_s)->verticalScrollBar();
        // A scroll bar reports only a changed value, so setting the maximum again could go
        // unnoticed. Ten short of it is a change and still near enough to the end.
        bar->setValue(bar->maximum() - 10);
        QCOMPARE(m_held->caught(), 3);
        // From 20 again: the failed read did not move the offset, so no receipts are skipped.
        QCOMPARE(m_held->caughtQuery(2).rangeFrom, std::optional<qint64>(20));
        letGo(2);
        QCOMPARE(page->receipts().size(), 25);
    }

    void theSearchWaitsForTypingToStop() {
        issueThreeBuyers();
        // Time moves only when the test advances it, so the length of the pause does not depend on
        // how fast the test runs.
        ManualClock clock;
        auto* page = pushHeldPage(clock);
        letGo(0);

        type(page, u"ab"_s);
        // Typing alone asks nothing; the pause after it does.
        QCoreApplication::processEvents();
        // Still just the first load, although events have been handled since the typing.
        QCOMPARE(m_held->caught(), 1);
        clock.advance(ReceiptTheme::searchDebounce);
        // Two letters, one request: the pause counts from the last key.
        QTRY_COMPARE(m_held->caught(), 2);
        QCOMPARE(searchOf(m_held->caughtQuery(1)), searchFor(u"ab"_s));
        letGo(1);
        // A trailing blank or a cursor move changes no trimmed text, so nothing is asked.
        type(page, u" "_s);
        page->findChild<QLineEdit*>(u"receiptSearchField"_s)->setCursorPosition(0);
        // Twice the pause, so a search waiting to start would have been sent by now.
        clock.advance(2 * ReceiptTheme::searchDebounce);
        QCoreApplication::processEvents();
        QCOMPARE(m_held->caught(), 2);
        QCOMPARE(shownNames(page), QStringList{u"Ab Stores"_s});
    }
};

// The class is declared in a .cpp, so the moc code has to be included below it for its slots to be
// found.
QTEST_MAIN(TestReceiptHistory)
#include "tst_receipt_history.moc"
