/*
 * Builds alert rows one at a time from made-up entries, with no backend behind them, and compares
 * what they show with tables of expected values. The _data functions supply an entry and its
 * expected texts, icons and colours; the tests turn the entry into a row with rowOf() or
 * movement() and read it back through accessors and object names. Expected labels are fetched from
 * LangService by key, so these tests fix which text is used and not its wording, while times are
 * written out literally. The time tests hold only in the zone that main() sets before anything
 * else runs.
 */
#include "Pages/stock/alerts/alert_activity_row.h"
#include "Pages/stock/alerts/alert_glyph.h"
#include "Pages/stock/alerts/alert_pill.h"
#include "Pages/stock/alerts/alert_rows.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace Status = AlertsTheme::Status;
namespace Icons = AlertsTheme::Icons;

// Lets these types travel through QTest's columns, which store values as QVariant. The
// declarations must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(AlertsTheme::Icon)
Q_DECLARE_METATYPE(AlertItem)

namespace {

// The tables carry a kind as int and the tests cast it back, so the enum needs no metatype
// declaration of its own.
enum class Kind { Low, Out, Fast, Dead, Reorder };

QString t(const QString& key) {
    return LangService::t(key);
}

// fromRgb() ignores the alpha part of the value, so the expected colours are opaque.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

// Sets the fields shared by the five product kinds. Sales and suggested quantities keep their
// defaults unless a test fills them in.
AlertItem itemOf(const QString& name, qint64 stock, qint64 reorder) {
    AlertItem item;
    item.name = name;
    item.stockQuantity = stock;
    item.reorderLevel = reorder;
    return item;
}

// The fast-selling and dead-stock rows take no reorder action, so one passed for them is dropped.
// The other kinds receive it by move.
std::unique_ptr<AlertRow> rowOf(Kind kind, const AlertItem& item, std::function<void()> onReorder = {}) {
    switch (kind) {
    case Kind::Low:
        return std::make_unique<LowStockRow>(item, std::move(onReorder));
    case Kind::Out:
        return std::make_unique<OutOfStockRow>(item, std::move(onReorder));
    case Kind::Fast:
        return std::make_unique<FastSellingRow>(item);
    case Kind::Dead:
        return std::make_unique<DeadStockRow>(item);
    case Kind::Reorder:
        return std::make_unique<ReorderRow>(item, std::move(onReorder));
    }
    // Reached only if an int from a table matches none of the kinds; the named ones all return
    // above.
    return nullptr;
}

// Name and time are fixed so that a table can vary the type and quantity alone. activityTime()
// replaces the time afterwards.
StockMovementItem movement(const QString& type, qint64 quantity) {
    StockMovementItem item;
    item.productName = u"Maize flour 2kg"_s;
    item.movementType = type;
    item.quantity = quantity;
    item.createdAt = QDateTime(QDate(2026, 3, 3), QTime(14, 5));
    return item;
}

} // namespace

// The alert rows built alone from fake entries: the five product kinds, the activity sign and
// label table, the activity time format, the reorder button and long names.
class TestAlertRows : public QObject {
    Q_OBJECT

private slots:
    // Runs before each table row, whereas Qt calls a _data function before the first init(). The
    // texts in the tables therefore use the language current at that point, which agrees with the
    // rows because no test here changes it.
    void init() { LangService::reset(); }

    void productRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<AlertItem>("item");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<AlertsTheme::Icon>("icon");
        QTest::addColumn<QColor>("iconColour");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("badgeColour");
        QTest::addColumn<QColor>("badgeFill");
        QTest::addColumn<bool>("reorderButton");

        // Stock and threshold differ, so swapping them in the subtitle would show: 3 goes into the
        // units left and 5 follows the threshold label.
        const AlertItem low = itemOf(u"Sugar 1kg"_s, 3, 5);
        QTest::addRow("low stock: teal warning on amber, brown badge")
            << int(Kind::Low) << low
            << LangService::plural(u"alerts_units_left"_s, 3) + u" · "_s + t(u"alerts_threshold"_s) + u" 5"_s
            << Icons::warning << rgb(Status::reorderColour) << rgb(Status::lowTint)
            << t(u"alerts_low_stock"_s) << rgb(Status::lowBadgeText) << rgb(Status::lowTint) << true;

        // The subtitle is a fixed text here: neither the stock of 0 nor the reorder level of 4
        // appears in it.
        QTest::addRow("out of stock")
            << int(Kind::Out) << itemOf(u"Rice 5kg"_s, 0, 4) << t(u"alerts_no_units_remaining"_s)
            << Icons::noCart << rgb(Status::outColour) << rgb(Status::outTint) << t(u"alerts_out_of_stock"_s)
            << rgb(Status::outColour) << rgb(Status::outTint) << true;

        // Stock is 80 and sales are 25, so a subtitle built from the wrong field cannot match by
        // chance.
        AlertItem fast = itemOf(u"Soap"_s, 80, 10);
        fast.unitsSold = 25;
        QTest::addRow("fast selling: units sold in 7 days")
            << int(Kind::Fast) << fast << LangService::plural(u"alerts_units_sold_week"_s, 25) << Icons::bolt
            << rgb(Status::fastColour) << rgb(Status::fastTint) << t(u"alerts_fast_selling"_s)
            << rgb(Status::fastColour) << rgb(Status::fastTint) << false;

        // The number is the stock of 4, read as units unsold in a month; no sales figure is set
        // for this entry.
        QTest::addRow("dead stock: units in stock")
            << int(Kind::Dead) << itemOf(u"Old lamp"_s, 4, 1)
            << LangService::plural(u"alerts_units_unsold_month"_s, 4) << Icons::noEntry
            << rgb(Status::deadColour) << rgb(Status::deadTint) << t(u"alerts_dead_stock"_s)
            << rgb(Status::deadColour) << rgb(Status::deadTint) << false;

        // A whole average still gets its decimal, so 7 is written 7.0. The empty text and colours
        // mean that no badge is expected, and the colours are then not compared.
        AlertItem reorder = itemOf(u"Cooking oil"_s, 3, 5);
        reorder.suggestedQuantity = 28;
        reorder.weeklySales = 7;
        QTest::addRow("reorder: 28 and 7.0, two blanks round the dot, no badge")
            << int(Kind::Reorder) << reorder
            << t(u"alerts_suggested_qty"_s) + u" 28  ·  "_s + t(u"alerts_weekly_avg"_s) + u" 7.0"_s
            << Icons::lorry << rgb(Status::reorderColour) << rgb(Status::reorderTint) << QString() << QColor()
            << QColor() << true;

        // 2.75 is stored exactly, so it lies truly halfway between two results, and 2.8 is the one
        // expected, not 2.7.
        AlertItem fraction = reorder;
        fraction.suggestedQuantity = 11;
        fraction.weeklySales = 2.75;
        QTest::addRow("reorder: the weekly average with one decimal")
            << int(Kind::Reorder) << fraction
            << t(u"alerts_suggested_qty"_s) + u" 11  ·  "_s + t(u"alerts_weekly_avg"_s) + u" 2.8"_s
            << Icons::lorry << rgb(Status::reorderColour) << rgb(Status::reorderTint) << QString() << QColor()
            << QColor() << true;
    }

    void productRows() {
        QFETCH(int, kind);
        QFETCH(AlertItem, item);
        QFETCH(QString, subtitle);
        QFETCH(AlertsTheme::Icon, icon);
        QFETCH(QColor, iconColour);
        QFETCH(QColor, tint);
        QFETCH(QString, badge);
        QFETCH(QColor, badgeColour);
        QFETCH(QColor, badgeFill);
        QFETCH(bool, reorderButton);

        // Every kind gets a real action, so a missing button comes from the kind of row and not
        // from a missing action.
        const auto row = rowOf(Kind(kind), item, [] {});
        QCOMPARE(row->title(), item.name);
        QCOMPARE(row->subtitle(), subtitle);
        QCOMPARE(alertIcon(*row->tile()), icon);
        QCOMPARE(row->tile()->colour(), iconColour);
        QCOMPARE(row->tile()->look().tile, tint);

        auto* pill = qobject_cast<AlertPill*>(row->badge());
        // Works both ways: a badge must exist when a text is expected and must be absent when none
        // is. A null badge() passes through the cast as null.
        QCOMPARE(pill != nullptr, !badge.isEmpty());
        if (pill) {
            QCOMPARE(pill->text(), badge);
            QCOMPARE(pill->colour(), badgeColour);
            QCOMPARE(pill->fill(), badgeFill);
        }
        auto* button = row->findChild<QPushButton*>(u"alertReorderButton"_s);
        // Also checked in both directions, so a button on a fast-selling or dead-stock row fails.
        QCOMPARE(button != nullptr, reorderButton);
        if (button)
            QCOMPARE(button->text(), t(u"alerts_reorder_button"_s));
    }

    // Lists just the kinds that have a button; for the others the lookup in the test would fail.
    void reorderButtonRunsItsActionOnly_data() {
        QTest::addColumn<int>("kind");
        QTest::addRow("low stock") << int(Kind::Low);
        QTest::addRow("out of stock") << int(Kind::Out);
        QTest::addRow("reorder") << int(Kind::Reorder);
    }

    void reorderButtonRunsItsActionOnly() {
        QFETCH(int, kind);
        int runs = 0;
        // The action keeps a reference to runs, which is declared first and therefore outlives the
        // row.
        const auto row = rowOf(Kind(kind), itemOf(u"Tea"_s, 1, 2), [&runs] { ++runs; });
        // The row has no parent to lay it out, so it is sized and shown before the clicks to give
        // the button a real position.
        row->resize(420, row->sizeHint().height());
        row->show();
        auto* button = row->findChild<QPushButton*>(u"alertReorderButton"_s);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // Clicking the rest of the row does nothing.
        QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(runs, 1);
    }

    // The sign of the quantity decides icon, colours and plus sign, while the type decides the
    // label alone. An adjustment of -2 is thus a removal, although the same label would serve an
    // increase.
    void activityRows_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<bool>("addition");
        QTest::addColumn<QString>("label");

        QTest::addRow("a sale of -3 is a removal")
            << u"sale"_s << qint64(-3) << u"-3"_s << false << t(u"alerts_movement_sold"_s);
        // Known types are matched without regard to case, as this row and the next show. Unknown
        // ones are returned unchanged, so the case has to survive the matching.
        QTest::addRow("Restock with a capital R, 10")
            << u"Restock"_s << qint64(10) << u"+10"_s << true << t(u"alerts_movement_restocked"_s);
        QTest::addRow("purchase in capitals")
            << u"PURCHASE"_s << qint64(24) << u"+24"_s << true << t(u"alerts_movement_stock_added"_s);
        QTest::addRow("adjustment down")
            << u"adjustment"_s << qint64(-2) << u"-2"_s << false << t(u"alerts_movement_adjusted"_s);
        QTest::addRow("return") << u"return"_s << qint64(1) << u"+1"_s << true
                                << t(u"alerts_movement_returned"_s);
        QTest::addRow("an unknown type is shown as stored")
            << u"transfer"_s << qint64(5) << u"+5"_s << true << u"transfer"_s;
        QTest::addRow("an unknown type keeps its case")
            << u"Transfer"_s << qint64(-5) << u"-5"_s << false << u"Transfer"_s;
        // The boundary of the sign rule: 0 gets no plus and takes the removal look, so only
        // quantities above 0 count as additions.
        QTest::addRow("0 is drawn as a removal")
            << u"adjustment"_s << qint64(0) << u"0"_s << false << t(u"alerts_movement_adjusted"_s);
        QTest::addRow("an empty type gives an empty label")
            << QString() << qint64(2) << u"+2"_s << true << QString();
    }

    void activityRows() {
        QFETCH(QString, type);
        QFETCH(qint64, quantity);
        QFETCH(QString, quantityText);
        QFETCH(bool, addition);
        QFETCH(QString, label);

        const ActivityRow row(movement(type, quantity));
        QCOMPARE(row.title(), u"Maize flour 2kg"_s);
        QCOMPARE(row.quantityText(), quantityText);
        QCOMPARE(row.movementText(), label);
        // The static function must agree with the label in the row, since it can be called without
        // building one.
        QCOMPARE(ActivityRow::movementLabel(type), label);
        QCOMPARE(alertIcon(*row.tile()), addition ? Icons::plusBox : Icons::minusCircle);
        const QColor colour = rgb(addition ? Status::addition : Status::removal);
        QCOMPARE(row.tile()->colour(), colour);
        QCOMPARE(row.tile()->look().tile, rgb(addition ? Status::additionTint : Status::removalTint));
        auto* number = row.findChild<QLabel*>(u"alertActivityQuantity"_s);
        QVERIFY(number);
        // The number takes the same colour as the icon, so both change together with the sign.
        QCOMPARE(number->palette().color(QPalette::WindowText), colour);
        QVERIFY(number->font().bold());
    }

    void activityTime_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        // The process runs in East Africa Time (UTC+3, see main).
        QTest::addRow("14:05 on 3 March")
            << QDateTime(QDate(2026, 3, 3), QTime(14, 5)) << u"03 Mar • 02:05 PM"_s;
        // Midnight and noon are where a 12-hour clock goes wrong: 00:05 must read 12:05 AM, and
        // 12:00 must read 12:00 PM.
        QTest::addRow("five past midnight")
            << QDateTime(QDate(2026, 1, 9), QTime(0, 5)) << u"09 Jan • 12:05 AM"_s;
        QTest::addRow("noon") << QDateTime(QDate(2026, 7, 15), QTime(12, 0)) << u"15 Jul • 12:00 PM"_s;
        QTest::addRow("last minute of the year")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59)) << u"31 Dec • 11:59 PM"_s;
        // 11:05 in UTC plus three hours is 14:05, so this gives the same text as the first row.
        QTest::addRow("an instant in UTC is shown in local time")
            << QDateTime(QDate(2026, 3, 3), QTime(11, 5), QTimeZone::utc()) << u"03 Mar • 02:05 PM"_s;
        // 22:30 plus three hours passes midnight to 01:30, so the date has to be taken after the
        // conversion: 4 March and not 3 March.
        QTest::addRow("UTC evening is the next local day")
            << QDateTime(QDate(2026, 3, 3), QTime(22, 30), QTimeZone::utc()) << u"04 Mar • 01:30 AM"_s;
    }

    void activityTime() {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        // The format is checked directly and then through a row's subtitle, which shows that the
        // row uses it without adding anything.
        QCOMPARE(ActivityRow::formatTime(at), text);
        StockMovementItem item = movement(u"sale"_s, -1);
        item.createdAt = at;
        QCOMPARE(ActivityRow(item).subtitle(), text);
    }

    void activityTimeIsEnglishInAnyLocale() {
        // A default-constructed QLocale copies the current default, which makes it the value to
        // restore.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const QString text = ActivityRow::formatTime(QDateTime(QDate(2026, 2, 3), QTime(9, 7)));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave French set for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(text, u"03 Feb • 09:07 AM"_s);
    }

    void longNameIsCutAndTheBadgeStays() {
        const QString name =
            u"Extra long premium basmati rice imported family pack of twenty five kilograms"_s;
        LowStockRow row(itemOf(name, 2, 6), [] {});
        row.resize(480, row.sizeHint().height());
        row.show();
        // Positions and the cut text depend on the final layout, so the checks wait until the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        ElidedLabel* title = row.titleLabel();
        // text() keeps the full name while shownText() is what fits, so cutting must not change
        // the stored title.
        QCOMPARE(title->text(), name);
        // At least one letter must remain beside the ellipsis, so a title squeezed down to the
        // mark alone fails.
        QVERIFY(title->shownText().size() > 1);
        QVERIFY(title->shownText().endsWith(u'…'));
        QWidget* badge = row.badge();
        QVERIFY(badge->isVisible());
        // The badge keeps its full preferred width, so the title is the part that gives up room.
        QCOMPARE(badge->width(), badge->sizeHint().width());
        // The badge follows the cut title and ends before the reorder button.
        QVERIFY(badge->geometry().left() >= title->geometry().right());
        // The badge's right edge is first mapped into the row, so that both sides of the
        // comparison use the row's coordinates.
        QVERIFY(badge->mapTo(&row, QPoint(badge->width(), 0)).x() <= row.trailing()->geometry().left());
    }

    // A missing name must not be replaced by some other text, nor stop the rest of the row from
    // being filled.
    void emptyNameShowsAnEmptyTitle() {
        const FastSellingRow row(itemOf(QString(), 9, 1));
        QCOMPARE(row.title(), QString());
        QVERIFY(!row.subtitle().isEmpty());
    }
};

// Written out instead of using QTEST_MAIN, so that the zone is in the environment before Qt or a
// test converts a time. In this notation the sign is reversed: EAT-3 lies three hours ahead of
// UTC.
int main(int argc, char** argv) {
    // A fixed zone without daylight saving, so local times are the same on every machine.
    qputenv("TZ", "EAT-3");
    QApplication app(argc, argv);
    TestAlertRows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alert_rows.moc"
