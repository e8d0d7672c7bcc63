/*
 * Pins the receipt code that works on plain values: display texts, rounding to cents, reading of
 * JSON rows, the search pattern and the exception text. Table tests come in pairs: a `_data` slot
 * fills named columns, and Qt Test then runs the slot of the same name once for each table row. No
 * backend is started and nobody signs in. The language tests change LangService's static table
 * folder and loaded language, so they put both back before they compare, or later tests in the
 * same process would read texts in the wrong language.
 */
#include "platform/money/money.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_item.h"
#include "services/receipts/receipt_item_model.h"
#include "services/receipts/receipt_model.h"
#include "services/receipts/receipt_record.h"
#include "services/receipts/receipt_service.h"
#include "services/receipts/receipt_service_exception.h"
#include "services/receipts/receipt_texts.h"
#include "support/await_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A header row that parses as it stands, so a test can spoil one column and know that this column
// caused the refusal. `date` carries no offset and is read as local time, while `created_at`
// carries +00:00.
QJsonObject headerRow() {
    return QJsonObject{{u"id"_s, 42},
                       {u"customer_name"_s, u"Asha"_s},
                       {u"total"_s, 12.5},
                       {u"date"_s, u"2025-03-05T13:30:00.000"_s},
                       {u"created_at"_s, u"2025-03-05T13:30:00.000+00:00"_s},
                       {u"payment_method"_s, u"upi"_s}};
}

} // namespace

class TestReceiptModels : public QObject {
    Q_OBJECT

private slots:
    // Six digits are a minimum width, not a fixed one: 7 is padded to #000007, and the seven
    // digits of 1234567 pass whole.
    void receiptNumber_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << qint64(7) << u"#000007"_s;
        QTest::newRow("six digits") << qint64(123456) << u"#123456"_s;
        QTest::newRow("longer is not cut") << qint64(1234567) << u"#1234567"_s;
    }
    void receiptNumber() {
        QFETCH(qint64, id);
        QFETCH(QString, expected);
        QCOMPARE(ReceiptTexts::receiptNumber(id), expected);
    }

    // The edges of the 12-hour clock. Hour 0 shows as 12 AM and hour 12 as 12 PM, so the hour
    // modulo 12 alone would print 0:05. Days and hours take no leading zero, minutes do.
    void dateAndTimeTexts_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2025, 3, 5), QTime(0, 5)) << u"5 Mar 2025"_s << u"12:05 AM"_s;
        QTest::newRow("noon") << QDateTime(QDate(2025, 12, 25), QTime(12, 0)) << u"25 Dec 2025"_s
                              << u"12:00 PM"_s;
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 1, 1), QTime(13, 30)) << u"1 Jan 2024"_s
                                   << u"1:30 PM"_s;
        QTest::newRow("late morning")
            << QDateTime(QDate(2024, 9, 30), QTime(11, 59)) << u"30 Sep 2024"_s << u"11:59 AM"_s;
    }
    void dateAndTimeTexts() {
        QFETCH(QDateTime, when);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QCOMPARE(ReceiptTexts::formattedDate(when), date);
        QCOMPARE(ReceiptTexts::formattedTime(when), time);
    }

    // The table used here holds a greeting and no word for the day half. Hindi and French then
    // show PM, while Arabic still shows its own letter and digits; theDayHalfFollowsTheTable
    // covers the same times with full tables.
    void dateAndTimeFollowTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("Hindi") << u"hi"_s << u"5 मार्च 2025"_s << u"1:30 PM"_s;
        QTest::newRow("Arabic") << u"ar"_s << u"\u0665 مارس \u0662\u0660\u0662\u0665"_s
                                << u"\u0661:\u0663\u0660 م"_s;
        QTest::newRow("French") << u"fr"_s << u"5 mars 2025"_s << u"1:30 PM"_s;
    }
    void dateAndTimeFollowTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QTemporaryDir tables;
        QFile table(tables.filePath(code + u".json"_s));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(R"({"greeting": "-"})");
        // Closing flushes QFile's buffer; without it the load below could find an empty table.
        table.close();
        LangService::setTableFolder(tables.path());
        await(LangService::load(code));
        const QDateTime when(QDate(2025, 3, 5), QTime(13, 30));
        // Both texts are taken while the language is loaded and compared after the reset. A
        // failing QCOMPARE returns from the slot at once, so comparing first would leave this
        // language and a deleted folder behind for the next test.
        const QString shownDate = ReceiptTexts::formattedDate(when);
        const QString shownTime = ReceiptTexts::formattedTime(when);
        LangService::setTableFolder({});
        LangService::reset();
        QCOMPARE(shownDate, date);
        QCOMPARE(shownTime, time);
    }

    // With the shipped tables the day half reads in the language, never in Latin letters.
    void theDayHalfFollowsTheTable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("morning");
        QTest::addColumn<QString>("afternoon");
        QTest::newRow("English") << u"en"_s << u"9:05 AM"_s << u"1:30 PM"_s;
        QTest::newRow("Hindi") << u"hi"_s << u"9:05 पूर्वाह्न"_s << u"1:30 अपराह्न"_s;
        QTest::newRow("Arabic") << u"ar"_s << u"\u0669:\u0660\u0665 ص"_s << u"\u0661:\u0663\u0660 م"_s;
    }
    void theDayHalfFollowsTheTable() {
        QFETCH(QString, code);
        QFETCH(QString, morning);
        QFETCH(QString, afternoon);
        // Reads the tables from the source tree, so a changed day-half word in one of these
        // languages must be changed in the rows above too. The macro has to expand to a string
        // literal, or QStringLiteral does not compile.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(code));
        const QString shownMorning = ReceiptTexts::formattedTime(QDateTime(QDate(2025, 3, 5), QTime(9, 5)));
        const QString shownAfternoon =
            ReceiptTexts::formattedTime(QDateTime(QDate(2025, 3, 5), QTime(13, 30)));
        LangService::setTableFolder({});
        LangService::reset();
        QCOMPARE(shownMorning, morning);
        QCOMPARE(shownAfternoon, afternoon);
    }

    // Matching ignores case, and cash is the fallback: an empty method and an unknown one such as
    // "cheque" both give the Cash label and the money icon instead of an error.
    void paymentLabel_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("icon");
        QTest::newRow("upi") << u"upi"_s << u"UPI"_s << int(ReceiptTexts::PaymentIcon::QrCode);
        QTest::newRow("UPI upper") << u"UPI"_s << u"UPI"_s << int(ReceiptTexts::PaymentIcon::QrCode);
        QTest::newRow("Card mixed") << u"Card"_s << u"Card"_s << int(ReceiptTexts::PaymentIcon::CreditCard);
        QTest::newRow("cash") << u"cash"_s << u"Cash"_s << int(ReceiptTexts::PaymentIcon::Money);
        QTest::newRow("empty") << QString() << u"Cash"_s << int(ReceiptTexts::PaymentIcon::Money);
        QTest::newRow("other") << u"cheque"_s << u"Cash"_s << int(ReceiptTexts::PaymentIcon::Money);
    }
    void paymentLabel() {
        QFETCH(QString, method);
        QFETCH(QString, label);
        QFETCH(int, icon);
        QCOMPARE(ReceiptTexts::paymentLabel(method), label);
        // The icon is cast to int on both sides, so a mismatch prints as two numbers.
        QCOMPARE(int(ReceiptTexts::paymentIcon(method)), icon);
    }

    void centsRoundOnDecimalDigits_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("whole") << 20.0 << qint64(2000);
        QTest::newRow("three decimals up") << 19.999 << qint64(2000);
        QTest::newRow("tiny down") << 0.004 << qint64(0);
        QTest::newRow("half up") << 0.005 << qint64(1);
        // The double nearest to 1.005 lies just below it, and times 100 it gives
        // 100.49999999999999, which would round to 100. Expecting 101 forces the rounding to work
        // on the decimal digits. The double for 2.675 is also below its half, yet must give 268.
        QTest::newRow("binary below half") << 1.005 << qint64(101);
        QTest::newRow("binary 2.675") << 2.675 << qint64(268);
        // Halves move away from zero, so -1.005 mirrors 1.005; rounding halves upward would give
        // -100.
        QTest::newRow("negative half away") << -1.005 << qint64(-101);
        QTest::newRow("zero") << 0.0 << qint64(0);
        QTest::newRow("exact cents") << 12.34 << qint64(1234);
    }
    void centsRoundOnDecimalDigits() {
        QFETCH(double, amount);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromAmount(amount).cents(), cents);
    }

    // The price is rounded before it goes into the row, so 1.005 leaves as 1.01 and the stored
    // line agrees with a total added up in cents. The argument 9 becomes `receipt_id`, which means
    // the header's id must be known first.
    void insertMapRoundsThePrice() {
        const QJsonObject row = ReceiptItem(u"Tea"_s, 3, 1.005).toInsertMap(9);
        QCOMPARE(row.value(u"receipt_id"_s).toInteger(), 9);
        QCOMPARE(row.value(u"name"_s).toString(), u"Tea"_s);
        QCOMPARE(row.value(u"quantity"_s).toInt(), 3);
        QCOMPARE(row.value(u"price"_s).toDouble(), 1.01);
    }

    void recordFromMap() {
        const ReceiptRecord record = ReceiptRecord::fromMap(headerRow());
        QCOMPARE(record.id(), 42);
        QCOMPARE(record.customerName(), u"Asha"_s);
        QCOMPARE(record.total(), 12.5);
        QCOMPARE(record.date(), QDateTime(QDate(2025, 3, 5), QTime(13, 30)));
        QCOMPARE(record.paymentLabel(), u"UPI"_s);
        QCOMPARE(record.receiptNumber(), u"#000042"_s);
        QCOMPARE(record.formattedTime(), u"1:30 PM"_s);
    }

    void recordDateWithOffsetBecomesLocal() {
        QJsonObject row = headerRow();
        row.insert(u"date"_s, u"2025-03-05T13:30:00.000+00:00"_s);
        // The expected value goes through UTC and back to local time, so the test holds in
        // whatever zone the machine runs.
        const QDateTime expected = QDateTime(QDate(2025, 3, 5), QTime(13, 30), Qt::UTC).toLocalTime();
        QCOMPARE(ReceiptRecord::fromMap(row).date(), expected);
        // QDateTime equality compares instants and would accept a value still in UTC, so the time
        // spec needs its own check.
        QCOMPARE(ReceiptRecord::fromMap(row).date().timeSpec(), Qt::LocalTime);
    }

    void nullMethodReadsAsCash() {
        QJsonObject row = headerRow();
        row.insert(u"payment_method"_s, QJsonValue::Null);
        const ReceiptRecord record = ReceiptRecord::fromMap(row);
        // The null is replaced in the record itself, not just in its label, so code that reads
        // `paymentMethod` also gets "cash". A method of a wrong type, such as a number, is refused
        // instead.
        QCOMPARE(record.paymentMethod(), u"cash"_s);
        QCOMPARE(record.paymentLabel(), u"Cash"_s);
    }

    void unreadableRowsAreRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("id as text") << u"id"_s << QJsonValue(u"42"_s);
        // JSON numbers are doubles, so a fractional id has to be refused and not cut down to 4.
        QTest::newRow("id fractional") << u"id"_s << QJsonValue(4.5);
        // Undefined is the table's sign for a column to be taken out of the row.
        QTest::newRow("name missing") << u"customer_name"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("total as text") << u"total"_s << QJsonValue(u"12.5"_s);
        QTest::newRow("date unreadable") << u"date"_s << QJsonValue(u"yesterday"_s);
        QTest::newRow("method a number") << u"payment_method"_s << QJsonValue(3);
    }
    void unreadableRowsAreRefused() {
        QFETCH(QString, column);
        QFETCH(QJsonValue, value);
        QJsonObject row = headerRow();
        if (value.isUndefined())
            row.remove(column);
        else
            row.insert(column, value);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReceiptRecord::fromMap(row));
        // The line list is empty, so this refusal can come from the header alone: ReceiptModel has
        // to be as strict about it as ReceiptRecord.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReceiptModel::fromMap(row, {}));
    }

    void itemModelFromMap() {
        const ReceiptItemModel item = ReceiptItemModel::fromMap(
            QJsonObject{{u"id"_s, 3}, {u"name"_s, u"Rice"_s}, {u"price"_s, 2.5}, {u"quantity"_s, 4}});
        QCOMPARE(item.name(), u"Rice"_s);
        QCOMPARE(item.price(), 2.5);
        QCOMPARE(item.quantity(), 4);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            ReceiptItemModel::fromMap(QJsonObject{
                {u"id"_s, u"x"_s}, {u"name"_s, u"Rice"_s}, {u"price"_s, 2.5}, {u"quantity"_s, 4}}));
        // A quantity is a whole number: 1.5 is refused, not rounded to 1 or 2.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            ReceiptItemModel::fromMap(
                QJsonObject{{u"id"_s, 1}, {u"name"_s, u"Rice"_s}, {u"price"_s, 2.5}, {u"quantity"_s, 1.5}}));
    }

    // The outer percent signs make the pattern match inside a name. A percent, underscore or
    // backslash from the search gets a backslash in front, so LIKE takes it as plain text: 100%
    // becomes %100\%%, where just the last sign is a wildcard. The C++ literals double each
    // backslash.
    void containsPatternEscapes_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << u"asha"_s << u"%asha%"_s;
        QTest::newRow("percent") << u"100%"_s << u"%100\\%%"_s;
        QTest::newRow("underscore") << u"a_b"_s << u"%a\\_b%"_s;
        QTest::newRow("backslash") << u"a\\b"_s << u"%a\\\\b%"_s;
    }
    void containsPatternEscapes() {
        QFETCH(QString, search);
        QFETCH(QString, pattern);
        QCOMPARE(ReceiptService::_containsPattern(search), pattern);
    }

    void exceptionText() {
        const ReceiptServiceException error(u"Not authenticated."_s);
        // `what()` puts the class name in front, while `message()` gives the bare text, so the two
        // are not interchangeable. An exception built from a text alone has no cause.
        QCOMPARE(QString::fromStdString(error.what()), u"ReceiptServiceException: Not authenticated."_s);
        QCOMPARE(error.message(), u"Not authenticated."_s);
        QVERIFY(!error.cause());
    }

    void localIsoHasNoOffset() {
        const QDateTime when(QDate(2025, 3, 5), QTime(9, 7, 3, 45));
        // Milliseconds are padded to three digits, so 45 becomes .045, and neither Z nor an offset
        // follows. ReceiptRecord reads a date without an offset as local time, so the same wall
        // clock time comes back.
        QCOMPARE(ReceiptService::_localIso(when), u"2025-03-05T09:07:03.045"_s);
    }
};

QTEST_GUILESS_MAIN(TestReceiptModels)
#include "tst_receipt_models.moc"
