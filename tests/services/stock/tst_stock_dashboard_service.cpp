/*
 * Tests the stock dashboard service along two paths. The first calls its static helpers directly
 * with hand-made rows; the second seeds a TestBackend store, reads the dashboard back under a
 * fixed clock and compares the figures. Store tests need a fixed order: build the TestBackend,
 * sign a user up, add products, then sales, because the row helpers read the current session
 * without a check and a sale needs its product's id. One test also works the same dashboard out
 * from the raw rows in C++ and holds the service's answer against it. The loaded language and the
 * currency notifier are shared by the whole process, so a test that changes one puts it back
 * before it compares anything.
 */
#include "client/client.h"
#include "platform/money/money.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/alerts_service.h"
#include "services/stock/sale_profit.h"
#include "services/stock/stock_dashboard_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The service's zone differs from the process's own, so nothing can lean on the device's zone.
const QTimeZone kZone(QByteArrayLiteral("Europe/Berlin"));

// Reads the parts as a wall clock in kZone, so the UTC instant depends on the season: 15:00 on 3
// March is 14:00 UTC, while 15:00 on 30 March is 13:00 UTC.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), kZone);
}

// Loads the shipped table of `code`, as start-up does.
void loadLanguage(const QString& code) {
    // The folder is set back only once the awaited load has finished. Clearing it earlier could
    // leave the load without a folder to read.
    LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
    await(LangService::load(code));
    LangService::setTableFolder({});
}

// Milliseconds are kept because the day tests turn on a single one: 23:59:59.999 on 2 March in
// Berlin becomes 22:59:59.999Z, still outside 3 March.
QString iso(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

// Runs the call and turns a thrown std::exception into its message. An empty result stands for
// "nothing was thrown", which is how the strict-reading tests use it. Anything not derived from
// std::exception passes through and fails the test.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// What a test cares about in a product. An unset stock or reorder level is different from 0:
// addProduct then leaves the column out of the insert. The buying price defaults to 0, so products
// that don't set it add nothing to the inventory value.
struct Product {
    QString name;
    std::optional<qint64> stock;
    std::optional<qint64> reorder;
    double buying = 0;
};

// Stores the product for the signed-in user and returns the id the store gave it. The session is
// dereferenced unchecked, so a user must be signed up first. The selling price is simply twice the
// buying price.
qint64 addProduct(const Product& product) {
    QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                    {u"name"_s, product.name},
                    {u"buying_price"_s, product.buying},
                    {u"selling_price"_s, product.buying * 2}};
    // An unset number must stay out of the row. Writing 0 instead would hide how the service reads
    // a product that was saved without one.
    if (product.stock)
        row.insert(u"stock_quantity"_s, *product.stock);
    if (product.reorder)
        row.insert(u"reorder_level"_s, *product.reorder);
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// A sale as the checkout writes it: the total after the cart's discount.
void addSale(qint64 productId, qint64 quantity, double unitPrice, const QDateTime& createdAt,
             double discount = 0) {
    // The discount is a percentage of the whole line: 2 units at 100 with 50 off give 2 × 100 × (1
    // - 0.5) = 100. A discount of 100 gives a total of 0 while the quantity still counts as sold.
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"quantity"_s, quantity},
                          {u"unit_price"_s, unitPrice},
                          {u"discount_percent"_s, discount},
                          {u"total_amount"_s, double(quantity) * unitPrice * (1 - discount / 100)},
                          {u"created_at"_s, iso(createdAt)}};
    // Waiting here means the sales are stored in the order of the calls. Tests on ties rely on it,
    // since equal units rank by first sale and equal instants by the later row.
    await(supabase().from(u"sales"_s).insert(row).execute());
}

void removeProduct(qint64 id) {
    await(supabase().from(u"products"_s).remove().eq(u"id"_s, id).execute());
}

// Builds a new clock and service for each call, so a test can't be influenced by an earlier read.
// The await ends before the local clock goes out of scope, which matters while the request runs.
// With no session it gives the empty dashboard.
DashboardData dashboardAt(const QDateTime& now, const QString& currency = u"TZS"_s) {
    ManualClock clock(now);
    const StockDashboardService service(supabase(), clock, kZone);
    return await(service.getDashboard(currency));
}

// Joins each icon to its sentence with a blank, so that one list comparison checks the icon, the
// wording and the order of the insights together.
QStringList texts(const QList<AiInsight>& insights) {
    QStringList out;
    for (const AiInsight& insight : insights)
        out << insight.icon + u' ' + insight.text;
    return out;
}

// 15:00 in Berlin is 14:00 UTC and 09:00 in New York. It must be defined below kZone, because
// namespace-scope objects in one source file are initialised in the order they are written and
// at() reads kZone.
const QDateTime kNow = at(2026, 3, 3, 15, 0);

// ---- The dashboard as it was computed in code, to hold the store's answer against -------------

// A money sum exact in cents while it fits, then carried on as a double; not finite left out.
struct CodeSum {
    // The total is split over two fields: cents takes what fits exactly, beyond takes the amounts
    // that did not. Neither is the sum alone, so read it through amount().
    Money cents;
    double beyond = 0;
    // Returns false and leaves cents as it was when the sum would not fit. The caller must then
    // add the amount some other way, or it is lost.
    bool addCents(Money amount) {
        const std::optional<Money> sum = cents.checkedAdd(amount);
        if (sum)
            cents = *sum;
        return sum.has_value();
    }
    // The choice between cents and double is made for each amount anew. After one huge amount has
    // gone to beyond, a later small one can still be added exactly in cents.
    void addAmount(double amount) {
        if (!std::isfinite(amount))
            return;
        // Two things can send an amount to beyond: it can't be written as Money at all, or it can
        // but the running total has no room left for it.
        const std::optional<Money> amountCents = Money::tryFromAmount(amount);
        if (!amountCents || !addCents(*amountCents))
            beyond += amount;
    }
    double amount() const { return cents.amount() + beyond; }
};

// Every product and sale the user reads, in id order, counted, summed and ranked here.
DashboardData computedInCode(const QDateTime& now) {
    // Needs a signed-in user, as the reads below filter on this id. That filter keeps out the rows
    // of the second user the comparison test creates.
    const QString uid = supabase().auth().currentSession()->user.id;
    const QJsonArray products = await(supabase()
                                          .from(u"products"_s)
                                          .select(u"id, name, stock_quantity, reorder_level, buying_price"_s)
                                          .eq(u"user_id"_s, uid)
                                          .order(u"id"_s, true)
                                          .execute())
                                    .toArray();
    // The id order matters here: products with equal units rank by their first sale, so another
    // order could swap them. The embedded product holds no buying price once the product is gone.
    const QJsonArray sales =
        await(
            supabase()
                .from(u"sales"_s)
                .select(u"id, product_id, quantity, total_amount, created_at, products(name, buying_price)"_s)
                .eq(u"user_id"_s, uid)
                .order(u"id"_s, true)
                .execute())
            .toArray();
    // The date is taken in the shop's zone. At 03:00 in Berlin the New York date is still the day
    // before, so the process's own zone would pick another day.
    const QDate today = now.toTimeZone(kZone).date();
    const QDateTime start = today.startOfDay(kZone);
    // The end is the start of the next date, not the start plus 24 hours. On 29 March 2026
    // Berlin's day runs from 23:00Z to 22:00Z, only 23 hours.
    const QDateTime end = today.addDays(1).startOfDay(kZone);

    DashboardData data;
    CodeSum value;
    // A null price or stock reads as 0 here and adds nothing. Negative stock does count and lowers
    // the value: -7 units at 0.1 add -0.7.
    for (const QJsonValue& product : products)
        value.addAmount(product[u"buying_price"_s].toDouble() *
                        double(product[u"stock_quantity"_s].toInteger()));
    data.inventoryValue = value.amount();
    data.totalProducts = products.size();
    // Returns the listed items and fills the two counts through the pointers. The counts cover
    // every product while the list is cut to ten, so the counts, not the list's size, go into the
    // health below.
    data.lowStockItems =
        StockDashboardService::_calculateLowStock(products, &data.lowStockCount, &data.outOfStockCount);

    CodeSum revenue;
    CodeSum profit;
    for (const QJsonValue& sale : sales) {
        // The stored text carries its offset, so the comparisons below are between instants and do
        // not depend on the zone either side is written in.
        const QDateTime when = QDateTime::fromString(sale[u"created_at"_s].toString(), Qt::ISODateWithMs);
        // Half-open range: a sale at midnight belongs to the day that begins, and one at the next
        // midnight to the day after. No sale can fall in two days.
        if (when < start || when >= end)
            continue;
        const double total = sale[u"total_amount"_s].toDouble();
        const double quantity = sale[u"quantity"_s].toDouble();
        revenue.addAmount(total);
        // Returns are stored as negative quantities and bring the count down. A null quantity
        // reads as 0.
        data.productsSoldToday += sale[u"quantity"_s].toInteger();
        // Tries the exact profit in cents first. The continue skips the fallback, so a sale is
        // added once. If one sale's profit is out of range, or the running sum has no room for it,
        // control falls to the double computation below.
        try {
            if (profit.addCents(Money::fromCents(saleRowProfitCents(sale.toObject()))))
                continue;
        } catch (const std::out_of_range&) {
        }
        // A product that is gone has no buying price, which reads as 0, so the whole total becomes
        // profit.
        profit.addAmount(total - sale[u"products"_s][u"buying_price"_s].toDouble() * quantity);
    }
    data.revenueToday = revenue.amount();
    data.profitToday = profit.amount();

    QSet<qint64> sold;
    // Gets all the sales rather than today's, since the ranking is over all time. It also fills
    // sold with the product ids seen in any sale, which the unsold count needs next.
    data.topProducts = StockDashboardService::_topProducts(sales, &sold);
    qint64 unsold = 0;
    // Walks the products, not the sales. The id of a removed product may be in sold, but it
    // matches no product here and so can't lower the count.
    for (const QJsonValue& product : products)
        unsold += sold.contains(product[u"id"_s].toInteger()) ? 0 : 1;
    // Health and the critical insight work on low and out-of-stock products together, though the
    // dashboard reports the two counts apart.
    const qint64 toReorder = data.lowStockCount + data.outOfStockCount;
    data.inventoryHealth = StockDashboardService::_calculateInventoryHealth(data.totalProducts, toReorder);
    // Comes last because it takes nearly every figure computed above. The locale is the currency
    // notifier's, so that the numbers inside the sentences are written the same way on both sides.
    data.insights = StockDashboardService::_generateAiInsights(
        data.lowStockItems, toReorder, data.topProducts, unsold, data.inventoryValue, data.inventoryHealth,
        u"TZS"_s, CurrencyProvider::notifier().fmt().locale());
    // recentSales is left unset. A caller that compares whole dashboards has to fill it in first.
    return data;
}

// Inserts a row as given, apart from the user id, so a test can store nulls and totals that don't
// follow from quantity and price. The row is taken by value because the user id is added to it.
// Needs a session, like addProduct.
qint64 insertRow(const QString& table, QJsonObject row) {
    row.insert(u"user_id"_s, supabase().auth().currentSession()->user.id);
    const QJsonValue stored = await(supabase().from(table).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot's _data partner
// first, once, to fill its table. A test must therefore be declared here to run at all, wherever
// its body stands, and a _data name must match its test exactly.
class TestStockDashboardService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // The tests down to topSalesAreReadStrictly call static helpers only and touch no store.
    void daysToRunOut_data();
    void daysToRunOut();
    void emojiRulesInOrder_data();
    void emojiRulesInOrder();
    void saleTimeLabel_data();
    void saleTimeLabel();
    void saleTimeLabelInTheLanguage_data();
    void saleTimeLabelInTheLanguage();
    void inventoryHealth_data();
    void inventoryHealth();
    void insightRules_data();
    void insightRules();
    void rowValuesAreReadStrictly_data();
    void rowValuesAreReadStrictly();
    void topSalesAreReadStrictly_data();
    void topSalesAreReadStrictly();

    // From here on each test builds its own TestBackend, so rows and sessions do not carry over
    // from one test, or one data row, to the next.
    void signedOutGivesEmptyWithoutARequest();
    void lowAndOutMeanTheSameAsOnTheAlerts();
    void aProductTheFormAcceptsNeverBreaksTheDashboard();
    void emptyUserGetsOnlyTheReorderSpend_data();
    void emptyUserGetsOnlyTheReorderSpend();
    void currencyCodeComesFromThePreferences();
    void lowStockCountsEveryLowProduct_data();
    void lowStockCountsEveryLowProduct();
    void noStockAndNoReorderLevelIsLowAndBurns();
    void todayIsTheLocalCalendarDay_data();
    void todayIsTheLocalCalendarDay();
    void todaysFiguresUseThePaidTotal();
    void inventoryValueAtBuyingPrice();
    void topProductsRankedByUnits();
    void unsoldProductsCountEveryProductWithoutASale_data();
    void unsoldProductsCountEveryProductWithoutASale();
    void saleOfAGoneProductIsUnknown();
    void recentSalesAreTheFiveNewestWithTimeLabels();
    void aFailedReadFailsTheCall();
    void storeFiguresEqualTheFiguresComputedInCode_data();
    void storeFiguresEqualTheFiguresComputedInCode();
};

void TestStockDashboardService::initTestCase() {
    // Must happen before any local time is worked out. tzset makes the C library read the changed
    // variable.
    qputenv("TZ", "America/New_York");
    tzset();
    // Without the system's time zone data kZone would be invalid, and so would every instant built
    // from it. A failure in initTestCase stops the run before any test, which gives one clear
    // message instead of many odd ones.
    QVERIFY(kZone.isValid());
    // The texts are the English table's, as a user of the English language reads them.
    loadLanguage(u"en"_s);
}

void TestStockDashboardService::daysToRunOut_data() {
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("days");
    // The rows fit stock divided by four, rounded up and held between 0 and 30. So 4 gives 1, 5
    // gives 1.25 and thus 2, 113 gives 28.25 and thus 29, and 200 would give 50 but stops at 30.
    QTest::newRow("0") << qint64(0) << qint64(0);
    QTest::newRow("negative") << qint64(-3) << qint64(0);
    QTest::newRow("1") << qint64(1) << qint64(1);
    QTest::newRow("4") << qint64(4) << qint64(1);
    QTest::newRow("5") << qint64(5) << qint64(2);
    QTest::newRow("8") << qint64(8) << qint64(2);
    QTest::newRow("113") << qint64(113) << qint64(29);
    QTest::newRow("117") << qint64(117) << qint64(30);
    QTest::newRow("200") << qint64(200) << qint64(30);
}

void TestStockDashboardService::daysToRunOut() {
    QFETCH(qint64, stock);
    QFETCH(qint64, days);
    // Only the stock varies. The reorder level stays at 10 because the estimate is expected to
    // follow from the stock alone.
    QCOMPARE(StockDashboardService::_estimateDaysToRunOut(LowStockItem{u"x"_s, stock, 10}), days);
}

void TestStockDashboardService::emojiRulesInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("emoji");
    QTest::newRow("jersey") << u"Club Jersey"_s << u"⚽"_s;
    QTest::newRow("power bank") << u"Powerbank 10k"_s << u"🔌"_s;
    // Holds both "laptop" and "bag". The bag rule has to be tried before the laptop rule, or this
    // product would get the computer.
    QTest::newRow("laptop bag is a bag") << u"Laptop Bag"_s << u"🎒"_s;
    QTest::newRow("bottle") << u"Water Bottle"_s << u"💧"_s;
    // "HEADPHONES" contains "phone", so the headphone rule must come before the phone rule. The
    // capitals also show that case does not matter.
    QTest::newRow("headphone before phone") << u"Wireless HEADPHONES"_s << u"🎧"_s;
    QTest::newRow("phone") << u"Phone case"_s << u"📱"_s;
    QTest::newRow("notebook") << u"Notebook"_s << u"📚"_s;
    QTest::newRow("watch") << u"Smartwatch"_s << u"⌚"_s;
    QTest::newRow("sneaker") << u"Sneakers"_s << u"👟"_s;
    // The rules look for letters anywhere in the name, not for whole words: c-hat-terbox contains
    // "hat". A new short keyword can catch unrelated names in the same way.
    QTest::newRow("any word holding hat") << u"Chatterbox"_s << u"🎩"_s;
    QTest::newRow("laptop") << u"Laptop"_s << u"💻"_s;
    QTest::newRow("camera") << u"Camera"_s << u"📷"_s;
    QTest::newRow("light") << u"Flashlight"_s << u"💡"_s;
    QTest::newRow("tool") << u"Toolkit"_s << u"🔧"_s;
    // No rule matches, so the parcel is the fallback. An empty name takes the same way out.
    QTest::newRow("nothing") << u"Rice"_s << u"📦"_s;
    QTest::newRow("empty") << QString() << u"📦"_s;
}

void TestStockDashboardService::emojiRulesInOrder() {
    QFETCH(QString, name);
    QFETCH(QString, emoji);
    QCOMPARE(StockDashboardService::_getEmojiForProduct(name), emoji);
}

void TestStockDashboardService::saleTimeLabel_data() {
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("label");
    QTest::newRow("10 s") << iso(kNow.addSecs(-10)) << u"Just now"_s;
    // Elapsed time is cut down, not rounded: 59.9 seconds is still under a minute. The rows of 59
    // min 59 s and 23 h 59 min check the same at the next two steps.
    QTest::newRow("59.9 s") << iso(kNow.addMSecs(-59'900)) << u"Just now"_s;
    // A sale five minutes ahead of the clock, as a device with a different time could record, must
    // not give a negative number of minutes.
    QTest::newRow("future") << iso(kNow.addSecs(300)) << u"Just now"_s;
    QTest::newRow("1 min") << iso(kNow.addSecs(-60)) << u"1 min ago"_s;
    QTest::newRow("5 min") << iso(kNow.addSecs(-5 * 60 - 30)) << u"5 min ago"_s;
    QTest::newRow("59 min") << iso(kNow.addSecs(-59 * 60 - 59)) << u"59 min ago"_s;
    QTest::newRow("1 h") << iso(kNow.addSecs(-3600)) << u"1 h ago"_s;
    QTest::newRow("3 h") << iso(kNow.addSecs(-3 * 3600 - 59 * 60)) << u"3 h ago"_s;
    QTest::newRow("23 h 59") << iso(kNow.addSecs(-24 * 3600 + 60)) << u"23 h ago"_s;
    // At exactly 24 hours the label changes from hours to the clock time of the sale. One day
    // before 15:00 is 15:00 again, hence 3:00 PM.
    QTest::newRow("24 h: the clock time") << iso(kNow.addSecs(-24 * 3600)) << u"3:00 PM"_s;
    QTest::newRow("about 30 h") << iso(at(2026, 3, 2, 9, 7)) << u"9:07 AM"_s;
    QTest::newRow("days old, past midnight") << iso(at(2026, 2, 20, 0, 5)) << u"12:05 AM"_s;
    // Text without an offset is taken as kZone's own time, so 15:07 stays 3:07 PM. Read as UTC it
    // would show 4:07 PM.
    QTest::newRow("no offset is the zone's wall clock") << u"2026-03-01T15:07:00"_s << u"3:07 PM"_s;
    // A blank in place of the T is accepted too, and the offset is honoured: 13:55 UTC is 14:55 in
    // Berlin, five minutes before kNow.
    QTest::newRow("blank separator") << u"2026-03-03 13:55:00+00:00"_s << u"5 min ago"_s;
    // Text that is no date gives a word to show rather than an exception, so one odd row can't
    // stop the list of sales.
    QTest::newRow("garbage") << u"yesterday"_s << u"Unknown"_s;
    QTest::newRow("empty") << QString() << u"Unknown"_s;
}

void TestStockDashboardService::saleTimeLabel() {
    QFETCH(QString, createdAt);
    QFETCH(QString, label);
    QCOMPARE(StockDashboardService::_formatSaleTime(createdAt, kNow, kZone), label);
}

// The time labels in each language's own words, plural forms and clock, with the digits of the
// money format beside them.
void TestStockDashboardService::saleTimeLabelInTheLanguage_data() {
    QTest::addColumn<QString>("code");
    // The locale that supplies the digits, given apart from the language that supplies the words.
    // The two can differ, as in the row with Arabic words beside rupees.
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("label");
    QTest::newRow("English, one minute") << u"en"_s << u"en_US"_s << iso(kNow.addSecs(-60)) << u"1 min ago"_s;
    QTest::newRow("Hindi, just now") << u"hi"_s << u"en_IN"_s << iso(kNow.addSecs(-10)) << u"अभी-अभी"_s;
    QTest::newRow("Hindi, 5 min") << u"hi"_s << u"en_IN"_s << iso(kNow.addSecs(-300)) << u"5 मिनट पहले"_s;
    QTest::newRow("Hindi, one hour") << u"hi"_s << u"en_IN"_s << iso(kNow.addSecs(-3600)) << u"1 घंटा पहले"_s;
    QTest::newRow("Hindi, clock time")
        << u"hi"_s << u"en_IN"_s << u"2026-03-01T15:07:00"_s << u"3:07 अपराह्न"_s;
    QTest::newRow("Arabic, one minute") << u"ar"_s << u"ar_SA"_s << iso(kNow.addSecs(-60)) << u"منذ دقيقة"_s;
    // Arabic has a form for exactly two, which says "two hours" in one word, so no digit appears
    // in the label.
    QTest::newRow("Arabic, two hours")
        << u"ar"_s << u"ar_SA"_s << iso(kNow.addSecs(-7200)) << u"منذ ساعتين"_s;
    // Five takes the plural of the noun and eleven, in the next row, goes back to the singular
    // form. A rule of "one or many" would get one of them wrong.
    QTest::newRow("Arabic, 5 min") << u"ar"_s << u"ar_SA"_s << iso(kNow.addSecs(-300)) << u"منذ ٥ دقائق"_s;
    QTest::newRow("Arabic, 11 min") << u"ar"_s << u"ar_SA"_s << iso(kNow.addSecs(-660)) << u"منذ ١١ دقيقة"_s;
    QTest::newRow("Arabic, clock time") << u"ar"_s << u"ar_SA"_s << u"2026-03-01T09:07:00"_s << u"٩:٠٧ ص"_s;
    // Same language as the rows above but with en_IN figures: the words stay Arabic and the 5 is a
    // Western digit.
    QTest::newRow("Arabic beside rupees")
        << u"ar"_s << u"en_IN"_s << iso(kNow.addSecs(-300)) << u"منذ 5 دقائق"_s;
    QTest::newRow("Arabic, unknown") << u"ar"_s << u"ar_SA"_s << u"yesterday"_s << u"غير معروف"_s;
}

void TestStockDashboardService::saleTimeLabelInTheLanguage() {
    QFETCH(QString, code);
    QFETCH(QString, figures);
    QFETCH(QString, createdAt);
    QFETCH(QString, label);
    loadLanguage(code);
    // The label is kept in a variable so that English is loaded again before the comparison. A
    // failing QCOMPARE returns at once, and the tests after it would otherwise run in the wrong
    // language.
    const QString shown = StockDashboardService::_formatSaleTime(createdAt, kNow, kZone, QLocale(figures));
    loadLanguage(u"en"_s);
    QCOMPARE(shown, label);
}

void TestStockDashboardService::inventoryHealth_data() {
    QTest::addColumn<qint64>("products");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<double>("health");
    // With no products there is nothing to divide by, and the shop counts as fully healthy.
    QTest::newRow("no products") << qint64(0) << qint64(0) << 100.0;
    QTest::newRow("none low") << qint64(7) << qint64(0) << 100.0;
    // The share of products not in need of reordering, in percent: (20 - 12) / 20 is 40.
    QTest::newRow("12 of 20") << qint64(20) << qint64(12) << 40.0;
    QTest::newRow("20 of 20") << qint64(20) << qint64(20) << 0.0;
    // Five of three would come to about -67, so the result is held at 0.
    QTest::newRow("more low than counted") << qint64(3) << qint64(5) << 0.0;
}

void TestStockDashboardService::inventoryHealth() {
    QFETCH(qint64, products);
    QFETCH(qint64, low);
    QFETCH(double, health);
    // QCOMPARE allows doubles a relative difference, which is nothing at all around zero. The rows
    // expecting 0.0 therefore need an exact zero.
    QCOMPARE(StockDashboardService::_calculateInventoryHealth(products, low), health);
}

void TestStockDashboardService::insightRules_data() {
    QTest::addColumn<QList<LowStockItem>>("low");
    QTest::addColumn<qint64>("lowCount");
    QTest::addColumn<QList<TopProduct>>("top");
    QTest::addColumn<qint64>("unsold");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("health");
    QTest::addColumn<QStringList>("expected");
    // Rank, name, emoji, units sold and revenue. The best-seller sentence takes the first entry,
    // so the second one must not show up in it.
    const QList<TopProduct> top{{1, u"Tea"_s, u"📦"_s, 7, 70}, {2, u"Rice"_s, u"📦"_s, 3, 30}};
    QTest::newRow("nothing at all")
        << QList<LowStockItem>() << qint64(0) << QList<TopProduct>() << qint64(0) << 0.0 << 100.0
        << QStringList{u"💡 Recommended reorder spend: TZS 0.0M to maintain current health."_s};
    // The count of 12 is larger than the two items listed, which shows that the critical sentence
    // uses the count. Soap's stock of 2 gives one day, and one product is unsold, so both
    // sentences need their singular form.
    QTest::newRow("all four, critical")
        << QList<LowStockItem>{{u"Soap"_s, 2, 5}, {u"Salt"_s, 9, 10}} << qint64(12) << top << qint64(1) << 0.0
        << 40.0
        << QStringList{u"🔥 Soap may run out in ~1 day based on current velocity."_s,
                       u"📈 Tea is your best seller with 7 units sold."_s,
                       u"⚠️ 1 product has not sold recently — consider a promotion."_s,
                       u"⚡ Critical: 12 items below minimum stock. Urgent reordering recommended."_s};
    // Health of 80 lies between the critical range and the one that recommends a spend, so neither
    // sentence appears. A lowest stock of 4 gives no run-out warning either, and only the unsold
    // sentence is left.
    QTest::newRow("lowest stock 4 does not burn; 75 to 90 adds nothing")
        << QList<LowStockItem>{{u"Soap"_s, 4, 5}} << qint64(1) << QList<TopProduct>() << qint64(3) << 0.0
        << 80.0 << QStringList{u"⚠️ 3 products have not sold recently — consider a promotion."_s};
    QTest::newRow("just below 75 is critical")
        << QList<LowStockItem>{{u"Soap"_s, 4, 5}} << qint64(1) << QList<TopProduct>() << qint64(0) << 0.0
        << 74.99 << QStringList{u"⚡ Critical: 1 item below minimum stock. Urgent reordering recommended."_s};
    // The recommended spend is 15 percent of the inventory value: 2,000,000 × 0.15 = 300,000,
    // shown as 0.3M. Health of exactly 90 already counts as good enough for it.
    QTest::newRow("90 spends, rounded to one decimal")
        << QList<LowStockItem>() << qint64(0) << QList<TopProduct>() << qint64(0) << 2'000'000.0 << 90.0
        << QStringList{u"💡 Recommended reorder spend: TZS 0.3M to maintain current health."_s};
    // 15 percent of -100 is -15, or -0.000015M. Rounded to one decimal that could print as -0.0,
    // which must not reach the user.
    QTest::newRow("negative value has no minus zero")
        << QList<LowStockItem>() << qint64(0) << QList<TopProduct>() << qint64(0) << -100.0 << 100.0
        << QStringList{u"💡 Recommended reorder spend: TZS 0.0M to maintain current health."_s};
}

void TestStockDashboardService::insightRules() {
    QFETCH(QList<LowStockItem>, low);
    QFETCH(qint64, lowCount);
    QFETCH(QList<TopProduct>, top);
    QFETCH(qint64, unsold);
    QFETCH(double, value);
    QFETCH(double, health);
    QFETCH(QStringList, expected);
    // Compares the whole list, so an extra insight, a missing one or a different order fails as
    // well as different wording.
    QCOMPARE(texts(StockDashboardService::_generateAiInsights(low, lowCount, top, unsold, value, health,
                                                              u"TZS"_s)),
             expected);
}

void TestStockDashboardService::rowValuesAreReadStrictly_data() {
    QTest::addColumn<QJsonObject>("product");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("listed");
    // A null stock and a null reorder level both read as 0, and 0 at a level of 0 is in need of
    // reordering, so the product is listed.
    QTest::newRow("nulls count 0") << QJsonObject{{u"name"_s, QJsonValue()},
                                                  {u"stock_quantity"_s, QJsonValue()},
                                                  {u"reorder_level"_s, QJsonValue()}}
                                   << QString() << 1;
    // JSON has one number type, so 3.0 must pass as the whole number 3. With no reorder level the
    // limit is 0, and 3 is above it.
    QTest::newRow("whole double") << QJsonObject{{u"stock_quantity"_s, 3.0}} << QString() << 0;
    QTest::newRow("negative stock is low") << QJsonObject{{u"stock_quantity"_s, -2}} << QString() << 1;
    QTest::newRow("half a unit") << QJsonObject{{u"stock_quantity"_s, 2.5}}
                                 << u"Invalid products row: \"stock_quantity\" is not a whole number"_s << 0;
    QTest::newRow("text stock") << QJsonObject{{u"stock_quantity"_s, u"3"_s}}
                                << u"Invalid products row: \"stock_quantity\" is not a whole number"_s << 0;
    // A double this large no longer tells neighbouring whole numbers apart, so it is refused
    // rather than converted to some integer.
    QTest::newRow("beyond 2^53") << QJsonObject{{u"reorder_level"_s, 1e300}}
                                 << u"Invalid products row: \"reorder_level\" is not a whole number"_s << 0;
    QTest::newRow("number name") << QJsonObject{{u"name"_s, 5}}
                                 << u"Invalid products row: \"name\" is not a text"_s << 0;
}

void TestStockDashboardService::rowValuesAreReadStrictly() {
    QFETCH(QJsonObject, product);
    QFETCH(QString, failure);
    QFETCH(int, listed);
    // The first call is made only for its message, with the result dropped. The list is read in a
    // second call, and only where no failure is expected, because an exception there would leave
    // the test.
    QCOMPARE(failureOf([&] { StockDashboardService::_calculateLowStock(QJsonArray{product}); }), failure);
    if (failure.isEmpty()) {
        const QList<LowStockItem> low = StockDashboardService::_calculateLowStock(QJsonArray{product});
        QCOMPARE(low.size(), listed);
        // The guard keeps first() from being called on an empty list. The rows that are listed
        // have a null name or none, hence "Unknown".
        if (listed)
            QCOMPARE(low.first().name, u"Unknown"_s);
    }
}

void TestStockDashboardService::topSalesAreReadStrictly_data() {
    QTest::addColumn<QJsonObject>("sale");
    QTest::addColumn<QString>("failure");
    QTest::newRow("fine") << QJsonObject{{u"product_id"_s, 1}, {u"quantity"_s, 2}, {u"total_amount"_s, 3}}
                          << QString();
    // Quantity is null and the total is absent altogether. Both read as 0 instead of failing.
    QTest::newRow("null quantity and total")
        << QJsonObject{{u"product_id"_s, 1}, {u"quantity"_s, QJsonValue()}} << QString();
    // The product id is what the sales are grouped by, so unlike the quantity it has no usable
    // default and a row without it is refused.
    QTest::newRow("no product id") << QJsonObject{{u"quantity"_s, 2}}
                                   << u"Invalid sales row: \"product_id\" is not present"_s;
    QTest::newRow("text total") << QJsonObject{{u"product_id"_s, 1}, {u"total_amount"_s, u"3"_s}}
                                << u"Invalid sales row: \"total_amount\" is not a number"_s;
    // The embedded product must be an object. Plain text in its place fails rather than being read
    // as the name.
    QTest::newRow("embed not a row") << QJsonObject{{u"product_id"_s, 1}, {u"products"_s, u"Tea"_s}}
                                     << u"Invalid sales row: \"products\" is not a row"_s;
}

void TestStockDashboardService::topSalesAreReadStrictly() {
    QFETCH(QJsonObject, sale);
    QFETCH(QString, failure);
    QCOMPARE(failureOf([&] { StockDashboardService::_topProducts(QJsonArray{sale}); }), failure);
}

// No signUp here, so there is no current session. The tables are dropped to prove that the service
// answers before it reads anything.
void TestStockDashboardService::signedOutGivesEmptyWithoutARequest() {
    TestBackend store;
    // No table to read: any request would fail the call.
    store.backend().store().runBlocking([](StoreConnection& c) {
        c.exec(u"DROP TABLE sales"_s, {});
        c.exec(u"DROP TABLE products"_s, {});
    });
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data, DashboardData::empty());
    // Written out beside the comparison with empty(), so that a change to empty() itself would be
    // noticed.
    QCOMPARE(data.inventoryHealth, 100.0);
    QCOMPARE(data.totalProducts, 0);
    QVERIFY(data.insights.isEmpty());
}

void TestStockDashboardService::emptyUserGetsOnlyTheReorderSpend_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("sentence");
    // The sentence carries the currency code that was passed in. With no products the health is
    // 100, which brings the spend sentence, and the value of 0 makes it 0.0M.
    QTest::newRow("TZS") << u"TZS"_s << u"Recommended reorder spend: TZS 0.0M to maintain current health."_s;
    QTest::newRow("INR") << u"INR"_s << u"Recommended reorder spend: INR 0.0M to maintain current health."_s;
}

void TestStockDashboardService::emptyUserGetsOnlyTheReorderSpend() {
    QFETCH(QString, currency);
    QFETCH(QString, sentence);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const DashboardData data = dashboardAt(kNow, currency);
    QCOMPARE(data.totalProducts, 0);
    QCOMPARE(data.inventoryHealth, 100.0);
    QVERIFY(data.lowStockItems.isEmpty());
    QVERIFY(data.topProducts.isEmpty());
    QVERIFY(data.recentSales.isEmpty());
    // An exact list: an empty shop must not be told about best sellers or unsold products.
    QCOMPARE(data.insights, (QList<AiInsight>{{u"💡"_s, sentence}}));
}

void TestStockDashboardService::currencyCodeComesFromThePreferences() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    CurrencyNotifier& notifier = CurrencyProvider::notifier();
    // The notifier is shared by the process. Its old preferences are put back before the first
    // comparison, because a failing one returns from the test and would leave KES behind for the
    // others.
    const UserPreferences before = notifier.prefs();
    notifier.update(before.withCurrencyCode(u"KES"_s));
    ManualClock clock(kNow);
    const StockDashboardService service(supabase(), clock, kZone);
    // Called without a currency, in contrast to dashboardAt, which passes one. That is the path
    // that takes the code from the preferences.
    const DashboardData data = await(service.getDashboard());
    notifier.update(before);
    QCOMPARE(data.insights.size(), 1);
    QCOMPARE(data.insights.first().text,
             u"Recommended reorder spend: KES 0.0M to maintain current health."_s);
}

void TestStockDashboardService::lowStockCountsEveryLowProduct_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("normal");
    QTest::addColumn<qint64>("out");
    QTest::addColumn<qint64>("listed");
    QTest::addColumn<double>("health");
    QTest::addColumn<QString>("lastInsight");
    QTest::newRow("12 low of 20")
        << 12 << 8 << qint64(0) << qint64(10) << 40.0
        << u"⚡ Critical: 12 items below minimum stock. Urgent reordering recommended."_s;
    // The stocks run from 19 down to 0, so 19 products are low and one is out. The sentence still
    // says 20, as it counts both.
    QTest::newRow("20 of 20")
        << 20 << 0 << qint64(1) << qint64(10) << 0.0
        << u"⚡ Critical: 20 items below minimum stock. Urgent reordering recommended."_s;
    // One of ten leaves a health of exactly 90, enough for the spend sentence. These products have
    // no buying price, so the amount is 0.0M.
    QTest::newRow("1 of 10") << 1 << 9 << qint64(0) << qint64(1) << 90.0
                             << u"💡 Recommended reorder spend: TZS 0.0M to maintain current health."_s;
}

void TestStockDashboardService::lowStockCountsEveryLowProduct() {
    QFETCH(int, low);
    QFETCH(int, normal);
    QFETCH(qint64, out);
    QFETCH(qint64, listed);
    QFETCH(double, health);
    QFETCH(QString, lastInsight);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // Low stocks 19, 18, ... so the ten kept are the lowest, not the first written.
    for (int i = 0; i < low; ++i)
        addProduct({u"Low "_s + QString::number(i), 19 - i, 20});
    // Stock of 50 against a level of 5 is well clear of low. These products only raise the total
    // that the health is divided by.
    for (int i = 0; i < normal; ++i)
        addProduct({u"Fine "_s + QString::number(i), 50, 5});
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data.totalProducts, low + normal);
    // The twentieth has no stock left: it is out, not low.
    QCOMPARE(data.lowStockCount, low - out);
    QCOMPARE(data.outOfStockCount, out);
    QCOMPARE(data.lowStockItems.size(), listed);
    // The lowest stock written is 19 - (low - 1), or 20 - low, and the list rises from there. With
    // 12 low products it holds 8 to 17, which leaves out the first two written, 19 and 18.
    for (qsizetype i = 0; i < data.lowStockItems.size(); ++i) {
        QCOMPARE(data.lowStockItems.at(i).stockQuantity, 20 - low + i);
        QCOMPARE(data.lowStockItems.at(i).reorderLevel, 20);
    }
    QCOMPARE(data.inventoryHealth, health);
    QCOMPARE(texts(data.insights).last(), lastInsight);
}

void TestStockDashboardService::noStockAndNoReorderLevelIsLowAndBurns() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    addProduct({u"Fine"_s, 40, 5});
    addProduct({u"Empty shelf"_s, std::nullopt, std::nullopt});
    addProduct({u"Nearly"_s, 3, 10});
    const DashboardData data = dashboardAt(kNow);
    // Sorted by stock, so the product without numbers comes before the one with 3 although both
    // were added after "Fine". Its missing numbers show as 0 and 0.
    QCOMPARE(data.lowStockItems, (QList<LowStockItem>{{u"Empty shelf"_s, 0, 0}, {u"Nearly"_s, 3, 10}}));
    QCOMPARE(data.insights.first(),
             (AiInsight{u"🔥"_s, u"Empty shelf may run out in ~0 days based on current velocity."_s}));
}

void TestStockDashboardService::todayIsTheLocalCalendarDay_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("sale");
    QTest::addColumn<bool>("today");
    const QDateTime now = at(2026, 3, 3, 12, 0);
    // Midnight in Berlin is 18:00 on 2 March in New York, so this row fails if the day is taken
    // from the process's zone.
    QTest::newRow("midnight") << now << at(2026, 3, 3, 0, 0) << true;
    QTest::newRow("a millisecond before") << now << at(2026, 3, 2, 23, 59, 59, 999) << false;
    QTest::newRow("last millisecond") << now << at(2026, 3, 3, 23, 59, 59, 999) << true;
    QTest::newRow("next midnight") << now << at(2026, 3, 4, 0, 0) << false;
    // New York is six hours behind: its day has not begun when Berlin's has.
    QTest::newRow("early Berlin morning") << at(2026, 3, 3, 3, 0) << at(2026, 3, 3, 1, 0) << true;
    // A 23-hour day: one day after midnight is already the next day's 01:00.
    const QDateTime spring = at(2026, 3, 29, 12, 0);
    QTest::newRow("short day, late") << spring << at(2026, 3, 29, 23, 30) << true;
    // A window of 24 hours from midnight would reach to 01:00 on 30 March and wrongly take in this
    // sale at 00:30.
    QTest::newRow("short day, next day") << spring << at(2026, 3, 30, 0, 30) << false;
    const QDateTime autumn = at(2026, 10, 25, 12, 0);
    // The opposite case: this day has 25 hours, and 24 hours from midnight end at 23:00. The sale
    // at 23:30 would then be missed.
    QTest::newRow("long day, late") << autumn << at(2026, 10, 25, 23, 30) << true;
}

void TestStockDashboardService::todayIsTheLocalCalendarDay() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, sale);
    QFETCH(bool, today);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // Two units at 5 make 10, so the quantity and the revenue checked below are different numbers
    // and can't be mistaken for each other.
    addSale(addProduct({u"Tea"_s, 10, 2, 3}), 2, 5, sale);
    const DashboardData data = dashboardAt(now);
    QCOMPARE(data.productsSoldToday, today ? 2 : 0);
    QCOMPARE(data.revenueToday, today ? 10.0 : 0.0);
}

void TestStockDashboardService::todaysFiguresUseThePaidTotal() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 tea = addProduct({u"Tea"_s, 10, 2, 30});
    addSale(tea, 2, 100, kNow.addSecs(-60), 50);   // paid 100 for goods that cost 60
    addSale(tea, 1, 100, kNow.addSecs(-120));      // paid 100, cost 30
    addSale(tea, 1, 100, kNow.addSecs(-180), 100); // given away: cost 30, paid nothing
    addSale(tea, 5, 100, kNow.addDays(-1));        // yesterday
    const qint64 sweets = addProduct({u"Sweets"_s, 100, 2, 0.03});
    // Ten sales of 0.1 added as plain doubles come to slightly less than 1. Each earns 0.1 - 0.03
    // = 0.07, too small a figure to survive rounding to whole units.
    for (int i = 0; i < 10; ++i)
        addSale(sweets, 1, 0.1, kNow.addSecs(-10 - i));
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data.revenueToday, 201.0); // 100 + 100 + 0 + 10 × 0.10, exactly
    // 2 + 1 + 1 units of tea and 10 of sweets. Yesterday's five are left out, while the unit given
    // away counts as sold.
    QCOMPARE(data.productsSoldToday, 14);
    // In order: 100 - 60, 100 - 30, 0 - 30 and 10 × 0.07, together 80.7. A sale given away is a
    // loss of its cost, not a profit of zero.
    QCOMPARE(data.profitToday, 40.0 + 70.0 - 30.0 + 0.7);
}

void TestStockDashboardService::inventoryValueAtBuyingPrice() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    addProduct({u"Tea"_s, 3, 0, 0.1});
    addProduct({u"Rice"_s, 2'000, 0, 5'000});
    addProduct({u"Unset"_s, std::nullopt, 0, 99}); // no stock: nothing to value, and low
    // Seven free products bring the total to ten without adding value. With one in need of
    // reordering the health is 90, which is just enough for the spend sentence checked at the end.
    for (int i = 0; i < 7; ++i)
        addProduct({u"Free sample"_s, 10, 0, 0});
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data.inventoryHealth, 90.0);
    // 3 × 0.1 plus 2,000 × 5,000. The product without stock adds nothing in spite of its price of
    // 99.
    QCOMPARE(data.inventoryValue, 10'000'000.3);
    QCOMPARE(data.insights.last().text, u"Recommended reorder spend: TZS 1.5M to maintain current health."_s);
}

void TestStockDashboardService::topProductsRankedByUnits() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const QStringList names{u"Rice"_s, u"Headphones"_s, u"Phone"_s, u"Cap"_s, u"Soap"_s, u"Salt"_s};
    const QList<qint64> units{1, 9, 4, 6, 2, 4};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qint64 id = addProduct({names.at(i), 100, 1, 1});
        // Two sales each, a month apart: the figures are all time.
        if (units.at(i) > 1)
            addSale(id, units.at(i) - 1, 10, kNow.addDays(-40));
        addSale(id, 1, 10, kNow.addSecs(-3600));
    }
    const DashboardData data = dashboardAt(kNow);
    // Equal units (Phone, Salt) keep the order of their first sale.
    const QList<TopProduct> expected{{1, u"Headphones"_s, u"🎧"_s, 9, 90},
                                     {2, u"Cap"_s, u"🎩"_s, 6, 60},
                                     {3, u"Phone"_s, u"📱"_s, 4, 40},
                                     {4, u"Salt"_s, u"📦"_s, 4, 40},
                                     {5, u"Soap"_s, u"📦"_s, 2, 20}};
    QCOMPARE(data.topProducts, expected);
    // All stocks are 100 against a level of 1, so no run-out warning comes first and the best
    // seller leads the list.
    QCOMPARE(data.insights.at(0),
             (AiInsight{u"📈"_s, u"Headphones is your best seller with 9 units sold."_s}));
}

void TestStockDashboardService::unsoldProductsCountEveryProductWithoutASale_data() {
    QTest::addColumn<int>("products");
    QTest::addColumn<int>("sold");
    QTest::addColumn<QString>("sentence"); // empty: no such insight
    // Products without any sale: 20 - 3 = 17. The sentence says "recently", but a sale of any age
    // takes a product off the count.
    QTest::newRow("20, 3 sold") << 20 << 3 << u"17 products have not sold recently — consider a promotion."_s;
    QTest::newRow("6, 5 sold") << 6 << 5 << u"1 product has not sold recently — consider a promotion."_s;
    // Counting only the top five would claim three unsold here.
    QTest::newRow("8, all sold") << 8 << 8 << QString();
    QTest::newRow("9, 7 sold") << 9 << 7 << u"2 products have not sold recently — consider a promotion."_s;
}

void TestStockDashboardService::unsoldProductsCountEveryProductWithoutASale() {
    QFETCH(int, products);
    QFETCH(int, sold);
    QFETCH(QString, sentence);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    for (int i = 0; i < products; ++i) {
        const qint64 id = addProduct({u"Item "_s + QString::number(i), 50, 1, 1});
        // The first products get one sale each, dated one day further back every time, so most of
        // the sales are not today's.
        if (i < sold)
            addSale(id, 1, 5, kNow.addDays(-i));
    }
    // A sale of a product that is gone names no product of the shop.
    const qint64 gone = addProduct({u"Gone"_s, 5, 1, 1});
    addSale(gone, 3, 5, kNow.addDays(-2));
    // The sale was recorded while the product existed and stays behind after the removal. If its
    // product id were subtracted from the number of products, the unsold count would be one too
    // low.
    removeProduct(gone);
    QStringList warnings;
    // The loop may use a member of the returned temporary directly, since binding to it keeps the
    // whole object alive to the end. Going through a function that returns a reference would not
    // do so before C++23.
    for (const AiInsight& insight : dashboardAt(kNow).insights)
        if (insight.icon == u"⚠️"_s)
            warnings << insight.text;
    // The whole list is compared, so a row with an empty sentence demands that the warning is
    // absent, and the others that it appears once.
    QCOMPARE(warnings, sentence.isEmpty() ? QStringList() : QStringList{sentence});
}

void TestStockDashboardService::saleOfAGoneProductIsUnknown() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 gone = addProduct({u"Gone"_s, 5, 1, 40});
    addSale(gone, 2, 50, kNow.addSecs(-5 * 60), 10); // paid 90
    removeProduct(gone);
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data.revenueToday, 90.0);
    QCOMPARE(data.profitToday, 90.0); // no buying price is known any more
    // The sale still ranks and still counts its units and revenue. Without a product row there is
    // no name, so it shows as "Unknown" with the fallback emoji.
    QCOMPARE(data.topProducts, (QList<TopProduct>{{1, u"Unknown"_s, u"📦"_s, 2, 90}}));
    QCOMPARE(data.recentSales, (QList<RecentSale>{{u"5 min ago"_s, u"Unknown"_s, 2, 90}}));
    QCOMPARE(data.totalProducts, 0);
}

void TestStockDashboardService::recentSalesAreTheFiveNewestWithTimeLabels() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // At a price of 1 the total equals the quantity, and each sale has its own quantity, so the
    // numbers in the expected list tell which sale is which.
    const qint64 tea = addProduct({u"Tea"_s, 50, 1, 1});
    addSale(tea, 1, 1, kNow.addDays(-9)); // the sixth: left out
    // Nearly 30 hours before kNow, so it is labelled with its clock time instead of hours.
    addSale(tea, 2, 1, at(2026, 3, 2, 9, 7));
    addSale(tea, 3, 1, kNow.addSecs(-3 * 3600));
    addSale(tea, 4, 1, kNow.addSecs(-5 * 60));
    addSale(tea, 5, 1, kNow.addSecs(-20));
    addSale(tea, 6, 1, kNow.addSecs(-20)); // the same instant: the later row first
    const QList<RecentSale> expected{{u"Just now"_s, u"Tea"_s, 6, 6},
                                     {u"Just now"_s, u"Tea"_s, 5, 5},
                                     {u"5 min ago"_s, u"Tea"_s, 4, 4},
                                     {u"3 h ago"_s, u"Tea"_s, 3, 3},
                                     {u"9:07 AM"_s, u"Tea"_s, 2, 2}};
    QCOMPARE(dashboardAt(kNow).recentSales, expected);
}

void TestStockDashboardService::aFailedReadFailsTheCall() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    addProduct({u"Tea"_s, 1, 5, 1});
    // Only the sales table goes, and the products can still be read. The call must fail as a whole
    // rather than return a dashboard with zeros for the sales.
    store.backend().store().runBlocking([](StoreConnection& c) { c.exec(u"DROP TABLE sales"_s, {}); });
    // failureOf gives an empty text when nothing is thrown, and that doesn't contain "sales", so a
    // call that succeeds fails this check too.
    QVERIFY(failureOf([] { dashboardAt(kNow); }).contains(u"sales"_s));
}

void TestStockDashboardService::storeFiguresEqualTheFiguresComputedInCode_data() {
    QTest::addColumn<int>("bigProducts"); // at the form's largest stock and price
    QTest::addColumn<int>("bigSales");    // of one of them, today
    QTest::newRow("a shop's figures") << 0 << 0;
    QTest::newRow("one product the form accepts") << 1 << 1;
    // Fifty in stock and forty-eight sold are past the money unit's range.
    QTest::newRow("past the money range") << 50 << 48;
}

void TestStockDashboardService::storeFiguresEqualTheFiguresComputedInCode() {
    QFETCH(int, bigProducts);
    QFETCH(int, bigSales);
    TestBackend store;
    // The short day is used so that a day window of 24 hours would differ from the one computed in
    // code.
    const QDateTime now = at(2026, 3, 29, 12, 0); // Berlin's 23-hour day
    // Another user's rows never count.
    store.signUp(u"bob@example.com"_s);
    // Bob's product is low on stock and his sale has 500 units, so a missing user filter would
    // change the low-stock list, the totals and the top products.
    const qint64 bobs = insertRow(u"products"_s, {{u"name"_s, u"Bob's tea"_s},
                                                  {u"stock_quantity"_s, 1},
                                                  {u"reorder_level"_s, 9},
                                                  {u"buying_price"_s, 3}});
    insertRow(u"sales"_s, {{u"product_id"_s, bobs},
                           {u"quantity"_s, 500},
                           {u"total_amount"_s, 999.99},
                           {u"created_at"_s, iso(now.addSecs(-60))}});
    // Makes Ada the current user. Everything inserted or read from here on uses her id.
    store.signUp(u"ada@example.com"_s);

    // Stocks from negative to the column's ends with ties, missing numbers, nameless products and
    // prices with cents that binary fractions do not hold.
    const QList<QJsonValue> stocks{-7,         -1,           0, 1, 2, 2, 3, 5, 5, 8, 20, QJsonValue(),
                                   2147483647, -2147483648LL};
    const QList<QJsonValue> levels{0, 2, 5, QJsonValue(), 40};
    const QList<QJsonValue> prices{0.1, 0.29, 1.005, QJsonValue(), 12'345.67, 0};
    QList<qint64> ids;
    // The three lists have different lengths and the level changes only every third product, so
    // the same stock meets different levels and prices as the loop goes on.
    for (int i = 0; i < 60; ++i)
        ids << insertRow(u"products"_s,
                         {{u"name"_s, i % 11 == 4 ? QJsonValue() : QJsonValue(u"P%1"_s.arg(i))},
                          {u"stock_quantity"_s, stocks.at(i % stocks.size())},
                          {u"reorder_level"_s, levels.at((i / 3) % levels.size())},
                          {u"buying_price"_s, prices.at(i % prices.size())}});
    // Sales inside and just outside today's local day, with equal units across products (ties
    // rank by first sale), nulls, returns, and a product that is gone.
    const QList<QDateTime> times{now.addSecs(-30),
                                 at(2026, 3, 29, 0, 0),
                                 at(2026, 3, 28, 23, 59, 59, 999),
                                 at(2026, 3, 29, 23, 59, 59, 999),
                                 at(2026, 3, 30, 0, 0),
                                 now.addDays(-40)};
    for (int i = 0; i < 90; ++i) {
        // 7 and 23 share no factor, so the first 23 sales go to 23 different products. The other
        // 37 of the 60 are not sold at all, which gives the unsold count something to find.
        const qint64 product = ids.at((i * 7) % 23);
        // The null is decided first: sale 32 fits both conditions and gets a null quantity, not a
        // return of 2. The remaining sales have 1 to 4 units.
        const QJsonValue quantity = i % 13 == 6 ? QJsonValue() : QJsonValue(i % 9 == 5 ? -2 : 1 + i % 4);
        // The total is unrelated to the product's price. Sale 7, for example, gets 0.1 × 4 + 2 ×
        // 3.33 = 7.06.
        const QJsonValue total = i % 17 == 8 ? QJsonValue() : QJsonValue(0.1 * (1 + i % 4) + (i % 5) * 3.33);
        insertRow(u"sales"_s, {{u"product_id"_s, product},
                               {u"quantity"_s, quantity},
                               {u"total_amount"_s, total},
                               {u"created_at"_s, iso(times.at(i % times.size()))}});
    }
    const qint64 gone = insertRow(u"products"_s, {{u"name"_s, u"Gone"_s}, {u"buying_price"_s, 4}});
    insertRow(u"sales"_s, {{u"product_id"_s, gone},
                           {u"quantity"_s, 3},
                           {u"total_amount"_s, 15.5},
                           {u"created_at"_s, iso(now.addSecs(-90))}});
    // Comes after the sale, which needs the product's id. The sale remains as today's with no
    // buying price to subtract.
    removeProduct(gone);

    QList<qint64> big;
    for (int i = 0; i < bigProducts; ++i)
        big << insertRow(u"products"_s, {{u"name"_s, u"Gold %1"_s.arg(i)},
                                         {u"stock_quantity"_s, 2'000'000},
                                         {u"reorder_level"_s, 5},
                                         {u"buying_price"_s, 999'999'999}});
    // All these sales are of the first big product, so there must be one whenever bigSales is
    // above 0. The price is 1.5 above the buying price, so a sale earns 2,000,000 × 1.5 =
    // 3,000,000, a small difference between two huge amounts.
    for (int i = 0; i < bigSales; ++i)
        insertRow(u"sales"_s, {{u"product_id"_s, big.first()},
                               {u"quantity"_s, 2'000'000},
                               {u"total_amount"_s, 2'000'000.0 * 1'000'000'000.5},
                               {u"created_at"_s, iso(now.addSecs(-i))}});

    DashboardData expected = computedInCode(now);
    // Guards the comparison itself: the lists must be full, at ten and five, so that the cut-off
    // and the order within ties are put to the test.
    QVERIFY(expected.lowStockItems.size() == 10 && expected.topProducts.size() == 5);
    // Two sides that are both zero would agree without proving anything.
    QVERIFY(expected.revenueToday != 0 && expected.profitToday != 0 && expected.productsSoldToday != 0);
    const DashboardData answered = dashboardAt(now);
    expected.recentSales = answered.recentSales; // read as before, not from the store's figures
    // The single comparisons come before the one of the whole dashboard so that a failure names
    // the figure that differs. The last one covers what is not listed, such as the counts, the
    // health and the insights.
    QCOMPARE(answered.lowStockItems, expected.lowStockItems);
    QCOMPARE(answered.topProducts, expected.topProducts);
    QCOMPARE(answered.inventoryValue, expected.inventoryValue);
    QCOMPARE(answered.revenueToday, expected.revenueToday);
    QCOMPARE(answered.profitToday, expected.profitToday);
    QCOMPARE(answered, expected);
}

// Supplies main() with a core application and no GUI. The test bodies further down still run,
// because the class declares them as slots.
QTEST_GUILESS_MAIN(TestStockDashboardService)

// Two low and one out of stock read so on the dashboard and in the alerts alike.
void TestStockDashboardService::lowAndOutMeanTheSameAsOnTheAlerts() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    addProduct({u"Rice"_s, 2, 5});
    // Stock equal to the reorder level already counts as low.
    addProduct({u"Salt"_s, 5, 5});
    addProduct({u"Tea"_s, 0, 5});
    addProduct({u"Soap"_s, 40, 5});
    const DashboardData data = dashboardAt(kNow);
    QCOMPARE(data.lowStockCount, 2);
    QCOMPARE(data.outOfStockCount, 1);
    // The list holds low and out-of-stock products together, so it is longer than lowStockCount.
    // Health counts both as well: one of four products is fine, which gives 25.
    QCOMPARE(data.lowStockItems.size(), 3);
    QCOMPARE(data.inventoryHealth, 25.0);

    ManualClock clock(kNow);
    // Reads the same store as the same user, so any difference in the counts comes from the rules
    // and not from the data.
    const AlertsService alerts(supabase(), clock);
    QCOMPARE(await(alerts.getLowStockAlerts()).size(), data.lowStockCount);
    QCOMPARE(await(alerts.getOutOfStockAlerts()).size(), data.outOfStockCount);
}

// The form takes 2,000,000 units at 999,999,999: a sale of them all is past what one sale's profit
// holds in cents, and fifty such products are past the money unit's range, yet the dashboard loads
// with finite figures.
void TestStockDashboardService::aProductTheFormAcceptsNeverBreaksTheDashboard() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 big = addProduct({u"Gold"_s, 2'000'000, 5, 999'999'999});
    // Starts at 1 because the first product was added above; together they are fifty.
    for (int i = 1; i < 50; ++i)
        addProduct({u"Gold "_s + QString::number(i), 2'000'000, 5, 999'999'999});
    addSale(big, 2'000'000, 999'999'999, kNow.addSecs(-60));
    const DashboardData data = dashboardAt(kNow);
    // Compared with a tolerance, because a sum past the money range is carried on in doubles and
    // may differ in its last digits with the order of adding.
    QVERIFY(qFuzzyCompare(data.inventoryValue, 50.0 * 2'000'000.0 * 999'999'999.0));
    QCOMPARE(data.revenueToday, 2'000'000.0 * 999'999'999.0);
    // Sold at the buying price, so no profit.
    QCOMPARE(data.profitToday, 0.0);
    QCOMPARE(data.productsSoldToday, 2'000'000);
    QCOMPARE(data.topProducts.first().revenue, 2'000'000.0 * 999'999'999.0);
}

#include "tst_stock_dashboard_service.moc"
