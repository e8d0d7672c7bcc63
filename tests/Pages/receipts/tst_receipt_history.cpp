#include "Pages/receipts/receipt_history.h"
#include "Pages/receipts/receipt_history_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_theme.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "receipt_harness.h"
#include "support/test_backend.h"

#include <memory>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// One page request of the fake loader, answered when the test says so.
class PendingPage : public QObject {
    Q_OBJECT

public:
    PendingPage(int offset, std::optional<QString> search)
        : offset(offset)
        , search(std::move(search)) {}

    void answer(PaginatedReceipts page) {
        result = std::move(page);
        settle();
    }
    void fail(const QString& message) {
        failure = message;
        settle();
    }

    const int offset;
    const std::optional<QString> search;
    std::optional<PaginatedReceipts> result;
    QString failure;
    bool settled = false;
    bool consumed = false; // the page's request has taken the answer

signals:
    void done();

private:
    void settle() {
        settled = true;
        emit done();
    }
};

QCoro::Task<PaginatedReceipts> waitForAnswer(std::shared_ptr<PendingPage> pending) {
    if (!pending->settled)
        co_await qCoro(pending.get(), &PendingPage::done);
    pending->consumed = true;
    if (!pending->result)
        throw ReceiptServiceException(pending->failure);
    co_return *pending->result;
}

// Rows named `prefix` + number, `count` of them, as one page.
PaginatedReceipts pageOf(const QString& prefix, int count, bool hasMore, int firstId = 1) {
    PaginatedReceipts page;
    for (int i = 0; i < count; ++i)
        page.rows.append(ReceiptRecord(firstId + i, prefix + QString::number(firstId + i), 10.0 * (i + 1),
                                       QDateTime(QDate(2025, 3, 5), QTime(13, 30)), u"cash"_s));
    page.hasMore = hasMore;
    return page;
}

} // namespace

// The receipt history: pages of twenty over a real store, the buyer search with its wildcards taken
// literally, the summary, the empty and error views; and with a loader whose answers arrive in any
// order, that the newest load always wins.
class TestReceiptHistory : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<ReceiptHarness> m_harness;
    QList<std::shared_ptr<PendingPage>> m_pending;
    QTemporaryDir m_tables;

    ReceiptHistoryPage::Loader fakeLoader() {
        return [this](int offset, std::optional<QString> search) {
            auto pending = std::make_shared<PendingPage>(offset, std::move(search));
            m_pending.append(pending);
            return waitForAnswer(pending);
        };
    }

    // Answers a request and waits until the page has taken the answer (signals resume queued).
    static void answer(const std::shared_ptr<PendingPage>& pending, PaginatedReceipts page) {
        pending->answer(std::move(page));
        QVERIFY(QTest::qWaitFor([&] { return pending->consumed; }));
    }
    static void fail(const std::shared_ptr<PendingPage>& pending, const QString& message) {
        pending->fail(message);
        QVERIFY(QTest::qWaitFor([&] { return pending->consumed; }));
    }

    static QStringList shownNames(const ReceiptHistoryPage* page) {
        QStringList names;
        for (const ReceiptHistoryCard* card :
             page->findChildren<ReceiptHistoryCard*>(u"receiptHistoryCard"_s))
            names << card->record().customerName();
        return names;
    }

    static QStringList namesOf(const QList<ReceiptRecord>& rows) {
        QStringList names;
        for (const ReceiptRecord& row : rows)
            names << row.customerName();
        return names;
    }

    static QString label(const QWidget* page, const QString& name) {
        const auto* found = page->findChild<PlainLabel*>(name);
        return found ? found->text() : u"(no %1)"_s.arg(name);
    }

    // Scrolls to the end once the list's layout has made it scrollable.
    static void scrollToEnd(ReceiptHistoryPage* page) {
        QScrollBar* bar = page->findChild<QScrollArea*>(u"receiptHistoryScroll"_s)->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([bar] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
    }

    // Types as a keyboard would; keyClicks() knows only ASCII, so other letters go as their text.
    static void type(ReceiptHistoryPage* page, const QString& text) {
        auto* field = page->findChild<QLineEdit*>(u"receiptSearchField"_s);
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void issueMany(int count) {
        for (int i = 0; i < count; ++i)
            ReceiptTestSupport::issue(u"Buyer %1"_s.arg(i + 1, 2, 10, QChar(u'0')),
                                      {ReceiptItem(u"Line"_s, 1, double(i + 1))});
    }

private slots:
    void initTestCase() { ReceiptTestSupport::installEnglish(m_tables); }

    void init() {
        m_backend = std::make_unique<TestBackend>();
        registerReceiptFunctions(m_backend->backend().functions());
        m_backend->signUp(u"asha@example.com"_s);
        m_harness = std::make_unique<ReceiptHarness>();
        QVERIFY(m_harness->ready);
    }

    void cleanup() {
        m_harness.reset();
        // A request still waiting ends now, so its coroutine finishes (and finds its page gone).
        for (const auto& pending : std::as_const(m_pending))
            if (!pending->settled)
                fail(pending, u"test ended"_s);
        m_pending.clear();
        m_backend.reset();
    }

    void pagesOfTwentyLoadWhileScrolling_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("25 receipts") << 25;
        QTest::newRow("exactly 20") << 20;
    }
    void pagesOfTwentyLoadWhileScrolling() {
        QFETCH(int, count);
        issueMany(count);
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryLoading"_s)->isVisible());

        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->receipts().size(), 20);
        QCOMPARE(page->offset(), 20);
        QVERIFY(page->hasMore());
        QCOMPARE(shownNames(page).first(), u"Buyer %1"_s.arg(count)); // newest first
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryMore"_s)->isVisible());
        QCOMPARE(label(page, u"receiptCountValue"_s), u"20"_s);
        QCOMPARE(label(page, u"receiptCountCaption"_s), LangService::t(u"receipt_loaded_so_far"_s));
        QCOMPARE(label(page, u"receiptTotalCaption"_s), LangService::t(u"receipt_loaded_so_far"_s));
        double loaded = 0;
        for (int i = count; i > count - 20; --i)
            loaded += i;
        QCOMPARE(page->_totalAmount(), loaded);
        QCOMPARE(label(page, u"receiptTotalValue"_s), CurrencyProvider::notifier().fmt().format(loaded));

        scrollToEnd(page);
        QTRY_VERIFY(!page->hasMore());
        QTRY_VERIFY(!page->isLoadingMore());
        QCOMPARE(page->receipts().size(), count);
        QCOMPARE(shownNames(page).size(), count);
        QCOMPARE(shownNames(page).last(), u"Buyer 01"_s);
        QVERIFY(page->findChild<QWidget*>(u"receiptHistoryMore"_s)->isHidden());
        QCOMPARE(label(page, u"receiptCountValue"_s), QString::number(count));
        QCOMPARE(label(page, u"receiptCountCaption"_s), LangService::t(u"receipt_receipts_total"_s));
        QCOMPARE(label(page, u"receiptTotalCaption"_s), LangService::t(u"receipt_all_time"_s));
        QCOMPARE(label(page, u"receiptTotalValue"_s),
                 CurrencyProvider::notifier().fmt().format(count * (count + 1) / 2.0));
    }

    void searchesByBuyerName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QStringList all{u"Éric Bank"_s, u"back\\slash"_s,  u"axb Mart"_s,
                              u"a_b Mart"_s,  u"5000 Traders"_s, u"50% Off Store"_s};
        QTest::newRow("percent is literal") << u"50%"_s << QStringList{u"50% Off Store"_s};
        QTest::newRow("underscore is literal") << u"a_b"_s << QStringList{u"a_b Mart"_s};
        QTest::newRow("backslash is literal") << u"k\\s"_s << QStringList{u"back\\slash"_s};
        QTest::newRow("any case") << u"MART"_s << QStringList{u"axb Mart"_s, u"a_b Mart"_s};
        QTest::newRow("beyond ASCII") << u"éRIC"_s << QStringList{u"Éric Bank"_s};
        QTest::newRow("trimmed") << u"  traders "_s << QStringList{u"5000 Traders"_s};
        QTest::newRow("blanks search nothing") << u"   "_s << all;
        QTest::newRow("no match") << u"zzz"_s << QStringList();
    }
    void searchesByBuyerName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        for (const QString& name : {u"50% Off Store"_s, u"5000 Traders"_s, u"a_b Mart"_s, u"axb Mart"_s,
                                    u"back\\slash"_s, u"Éric Bank"_s})
            ReceiptTestSupport::issue(name, {ReceiptItem(u"Line"_s, 1, 1.0)});
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_COMPARE(page->receipts().size(), 6);

        type(page, typed);
        QTRY_COMPARE(namesOf(page->receipts()), found);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(shownNames(page), found);
        QVERIFY(page->findChild<QAction*>(u"receiptSearchClear"_s)->isVisible());
        if (found.isEmpty()) {
            QVERIFY(page->findChild<QWidget*>(u"receiptHistoryEmpty"_s)->isVisible());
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
        QVERIFY(LangService::t(u"receipt_history_title"_s) != u"receipt_history_title"_s);
    }

    void aFailedLoadShowsTheErrorViewAndRetries() {
        ReceiptTestSupport::issue(u"Asha"_s, {ReceiptItem(u"Line"_s, 1, 1.0)});
        m_backend->signOut();
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->error(), std::optional<QString>(ReceiptService::loadFailedMessage));
        QVERIFY(page->findChild<ErrorView*>()->isVisible());
        QCOMPARE(label(page, u"receiptHistoryErrorMessage"_s), ReceiptService::loadFailedMessage);
        auto* retry = page->findChild<QPushButton*>(u"receiptHistoryRetry"_s);
        QCOMPARE(retry->text(), LangService::t(u"receipt_try_again"_s));

        m_backend->signIn(u"asha@example.com"_s);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(shownNames(page), QStringList{u"Asha"_s});
        QVERIFY(!page->error());
    }

    void aCardOpensItsReceiptWithoutACompany() {
        ReceiptTestSupport::issue(u"Asha"_s, {ReceiptItem(u"Line"_s, 1, 1.0)}, u"card"_s, u"Corner Shop"_s);
        auto* page = m_harness->push(new ReceiptHistoryPage);
        QTRY_COMPARE(shownNames(page).size(), 1);
        ReceiptHistoryCard* card = page->findChild<ReceiptHistoryCard*>(u"receiptHistoryCard"_s);
        QCOMPARE(label(card, u"receiptHistoryPaymentLabel"_s), u"Card"_s);
        QCOMPARE(label(card, u"receiptHistoryNumber"_s), card->record().receiptNumber());
        QTest::mouseClick(card, Qt::LeftButton);
        ReceiptPage* view = m_harness->top<ReceiptPage>();
        QVERIFY(view);
        QCOMPARE(view->receiptId(), card->record().id());
        QVERIFY(view->companyName().isEmpty());
        QTRY_VERIFY(view->receipt().has_value());
        QCOMPARE(label(view, u"receiptCardIssuer"_s), u"Quenvar"_s);

        // Coming back shows the same list without a reload.
        m_harness->navigator->pop();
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
        auto* page = m_harness->push(new ReceiptHistoryPage(fakeLoader()));
        QCOMPARE(m_pending.size(), 1);
        answer(m_pending.at(0), pageOf(u"all "_s, 3, false));
        QCOMPARE(page->receipts().size(), 3);

        type(page, u"a"_s);
        QTRY_COMPARE(m_pending.size(), 2);
        QCOMPARE(m_pending.at(1)->search, std::optional<QString>(u"a"_s));
        type(page, u"b"_s);
        QTRY_COMPARE(m_pending.size(), 3);
        QCOMPARE(m_pending.at(2)->search, std::optional<QString>(u"ab"_s));

        const auto older = m_pending.at(1);
        const auto newer = m_pending.at(2);
        if (newerFirst) {
            answer(newer, pageOf(u"ab "_s, 1, false, 100));
            answer(older, pageOf(u"a "_s, 2, false, 200));
        } else {
            answer(older, pageOf(u"a "_s, 2, false, 200));
            QVERIFY(page->isLoading());
            QVERIFY(page->receipts().isEmpty());
            answer(newer, pageOf(u"ab "_s, 1, false, 100));
        }
        QVERIFY(!page->isLoading());
        QCOMPARE(shownNames(page), QStringList{u"ab 100"_s});
        QCOMPARE(page->offset(), 1);
    }

    void loadMoreOfAnOlderSearchIsDropped_data() {
        QTest::addColumn<bool>("moreAnswersLast");
        QTest::newRow("more answers after the search") << true;
        QTest::newRow("more answers before the search") << false;
    }
    void loadMoreOfAnOlderSearchIsDropped() {
        QFETCH(bool, moreAnswersLast);
        auto* page = m_harness->push(new ReceiptHistoryPage(fakeLoader()));
        answer(m_pending.at(0), pageOf(u"all "_s, 20, true));
        QVERIFY(page->hasMore());

        scrollToEnd(page);
        QCOMPARE(m_pending.size(), 2);
        QCOMPARE(m_pending.at(1)->offset, 20);
        QVERIFY(page->isLoadingMore());

        type(page, u"x"_s);
        QTRY_COMPARE(m_pending.size(), 3);
        QCOMPARE(m_pending.at(2)->offset, 0);
        QCOMPARE(m_pending.at(2)->search, std::optional<QString>(u"x"_s));
        QVERIFY(!page->isLoadingMore());

        const auto more = m_pending.at(1);
        const auto search = m_pending.at(2);
        if (moreAnswersLast) {
            answer(search, pageOf(u"x "_s, 20, true, 300));
            answer(more, pageOf(u"all "_s, 20, true, 21));
        } else {
            answer(more, pageOf(u"all "_s, 20, true, 21));
            QVERIFY(page->receipts().isEmpty());
            answer(search, pageOf(u"x "_s, 20, true, 300));
        }
        QCOMPARE(page->receipts().size(), 20);
        QCOMPARE(page->receipts().first().customerName(), u"x 300"_s);
        QCOMPARE(page->offset(), 20);
        QVERIFY(!page->isLoadingMore());

        // The next page continues the search shown.
        scrollToEnd(page);
        QTRY_COMPARE(m_pending.size(), 4);
        QCOMPARE(m_pending.at(3)->offset, 20);
        QCOMPARE(m_pending.at(3)->search, std::optional<QString>(u"x"_s));
        answer(m_pending.at(3), pageOf(u"x "_s, 2, false, 320));
        QCOMPARE(page->receipts().size(), 22);
        QVERIFY(!page->hasMore());
    }

    void aFailedFurtherPageKeepsTheList() {
        auto* page = m_harness->push(new ReceiptHistoryPage(fakeLoader()));
        answer(m_pending.at(0), pageOf(u"all "_s, 20, true));
        scrollToEnd(page);
        QCOMPARE(m_pending.size(), 2);
        fail(m_pending.at(1), u"Database error: busy"_s);
        QCOMPARE(m_harness->snackText(), u"Database error: busy"_s);
        QCOMPARE(page->receipts().size(), 20);
        QVERIFY(page->hasMore());
        QVERIFY(!page->isLoadingMore());

        // The next scroll near the end tries again.
        QScrollBar* bar = page->findChild<QScrollArea*>(u"receiptHistoryScroll"_s)->verticalScrollBar();
        bar->setValue(bar->maximum() - 10);
        QCOMPARE(m_pending.size(), 3);
        QCOMPARE(m_pending.at(2)->offset, 20);
    }

    void theSearchWaitsForTypingToStop() {
        auto* page = m_harness->push(new ReceiptHistoryPage(fakeLoader()));
        answer(m_pending.at(0), pageOf(u"all "_s, 3, false));

        type(page, u"ab"_s);
        QTRY_COMPARE(m_pending.size(), 2);
        QCOMPARE(m_pending.at(1)->search, std::optional<QString>(u"ab"_s));
        answer(m_pending.at(1), pageOf(u"ab "_s, 1, false));
        // A trailing blank or a cursor move changes no trimmed text, so nothing is asked.
        type(page, u" "_s);
        page->findChild<QLineEdit*>(u"receiptSearchField"_s)->setCursorPosition(0);
        QTest::qWait(int(2 * ReceiptTheme::searchDebounce.count()));
        QCOMPARE(m_pending.size(), 2);
        QCOMPARE(shownNames(page), QStringList{u"ab 1"_s});
    }
};

QTEST_MAIN(TestReceiptHistory)
#include "tst_receipt_history.moc"
