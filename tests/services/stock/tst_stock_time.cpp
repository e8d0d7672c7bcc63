/*
 * Feeds a table of timestamp texts to StockTime::parse and compares each result with one built
 * from QDateTime. The rows hold only the text: the expected value is worked out in the test body,
 * so a row states no outcome beyond its name. Each text is read in three zones, and validity is
 * settled before instant, zone and wall time are compared.
 */
#include "services/stock/stock_time.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Stored timestamps are read by hand in the store's own form; every form must give the instant
// Qt's ISO reader gives, in the zone asked for, and what neither reads stays invalid.
class TestStockTime : public QObject {
    Q_OBJECT

private slots:
    void readsAsQtReads_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("store form, micros") << u"2026-03-29T01:30:00.123456+00:00"_s;
        QTest::newRow("Z, millis") << u"2026-12-19T23:59:59.999Z"_s;
        QTest::newRow("no fraction") << u"2026-01-01T00:00:00+00:00"_s;
        QTest::newRow("blank for T") << u"2026-07-03 10:15:00+00:00"_s;
        QTest::newRow("plus offset") << u"2026-07-03T10:15:00.5+05:30"_s;
        QTest::newRow("minus offset") << u"2026-07-03T01:15:00-08:00"_s;
        QTest::newRow("fraction rounds up") << u"2026-07-03T10:15:00.0006Z"_s;
        QTest::newRow("fraction rounds into the next second") << u"2026-07-03T10:15:59.9996Z"_s;
        QTest::newRow("leap day") << u"2028-02-29T12:00:00Z"_s;
        QTest::newRow("year one") << u"0001-01-01T00:00:00Z"_s;
        QTest::newRow("padded") << u"  2026-07-03T10:15:00Z \n"_s;
        // In Berlin the clocks jump from 02:00 to 03:00 on this date, so 02:30 doesn't exist
        // there, while in Kolkata and UTC it is an ordinary time.
        QTest::newRow("no offset: wall time of the zone") << u"2026-03-29T02:30:00"_s;
        QTest::newRow("short offset") << u"2026-07-03T10:15:00+0530"_s;
        QTest::newRow("no such day") << u"2026-02-30T10:15:00Z"_s;
        QTest::newRow("no such hour") << u"2026-07-03T25:15:00Z"_s;
        QTest::newRow("letters") << u"2026-07-0xT10:15:00Z"_s;
        QTest::newRow("not a time") << u"yesterday"_s;
    }

    void readsAsQtReads() {
        QFETCH(QString, text);
        for (const QByteArray& id :
             {QByteArray("Europe/Berlin"), QByteArray("Asia/Kolkata"), QByteArray("UTC")}) {
            const QTimeZone zone(id);
            QString normalised = text.trimmed();
            // Index 10 is the place just after "2026-07-03"; the size check keeps shorter texts
            // such as "yesterday" from being indexed past their end.
            if (normalised.size() > 10 && normalised.at(10) == u' ')
                normalised[10] = u'T';
            const QDateTime qt = QDateTime::fromString(normalised, Qt::ISODateWithMs);
            // Without an offset Qt reports local time, meaning the machine's zone, so date and
            // time are taken over unchanged into the wanted zone. With an offset the instant is
            // fixed and only converted.
            const QDateTime expected = !qt.isValid() ? QDateTime()
                                       : qt.timeSpec() == Qt::LocalTime
                                           ? QDateTime(qt.date(), qt.time(), zone)
                                           : qt.toTimeZone(zone);
            const QDateTime read = StockTime::parse(text, zone);
            QCOMPARE(read.isValid(), expected.isValid());
            if (!expected.isValid())
                continue;
            QCOMPARE(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
            QCOMPARE(read.timeZone(), zone);
            QCOMPARE(read.date(), expected.date());
            QCOMPARE(read.time(), expected.time());
        }
    }
};

QTEST_GUILESS_MAIN(TestStockTime)
#include "tst_stock_time.moc"
