// The checkout at 50,000 products: a scanned code to its cart line on the real page (wall time,
// the longest UI-thread block, and the UI thread's own CPU time per scan), beside its floor, the
// code's row read by one prepared statement; and a sale of 20 lines through "complete_sale",
// beside the same writes as hand-written statements in one transaction.

#include "Pages/stock/checkout/sales_page.h"
#include "platform/store/sales_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "screen_bench.h"
#include "services/stock/sales_service.h"

#include <ctime>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProducts = 50'000;
constexpr int kLines = 20;

// The five benchmarks share this one store, and sales written by one stay there for those that run
// after it.
BenchStore& world() {
    static std::unique_ptr<BenchStore> store;
    if (store)
        return *store;
    store = std::make_unique<BenchStore>();
    openBenchStore(*store, registerSalesFunctions);
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    store->backend->store().runBlocking([&](StoreConnection& c) {
        // The 50,000 inserts are committed together, which spares a commit per row.
        StoreConnection::Transaction tx(c);
        // Stock enough for every iteration's sale.
        for (int i = 0; i < kProducts; ++i)
            c.exec(
                u"INSERT INTO products (user_id, name, barcode, stock_quantity, reorder_level, buying_price,"
                " selling_price, created_at) VALUES (?, ?, ?, 1000000000, 10, 2.5, 4.0, ?)"_s,
                {store->userId, u"Item %1"_s.arg(i), u"CODE-%1"_s.arg(i), now});
        tx.commit();
    });
    return *store;
}

// This clock counts only the time the calling thread spends on a processor, so it stands still
// while the thread sleeps waiting for events. The difference between two readings is thus the
// thread's own work, without the wait for the store.
qint64 threadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void BM_ScanToCartLine(benchmark::State& state) {
    BenchStore& w = world();
    SalesPageOptions options;
    // The page gets a plain pointer; the static store behind it outlives the page.
    options.client = w.client.get();
    options.beep = [] {};
    SalesPage page({}, options);
    page.resize(1280, 820);
    page.show();
    // The product grid is loaded before the timing starts, so its cost does not land on the first
    // scan.
    while (page.isGridLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    page._startNewSale();
    qint64 longestBlock = 0;
    qint64 cpu = 0;
    int scans = 0;
    for (auto _ : state) {
        // A new sale each time, so every scan makes a line.
        page._startNewSale();
        // 7919 shares no factor with 50,000, so the codes run through all products before one
        // repeats: CODE-0, CODE-7919, CODE-15838. Successive scans therefore do not ask for the
        // same row or its neighbour.
        const QString code = u"CODE-%1"_s.arg((scans * 7919) % kProducts);
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    const qint64 before = threadCpuNanos();
                                    page.scanField()->setText(code);
                                    QTest::keyClick(page.scanField(), Qt::Key_Return);
                                    // The cart starts empty because of the new sale above, so the
                                    // first line in it marks the end of the scan. The loop has no
                                    // other way out: the code must belong to a seeded product.
                                    while (page.cart().isEmpty())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    cpu += threadCpuNanos() - before;
                                }));
        ++scans;
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    // The maximum with 1 keeps the division valid when no scan ran.
    state.counters["ui_cpu_ms_per_scan"] = double(cpu) / 1e6 / std::max(1, scans);
    reportMemory(state);
}

void BM_ScanToCartLineFloor(benchmark::State& state) {
    BenchStore& w = world();
    const QByteArray uid = w.userId.toUtf8();
    int scans = 0;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        // Prepared once, so the loop times only binding, stepping and resetting.
        sqlite3_prepare_v2(c.handle(), "SELECT * FROM products WHERE user_id = ? AND barcode = ?", -1, &stmt,
                           nullptr);
        for (auto _ : state) {
            // The codes follow the same order as in the page's benchmark. SQLite keeps a pointer
            // to this buffer, which dies at the end of the iteration, so the next round has to
            // bind its own code before it steps.
            const QByteArray code = u"CODE-%1"_s.arg((scans++ * 7919) % kProducts).toUtf8();
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, code.constData(), int(code.size()), SQLITE_STATIC);
            int rows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ++rows;
            // Without the reset the next round's bindings would be refused.
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(rows);
        }
        sqlite3_finalize(stmt);
    });
}

void BM_Sale20Lines(benchmark::State& state) {
    BenchStore& w = world();
    const SalesService service(*w.client);
    QList<CartItem> cart;
    for (int i = 0; i < kLines; ++i) {
        ProductModel product;
        // The ids are 1, 998, 1995 and so on up to 18,944: 20 different products, all within the
        // 50,000 seeded. Raising kLines past 51 would leave that range.
        product.id = 1 + qint64(i) * 997;
        product.name = u"Item"_s;
        product.sellingPrice = 4.0;
        product.stockQuantity = 1'000'000'000;
        // Quantities repeat 1, 2, 3, so a sale has 39 units: 156.00 at 4.0 each, and 148.20 after
        // the 5 percent discount. The two benchmarks below use the same ids, quantities and
        // discount, which keeps the three times comparable.
        cart.append(CartItem{product, 1 + i % 3});
    }
    for (auto _ : state)
        QCoro::waitFor(service.completeSale(cart, 5));
    reportMemory(state);
}

// The same sale by the store function called on the store's own thread: what the function costs
// without the call path (the hop to the store's thread and back, the session check).
void BM_Sale20LinesInStore(benchmark::State& state) {
    BenchStore& w = world();
    // Looked up once by name, so the lookup is not part of the timed sale.
    const StoreFunction sale = w.backend->functions().find(u"complete_sale"_s);
    const Caller caller{Caller::Role::User, w.userId, {}, false, false, false};
    QJsonArray items;
    for (int i = 0; i < kLines; ++i)
        items.append(QJsonObject{{u"product_id"_s, 1 + qint64(i) * 997},
                                 {u"quantity"_s, 1 + i % 3},
                                 {u"unit_price"_s, 4.0},
                                 {u"name"_s, u"Item"_s}});
    // Built once and reused, so every iteration sells the same items with the same time.
    const QJsonObject params{{u"items"_s, items},
                             {u"discount_percent"_s, 5},
                             {u"at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            // The transaction is opened and committed here for each sale, as in the floor, so both
            // times include a commit.
            StoreConnection::Transaction tx(c);
            benchmark::DoNotOptimize(sale(c, params, caller));
            tx.commit();
        }
    });
}

void BM_Sale20LinesFloor(benchmark::State& state) {
    BenchStore& w = world();
    const QString uid = w.userId;
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            StoreConnection::Transaction tx(c);
            for (int i = 0; i < kLines; ++i) {
                const qint64 id = 1 + qint64(i) * 997;
                const qint64 quantity = 1 + i % 3;
                // The stock condition sits in the UPDATE itself, so checking and taking the stock
                // are one step, and a product with too little is left unchanged. The seeded stock
                // is large enough for the row to match.
                c.exec(u"UPDATE products SET stock_quantity = stock_quantity - ?, updated_at = ?"
                       " WHERE id = ? AND user_id = ? AND stock_quantity >= ?"_s,
                       {quantity, now, id, uid, quantity});
                // 3.8 is the price of 4.0 less 5 percent, so a line of 3 units totals 11.40.
                c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent,"
                       " total_amount, created_at) VALUES (?, ?, ?, 4.0, 5, ?, ?)"_s,
                       {id, uid, quantity, 3.8 * double(quantity), now});
                // Stock leaving the shop is written as a negative quantity: a line of 3 units
                // records -3.
                c.exec(u"INSERT INTO stock_movements (product_id, movement_type, quantity, notes, created_at)"
                       " VALUES (?, 'sale', ?, 'Sold', ?)"_s,
                       {id, -quantity, now});
            }
            tx.commit();
        }
    });
}

} // namespace

BENCHMARK(BM_ScanToCartLine)->Unit(benchmark::kMillisecond);
// Reported in microseconds while the page's scan is in milliseconds; convert before comparing the
// two.
BENCHMARK(BM_ScanToCartLineFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sale20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sale20LinesInStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sale20LinesFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
