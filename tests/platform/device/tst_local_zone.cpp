/*
 * Checks that reading the system's time zone leaves local times and the zone's name as they were,
 * and that a zone already named in TZ is kept. Both cases change TZ for the whole process, so each
 * sets the state it needs before it starts.
 */
#include "platform/device/local_zone.h"

#include <ctime>

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class TestLocalZone : public QObject {
    Q_OBJECT

private slots:
    // Reading the zone once must not move it: the same wall times in winter and summer, and the
    // same zone name for Qt's own zone code.
    void theSystemZoneIsKeptWhenNoneIsNamed() {
        qunsetenv("TZ");
        tzset();
        // One instant in each half of the year, so a zone with summer time is compared at both of
        // its offsets.
        const QList<QDateTime> instants{QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC),
                                        QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC)};
        QList<QDateTime> before;
        for (const QDateTime& at : instants)
            before << at.toLocalTime();
        const QByteArray zoneBefore = QTimeZone::systemTimeZoneId();

        LocalZone::readOnce();

        QVERIFY(qEnvironmentVariableIsSet("TZ"));
        for (qsizetype i = 0; i < instants.size(); ++i) {
            const QDateTime after = instants.at(i).toLocalTime();
            QCOMPARE(after.date(), before.at(i).date());
            QCOMPARE(after.time(), before.at(i).time());
        }
        QCOMPARE(QTimeZone::systemTimeZoneId(), zoneBefore);
    }

    void aNamedZoneStands() {
        qputenv("TZ", QByteArrayLiteral("Asia/Kolkata"));
        tzset();
        LocalZone::readOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Kolkata"));
        const QDateTime noon(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        // India is five and a half hours ahead of UTC all year, so noon becomes 17:30.
        QCOMPARE(noon.toLocalTime().time(), QTime(17, 30));
    }
};

QTEST_GUILESS_MAIN(TestLocalZone)
#include "tst_local_zone.moc"
