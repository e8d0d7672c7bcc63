#include "Pages/records/all_records_page.h"
#include "Pages/records/record_entry_sheet.h"
#include "Pages/records/records_theme.h"
#include "providers/currency_provider.h"
#include "records_driver.h"

#include <algorithm>

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace RecordsDriver;

namespace {

QString money(double amount) {
    return CurrencyProvider::notifier().fmt().format(amount);
}

QDateTime daysAgo(int days) {
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0));
}

Record local(const QString& id, const QString& item, double amount, const std::optional<QString>& note,
             const QString& type = u"sale"_s) {
    return Record(id, u"u-1"_s, type, item, item, amount, note, QDateTime::currentDateTime());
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

    Opened openAll(Account& account, Window& window) {
        Opened opened;
        for (int i = 0; i < 6; ++i)
            opened.made.prepend(account.sale(account.personal, u"Item %1"_s.arg(i), 100 * (i + 1),
                                             i == 5 ? QDateTime() : daysAgo(5 - i), u"note %1"_s.arg(i)));
        opened.page = new RecordsPage(account.personal, false);
        window.navigator->push(opened.page, Navigator::Transition::None);
        [&] {
            QTRY_VERIFY(!opened.page->isLoading());
            auto* seeAll = opened.page->findChild<QWidget*>(u"salesSection"_s)
                               ->findChild<QPushButton*>(u"seeAllButton"_s);
            QVERIFY(seeAll);
            QTest::mouseClick(seeAll, Qt::LeftButton);
            QTRY_VERIFY((opened.all = qobject_cast<AllRecordsPage*>(window.navigator->current())));
        }();
        return opened;
    }

private slots:
    void initTestCase() { LangService::reset(); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addRow("nothing typed") << QString() << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        QTest::addRow("blanks only") << u"   "_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        QTest::addRow("label, any case") << u" TEA "_s << QStringList{u"a"_s, u"c"_s, u"d"_s};
        QTest::addRow("note only") << u"rush"_s << QStringList{u"a"_s};
        QTest::addRow("beyond ASCII") << u"ÉCLAIR"_s << QStringList{u"b"_s};
        QTest::addRow("amount as shown") << u"1,500"_s << QStringList{u"a"_s};
        QTest::addRow("digits without grouping") << u"1500"_s << QStringList{};
        QTest::addRow("symbol and amount") << u"₹250"_s << QStringList{u"b"_s};
        QTest::addRow("no match") << u"zzz"_s << QStringList{};
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QList<Record> records{local(u"a"_s, u"Tea"_s, 1500, u"Morning rush"_s),
                                    local(u"b"_s, u"Éclair"_s, 250, std::nullopt),
                                    local(u"c"_s, u"Rent"_s, 80, u"for the tea shop"_s, u"expense"_s),
                                    local(u"d"_s, u"Tea leaves"_s, 12, std::nullopt)};
        Window window;
        auto* all = new AllRecordsPage(u"Sales"_s, RecordsTheme::Icon::sale, RecordsTheme::Colour::sale,
                                       records, {}, {}, {});
        window.navigator->push(all, Navigator::Transition::None);
        QCOMPARE(all->findChild<QLineEdit*>(u"allRecordsSearch"_s)->placeholderText(),
                 LangService::t(u"record_search"_s) + u" sales…"_s);
        // Typed key by key where the test's keyboard has the keys; the symbol arrives as one insertion.
        auto* search = all->findChild<QLineEdit*>(u"allRecordsSearch"_s);
        if (std::all_of(query.cbegin(), query.cend(), [](QChar c) { return c.unicode() < 0x100; }))
            QTest::keyClicks(search, query);
        else
            search->insert(query);
        QCOMPARE(all->query(), query);
        QCOMPARE(ids(all->filtered()), found);
        QCOMPARE(rowIds(all), found);
        if (found.isEmpty()) {
            QCOMPARE(text(all, u"allRecordsEmptyText"_s),
                     LangService::t(u"record_no_results_for"_s) + u" \""_s + query + u"\""_s);
        } else {
            QVERIFY(!all->findChild<QWidget*>(u"allRecordsEmpty"_s));
        }
        // Count and sum cover the whole copy, whatever the search keeps.
        QCOMPARE(text(all, u"allRecordsSummary"_s), u"4 "_s + LangService::t(u"record_entries"_s) +
                                                        u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                        u" "_s + money(1842));
    }

    void anEmptyListSaysSo() {
        Window window;
        auto* all = new AllRecordsPage(u"Sales"_s, RecordsTheme::Icon::sale, RecordsTheme::Colour::sale, {},
                                       {}, {}, {});
        window.navigator->push(all, Navigator::Transition::None);
        QCOMPARE(text(all, u"allRecordsEmptyText"_s), LangService::t(u"record_no_records_yet"_s));
        QCOMPARE(text(all, u"allRecordsTitle"_s), LangService::t(u"record_all"_s) + u" Sales"_s);
    }

    void aDeleteHereLeavesBothPages() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        QCOMPARE(ids(o.all->records()), ids(o.made));
        QCOMPARE(text(o.all, u"allRecordsSummary"_s), u"6 "_s + LangService::t(u"record_entries"_s) +
                                                          u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                          u" "_s + money(2100));
        const Record target = o.made.at(0); // today's, 600
        QTRY_COMPARE(text(o.page, u"revenueAmount"_s), money(600));
        swipeToDelete(row(o.all, target.id()));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(o.all->records().size(), 5);
        QCOMPARE(text(o.all, u"allRecordsSummary"_s), u"5 "_s + LangService::t(u"record_entries"_s) +
                                                          u"  ·  "_s + LangService::t(u"record_total"_s) +
                                                          u" "_s + money(1500));
        QVERIFY(!row(o.all, target.id()));
        // The records page keeps the newest it showed, less the deleted one, and counts five.
        QCOMPARE(ids(o.page->records()), ids(o.made.mid(1, 4)));
        QCOMPARE(o.page->totals().salesCount, 5);
        QCOMPARE(o.page->totals().sales, Money::fromCents(150000));
        QTRY_COMPARE(text(o.page, u"revenueAmount"_s), money(0));
        QCOMPARE(ids(await(RecordsService(account.store.client()).getRecords(account.personal))),
                 ids(o.made.mid(1)));
    }

    void aFailedDeleteComesBackOnTopOfBothPages() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        const Record target = o.made.at(3);
        account.store.signOut();
        swipeToDelete(row(o.all, target.id()));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(snackKind(o.all), u"floatingError"_s);
        QCOMPARE(snackText(o.all), LangService::t(u"error_could_not_delete_record"_s));
        QCOMPARE(o.all->records().first().id(), target.id());
        QCOMPARE(o.all->records().size(), 6);
        QCOMPARE(rowIds(o.all).first(), target.id());
        QCOMPARE(o.page->records().first().id(), target.id());
        QCOMPARE(o.page->records().size(), 5);
        QCOMPARE(o.page->totals().salesCount, 6);
    }

    void anEditHereUpdatesThisPageToo() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        const Record target = o.made.at(2);
        RecordRow* r = row(o.all, target.id());
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(30, r->height() / 2));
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
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        QCOMPARE(snackText(o.all), LangService::t(u"record_sale_updated"_s));

        QCOMPARE(ids(o.all->records()), ids(o.made));
        QCOMPARE(o.all->records().at(2).amount(), 444.4);
        QCOMPARE(o.all->records().at(2).itemName(), std::optional<QString>(u"Renamed"_s));
        QCOMPARE(text(row(o.all, target.id()), u"recordLabel"_s), u"Renamed"_s);
        QCOMPARE(o.page->records().at(2).amount(), 444.4);

        // Reopened, it shows what was saved, so saving again writes nothing old back.
        r = row(o.all, target.id());
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(30, r->height() / 2));
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetName"_s)->text(), u"Renamed"_s);
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetAmount"_s)->text(), u"444.4"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        const Record saved = await(RecordsService(account.store.client()).getRecords(account.personal)).at(2);
        QCOMPARE(saved.amount(), 444.4);
        QCOMPARE(saved.itemName(), std::optional<QString>(u"Renamed"_s));
    }

    void theBackButtonLeaves() {
        Account account;
        Window window;
        Opened o = openAll(account, window);
        QTest::mouseClick(o.all->findChild<QToolButton*>(u"allRecordsBack"_s), Qt::LeftButton);
        QTRY_COMPARE(window.navigator->current(), o.page);
    }
};

QTEST_MAIN(TestAllRecordsPage)
#include "tst_all_records_page.moc"
