/*
 * Checks records on two levels: first parsing, labels, copies and sums on plain values, then
 * RecordsService on a real SQLite store. The process zone is set to Berlin before the first test,
 * because local times, day labels and UTC bounds depend on it. Store tests each build their own
 * backend; those that write rows sign a user up first and then ask for the personal workspace,
 * since a record needs both. New rows get the present time, so a test that needs another time
 * rewrites the column in the store.
 */
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <ctime>
#include <functional>

#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A wall clock time in the process zone, which is Berlin once `initTestCase` has run. The offset
// follows the date: +01:00 on 3 March, +02:00 in July.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A fixed sale whose creation time alone varies, for the label tests.
Record recordAt(const QDateTime& createdAt) {
    return Record(u"r-1"_s, u"u-1"_s, u"sale"_s, u"Tea"_s, std::nullopt, 5, std::nullopt, createdAt);
}

// A row that parses as it stands, for tests that replace one column. `category` and `note` are
// JSON nulls, `amount` is a whole number that has to read as a double, and 10:15 UTC is 11:15 in
// Berlin.
QJsonObject row() {
    return QJsonObject{{u"id"_s, u"r-1"_s},           {u"user_id"_s, u"u-1"_s},
                       {u"type"_s, u"sale"_s},        {u"item_name"_s, u"Tea"_s},
                       {u"category"_s, QJsonValue()}, {u"amount"_s, 12},
                       {u"note"_s, QJsonValue()},     {u"created_at"_s, u"2026-03-03T10:15:00.000+00:00"_s}};
}

// Returns the text of a thrown std::exception, or an empty string if the call went through. A test
// that expects a failure must therefore compare with a text or check that the result is not empty.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class TestRecordsService : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, which follow in the order of these declarations
    // and not in that of the definitions below. A `_data` slot is no test of its own; it fills the
    // table for the slot it is named after.
    void initTestCase();
    void totalsAndNewestComeFromTheStore();
    void pageQueriesUseTheRecordsIndex_data();
    void pageQueriesUseTheRecordsIndex();

    void fromMapReadsARow();
    void fromMapRefusesWrongTypes_data();
    void fromMapRefusesWrongTypes();
    void createdAtBecomesLocal_data();
    void createdAtBecomesLocal();
    void label_data();
    void label();
    void dateLabel_data();
    void dateLabel();
    void timeLabelInTheLanguage_data();
    void timeLabelInTheLanguage();
    void copyWith();
    void summaryCountsSalesAndExpensesExactly();
    void utcBoundHasZ();

    void signedOutFailsBeforeAnyRequest();
    void createsListsUpdatesAndDeletes();
    void summaryBoundsStartInEndOut();
    void summaryPastWholeCentsFails_data();
    void summaryPastWholeCentsFails();
    void updateOfAMissingRowFails();
    void otherUsersRowsAreOutOfReach();

private:
    void setCreatedAt(TestBackend& store, const QString& id, const QDateTime& at);
    qint64 personalWorkspace();
};

void TestRecordsService::initTestCase() {
    // A zone with a clock change, so calendar days and hour spans differ.
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so a changed TZ takes effect reliably only after
    // this call. It has to come before the first local time is worked out.
    tzset();
}

void TestRecordsService::fromMapReadsARow() {
    const Record record = Record::fromMap(row());
    QCOMPARE(record.id(), u"r-1"_s);
    QCOMPARE(record.userId(), u"u-1"_s);
    QVERIFY(record.isSale());
    QVERIFY(!record.isExpense());
    QCOMPARE(record.itemName(), std::optional<QString>(u"Tea"_s));
    // A JSON null becomes an absent value, not an empty text.
    QCOMPARE(record.category(), std::nullopt);
    QCOMPARE(record.amount(), 12.0);
    QCOMPARE(record.note(), std::nullopt);
    QCOMPARE(record.createdAt(), local(2026, 3, 3, 11, 15));
}

void TestRecordsService::fromMapRefusesWrongTypes_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("id number") << u"id"_s << QJsonValue(7);
    QTest::newRow("user missing") << u"user_id"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("type null") << u"type"_s << QJsonValue();
    // Item, category and note may be null, but a value of another type is refused and not treated
    // as absent.
    QTest::newRow("item number") << u"item_name"_s << QJsonValue(3);
    QTest::newRow("category bool") << u"category"_s << QJsonValue(true);
    QTest::newRow("note number") << u"note"_s << QJsonValue(1);
    QTest::newRow("amount text") << u"amount"_s << QJsonValue(u"12"_s);
    QTest::newRow("amount null") << u"amount"_s << QJsonValue();
    QTest::newRow("created_at garbage") << u"created_at"_s << QJsonValue(u"yesterday"_s);
}

void TestRecordsService::fromMapRefusesWrongTypes() {
    QFETCH(QString, column);
    QFETCH(QJsonValue, value);
    QJsonObject broken = row();
    if (value.isUndefined())
        broken.remove(column);
    else
        broken.insert(column, value);
    // The message must name the column at fault. If the row parsed after all, the text is empty
    // and contains no name, so a missing refusal fails here too.
    QVERIFY(failureOf([&] { Record::fromMap(broken); }).contains(column));
}

void TestRecordsService::createdAtBecomesLocal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // Half past eleven at night in UTC is already 00:30 of the next day in Berlin, so the date
    // moves with the hour.
    QTest::newRow("Z") << u"2026-03-03T23:30:00Z"_s << local(2026, 3, 4, 0, 30);
    // 10:00 at +05:30 is 04:30 UTC, and Berlin's summer time adds two hours: 06:30, with the 250
    // milliseconds kept.
    QTest::newRow("offset") << u"2026-07-01T10:00:00.250+05:30"_s << local(2026, 7, 1, 6, 30, 0, 250);
    // Without an offset the text is taken as local time and nothing is shifted.
    QTest::newRow("no offset stays") << u"2026-03-03T23:30:00"_s << local(2026, 3, 3, 23, 30);
    QTest::newRow("blank separator") << u"2026-03-03 23:30:00+00:00"_s << local(2026, 3, 4, 0, 30);
}

void TestRecordsService::createdAtBecomesLocal() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QJsonObject r = row();
    r.insert(u"created_at"_s, text);
    const Record record = Record::fromMap(r);
    QCOMPARE(record.createdAt(), expected);
    // The time label is a 24-hour clock with both parts padded, taken from the local time: the
    // first row shows 00:30.
    QCOMPARE(record.timeLabel(), expected.toString(u"HH:mm"_s));
}

// A sale is labelled by its item, and the other types here by their category, "investment"
// included. One column never stands in for the other: a sale without an item has an empty label
// even though its category is Food.
void TestRecordsService::label_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonValue>("item");
    QTest::addColumn<QJsonValue>("category");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sale") << u"sale"_s << QJsonValue(u"Tea"_s) << QJsonValue(u"Food"_s) << u"Tea"_s;
    QTest::newRow("sale without item") << u"sale"_s << QJsonValue() << QJsonValue(u"Food"_s) << QString();
    QTest::newRow("expense") << u"expense"_s << QJsonValue(u"Tea"_s) << QJsonValue(u"Food"_s) << u"Food"_s;
    QTest::newRow("other type") << u"investment"_s << QJsonValue(u"Tea"_s) << QJsonValue(u"Gold"_s)
                                << u"Gold"_s;
    QTest::newRow("expense without") << u"expense"_s << QJsonValue() << QJsonValue() << QString();
}

void TestRecordsService::label() {
    QFETCH(QString, type);
    QFETCH(QJsonValue, item);
    QFETCH(QJsonValue, category);
    QFETCH(QString, expected);
    QJsonObject r = row();
    r.insert(u"type"_s, type);
    r.insert(u"item_name"_s, item);
    r.insert(u"category"_s, category);
    QCOMPARE(Record::fromMap(r).label(), expected);
}

void TestRecordsService::dateLabel_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDateTime>("createdAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    // Five past midnight, where hours and calendar days disagree: 23:59 on 2 March is six minutes
    // ago and still Yesterday.
    const QDateTime now = local(2026, 3, 3, 0, 5);
    QTest::newRow("today midnight") << u"en"_s << local(2026, 3, 3, 0, 0) << now << u"Today"_s;
    QTest::newRow("yesterday 23:59") << u"en"_s << local(2026, 3, 2, 23, 59) << now << u"Yesterday"_s;
    // Nearly 48 hours lie between the two times, yet they fall on neighbouring days, so the label
    // is Yesterday.
    QTest::newRow("yesterday early") << u"en"_s << local(2026, 3, 2, 0, 1) << local(2026, 3, 3, 23, 59)
                                     << u"Yesterday"_s;
    QTest::newRow("two days") << u"en"_s << local(2026, 3, 1, 23, 59) << now << u"01/03/2026"_s;
    // A day in the future gets no word of its own; it falls through to the plain date.
    QTest::newRow("tomorrow") << u"en"_s << local(2026, 3, 4, 9, 0) << now << u"04/03/2026"_s;
    // The night after the 23-hour day still counts one calendar day.
    QTest::newRow("after spring forward")
        << u"en"_s << local(2026, 3, 29, 0, 5) << local(2026, 3, 30, 0, 1) << u"Yesterday"_s;
    // The 25th has 25 hours, so only 25 hours and 20 minutes pass between these times. Whole
    // 24-hour spans would count one day and say Yesterday; the calendar counts two.
    QTest::newRow("after fall back") << u"en"_s << local(2026, 10, 24, 23, 50) << local(2026, 10, 26, 0, 10)
                                     << u"24/10/2026"_s;
    // The words and digits of the shown language.
    QTest::newRow("Hindi today") << u"hi"_s << local(2026, 3, 3, 0, 0) << now << u"आज"_s;
    QTest::newRow("Hindi yesterday") << u"hi"_s << local(2026, 3, 2, 23, 59) << now << u"कल"_s;
    QTest::newRow("Hindi older") << u"hi"_s << local(2026, 3, 1, 23, 59) << now << u"01/03/2026"_s;
    QTest::newRow("Arabic today") << u"ar"_s << local(2026, 3, 3, 0, 0) << now << u"اليوم"_s;
    QTest::newRow("Arabic yesterday")
        << u"ar"_s << local(2026, 3, 29, 0, 5) << local(2026, 3, 30, 0, 1) << u"أمس"_s;
    // Arabic takes its own digits and keeps the day/month/year order with slashes, whereas the
    // older Hindi date above stays in Latin digits.
    QTest::newRow("Arabic older") << u"ar"_s << local(2026, 3, 1, 23, 59) << now
                                  << u"\u0660\u0661/\u0660\u0663/\u0662\u0660\u0662\u0666"_s;
    QTest::newRow("French yesterday") << u"fr"_s << local(2026, 3, 2, 23, 59) << now << u"Hier"_s;
    QTest::newRow("Swahili today") << u"sw"_s << local(2026, 3, 3, 0, 0) << now << u"Leo"_s;
}

void TestRecordsService::dateLabel() {
    QFETCH(QString, language);
    QFETCH(QDateTime, createdAt);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // The loaded language is shared by the whole process. The guard resets it even when QCOMPARE
    // fails and returns early, which a plain call on the last line would not.
    const auto restore = qScopeGuard([] { LangService::reset(); });
    await(LangService::load(language));
    // `now` is passed in and not read from the clock, which is what makes the midnight and
    // clock-change rows repeatable.
    QCOMPARE(recordAt(createdAt).dateLabel(now), expected);
}

// The record's time is a 24-hour clock, so it needs no word for the day half. Of these three
// languages, Arabic alone changes the digits.
void TestRecordsService::timeLabelInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << u"en"_s << u"08:50"_s;
    QTest::newRow("Hindi") << u"hi"_s << u"08:50"_s;
    QTest::newRow("Arabic") << u"ar"_s << u"\u0660\u0668:\u0665\u0660"_s;
}

void TestRecordsService::timeLabelInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, expected);
    const auto restore = qScopeGuard([] { LangService::reset(); });
    await(LangService::load(language));
    QCOMPARE(recordAt(local(2026, 3, 3, 8, 50)).timeLabel(), expected);
}

void TestRecordsService::copyWith() {
    const Record base(u"r"_s, u"u"_s, u"expense"_s, std::nullopt, u"Food"_s, 10, u"old"_s,
                      local(2026, 1, 1, 8, 0));
    // An absent note means "keep the old one", so it cannot also mean "remove it"; the flag in
    // third place does that. The item and category left out here are kept in the same way.
    const Record kept = base.copyWith(20, std::nullopt, false);
    QCOMPARE(kept.amount(), 20.0);
    QCOMPARE(kept.note(), std::optional<QString>(u"old"_s));
    QCOMPARE(kept.category(), std::optional<QString>(u"Food"_s));
    const Record changed = base.copyWith(30, u"new"_s, false, u"Tea"_s, u"Rent"_s);
    QCOMPARE(changed.note(), std::optional<QString>(u"new"_s));
    QCOMPARE(changed.itemName(), std::optional<QString>(u"Tea"_s));
    QCOMPARE(changed.category(), std::optional<QString>(u"Rent"_s));
    // The flag wins over a note given in the same call.
    const Record cleared = base.copyWith(30, u"ignored"_s, true);
    QCOMPARE(cleared.note(), std::nullopt);
    // The id, the type and the creation time come over unchanged, so a copy still stands for the
    // same stored row.
    QCOMPARE(cleared.id(), base.id());
    QCOMPARE(cleared.type(), base.type());
    QCOMPARE(cleared.createdAt(), base.createdAt());
}

void TestRecordsService::summaryCountsSalesAndExpensesExactly() {
    QJsonArray rows;
    // Ten times 0.1 added as doubles gives 0.9999999999999999. Counted in cents it is ten times
    // 10, so exactly 1.0.
    for (int i = 0; i < 10; ++i)
        rows.append(QJsonObject{{u"type"_s, u"sale"_s}, {u"amount"_s, 0.1}});
    rows.append(QJsonObject{{u"type"_s, u"expense"_s}, {u"amount"_s, 0.2}});
    rows.append(QJsonObject{{u"type"_s, u"expense"_s}, {u"amount"_s, 0.1}});
    // A type that is neither sale nor expense counts on neither side; its 500 would stand out at
    // once.
    rows.append(QJsonObject{{u"type"_s, u"investment"_s}, {u"amount"_s, 500}});
    QCOMPARE(RecordsService::_summarise(rows), RecordSummary(1.0, 0.3));
    QCOMPARE(RecordsService::_summarise({}), RecordSummary(0, 0));
    // An amount sent as text makes the whole sum fail. Skipping the row or counting it as 0 would
    // give a wrong total without a sign.
    const QJsonArray broken{QJsonObject{{u"type"_s, u"sale"_s}, {u"amount"_s, u"1"_s}}};
    QVERIFY(!failureOf([&] { RecordsService::_summarise(broken); }).isEmpty());
}

// Midnight in Berlin is 23:00 UTC of the day before in March and 22:00 in July, so the offset must
// come from the date itself. The milliseconds keep three digits, 5 becoming .005, and Z marks the
// text as UTC.
void TestRecordsService::utcBoundHasZ() {
    QCOMPARE(RecordsService::_utcBound(local(2026, 3, 3, 0, 0)), u"2026-03-02T23:00:00.000Z"_s);
    QCOMPARE(RecordsService::_utcBound(local(2026, 7, 3, 0, 0, 0, 5)), u"2026-07-02T22:00:00.005Z"_s);
}

void TestRecordsService::setCreatedAt(TestBackend& store, const QString& id, const QDateTime& at) {
    // The column holds microseconds since the epoch, while Qt counts milliseconds.
    const qint64 micros = at.toMSecsSinceEpoch() * 1000;
    // Writes past the service, whose update leaves the creation time alone.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        c.exec(u"UPDATE records SET created_at = ? WHERE id = ?"_s, {micros, id});
    });
}

// Needs a signed-in user, so it is called after the sign-up. The workspaces are made sure of
// before they are listed, because the id is looked up by name in that list.
qint64 TestRecordsService::personalWorkspace() {
    await(Auth_Services().ensureWorkspaces());
    return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"personal"_s);
}

// The backend has no user yet. Workspace 1 and record r-1 do not exist either, but the one
// expected text shows that the missing sign-in is noticed before them. The text includes
// "Exception: " because `failureOf` returns what().
void TestRecordsService::signedOutFailsBeforeAnyRequest() {
    TestBackend store;
    const RecordsService service(store.client());
    const QString expected = u"Exception: User not authenticated"_s;
    QCOMPARE(failureOf([&] { await(service.getRecords(1)); }), expected);
    QCOMPARE(failureOf([&] {
                 await(service.getSummary(QDateTime::currentDateTime(), QDateTime::currentDateTime(), 1));
             }),
             expected);
    QCOMPARE(failureOf([&] { await(service.createSale(u"Tea"_s, std::nullopt, 1, 5)); }), expected);
    QCOMPARE(failureOf([&] { await(service.createExpense(u"Food"_s, std::nullopt, 1, 5)); }), expected);
    QCOMPARE(failureOf([&] { await(service.updateRecord(recordAt(QDateTime::currentDateTime()))); }),
             expected);
    QCOMPARE(failureOf([&] { await(service.deleteRecord(u"r-1"_s)); }), expected);
}

void TestRecordsService::createsListsUpdatesAndDeletes() {
    TestBackend store;
    const RecordsService service(store.client());
    const QString uid = store.signUp(u"ada@example.com"_s);
    const qint64 ws = personalWorkspace();

    const Record sale = await(service.createSale(u"Tea"_s, u""_s, ws, 12.5));
    QVERIFY(!sale.id().isEmpty());
    QCOMPARE(sale.userId(), uid);
    QVERIFY(sale.isSale());
    QCOMPARE(sale.itemName(), std::optional<QString>(u"Tea"_s));
    QCOMPARE(sale.note(), std::nullopt); // an empty note is not sent
    QCOMPARE(sale.amount(), 12.5);
    QVERIFY(sale.createdAt().isValid());
    // The expected word is looked up by its key, so the check holds in whatever language is
    // loaded.
    QCOMPARE(sale.dateLabel(), LangService::t(u"record_date_today"_s));

    const Record expense = await(service.createExpense(u"Food"_s, u"lunch"_s, ws, 250.75));
    QVERIFY(expense.isExpense());
    QCOMPARE(expense.category(), std::optional<QString>(u"Food"_s));
    QCOMPARE(expense.note(), std::optional<QString>(u"lunch"_s));
    // Two rows made in quick succession can carry nearly the same time. Moving the sale back a
    // minute settles the order that the list below expects.
    setCreatedAt(store, sale.id(), QDateTime::currentDateTime().addSecs(-60));

    QList<Record> records = await(service.getRecords(ws));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).id(), expense.id()); // newest first
    QCOMPARE(records.at(1).id(), sale.id());

    // An empty note clears the column; a sale changes its item and keeps its category.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        // Set in the store, since `createSale` takes no category; the update then has a value that
        // it must leave alone.
        c.exec(u"UPDATE records SET category = 'Kept' WHERE id = ?"_s, {sale.id()});
    });
    // The record brings more than a sale's update may use. The item, the amount and the empty note
    // are taken over, while the category "Changed" and the creation time in 2000 must not reach
    // the row.
    const Record edited = await(
        service.updateRecord(Record::fromMap(QJsonObject{{u"id"_s, sale.id()},
                                                         {u"user_id"_s, uid},
                                                         {u"type"_s, u"sale"_s},
                                                         {u"item_name"_s, u"Coffee"_s},
                                                         {u"category"_s, u"Changed"_s},
                                                         {u"amount"_s, 99.5},
                                                         {u"note"_s, u""_s},
                                                         {u"created_at"_s, u"2000-01-01T00:00:00Z"_s}})));
    QCOMPARE(edited.itemName(), std::optional<QString>(u"Coffee"_s));
    QCOMPARE(edited.category(), std::optional<QString>(u"Kept"_s));
    QCOMPARE(edited.amount(), 99.5);
    QCOMPARE(edited.note(), std::nullopt);
    QCOMPARE(edited.createdAt().date(), QDate::currentDate()); // never rewritten

    // An expense changes its category and keeps its item.
    const Record editedExpense =
        await(service.updateRecord(expense.copyWith(10, std::nullopt, true, u"Ignored"_s, u"Rent"_s)));
    // The copy carried the item "Ignored", yet the stored expense still has none. Its old note
    // "lunch" is gone because the copy was made with the clear flag.
    QCOMPARE(editedExpense.category(), std::optional<QString>(u"Rent"_s));
    QCOMPARE(editedExpense.itemName(), std::nullopt);
    QCOMPARE(editedExpense.note(), std::nullopt);

    await(service.deleteRecord(sale.id()));
    await(service.deleteRecord(sale.id())); // gone already: no error
    records = await(service.getRecords(ws));
    QCOMPARE(records.size(), 1);
    // Compares the whole record, so the list and the update have to return the same fields with
    // the same values.
    QCOMPARE(records.at(0), editedExpense);
}

void TestRecordsService::summaryPastWholeCentsFails_data() {
    QTest::addColumn<QList<bool>>("sales");
    QTest::addColumn<bool>("fails");
    // Each amount fits in whole cents (5e18); two on one side do not.
    QTest::addRow("two huge sales") << QList<bool>{true, true} << true;
    QTest::addRow("two huge expenses") << QList<bool>{false, false} << true;
    // Sales and expenses are added up separately, so one huge amount on each side still fits.
    QTest::addRow("one huge sale and one huge expense") << QList<bool>{true, false} << false;
}

void TestRecordsService::summaryPastWholeCentsFails() {
    QFETCH(QList<bool>, sales);
    QFETCH(bool, fails);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = personalWorkspace();
    const RecordsService service(store.client());
    // 5e16 makes 5e18 cents. A signed 64-bit number ends near 9.2e18, so one amount fits and two
    // on the same side, 1e19, do not.
    constexpr double huge = 5e16;
    for (const bool sale : sales) {
        if (sale)
            await(service.createSale(u"Gold"_s, std::nullopt, ws, huge));
        else
            await(service.createExpense(u"Gold"_s, std::nullopt, ws, huge));
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Wrapped in a lambda so that the exception is thrown inside `failureOf`. The day on either
    // side of now takes in the rows just created.
    const auto summary = [&] { return await(service.getSummary(now.addDays(-1), now.addDays(1), ws)); };
    if (fails)
        QCOMPARE(failureOf([&] { summary(); }), u"A sum of money is out of range"_s);
    else
        QCOMPARE(summary(), RecordSummary(huge, huge));
}

void TestRecordsService::summaryBoundsStartInEndOut() {
    TestBackend store;
    const RecordsService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = personalWorkspace();
    const QDateTime start = local(2026, 3, 3, 0, 0);
    const QDateTime end = local(2026, 3, 4, 0, 0);
    struct Row {
        QDateTime at;
        bool sale;
        double amount;
    };
    // The period holds its start and leaves out its end. The rows at `start` and one millisecond
    // before `end` count; those one millisecond before `start` and at `end` do not. The outsiders
    // weigh 1000, so a wrong bound shows at once. What remains is 10.1 + 0.2 = 10.3 in sales and
    // 0.2 in expenses.
    const QList<Row> rows{{start, true, 10.1},
                          {start.addMSecs(-1), true, 1000},
                          {end.addMSecs(-1), false, 0.2},
                          {end, false, 1000},
                          {local(2026, 3, 3, 12, 0), true, 0.2}};
    for (const Row& r : rows) {
        const Record created = r.sale ? await(service.createSale(u"Tea"_s, std::nullopt, ws, r.amount))
                                      : await(service.createExpense(u"Food"_s, std::nullopt, ws, r.amount));
        // The service gives a new row the present time, so the row is moved into place afterwards.
        setCreatedAt(store, created.id(), r.at);
    }
    QCOMPARE(await(service.getSummary(start, end, ws)), RecordSummary(10.3, 0.2));
    // A period without records gives zeros, not an error.
    QCOMPARE(await(service.getSummary(end.addDays(1), end.addDays(2), ws)), RecordSummary());
    // Another workspace of the same user sees none of them.
    const qint64 business =
        WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"business"_s);
    QCOMPARE(await(service.getSummary(start, end, business)), RecordSummary());
}

void TestRecordsService::updateOfAMissingRowFails() {
    TestBackend store;
    const RecordsService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = personalWorkspace();
    const Record sale = await(service.createSale(u"Tea"_s, std::nullopt, ws, 5));
    await(service.deleteRecord(sale.id()));
    try {
        await(service.updateRecord(sale));
        // QFAIL returns from the test, so an update that wrongly succeeds does not pass by
        // skipping the handler.
        QFAIL("the update of a deleted row succeeded");
    } catch (const BackendError& error) {
        // PGRST116 is the PostgREST code for a request that wanted a single row and did not get
        // exactly one. A caller can tell a vanished record from other failures by it.
        QCOMPARE(error.code(), u"PGRST116"_s);
    }
}

void TestRecordsService::otherUsersRowsAreOutOfReach() {
    TestBackend store;
    const RecordsService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 adaWs = personalWorkspace();
    const Record adas = await(service.createSale(u"Tea"_s, std::nullopt, adaWs, 5));
    store.signUp(u"bob@example.com"_s);
    // The second user gets workspaces too, so what follows is refused because the rows belong to
    // someone else and not because this account is half set up.
    personalWorkspace();
    QVERIFY(await(service.getRecords(adaWs)).isEmpty());
    // Updating another user's row throws, as it does for a row that is gone. Deleting it raises no
    // error, just like the repeated delete in createsListsUpdatesAndDeletes, so its success proves
    // nothing by itself.
    QVERIFY_THROWS_EXCEPTION(BackendError, await(service.updateRecord(adas.copyWith(1, {}, true))));
    await(service.deleteRecord(adas.id())); // silently changes nothing
    // The row is hidden from the second user, so only its owner can confirm that it is still there
    // with its old amount.
    store.signIn(u"ada@example.com"_s);
    const QList<Record> left = await(service.getRecords(adaWs));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).amount(), 5.0);
}

// Counts and sums are made by the store for the caller's rows only, in the money unit's cents;
// the newest rows come as one short page of one type.
void TestRecordsService::totalsAndNewestComeFromTheStore() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = personalWorkspace();
    const RecordsService service(store.client());
    await(service.createSale(u"Tea"_s, std::nullopt, ws, 0.1));
    await(service.createSale(u"Cake"_s, std::nullopt, ws, 0.2));
    // 1.005 is stored as 101 cents, so the three sales make 10 + 20 + 101 = 131 cents, or 1.31 in
    // the summary below.
    const Record newest = await(service.createSale(u"Jam"_s, std::nullopt, ws, 1.005));
    await(service.createExpense(u"Rent"_s, std::nullopt, ws, 40.5));
    // A sale outside the workspace asked for; its 999 must show up in neither the totals nor the
    // summary.
    await(service.createSale(u"Elsewhere"_s, std::nullopt, ws + 1, 999));
    QCOMPARE(await(service.getTotals(ws)),
             (RecordTotals{3, 1, Money::fromCents(10 + 20 + 101), Money::fromCents(4050)}));
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(await(service.getSummary(now.addDays(-1), now.addDays(1), ws)), RecordSummary(1.31, 40.5));
    QCOMPARE(await(service.getSummary(now.addDays(1), now.addDays(2), ws)), RecordSummary(0, 0));

    // Two of the three sales are asked for, so the limit has to cut one off. The sale created last
    // comes first, and the later expense does not take its place because the type is filtered as
    // well.
    const QList<Record> two = await(service.getNewest(ws, u"sale"_s, 2));
    QCOMPARE(two.size(), 2);
    QCOMPARE(two.first().id(), newest.id());
    QCOMPARE(await(service.getNewest(ws, u"expense"_s, 5)).size(), 1);

    // Another user's records count nowhere.
    store.signUp(u"bob@example.com"_s);
    // The same workspace id is asked for, but as another user: the answer is an empty total and
    // not an error.
    QCOMPARE(await(service.getTotals(ws)), RecordTotals{});
}

void TestRecordsService::pageQueriesUseTheRecordsIndex_data() {
    // Both statements fix the user, the workspace and the type by equality and use `created_at`
    // last, for the order or for the range. That matches the column order of the index, so one
    // stretch of it answers the query.
    QTest::addColumn<QString>("sql");
    // The values need not match stored rows, because EXPLAIN QUERY PLAN describes a statement
    // without running it.
    QTest::addColumn<QVariantList>("binds");
    QTest::addRow("newest of a type") << u"SELECT id FROM records WHERE user_id = ? AND workspace_id = ? "
                                         "AND type = ? ORDER BY created_at DESC LIMIT 5"_s
                                      << QVariantList{u"u"_s, 1, u"sale"_s};
    QTest::addRow("sum of a period") << u"SELECT type, sum(amount) FROM records WHERE user_id = ? "
                                        "AND workspace_id = ? AND type = ? AND created_at >= ? "
                                        "AND created_at < ? GROUP BY type"_s
                                     << QVariantList{u"u"_s, 1, u"sale"_s, 0, 1};
}

// A shop's 100,000 records are read through the index on (user, workspace, type, created_at), not
// by scanning every row of the user.
void TestRecordsService::pageQueriesUseTheRecordsIndex() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, binds);
    TestBackend store;
    const QList<QVariantList> plan = store.backend().store().runBlocking(
        [&](StoreConnection& c) { return c.query(u"EXPLAIN QUERY PLAN "_s + sql, binds); });
    QString details;
    // A plan can have several steps, and the readable description is the last column of each. They
    // are joined so the index may turn up in whichever step uses it.
    for (const QVariantList& row : plan)
        details += row.last().toString() + u'\n';
    // The index is looked for by its exact name, so renaming it fails here even if the queries
    // still use it. The whole plan is printed on failure.
    QVERIFY2(details.contains(u"idx_records_user_id_workspace_id_type_created_at"_s), qPrintable(details));
}

QTEST_GUILESS_MAIN(TestRecordsService)
#include "tst_records_service.moc"
