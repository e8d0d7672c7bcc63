/*
 * Checks the all-records page against a real embedded store: searching, reading in pages, painting
 * rows, and deleting or editing records while the records page lies beneath it. Tests that need
 * both pages go through openAll, which creates six sales and reaches the second page by its
 * see-all button; the others push the page straight onto the navigator. Input is sent to the
 * list's viewport at positions worked out from the model, because the rows are drawn by a
 * delegate. Loading, saving and deleting finish later, so the tests poll with QTRY macros before
 * comparing lists, header texts, totals and the store itself.
 */
#include "Pages/records/all_records_model.h"
#include "Pages/records/all_records_page.h"
#include "Pages/records/record_entry_sheet.h"
#include "Pages/records/record_row_delegate.h"
#include "Pages/records/records_theme.h"
#include "providers/currency_provider.h"
#include "records_driver.h"

#include <algorithm>
#include <tuple>

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace RecordsDriver;

namespace {

// Formats with the application's shared currency notifier, so an expected text follows the same
// locale and symbol settings as the pages.
QString money(double amount) {
    return CurrencyProvider::notifier().fmt().format(amount);
}

// Noon leaves twelve hours to midnight on both sides, so the record stays on the intended local
// day.
QDateTime daysAgo(int days) {
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0));
}

// Gives null when the page has no list of that name; the helpers below use the result without
// checking it.
QListView* listOf(const AllRecordsPage* all) {
    return all->findChild<QListView*>(u"allRecordsList"_s);
}

// The ids of the rows the list shows, top to bottom.
QStringList listIds(const AllRecordsPage* all) {
    // While the empty state is visible the answer is an empty list, whatever the page still holds.
    // isVisible() is true only when the parents are shown too, so the page has to sit in a shown
    // window.
    return all->findChild<QWidget*>(u"allRecordsEmpty"_s)->isVisible() ? QStringList{} : ids(all->records());
}

// Where the list shows the record, in its viewport.
QRect rowRect(const AllRecordsPage* all, const QString& id) {
    // The row comes from the model and the geometry from the view. An unknown id gives a negative
    // row and so a null rectangle, whose isValid() is false; the delete test relies on that.
    const auto* model = qobject_cast<const AllRecordsModel*>(listOf(all)->model());
    const int at = model->rowOf(id);
    return at < 0 ? QRect() : listOf(all)->visualRect(model->index(at));
}

// A drag from the row's end toward its start, past the threshold.
void swipeInList(AllRecordsPage* all, const QString& id) {
    const QRect r = rowRect(all, id);
    // One step sends the whole distance in a single move event. On a row 400 pixels wide the
    // pointer travels 280 to the left, starting 10 pixels inside the right edge.
    drag(listOf(all)->viewport(), QPoint(r.right() - 10, r.center().y()), QPoint(-int(r.width() * 0.7), 0),
         1);
}

void tapRow(AllRecordsPage* all, const QString& id) {
    // The click lands 30 pixels in from the left edge at mid height, far from the end of the row
    // where a swipe starts.
    const QRect r = rowRect(all, id);
    QTest::mouseClick(listOf(all)->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
}

} // namespace

// The all-records page: its search, its header, and edits and deletes through the records page,
// whose list, totals and messages follow; an edit saved here also changes this page's copy, and a
// delete that failed comes back on top of both pages.
class TestAllRecordsPage : public QObject {
    Q_OBJECT

private:
    // Six sales on a records page and the all-records page its see-all button opened.
    struct Opened {
        RecordsPage* page = nullptr;
        AllRecordsPage* all = nullptr;
        QList<Record> made; // newest first
    };

    // Makes the sales, shows the records page, then opens the all-records page as a user would.
    // `all` stays null until the navigator has really arrived there.
    Opened openAll(Account& account, Window& window) {
        Opened opened;
        // Item 0 is worth 100 and is five days old, Item 4 is worth 500 and dates from yesterday,
        // and Item 5 is worth 600 and keeps its real creation time, because an invalid date leaves
        // the store's value alone. Prepending puts Item 5 at index 0, and the sum is 2100.
        for (int i = 0; i < 6; ++i)
            opened.made.prepend(account.sale(account.personal, u"Item %1"_s.arg(i), 100 * (i + 1),
                                             i == 5 ? QDateTime() : daysAgo(5 - i), u"note %1"_s.arg(i)));
        opened.page = new RecordsPage(account.personal, false);
        window.navigator->push(opened.page, Navigator::Transition::None);
        // The test macros leave their function with a plain return, which a function returning
        // Opened cannot contain, so they run inside a lambda. A failed check ends only the lambda.
        [&] {
            QTRY_VERIFY(!opened.page->isLoading());
            auto* seeAll = opened.page->findChild<QWidget*>(u"salesSection"_s)
                               ->findChild<QPushButton*>(u"seeAllButton"_s);
            QVERIFY(seeAll);
            QTest::mouseClick(seeAll, Qt::LeftButton);
            // The assignment is evaluated again at each poll, so `all` holds the result of the
            // last look at the current route.
            QTRY_VERIFY((opened.all = qobject_cast<AllRecordsPage*>(window.navigator->current())));
        }();
        return opened;
    }

private slots:
    void initTestCase() { LangService::reset(); }
    // Delivers pending deleteLater() requests now, so widgets left by one test are gone before the
    // next one begins.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The letters stand for the records that search() makes: a is Tea at 1500, b is Éclair at 250,
    // c is Rent at 80 and d is Tea leaves at 12.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addRow("nothing typed") << QString() << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        QTest::addRow("blanks only") << u"   "_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        // The blanks around the word are ignored. Record c is found by its note, "for the tea
        // shop", since its label is Rent.
        QTest::addRow("label, any case") << u" TEA "_s << QStringList{u"a"_s, u"c"_s, u"d"_s};
        QTest::addRow("note only") << u"rush"_s << QStringList{u"a"_s};
        QTest::addRow("beyond ASCII") << u"ÉCLAIR"_s << QStringList{u"b"_s};
        QTest::addRow("amount as shown") << u"1,500"_s << QStringList{u"a"_s};
        // The amount is matched as it is displayed, with its grouping comma, so the bare digits
        // find nothing.
        QTest::addRow("digits without grouping") << u"1500"_s << QStringList{};
        QTest::addRow("symbol and amount") << u"₹250"_s << QStringList{u"b"_s};
        QTest::addRow("no match") << u"zzz"_s << QStringList{};
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Account account;
        // Made oldest first, so the list shows a, b, c, d.
        const QList<std::tuple<QString, double, std::optional<QString>>> made{
            {u"Tea leaves"_s, 12, std::nullopt},
            {u"Rent"_s, 80, u"for the tea shop"_s},
            {u"Éclair"_s, 250, std::nullopt},
            {u"Tea"_s, 1500, u"Morning rush"_s}};
        // Ids are only known once the store has created the records, so this maps each one back to
        // its letter.
        QHash<QString, QString> name;
        const QStringList keys{u"d"_s, u"c"_s, u"b"_s, u"a"_s};
        // The dates run from ten to seven days ago, so the last entry, Tea, is the newest and
        // heads the list.
        for (qsizetype i = 0; i < made.size(); ++i) {
            const auto& [item, amount, note] = made.at(i);
            name.insert(account.sale(account.personal, item, amount, daysAgo(10 - int(i)), note).id(),
                        keys.at(i));
        }
        Window window;
        // The count and the sum are handed in rather than worked out from the rows read: 12 + 80 +
        // 250 + 1500 is 1842, or 184200 cents.
        auto* all = new AllRecordsPage(u"Sales"_s, RecordsTheme::Icon::sale, RecordsTheme::Colour::sale,
                                       RecordsService(account.store.client()), account.personal, u"sale"_s, 4,
                                       Money::fromCents(184200), {}, {}, {});
        window.navigator->push(all, Navigator::Transition::None);
        // Watches the model until the test ends and reports as a failure a row change whose
        // signals and contents disagree. It is attached before typing, so the changes a search
        // causes are covered.
        QAbstractItemModelTester tester(listOf(all)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(all->findChild<QLineEdit*>(u"allRecordsSearch"_s)->placeholderText(),
                 LangService::t(u"record_search"_s) + u" sales…"_s);
        // The full list has to be in before typing starts, or the first read could be mistaken for
        // the search result.
        QTRY_COMPARE(all->records().size(), 4);
        // Typed key by key where the test's keyboard has the keys; the symbol arrives as one insertion.
        auto* search = all->findChild<QLineEdit*>(u"allRecordsSearch"_s);
        if (std::all_of(query.cbegin(), query.cend(), [](QChar c) { return c.unicode() < 0x100; }))
            QTest::keyClicks(search, query);
        else
            search->insert(query);
        QCOMPARE(all->query(), query);
        // The store is asked once the typing pauses.
        QTRY_COMPARE(all->appliedQuery(), query);
        // Both waits are needed, in this order: before the typing pause ends the page may still be
        // idle from its first read, and once the query is applied its answer may still be on the
        // way.
        QTRY_VERIFY(!all->isLoading());
        QStringList shown;
        for (const QString& id : listIds(all))
            shown.append(name.value(id));
        QCOMPARE(shown, found);
        // The message quotes the query exactly as typed.
        if (found.isEmpty()) {
            QCOMPARE(text(all, u"allRecordsEmptyText"_s),
                     LangService::t(u"record_no_results_for"_s) + u" \""_s + query + u"\""_s);
        } else {
            QVERIFY(!all->findChild<QWidget*>(u"allRecordsEmpty"_s)->isVisible());
        }
        // Count and sum cover the whole section, whatever the search keeps.
        QCOMPARE(text(all, u"allRecordsSummary"_s), LangService::plural(u"record_entries_count"_s, 4) +
                                                        u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                        u" "_s + money(1842));
    }

    // The list reads a page at a time and the next one only when scrolled near its end.
    void readsInPages() {
        Account account;
        // Two full pages and a short one of five rows, so the end is reached only with the third
        // read.
        const int made = AllRecordsPage::kPageSize * 2 + 5;
        // Writes the rows straight into the store in one blocking call. Times are in microseconds
        // and each row is a minute older than the one before, so Item 0 is the newest and the last
        // item the oldest.
        account.store.backend().store().runBlocking([&](StoreConnection& c) {
            for (int i = 0; i < made; ++i)
                c.exec(u"INSERT INTO records (user_id, workspace_id, type, item_name, amount, created_at) "
                       "VALUES (?, ?, 'sale', ?, ?, ?)"_s,
                       {account.userId, account.personal, u"Item %1"_s.arg(i), 1.0 + i,
                        (QDateTime::currentMSecsSinceEpoch() - qint64(i) * 60000) * 1000});
        });
        Window window;
        auto* all = new AllRecordsPage(u"Sales"_s, RecordsTheme::Icon::sale, RecordsTheme::Colour::sale,
                                       RecordsService(account.store.client()), account.personal, u"sale"_s,
                                       made, Money(), {}, {}, {});
        window.navigator->push(all, Navigator::Transition::None);
        QTRY_COMPARE(all->records().size(), AllRecordsPage::kPageSize);
        QTRY_VERIFY(!all->isLoading());
        QCOMPARE(all->records().first().itemName(), std::optional<QString>(u"Item 0"_s));
        // Nothing more is read while the view is far from the end.
        QCoreApplication::processEvents();
        QCOMPARE(all->records().size(), AllRecordsPage::kPageSize);
        QListView* list = listOf(all);
        // The scroll range grows with each page that arrives, so one jump to the end would fetch
        // only the next page. The lambda therefore scrolls to the current maximum again at every
        // poll until all rows are there.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
                return all->records().size() == made;
            }(),
            20000);
        QTRY_VERIFY(!all->hasMore());
        // The oldest row in last place, together with the exact count, shows that the reads joined
        // up in order.
        QCOMPARE(all->records().last().itemName(), std::optional<QString>(u"Item %1"_s.arg(made - 1)));
    }

    // A row is painted with the texts the records page's row shows.
    void rowsShowTheirTexts() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        QListView* list = listOf(o.all);
        QTRY_COMPARE(o.all->records().size(), 6);
        const QModelIndex first = list->model()->index(0, 0);
        QCOMPARE(first.data().toString(), o.made.at(0).label());
        auto* delegate = qobject_cast<RecordRowDelegate*>(list->itemDelegate());
        QVERIFY(delegate);
        // There are no child widgets to look up in a painted row, so the delegate's own rectangles
        // are checked to lie inside it.
        const QRect row = list->visualRect(first);
        QVERIFY(row.contains(delegate->amountRect(row, o.made.at(0), Qt::LeftToRight)));
        QVERIFY(row.contains(RecordRowDelegate::deleteRect(row, Qt::LeftToRight)));
    }

    void anEmptyListSaysSo() {
        Window window;
        Account account;
        auto* all = new AllRecordsPage(u"Sales"_s, RecordsTheme::Icon::sale, RecordsTheme::Colour::sale,
                                       RecordsService(account.store.client()), account.personal, u"sale"_s, 0,
                                       Money(), {}, {}, {});
        window.navigator->push(all, Navigator::Transition::None);
        // With no search text the empty state says that there are no records yet, not that a query
        // found nothing.
        QTRY_COMPARE(text(all, u"allRecordsEmptyText"_s), LangService::t(u"record_no_records_yet"_s));
        QCOMPARE(text(all, u"allRecordsTitle"_s), LangService::t(u"record_all"_s) + u" Sales"_s);
    }

    void aDeleteHereLeavesBothPages() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        QTRY_COMPARE(ids(o.all->records()), ids(o.made));
        QCOMPARE(text(o.all, u"allRecordsSummary"_s), LangService::plural(u"record_entries_count"_s, 6) +
                                                          u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                          u" "_s + money(2100));
        const Record target = o.made.at(0); // today's, 600
        // Only the sale of 600 was made today, so the records page shows 600 as revenue although
        // all six sum to 2100.
        QTRY_COMPARE(text(o.page, u"revenueAmount"_s), money(600));
        swipeInList(o.all, target.id());
        QMessageBox* box = nullptr;
        // The swipe only raises the question; the record goes once it is answered with yes.
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(o.all->records().size(), 5);
        QCOMPARE(text(o.all, u"allRecordsSummary"_s), LangService::plural(u"record_entries_count"_s, 5) +
                                                          u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                          u" "_s + money(1500));
        // The model no longer knows the id, so there is no rectangle for it.
        QVERIFY(!rowRect(o.all, target.id()).isValid());
        // The records page keeps the newest it showed, less the deleted one, and counts five.
        QCOMPARE(ids(o.page->records()), ids(o.made.mid(1, 4)));
        // The totals count all five sales left, 2100 - 600 = 1500, while the page itself lists
        // only four: it had shown the newest five and does not pull in Item 0 to fill the gap.
        QCOMPARE(o.page->totals().salesCount, 5);
        QCOMPARE(o.page->totals().sales, Money::fromCents(150000));
        // The revenue falls to zero because today's only sale is gone. The figure may arrive after
        // the list has changed, so it is polled.
        QTRY_COMPARE(text(o.page, u"revenueAmount"_s), money(0));
        // Asks the store itself, which proves that the delete went further than the two pages.
        QCOMPARE(ids(await(RecordsService(account.store.client()).getRecords(account.personal))),
                 ids(o.made.mid(1)));
    }

    void aFailedDeleteComesBackOnTopOfBothPages() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        // A record from the middle, so that its return to the top can be told apart from never
        // having moved.
        const Record target = o.made.at(3);
        QTRY_COMPARE(o.all->records().size(), 6);
        // Signing out makes the delete fail. It has to come after both pages have loaded.
        account.store.signOut();
        // The delete button of the row, as a click.
        const QRect r = rowRect(o.all, target.id());
        QTest::mouseClick(listOf(o.all)->viewport(), Qt::LeftButton, {},
                          RecordRowDelegate::deleteRect(r, Qt::LeftToRight).center());
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        // The error message marks the end of the failed delete, so what follows can be compared
        // without waiting.
        QTRY_COMPARE(snackKind(o.all), u"floatingError"_s);
        QCOMPARE(snackText(o.all), LangService::t(u"error_could_not_delete_record"_s));
        QCOMPARE(o.all->records().first().id(), target.id());
        QCOMPARE(o.all->records().size(), 6);
        QCOMPARE(listIds(o.all).first(), target.id());
        QCOMPARE(o.page->records().first().id(), target.id());
        QCOMPARE(o.page->records().size(), 5);
        // The total is back to six, while the list on the records page again holds its five rows.
        QCOMPARE(o.page->totals().salesCount, 6);
    }

    void anEditHereUpdatesThisPageToo() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        // The third newest, Item 3 at 400, which is among the five rows the records page shows and
        // so can be checked on both pages.
        const Record target = o.made.at(2);
        QTRY_COMPARE(o.all->records().size(), 6);
        tapRow(o.all, target.id());
        RecordEntrySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        // The sheet opens above this page and works on the records page.
        QCOMPARE(window.navigator->current(), o.all);
        auto* name = sheet->findChild<QLineEdit*>(u"sheetName"_s);
        name->selectAll();
        QTest::keyClicks(name, u"Renamed"_s);
        auto* amount = sheet->findChild<QLineEdit*>(u"sheetAmount"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"444.4"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        // The sheet closes only after a successful save, so its absence means the new values have
        // been taken over.
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        QCOMPARE(snackText(o.all), LangService::t(u"record_sale_updated"_s));

        // An edit leaves the record at its old position.
        QCOMPARE(ids(o.all->records()), ids(o.made));
        QCOMPARE(o.all->records().at(2).amount(), 444.4);
        QCOMPARE(o.all->records().at(2).itemName(), std::optional<QString>(u"Renamed"_s));
        QCOMPARE(listOf(o.all)->model()->index(2, 0).data().toString(), u"Renamed"_s);
        QCOMPARE(o.page->records().at(2).amount(), 444.4);

        // Reopened, it shows what was saved, so saving again writes nothing old back.
        tapRow(o.all, target.id());
        // The first sheet is closed, so the pointer has to be fetched anew before it is used.
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetName"_s)->text(), u"Renamed"_s);
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetAmount"_s)->text(), u"444.4"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        // The store returns the newest first as well, so the edited record is at index 2 there
        // too.
        const Record saved = await(RecordsService(account.store.client()).getRecords(account.personal)).at(2);
        QCOMPARE(saved.amount(), 444.4);
        QCOMPARE(saved.itemName(), std::optional<QString>(u"Renamed"_s));
    }

    void theBackButtonLeaves() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        QTest::mouseClick(o.all->findChild<QToolButton*>(u"allRecordsBack"_s), Qt::LeftButton);
        // The page underneath has to be the same object that was pushed at the start, not a fresh
        // one.
        QTRY_COMPARE(window.navigator->current(), o.page);
    }
};

// The test class is declared in this source file, so the generated meta-object code has to be
// included after it.
QTEST_MAIN(TestAllRecordsPage)
#include "tst_all_records_page.moc"
