/*
 * Drives a records page inside a navigator window over an account store and compares what the
 * widgets show with what was written. A test usually writes records through Account first, then
 * opens the page and waits for its load, because many expectations count on that first load having
 * seen them. Clicks and keys then go to widgets found by object name, and results are read from
 * the page, its sheets or, for writes, the store through a separate service. Language, currency
 * preferences and time zone are shared by the whole process, so a test that changes the language
 * or currency has to put it back.
 */
#include "Pages/receipts/receipt_history.h"
#include "Pages/receipts/receipt_transaction.h"
#include "Pages/records/all_records_page.h"
#include "Pages/records/record_chip.h"
#include "Pages/records/record_entry_sheet.h"
#include "Pages/records/record_type_sheet.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_summary_card.h"
#include "platform/ui/pull_to_refresh.h"
#include "providers/currency_provider.h"
#include "records_driver.h"
#include "support/shown_texts.h"

#include <algorithm>
#include <ctime>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace RecordsDriver;

namespace {

// Uses the format in force at the moment of the call, so expected totals follow the same currency
// and locale as the widgets. It suits sums and summary figures; single rows go through formatExact
// and are compared with literal text or with that method.
QString money(double amount) {
    return CurrencyProvider::notifier().fmt().format(amount);
}

// Steps back in calendar days, not in blocks of 24 hours, so the clock time stays the same across
// a clock change. Noon keeps a record well inside its day. The longer periods begin at the present
// clock time some days back, so tests pick ages clearly inside or outside them, such as 3 and 10
// for the 7-day chip.
QDateTime daysAgo(int days, QTime at = QTime(12, 0)) {
    return QDateTime(QDate::currentDate().addDays(-days), at);
}

// The number in the object name is the length of the period in days, with 0 for today. A length
// without a chip gives null, which callers do not check.
RecordChip* chip(const QWidget* page, int days) {
    return page->findChild<RecordChip*>(u"periodChip_"_s + QString::number(days));
}

// The stack shows one body at a time, so the object name of the current widget tells whether the
// content or the error view is on screen.
QWidget* shownBody(const RecordsPage* page) {
    return page->findChild<QStackedWidget*>(u"recordsBody"_s)->currentWidget();
}

} // namespace

// The records page over a real store: sections and totals, the period chips (also with answers
// arriving out of order), creating, editing and deleting, the workspace switch and the receipts.
class TestRecordsPage : public QObject {
    Q_OBJECT

private:
    // A page pushed as the root of `window`, loaded.
    RecordsPage* showPage(Window& window, qint64 workspace, bool isBusiness = false) {
        auto* page = new RecordsPage(workspace, isBusiness);
        window.navigator->push(page, Navigator::Transition::None);
        // QTRY_VERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do, so it sits in a lambda of its own. A timeout therefore marks the test as
        // failed but leaves only the lambda: the page is still returned and the caller goes on. A
        // load that failed also ends the wait, which the error view test relies on.
        [&] { QTRY_VERIFY(!page->isLoading()); }();
        return page;
    }

    // Both sections use the same object names for their count, sum and see-all button, so lookups
    // have to start from the section and not from the page.
    QWidget* sales(RecordsPage* page) { return page->findChild<QWidget*>(u"salesSection"_s); }
    QWidget* expenses(RecordsPage* page) { return page->findChild<QWidget*>(u"expensesSection"_s); }

private slots:
    void initTestCase() {
        // A zone with clock changes, so calendar days and 24-hour spans differ.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed TZ now. This runs before any data row or test
        // builds a local QDateTime, so all of them use the same zone.
        tzset();
        LangService::reset();
    }

    // Objects given to deleteLater go away only when their deferred delete event is handled.
    // Handling those events after each test keeps widgets of one test from living on into the
    // next.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // An empty workspace still shows the content body, with a placeholder in each section, zero
    // sums and no see-all button.
    void emptyWorkspace() {
        Account account;
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(shownBody(page)->objectName(), u"recordsContent"_s);
        for (QWidget* section : {sales(page), expenses(page)}) {
            // With no entries the section uses a text of its own instead of the plural form with a
            // count of 0.
            QCOMPARE(text(section, u"sectionCount"_s), LangService::t(u"record_no_entries_yet"_s));
            QCOMPARE(text(section, u"sectionSum"_s), money(0));
            QVERIFY(section->findChild<QWidget*>(u"sectionEmpty"_s));
            QVERIFY(!section->findChild<QWidget*>(u"seeAllButton"_s));
        }
        QCOMPARE(text(sales(page), u"sectionEmptyText"_s), LangService::t(u"record_no_sales"_s));
        QCOMPARE(text(expenses(page), u"sectionEmptyText"_s), LangService::t(u"record_no_expenses"_s));
        QCOMPARE(text(page, u"revenueAmount"_s), money(0));
        QCOMPARE(text(page, u"profitAmount"_s), money(0));
        // Net 0 is not below 0.
        QCOMPARE(text(page, u"statusPill"_s), LangService::t(u"record_profitable"_s));
        const QString date = QLocale(QLocale::English).toString(QDate::currentDate(), u"MMM d"_s);
        QCOMPARE(text(page, u"recordsHeaderLine"_s), LangService::t(u"record_hero_today"_s) + u" — "_s +
                                                         date + u"  ·  "_s +
                                                         LangService::t(u"record_hero_subtitle"_s));
        QVERIFY(chip(page, 0)->isSelected());
    }

    // In Hindi and Arabic nothing on the records screens is English: the page with its rows, the
    // type sheet, the entry sheet and the all-records page. Days, months and counts come from the
    // language, every figure is written in the money's digits, and in Arabic an expense keeps its
    // minus in front of the figure.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addRow("Hindi, rupees") << u"hi"_s << u"en_IN"_s;
        QTest::addRow("Arabic, rupees") << u"ar"_s << u"en_IN"_s;
        QTest::addRow("Arabic, pounds") << u"ar"_s << u"ar_EG"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        // The empty u"" literal turns the joined narrow path literals into one UTF-16 literal, so
        // the _s suffix applies to the whole path.
        LangService::setTableFolder(u"" TALLYROW_SOURCE_DIR "/assets/lang"_s);
        await(LangService::load(code));
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        // The sign ¤ holds no Latin letters, so the search for leftover English words cannot trip
        // over a currency symbol.
        notifier.update(before.withCurrencySymbol(u"¤"_s).withCurrencyLocale(locale));
        // A failed check returns from the test at once, so the shared preferences and language are
        // restored by a guard and not by closing lines. It is declared before the account and
        // window, and locals are destroyed in reverse order, so it runs after both are gone.
        const auto restore = qScopeGuard([&] {
            notifier.update(before);
            LangService::setTableFolder({});
            LangService::reset();
        });
        const QLocale figures(locale);
        // These names are the user's own data and stay as typed in any language, so the search for
        // Latin words has to let them through.
        const QStringList names{u"Tea"_s, u"Bread"_s, u"Rent"_s};

        Account account;
        const Record today = account.sale(account.personal, u"Tea"_s, 12.5, daysAgo(0, QTime(8, 50)));
        const Record yesterday = account.sale(account.personal, u"Bread"_s, 40, daysAgo(1, QTime(23, 59)));
        // Five more sales after today's and yesterday's make seven. That is over the five rows a
        // section shows, so the see-all button used further down exists, and 7 is the count
        // expected in the texts.
        for (int i = 2; i < 7; ++i)
            account.sale(account.personal, u"Tea"_s, 5, daysAgo(i));
        // A fixed date well in the past is shown as a plain date, while the two newest sales use
        // the words for today and yesterday. The amount starts with a 3, which the check of the
        // minus sign looks for.
        const Record older =
            account.expense(account.personal, u"Rent"_s, 364858, QDateTime(QDate(2025, 3, 1), QTime(9, 5)));
        Window window;
        RecordsPage* page = showPage(window, account.personal);

        QStringList english = ShownTexts::withLatinWords(ShownTexts::of(page), names);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        // Expected times and dates are written here with ASCII digits and turned into those of the
        // money locale. The language and the digits are separate settings: Arabic text with en_IN
        // keeps 0 to 9, while ar_EG brings its own digits.
        const auto digits = [&](const QString& text) { return LangService::withDigitsOf(text, figures); };
        QCOMPARE(text(row(page, today.id()), u"recordWhen"_s),
                 digits(LangService::t(u"record_date_today"_s) + u" · 08:50"_s));
        QCOMPARE(text(row(page, yesterday.id()), u"recordWhen"_s),
                 digits(LangService::t(u"record_date_yesterday"_s) + u" · 23:59"_s));
        QCOMPARE(text(row(page, older.id()), u"recordWhen"_s), digits(u"01/03/2025 · 09:05"_s));
        QCOMPARE(text(sales(page), u"sectionCount"_s),
                 LangService::plural(u"record_entries_count"_s, 7, figures));
        // The comparison above would also pass if the translated plural text left out its number,
        // as both sides come from the same table. This makes sure the 7 is really in it.
        QVERIFY2(text(sales(page), u"sectionCount"_s).contains(figures.toString(7)),
                 qPrintable(text(sales(page), u"sectionCount"_s)));
        const QString header = text(page, u"recordsHeaderLine"_s);
        const QDate date = QDate::currentDate();
        QVERIFY2(header.contains(LangService::locale().monthName(date.month(), QLocale::ShortFormat)) &&
                     header.contains(figures.toString(date.day())),
                 qPrintable(header));
        // The check searches the text for an ASCII "3", which the Arabic digits of the other
        // locale would not contain, and only Arabic is laid out from right to left.
        if (code == u"ar"_s && locale == u"en_IN"_s) {
            // Laid out right to left, the minus still stands before the figure.
            const QString amount = text(row(page, older.id()), u"recordAmount"_s);
            // The order of characters in the string does not tell where they are drawn, so the
            // text is laid out as the label would do it and positions are measured. Lines can be
            // created only between beginLayout and endLayout, and the width of 1000 leaves room
            // for the amount on one line.
            QTextLayout layout(amount, row(page, older.id())->font());
            QTextOption option;
            option.setTextDirection(Qt::RightToLeft);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1000);
            layout.endLayout();
            // The edge after each character: left of the digits' means the minus stands before them.
            QVERIFY2(line.cursorToX(amount.indexOf(u'-') + 1) < line.cursorToX(amount.indexOf(u'3') + 1),
                     qPrintable(amount));
        }

        QTest::mouseClick(page->findChild<QToolButton*>(u"addRecordButton"_s), Qt::LeftButton);
        RecordTypeSheet* chooser = openSheet<RecordTypeSheet>(&window.window);
        QVERIFY(chooser);
        // The sheets show none of the user's records, so no names are excepted here.
        english = ShownTexts::withLatinWords(ShownTexts::of(chooser), {});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        QTest::mouseClick(chooser->findChild<QPushButton*>(u"typeSale"_s), Qt::LeftButton);
        RecordEntrySheet* sheet = nullptr;
        // The entry sheet opens some time after the type sheet's button is clicked, so the lookup
        // is repeated until it finds one. The inner parentheses let the assignment be the tested
        // value, which leaves the found sheet in the variable for the lines below.
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        english = ShownTexts::withLatinWords(ShownTexts::of(sheet), {});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetAmount"_s)->placeholderText(),
                 figures.toString(0.0, 'f', 2));
        // The sheet does not vanish within the call, so the test waits for it to be gone before it
        // clicks on the page again.
        BottomSheet::of(sheet)->close();
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));

        QTest::mouseClick(sales(page)->findChild<QPushButton*>(u"seeAllButton"_s), Qt::LeftButton);
        AllRecordsPage* all = nullptr;
        QTRY_VERIFY((all = qobject_cast<AllRecordsPage*>(window.navigator->current())));
        // The all-records page is current before its own load has finished, so its list is polled.
        // Seven is the number of sales; the expense does not belong to this section's list.
        QTRY_COMPARE(all->records().size(), 7);
        english = ShownTexts::withLatinWords(ShownTexts::of(all), names);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        // Only the beginning is compared, because the summary goes on after the count.
        QVERIFY2(text(all, u"allRecordsSummary"_s)
                     .startsWith(LangService::plural(u"record_entries_count"_s, 7, figures)),
                 qPrintable(text(all, u"allRecordsSummary"_s)));
    }

    void seeAllFromTheSixth_data() {
        // Five is the largest count without a see-all button and six the smallest with one, so the
        // pair pins the limit from both sides.
        QTest::addColumn<int>("count");
        QTest::addRow("five") << 5;
        QTest::addRow("six") << 6;
    }

    void seeAllFromTheSixth() {
        QFETCH(int, count);
        Account account;
        QList<Record> made;
        // Records are made from oldest to newest and put in front, which leaves the list newest
        // first like the page. With a count of 6, "Cost 0" is six days old and ends up last, while
        // "Cost 5" is from yesterday and comes first. The section therefore shows "Cost 5" to
        // "Cost 1".
        for (int i = 0; i < count; ++i)
            made.prepend(account.expense(account.personal, u"Cost %1"_s.arg(i), 10 + i, daysAgo(count - i)));
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(rowIds(expenses(page)), ids(made).mid(0, 5));
        QCOMPARE(text(expenses(page), u"sectionCount"_s),
                 LangService::plural(u"record_entries_count"_s, count));
        auto* seeAll = expenses(page)->findChild<QPushButton*>(u"seeAllButton"_s);
        if (count == 5) {
            QVERIFY(!seeAll);
            return;
        }
        QVERIFY(seeAll);
        QCOMPARE(seeAll->text(),
                 LangService::plural(u"record_see_all_count"_s, 6,
                                     {{u"title"_s, LangService::t(u"record_expenses_section"_s).toLower()}}));
        // The page holds only the five it shows; the list reads all six when it opens.
        QCOMPARE(page->records().size(), 5);
        QCOMPARE(page->totals().expensesCount, 6);
        QTest::mouseClick(seeAll, Qt::LeftButton);
        AllRecordsPage* all = nullptr;
        QTRY_VERIFY((all = qobject_cast<AllRecordsPage*>(window.navigator->current())));
        QTRY_COMPARE(ids(all->records()), ids(made));
    }

    // The sums in the sections cover all records of the workspace, while the summary card covers
    // only the chosen period. Today that is 100 - 130 = -30, a loss; over 7 days it is 140.50 -
    // 130 = 10.50, a profit. The 999 belongs to the other workspace and must not appear in any
    // figure.
    void sectionSumsCoverEverythingTilesOnlyThePeriod() {
        Account account;
        account.sale(account.personal, u"Tea"_s, 100);
        // One minute before midnight is the latest minute that still counts as yesterday, so a
        // period for today that began too early would show 140.50 instead of 100.
        const Record yesterday = account.sale(account.personal, u"Bread"_s, 40.5, daysAgo(1, QTime(23, 59)));
        account.expense(account.personal, u"Rent"_s, 130);
        account.expense(account.business, u"Elsewhere"_s, 999);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(text(sales(page), u"sectionSum"_s), money(140.5));
        QCOMPARE(text(expenses(page), u"sectionSum"_s), money(130));
        QCOMPARE(text(page, u"revenueAmount"_s), money(100));
        QCOMPARE(text(page, u"expensesAmount"_s), money(130));
        QCOMPARE(text(page, u"profitAmount"_s), money(-30));
        QCOMPARE(text(page, u"statusPill"_s), LangService::t(u"record_net_loss"_s));
        QCOMPARE(text(row(page, yesterday.id()), u"recordWhen"_s),
                 LangService::t(u"record_date_yesterday"_s) + u" · 23:59"_s);
        // A row puts a plus before a sale and keeps the minor units, so the literal text is
        // compared and not the result of money.
        QCOMPARE(text(row(page, yesterday.id()), u"recordAmount"_s), u"+₹40.50"_s);

        QTest::mouseClick(chip(page, 7), Qt::LeftButton);
        QCOMPARE(page->days(), 7);
        QVERIFY(chip(page, 7)->isSelected());
        QVERIFY(!chip(page, 0)->isSelected());
        // The chip and the day count change within the click, but the totals come with a later
        // answer, so only the amount has to be polled.
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(140.5));
        QCOMPARE(text(page, u"statusPill"_s), LangService::t(u"record_profitable"_s));
    }

    // Rows stored before the field bound: their sum does not fit in cents, so it shows as a dash and
    // the card says neither profit nor loss, instead of a wrapped or rounded figure.
    void sumsThatDoNotFitShowADash() {
        const MoneyFormat fmt = CurrencyProvider::notifier().fmt();
        const auto sale = [](const QString& id) {
            // One such amount is 6e18 cents, which a signed 64-bit integer can hold, as its limit
            // is about 9.22e18. Two are 1.2e19 cents, which it cannot. The records are built
            // directly and handed to the widgets, without a store in between.
            return Record(id, u"u"_s, u"sale"_s, u"Gold"_s, std::nullopt, 6e16, std::nullopt,
                          QDateTime::currentDateTime());
        };
        RecordsSection section(RecordsSection::Kind::Sales);
        section.setRecords({sale(u"a"_s), sale(u"b"_s)}, fmt);
        QCOMPARE(text(&section, u"sectionSum"_s), u"—"_s);
        section.setRecords({sale(u"a"_s)}, fmt);
        QCOMPARE(text(&section, u"sectionSum"_s), money(6e16));

        RecordsSummaryCard card;
        card.setSummary(RecordSummary(1.2e17, 10), fmt);
        // Only the figures that depend on the oversized sum turn into a dash: revenue and profit
        // do, while the expenses of 10 are still shown.
        QCOMPARE(text(&card, u"revenueAmount"_s), u"—"_s);
        QCOMPARE(text(&card, u"expensesAmount"_s), money(10));
        QCOMPARE(text(&card, u"profitAmount"_s), u"—"_s);
        // The card is never put on screen, so isVisible would be false in both cases. isHidden
        // tells whether the frame itself was hidden, which is what changes between the two
        // summaries.
        QVERIFY(card.findChild<QWidget*>(u"statusPillFrame"_s)->isHidden());
        // The same card is used again, to show that the hidden pill comes back once the figures
        // fit: 5 - 10 = -5 is a loss.
        card.setSummary(RecordSummary(5, 10), fmt);
        QCOMPARE(text(&card, u"profitAmount"_s), money(-5));
        QVERIFY(!card.findChild<QWidget*>(u"statusPillFrame"_s)->isHidden());
        QCOMPARE(text(&card, u"statusPill"_s), LangService::t(u"record_net_loss"_s));
    }

    // An individual amount shows its minor units when it has a fraction; whole amounts stay whole.
    void exactAmounts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addRow("euro cents") << u"en_IE"_s << u"€"_s << 40.5 << u"€40.50"_s;
        QTest::addRow("whole") << u"en_IE"_s << u"€"_s << 40.0 << u"€40"_s;
        QTest::addRow("one cent") << u"en_US"_s << u"$"_s << 0.01 << u"$0.01"_s;
        // The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding
        // the exact value would give $1.00. The expected text follows the decimal digits as typed
        // and rounds the half cent up.
        QTest::addRow("typed half cent up") << u"en_US"_s << u"$"_s << 1.005 << u"$1.01"_s;
        // In en_IN the last three digits form one group and the digits before them go in pairs:
        // 1234567 becomes 12,34,567.
        QTest::addRow("lakh grouping") << u"en_IN"_s << u"₹"_s << 1234567.25 << u"₹12,34,567.25"_s;
        QTest::addRow("negative") << u"en_US"_s << u"$"_s << -2.5 << u"-$2.50"_s;
        // Twelve nines before the point and two after it have to come out digit for digit, without
        // rounding up to the next trillion.
        QTest::addRow("bound") << u"en_US"_s << u"$"_s << 999999999999.99 << u"$999,999,999,999.99"_s;
        QTest::addRow("nan") << u"en_US"_s << u"$"_s << qQNaN() << u"—"_s;
        QTest::addRow("infinity") << u"en_US"_s << u"$"_s << qInf() << u"—"_s;
    }

    // Checks the formatter alone first, and then that a row shows the same exact text behind its
    // own sign.
    void exactAmounts() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        const MoneyFormat fmt(locale, symbol);
        QCOMPARE(fmt.formatExact(amount), shown);
        if (std::isfinite(amount)) {
            // The row takes its minus from the record being an expense, so the amount goes in
            // without a sign. The "negative" row's -2.5 becomes 2.5 and is expected as "-$2.50"
            // with one minus, not two.
            const Record record(u"r"_s, u"u"_s, u"expense"_s, std::nullopt, u"Food"_s, std::abs(amount),
                                std::nullopt, QDateTime::currentDateTime());
            RecordRow row(record, fmt);
            QCOMPARE(text(&row, u"recordAmount"_s), u"-"_s + fmt.formatExact(std::abs(amount)));
        } else {
            // For values that are not finite, the plain format has to give the same dash as the
            // exact one.
            QCOMPARE(fmt.format(amount), shown);
        }
    }

    // The hours are real elapsed time in the zone set at the start, where the clocks go from 2:00
    // to 3:00 on 29 March 2026 and from 3:00 back to 2:00 on 25 October 2026.
    void todayIsTheCalendarDay_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("weekHours");
        QTest::addRow("plain day") << QDateTime(QDate(2026, 3, 3), QTime(15, 0)) << qint64(24) << qint64(168);
        // At 0:30 the change is still ahead, so the week up to now has its full 168 hours, while
        // the whole calendar day has only 23.
        QTest::addRow("spring forward")
            << QDateTime(QDate(2026, 3, 29), QTime(0, 30)) << qint64(23) << qint64(168);
        // This day has 24 hours, but the week behind it contains the lost hour: 168 - 1 = 167.
        QTest::addRow("week over spring forward")
            << QDateTime(QDate(2026, 3, 30), QTime(9, 0)) << qint64(24) << qint64(167);
        // Late on the long day the repeated hour lies inside both spans, so the day has 25 hours
        // and the week 169.
        QTest::addRow("fall back") << QDateTime(QDate(2026, 10, 25), QTime(23, 59)) << qint64(25)
                                   << qint64(169);
    }

    void todayIsTheCalendarDay() {
        QFETCH(QDateTime, now);
        QFETCH(qint64, hours);
        QFETCH(qint64, weekHours);
        // A period of 0 runs from midnight to the next midnight and not up to now, so a record
        // dated later today counts as well.
        const auto [start, end] = RecordsPage::periodBounds(0, now);
        QCOMPARE(start, QDateTime(now.date(), QTime(0, 0)));
        QCOMPARE(end, QDateTime(now.date().addDays(1), QTime(0, 0)));
        // secsTo measures elapsed seconds, so a day with 23 hours gives 82800. Adding 86400
        // seconds to the start instead of one calendar day would fail here.
        QCOMPARE(start.secsTo(end), hours * 3600);
        // The longer periods are calendar days up to now: the same clock time days back.
        const auto [weekStart, weekEnd] = RecordsPage::periodBounds(7, now);
        QCOMPARE(weekEnd, now);
        QCOMPARE(weekStart, QDateTime(now.date().addDays(-7), now.time()));
        QCOMPARE(weekStart.secsTo(weekEnd), weekHours * 3600);
    }

    // The sales are spaced so that periods can be told apart by their revenue: 100 today, 150 over
    // 7 days, 175 over 30, and 187 over 90 or 180. A figure on the card thus shows which answer
    // was applied.
    void onlyTheNewestTotalsAreApplied() {
        Account account;
        account.sale(account.personal, u"Now"_s, 100);
        account.sale(account.personal, u"Days"_s, 50, daysAgo(3));
        account.sale(account.personal, u"Weeks"_s, 25, daysAgo(20));
        account.sale(account.personal, u"Months"_s, 12, daysAgo(60));
        HeldSummaries held(account);
        Window window;
        auto* page = new RecordsPage(account.personal, false, held.service());
        window.navigator->push(page, Navigator::Transition::None);
        // Each totals request stops at a gate of its own, in the order the requests were made, and
        // goes on when the test releases it. Waiting for the number of gates before touching one
        // ensures that the request has arrived.
        QTRY_COMPARE(held.gates.size(), 1);
        held.gates[0]->release();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(text(page, u"revenueAmount"_s), money(100));

        // Two taps; the later one answers first and the earlier one is dropped.
        QTest::mouseClick(chip(page, 7), Qt::LeftButton);
        QTest::mouseClick(chip(page, 30), Qt::LeftButton);
        QCOMPARE(page->days(), 30);
        QTRY_COMPARE(held.gates.size(), 3);
        held.gates[2]->release();
        // The count of answers is awaited before the card is checked. For an answer that must be
        // dropped this is essential, as the check would otherwise pass simply because the answer
        // had not come yet.
        QTRY_COMPARE(held.answered, 2);
        QCOMPARE(text(page, u"revenueAmount"_s), money(175));
        held.gates[1]->release();
        QTRY_COMPARE(held.answered, 3);
        QCOMPARE(text(page, u"revenueAmount"_s), money(175));
        QVERIFY(chip(page, 30)->isSelected());

        // The newest fails: the chip returns to the period on screen; the older answer still loses.
        QTest::mouseClick(chip(page, 7), Qt::LeftButton);
        QTest::mouseClick(chip(page, 90), Qt::LeftButton);
        QTRY_COMPARE(held.gates.size(), 5);
        held.gates[4]->release(true);
        // The chip goes back to 30, the period whose totals are on the card, and not to 7, which
        // was tapped in between but never applied.
        QTRY_COMPARE(page->days(), 30);
        QVERIFY(chip(page, 30)->isSelected());
        QVERIFY(!chip(page, 90)->isSelected());
        // Applying this answer would show 150 for 7 days. It stays out although the request after
        // it failed. A failed request is not added to the answered count, so this one makes it 4.
        held.gates[3]->release();
        QTRY_COMPARE(held.answered, 4);
        QCOMPARE(page->days(), 30);
        QCOMPARE(text(page, u"revenueAmount"_s), money(175));

        // A full load started after a tap wins over the tap's late answer.
        QTest::mouseClick(chip(page, 180), Qt::LeftButton);
        QTRY_COMPARE(held.gates.size(), 6);
        // The content widget is itself the pull-to-refresh area, and the return value tells that
        // the refresh was accepted. The full load asks for the totals of the 180 days just tapped,
        // which gives gate 6.
        QVERIFY(page->findChild<PullToRefresh*>(u"recordsContent"_s)->requestRefresh());
        QTRY_COMPARE(held.gates.size(), 7);
        held.gates[6]->release();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(text(page, u"revenueAmount"_s), money(187));
        // From here on the store holds 1187 for the period, so totals read after this point differ
        // from the 187 on the card. Both requests are for 180 days, and without a new sale their
        // answers would look the same.
        account.sale(account.personal, u"Late"_s, 1000);
        held.gates[5]->release();
        QTRY_COMPARE(held.answered, 6);
        QCOMPARE(text(page, u"revenueAmount"_s), money(187));
        QCOMPARE(page->days(), 180);
        // The late sale itself made the shown page reload; its totals wait on the last gate.
        QTRY_COMPARE(held.gates.size(), 8);
        held.gates[7]->release();
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(1187));
    }

    // The page goes back to the last period that loaded, keeps its totals and shows no message.
    // Had the request succeeded, the card would show 150.
    void aFailedChipLoadReturnsTheChip() {
        Account account;
        account.sale(account.personal, u"Tea"_s, 100);
        account.sale(account.personal, u"Old"_s, 50, daysAgo(3));
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        account.store.signOut();
        // Without a session the request fails before it is sent.
        QTest::mouseClick(chip(page, 7), Qt::LeftButton);
        QTRY_COMPARE(page->days(), 0);
        QVERIFY(chip(page, 0)->isSelected());
        QVERIFY(!chip(page, 7)->isSelected());
        QCOMPARE(text(page, u"revenueAmount"_s), money(100));
        QCOMPARE(snackText(page), QString());
    }

    // Follows one new sale and one edit through the sheets, the page's list, the rows, the message
    // and the store. The older sales are from earlier days, so today's revenue is that of the new
    // sale alone.
    void createGoesOnTopAnEditStaysInPlace() {
        Account account;
        const Record older = account.sale(account.personal, u"Bread"_s, 20, daysAgo(2));
        const Record middle = account.sale(account.personal, u"Milk"_s, 30, daysAgo(1));
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(rowIds(sales(page)), (QStringList{middle.id(), older.id()}));

        QTest::mouseClick(page->findChild<QToolButton*>(u"addRecordButton"_s), Qt::LeftButton);
        auto* chooser = openSheet<RecordTypeSheet>(&window.window);
        QVERIFY(chooser);
        QTest::mouseClick(chooser->findChild<QPushButton*>(u"typeSale"_s), Qt::LeftButton);
        RecordEntrySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        QCOMPARE(sheet->kind(), RecordEntrySheet::Kind::Sale);
        QVERIFY(!sheet->isEditing());
        // The spaces around the name are typed on purpose: the saved record has to hold "Chai"
        // without them.
        QTest::keyClicks(sheet->findChild<QLineEdit*>(u"sheetName"_s), u" Chai "_s);
        QTest::keyClicks(sheet->findChild<QLineEdit*>(u"sheetAmount"_s), u"12.5"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        QCOMPARE(page->records().size(), 3);
        const Record created = page->records().first();
        QCOMPARE(created.itemName(), std::optional<QString>(u"Chai"_s));
        QCOMPARE(created.amount(), 12.5);
        QCOMPARE(rowIds(sales(page)), (QStringList{created.id(), middle.id(), older.id()}));
        QCOMPARE(snackText(page), LangService::t(u"record_sale_recorded"_s));
        QCOMPARE(snackKind(page), u"success"_s);
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(12.5));

        // An edit keeps the record's place.
        RecordRow* target = row(page, middle.id());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(30, target->height() / 2));
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        QVERIFY(sheet->isEditing());
        auto* amount = sheet->findChild<QLineEdit*>(u"sheetAmount"_s);
        // A whole amount is filled in without decimals. All of it is selected next, so that the
        // typed text replaces it and is not added to it.
        QCOMPARE(amount->text(), u"30"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"31.25"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!openSheet<RecordEntrySheet>(&window.window));
        QCOMPARE(ids(page->records()), (QStringList{created.id(), middle.id(), older.id()}));
        QCOMPARE(page->records().at(1).amount(), 31.25);
        QCOMPARE(text(row(page, middle.id()), u"recordAmount"_s), u"+₹31.25"_s);
        QCOMPARE(snackText(page), LangService::t(u"record_sale_updated"_s));
        // A separate service reads the store again, so the new amount cannot come from the page's
        // own list. The record is second there too, so the edit did not move it.
        QCOMPARE(await(RecordsService(account.store.client()).getRecords(account.personal)).at(1).amount(),
                 31.25);
    }

    // Saving writes back whatever the amount field holds, even if only the note was changed. The
    // field therefore has to be filled with 250.75 and not with a rounded figure.
    void editingOnlyTheNoteKeepsTheExactAmount() {
        Account account;
        const Record expense = account.expense(account.personal, u"Fuel"_s, 250.75, {}, u"old"_s);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        RecordRow* target = row(page, expense.id());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(30, target->height() / 2));
        RecordEntrySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        QCOMPARE(sheet->kind(), RecordEntrySheet::Kind::Expense);
        QCOMPARE(sheet->findChild<QLineEdit*>(u"sheetAmount"_s)->text(), u"250.75"_s);
        auto* note = sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s);
        note->selectAll();
        QTest::keyClicks(note, u"new"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        // The message appears once the save has finished, so the store is read only after it.
        QTRY_COMPARE(snackText(page), LangService::t(u"record_expense_updated"_s));
        const Record saved =
            await(RecordsService(account.store.client()).getRecords(account.personal)).first();
        QCOMPARE(saved.amount(), 250.75);
        QCOMPARE(saved.note(), std::optional<QString>(u"new"_s));
    }

    // The session ends while the sheet is open, so opening works and saving fails. The error is
    // shown in the sheet, which stays open with what was typed, and the page's list keeps 5.
    void aFailedEditLeavesTheListAlone() {
        Account account;
        const Record sale = account.sale(account.personal, u"Tea"_s, 5);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        RecordRow* target = row(page, sale.id());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(30, target->height() / 2));
        RecordEntrySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet<RecordEntrySheet>(&window.window)));
        account.store.signOut();
        QTest::keyClicks(sheet->findChild<QLineEdit*>(u"sheetAmount"_s), u"0"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(snackKind(page), u"sheetError"_s);
        QCOMPARE(snackText(page), u"Exception: User not authenticated"_s);
        QVERIFY(openSheet<RecordEntrySheet>(&window.window));
        QCOMPARE(page->records().first().amount(), 5.0);
    }

    // The desktop's ways to delete ask the swipe's question and delete only after a yes.
    void deleteWithoutASwipe_data() {
        // The three ways share one test body, and this value only selects how the deletion is
        // started.
        QTest::addColumn<QString>("way");
        QTest::addRow("button") << u"button"_s;
        QTest::addRow("context menu") << u"menu"_s;
        QTest::addRow("Delete key") << u"key"_s;
    }

    void deleteWithoutASwipe() {
        QFETCH(QString, way);
        Account account;
        const Record keep = account.sale(account.personal, u"Keep"_s, 10, daysAgo(1));
        const Record drop = account.sale(account.personal, u"Drop"_s, 7);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        RecordRow* target = nullptr;
        // Used twice, for the "no" and for the "yes", and it looks the row up anew each time. A
        // check that fails inside leaves only the lambda; the wait for the dialog after the call
        // then decides how the test goes on.
        const auto trigger = [&] {
            // The sections may still be rebuilt by a later answer (the totals): take the row shown.
            QTRY_VERIFY((target = row(page, drop.id())) && target->isVisible());
            if (way == u"button"_s) {
                auto* button = target->findChild<QToolButton*>(u"recordDeleteButton"_s);
                QVERIFY(button && button->isVisible());
                QVERIFY(!button->accessibleName().isEmpty());
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (way == u"menu"_s) {
                // With this policy Qt builds the context menu from the widget's own action list,
                // so being a child of the row is not enough for the action to appear there.
                // Triggering it directly avoids opening a popup menu.
                QCOMPARE(target->contextMenuPolicy(), Qt::ActionsContextMenu);
                auto* action = target->findChild<QAction*>(u"recordDeleteAction"_s);
                QVERIFY(action && target->actions().contains(action));
                action->trigger();
            } else {
                target->setFocus(Qt::TabFocusReason);
                QTest::keyClick(target, Qt::Key_Delete);
            }
        };
        trigger();
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        QCOMPARE(box->text(), LangService::t(u"record_delete_confirm"_s) + u" \"Drop\"?"_s);
        // After a "no" the row must be at its normal place and both records still there. The
        // second round then shows that the question can be asked again for the same record.
        answer(box, false);
        QTRY_COMPARE(target->offset(), 0);
        QCOMPARE(page->records().size(), 2);

        trigger();
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(page->records().size(), 1);
        QCOMPARE(rowIds(sales(page)), QStringList{keep.id()});
        // The page's list alone could be right while the store still held the record, so the store
        // is asked as well.
        QCOMPARE(ids(await(RecordsService(account.store.client()).getRecords(account.personal))),
                 QStringList{keep.id()});
    }

    void swipeDeletesAfterConfirmation() {
        Account account;
        const Record keep = account.sale(account.personal, u"Keep"_s, 10, daysAgo(1));
        const Record drop = account.sale(account.personal, u"Drop"_s, 7);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(text(page, u"revenueAmount"_s), money(7));

        // A swipe the other way does nothing; a "no" slides the row back.
        RecordRow* target = row(page, drop.id());
        // The pointer moves to the right, from x = 10 to 70% of the row's width. The row must not
        // stay shifted and no question may appear.
        drag(target, QPoint(10, target->height() / 2), QPoint(int(target->width() * 0.7), 0));
        QCOMPARE(target->offset(), 0);
        QVERIFY(!confirmDialog(&window.window));
        swipeToDelete(target);
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        QCOMPARE(box->text(), LangService::t(u"record_delete_confirm"_s) + u" \"Drop\"?"_s);
        QCOMPARE(box->windowTitle(), LangService::t(u"record_delete_title"_s));
        answer(box, false);
        QTRY_COMPARE(target->offset(), 0);
        QCOMPARE(page->records().size(), 2);

        // The keyboard asks the same question.
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Delete);
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(page->records().size(), 1);
        QCOMPARE(rowIds(sales(page)), QStringList{keep.id()});
        // The remaining sale is from yesterday, so today's revenue falls from 7 to 0. The new
        // total comes with a later answer and is polled.
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(0));
        QCOMPARE(ids(await(RecordsService(account.store.client()).getRecords(account.personal))),
                 QStringList{keep.id()});
        // A deletion that worked shows no message, unlike one that failed.
        QCOMPARE(snackText(page), QString());
    }

    // A record whose deletion fails is put back at the front of the list, not at its old place.
    // The oldest expense is used because it was last before, which makes the move visible in both
    // the page's list and the section.
    void aFailedDeleteComesBackOnTop() {
        Account account;
        const Record oldest = account.expense(account.personal, u"Oldest"_s, 3, daysAgo(5));
        const Record middle = account.expense(account.personal, u"Middle"_s, 4, daysAgo(2));
        const Record newest = account.expense(account.personal, u"Newest"_s, 5);
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(rowIds(expenses(page)), (QStringList{newest.id(), middle.id(), oldest.id()}));
        // Signing out after the page has loaded leaves the rows on screen but makes the delete
        // request fail.
        account.store.signOut();
        swipeToDelete(row(page, oldest.id()));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = confirmDialog(&window.window)));
        answer(box, true);
        QTRY_COMPARE(snackText(page), LangService::t(u"error_could_not_delete_record"_s));
        QCOMPARE(snackKind(page), u"error"_s);
        QCOMPARE(ids(page->records()), (QStringList{oldest.id(), newest.id(), middle.id()}));
        QCOMPARE(rowIds(expenses(page)), (QStringList{oldest.id(), newest.id(), middle.id()}));
    }

    // A change of the workspace reloads the page but keeps the chosen period. A change of its kind
    // alone must not start a load.
    void aNewWorkspaceReloadsAndKeepsThePeriod() {
        Account account;
        const Record personal = account.sale(account.personal, u"Personal"_s, 10, daysAgo(2));
        const Record business = account.sale(account.business, u"Business"_s, 60, daysAgo(3));
        const Record tooOld = account.sale(account.business, u"Too old"_s, 500, daysAgo(10));
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QTest::mouseClick(chip(page, 7), Qt::LeftButton);
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(10));

        // The kind alone changes only the header line.
        page->setWorkspace(account.personal, true);
        QVERIFY(!page->isLoading());
        QVERIFY(
            text(page, u"recordsHeaderLine"_s).endsWith(LangService::t(u"record_hero_subtitle_business"_s)));

        page->setWorkspace(account.business, true);
        // Checked straight after the call, without waiting: the page has to count as loading at
        // once, or the wait on the next line would end before the new records are there.
        QVERIFY(page->isLoading());
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->days(), 7);
        QVERIFY(chip(page, 7)->isSelected());
        // Sections are not limited by the period, so the sale from 10 days ago is listed, while
        // the 7-day revenue counts only the 60.
        QCOMPARE(rowIds(sales(page)), (QStringList{business.id(), tooOld.id()}));
        QVERIFY(!row(page, personal.id()));
        QCOMPARE(text(page, u"revenueAmount"_s), money(60));
    }

    // A record written elsewhere (the all-records page, another screen) shows when the page is next
    // seen; the content stays on screen while the reload runs.
    void recordsChangedReloadQuietly() {
        Account account;
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(text(page, u"revenueAmount"_s), money(0));

        page->hide();
        const Record tea = account.sale(account.personal, u"Tea"_s, 40);
        account.expense(account.personal, u"Rent"_s, 15);
        // Lets pending events reach the hidden page. Without this, the two checks below would hold
        // even if the page did react while hidden.
        QCoreApplication::processEvents();
        QCOMPARE(text(page, u"revenueAmount"_s), money(0));
        QVERIFY(page->records().isEmpty());

        page->show();
        // Checked right after showing, while the reload can still be running: the old content has
        // to remain in place instead of giving way to another body.
        QCOMPARE(shownBody(page)->objectName(), u"recordsContent"_s);
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(40));
        QCOMPARE(text(page, u"expensesAmount"_s), money(15));
        QCOMPARE(rowIds(sales(page)), QStringList{tea.id()});

        // This time the page is visible, so the new sale has to appear without hiding and showing
        // it again.
        const Record cake = account.sale(account.personal, u"Cake"_s, 60);
        QTRY_COMPARE(text(page, u"revenueAmount"_s), money(100));
        QCOMPARE(shownBody(page)->objectName(), u"recordsContent"_s);
        QCOMPARE(rowIds(sales(page)), (QStringList{cake.id(), tea.id()}));
    }

    // The account is signed out before the page exists, so its very first load fails and there is
    // no older content to keep. Signing in again is followed by a click on retry, which has to
    // bring the content back.
    void aFailedLoadShowsTheErrorViewUntilARetry() {
        Account account;
        account.sale(account.personal, u"Tea"_s, 5);
        account.store.signOut();
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QCOMPARE(shownBody(page)->objectName(), u"recordsError"_s);
        QCOMPARE(page->error(), std::optional<QString>(u"Exception: User not authenticated"_s));
        QCOMPARE(text(page, u"recordsErrorTitle"_s), LangService::t(u"error_connection_failed"_s));
        account.store.signIn(u"ada@example.com"_s);
        QTest::mouseClick(page->findChild<QPushButton*>(u"recordsRetry"_s), Qt::LeftButton);
        QTRY_COMPARE(shownBody(page)->objectName(), u"recordsContent"_s);
        QCOMPARE(page->records().size(), 1);
    }

    void theTypeSheetOpensTheReceipts_data() {
        // Each row gives the object name of a button in the type sheet and the language key of its
        // label. The object name also decides which page is expected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("labelKey");
        QTest::addRow("history") << u"typeHistory"_s << u"record_type_history"_s;
        QTest::addRow("generate") << u"typeGenerate"_s << u"record_type_generate"_s;
    }

    void theTypeSheetOpensTheReceipts() {
        QFETCH(QString, button);
        QFETCH(QString, labelKey);
        Account account;
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        QTest::mouseClick(page->findChild<QToolButton*>(u"addRecordButton"_s), Qt::LeftButton);
        RecordTypeSheet* chooser = openSheet<RecordTypeSheet>(&window.window);
        QVERIFY(chooser);
        auto* target = chooser->findChild<QPushButton*>(button);
        QCOMPARE(target->text(), LangService::t(labelKey));
        QTest::mouseClick(target, Qt::LeftButton);
        // Depth 2 is the records page as the root plus the page just pushed on it.
        QTRY_COMPARE(window.navigator->depth(), 2);
        if (button == u"typeHistory"_s)
            QVERIFY(qobject_cast<ReceiptHistoryPage*>(window.navigator->current()));
        else
            QVERIFY(qobject_cast<ReceiptTransaction*>(window.navigator->current()));
        QTRY_VERIFY(!openSheet<RecordTypeSheet>(&window.window));

        // Without a navigator above the page nothing is pushed, and nothing breaks.
        RecordsPage alone(account.personal, false);
        alone.resize(420, 800);
        alone.show();
        QTRY_VERIFY(!alone.isLoading());
        QTest::mouseClick(alone.findChild<QToolButton*>(u"addRecordButton"_s), Qt::LeftButton);
        chooser = openSheet<RecordTypeSheet>(&alone);
        QVERIFY(chooser);
        QTest::mouseClick(chooser->findChild<QPushButton*>(button), Qt::LeftButton);
        QTRY_VERIFY(!openSheet<RecordTypeSheet>(&alone));
        // The first window still has its two pages, so the page without a navigator did not push
        // onto another one.
        QCOMPARE(window.navigator->depth(), 2);
    }

    // Scrolled to the end, the last row's amount, edit hint and delete button sit clear of the
    // floating button.
    void theAddButtonCoversNoRowAtTheEnd() {
        Account account;
        // Five of each: no see-all button below the last row lifts it.
        for (int i = 0; i < 5; ++i) {
            account.sale(account.personal, u"Sale %1"_s.arg(i), 100 + i, daysAgo(i + 1));
            account.expense(account.personal, u"Cost %1"_s.arg(i), 10 + i, daysAgo(i + 1));
        }
        Window window;
        RecordsPage* page = showPage(window, account.personal);
        auto* scroller = page->findChild<QScrollArea*>(u"recordsScroller"_s);
        // Waits until the layout has made the content taller than the view. With a maximum of 0,
        // scrolling to the end would do nothing and the last row would not be the one under test.
        QTRY_VERIFY(scroller->verticalScrollBar()->maximum() > 0);
        scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
        // Lets the scrolled content take its new position before places are measured.
        QCoreApplication::processEvents();
        // geometry is relative to the button's parent, while the row parts below are mapped to the
        // page. Comparing the two needs the button to be a direct child of the page.
        const QRect button = page->findChild<QToolButton*>(u"addRecordButton"_s)->geometry();
        QList<RecordRow*> rows = page->findChildren<RecordRow*>();
        QVERIFY(!rows.isEmpty());
        // findChildren does not promise the order on screen, and the rows lie in two sections.
        // Their top edges are therefore mapped to the page, and the row with the largest y is the
        // last one.
        RecordRow* last = *std::max_element(rows.cbegin(), rows.cend(), [page](RecordRow* a, RecordRow* b) {
            return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y();
        });
        for (const QString& part : {u"recordAmount"_s, u"recordEditHint"_s, u"recordDeleteButton"_s}) {
            auto* widget = last->findChild<QWidget*>(part);
            QVERIFY(widget);
            const QRect shown(widget->mapTo(page, QPoint()), widget->size());
            QVERIFY2(!shown.intersects(button), qPrintable(part));
        }
    }

    // Pictures of the page, a sheet and the all-records page, narrow and wide, when a folder for
    // them is given (TALLYROW_SCREENSHOT_DIR); nothing is checked here.
    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("narrow") << QSize(420, 900);
        QTest::addRow("wide") << QSize(1280, 860);
    }

    void screenshots() {
        QFETCH(QSize, size);
        const QString folder = qEnvironmentVariable("TALLYROW_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("TALLYROW_SCREENSHOT_DIR not set");
        const auto english = loadEnglish();
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        Account account;
        account.sale(account.personal, u"Rice and beans"_s, 1500, {},
                     u"Paid in cash by a regular customer"_s);
        account.sale(account.personal, u"Airtime"_s, 250.75, daysAgo(1, QTime(19, 30)));
        // With the two sales above this makes seven, so the sales section has the see-all button
        // that is clicked for the later pictures.
        for (int i = 0; i < 5; ++i)
            account.sale(account.personal, u"Stock item %1"_s.arg(i + 1), 120 * (i + 1), daysAgo(i + 2));
        account.expense(account.personal, u"Transport"_s, 300, QDateTime(QDate::currentDate(), QTime(7, 5)));
        account.expense(account.personal, u"Rent"_s, 12000, daysAgo(4), u"March"_s);
        Window window(size);
        RecordsPage* page = showPage(window, account.personal);
        RecordsStyle::showStatus(page, LangService::t(u"record_sale_recorded"_s), false);
        // The fixed waits give animations and painting time to finish before a picture is taken,
        // as there is no result here to poll for.
        QTest::qWait(300);
        window.window.grab().save(folder + u"/records_"_s + tag + u".png"_s);

        QTest::mouseClick(chip(page, 30), Qt::LeftButton);
        RecordRow* target = row(page, page->records().at(1).id());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(30, target->height() / 2));
        QTest::qWait(400);
        window.window.grab().save(folder + u"/records_sheet_"_s + tag + u".png"_s);
        openSheet<RecordEntrySheet>(&window.window)->findChild<QToolButton*>(u"sheetClose"_s)->click();
        QTest::qWait(400);

        QTest::mouseClick(page->findChild<QToolButton*>(u"addRecordButton"_s), Qt::LeftButton);
        QTest::qWait(400);
        window.window.grab().save(folder + u"/records_type_"_s + tag + u".png"_s);
        openSheet<RecordTypeSheet>(&window.window)->findChild<QPushButton*>(u"typeExpense"_s)->click();
        QTest::qWait(400);
        RecordEntrySheet* sheet = openSheet<RecordEntrySheet>(&window.window);
        // The form is saved without any input, so the picture shows how the sheet answers to empty
        // fields. The sheet is still open afterwards and has to be closed by its button.
        sheet->findChild<QPushButton*>(u"sheetSaveButton"_s)->click();
        QTest::qWait(300);
        window.window.grab().save(folder + u"/records_new_expense_"_s + tag + u".png"_s);
        sheet->findChild<QToolButton*>(u"sheetClose"_s)->click();
        QTest::qWait(400);

        QTest::mouseClick(sales(page)->findChild<QPushButton*>(u"seeAllButton"_s), Qt::LeftButton);
        QTest::qWait(300);
        window.window.grab().save(folder + u"/all_records_"_s + tag + u".png"_s);
        auto* all = qobject_cast<AllRecordsPage*>(window.navigator->current());
        RecordsStyle::showFloatingError(all, LangService::t(u"error_could_not_delete_record"_s));
        window.window.grab().save(folder + u"/all_records_error_"_s + tag + u".png"_s);
        // No record made above contains this text, so the list is left without a match and the
        // picture shows its empty state.
        QTest::keyClicks(all->findChild<QLineEdit*>(u"allRecordsSearch"_s), u"zzz"_s);
        QTest::qWait(100);
        window.window.grab().save(folder + u"/all_records_empty_"_s + tag + u".png"_s);
        LangService::setTableFolder(QString());
        LangService::reset();
    }
};

// Generates the main function, which runs the private slots as tests. The class with Q_OBJECT is
// defined in this source file and not in a header, so its generated moc code has to be included
// below it.
QTEST_MAIN(TestRecordsPage)
#include "tst_records_page.moc"
