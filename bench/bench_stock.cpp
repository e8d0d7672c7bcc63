// The stock alerts and the stock dashboard at 1,000, 10,000 and 100,000 products and as many sales
// of one user, and at 100,000 products with 1,000,000 sales, beside their floors: the same answers by
// hand-written statements on the store's connection; and the products page's first page, its figures, a
// search keystroke and the barcode lookup, up to 1,000,000 products. The peak resident memory of the process
// is reported with each run; the page runs on the offscreen platform, and its longest UI-thread block is the
// largest gap between the ticks of a 1 ms timer while it loads.

#include "Pages/stock/products/product_search_text.h"
#include "Pages/stock/products/products_page.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/stock_store_functions.h"
#include "platform/store/store_connection.h"
#include "screen_bench.h"
#include "services/stock/alerts_service.h"
#include "services/stock/product_service.h"
#include "services/stock/stock_dashboard_service.h"

#include <map>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

struct World : BenchStore {};

// The seeded products' codes, one per product.
QString barcodeOf(int i) {
    return u"890%1"_s.arg(i, 10, 10, QChar(u'0'));
}

// `state.range(0)` products and `state.range(1)` sales.
World& world(const benchmark::State& state) {
    const int size = int(state.range(0));
    const int sales = int(state.range(1));
    static std::map<std::pair<int, int>, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[{size, sales}];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, [](StoreFunctions& functions) {
        registerStockFunctions(functions);
        registerProductFunctions(functions);
    });
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        // Stocks 0..99 against reorder level 10: about a tenth low, a hundredth out.
        for (int i = 0; i < size; ++i)
            c.exec(
                u"INSERT INTO products (user_id, name, barcode, stock_quantity, reorder_level, buying_price, "
                "selling_price, created_at) VALUES (?, ?, ?, ?, 10, 2.5, 4.0, ?)"_s,
                {w.userId, u"Item %1"_s.arg(i), barcodeOf(i), (i * 37) % 100, now});
        // Sales over the last 60 days, a few products selling fast.
        for (int i = 0; i < sales; ++i) {
            const qint64 product = i % 50 == 0 ? 1 + (i % 7) : 1 + (qint64(i) * 7919) % size;
            c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, total_amount, created_at) "
                   "VALUES (?, ?, ?, 4.0, ?, ?)"_s,
                   {product, w.userId, 1 + i % 4, 4.0 * (1 + i % 4),
                    now - qint64(i) * (60 * kMicrosPerDay / sales)});
        }
        for (int i = 0; i < size / 10; ++i)
            c.exec(u"INSERT INTO stock_movements (product_id, movement_type, quantity, created_at) "
                   "VALUES (?, 'restock', 5, ?)"_s,
                   {1 + (qint64(i) * 31) % size, now - qint64(i) * kMicrosPerDay / 100});
        tx.commit();
    });
    return w;
}

// The page's load: the first pages of the five product lists with their counts (the fast-selling and
// reorder ones in one call) and the activity, started together and awaited, as AlertsPage does.
void BM_Alerts(benchmark::State& state) {
    World& w = world(state);
    const AlertsService service(*w.client);
    constexpr int kPage = 100;
    for (auto _ : state) {
        QCoro::Task<AlertPage> low = service.getAlertPage(AlertList::Low, 0, kPage);
        QCoro::Task<AlertPage> out = service.getAlertPage(AlertList::Out, 0, kPage);
        QCoro::Task<SellingPages> selling = service.getSellingPages(kPage);
        QCoro::Task<AlertPage> dead = service.getAlertPage(AlertList::Dead, 0, kPage);
        QCoro::Task<QList<StockMovementItem>> activity = service.getRecentActivity();
        qint64 rows = QCoro::waitFor(std::move(low)).total + QCoro::waitFor(std::move(out)).total;
        const SellingPages sellers = QCoro::waitFor(std::move(selling));
        rows += sellers.fast.total + sellers.reorder.total + QCoro::waitFor(std::move(dead)).total;
        rows += QCoro::waitFor(std::move(activity)).size();
        benchmark::DoNotOptimize(rows);
    }
    reportMemory(state);
}

// Every row of the six lists, as a screen that shows them whole would read them.
void BM_AlertsWhole(benchmark::State& state) {
    World& w = world(state);
    const AlertsService service(*w.client);
    for (auto _ : state) {
        QCoro::Task<QList<AlertItem>> low = service.getLowStockAlerts();
        QCoro::Task<QList<AlertItem>> out = service.getOutOfStockAlerts();
        QCoro::Task<QList<AlertItem>> fast = service.getFastSellingAlerts();
        QCoro::Task<QList<AlertItem>> dead = service.getDeadStockAlerts();
        QCoro::Task<QList<AlertItem>> reorder = service.getReorderSuggestions();
        QCoro::Task<QList<StockMovementItem>> activity = service.getRecentActivity();
        qsizetype rows = QCoro::waitFor(std::move(low)).size() + QCoro::waitFor(std::move(out)).size();
        rows += QCoro::waitFor(std::move(fast)).size() + QCoro::waitFor(std::move(dead)).size();
        rows += QCoro::waitFor(std::move(reorder)).size() + QCoro::waitFor(std::move(activity)).size();
        benchmark::DoNotOptimize(rows);
    }
    reportMemory(state);
}

// The floor: each list's first hundred rows and its count by hand-written statements on the store's
// connection, every row stepped; the activity by one.
void BM_AlertsFloor(benchmark::State& state) {
    World& w = world(state);
    const QByteArray uid = w.userId.toUtf8();
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    const qint64 week = now - 7 * kMicrosPerDay;
    const qint64 month = now - 30 * kMicrosPerDay;
    struct List {
        QByteArray from;
        QByteArray columns;
        QByteArray order;
        qint64 since;
    };
    // The period summed per product first, then joined: joining every sale to its product first
    // reads the product once per sale. The unary plus keeps the dead-stock probe on
    // sales(product_id, …); on sales(user_id, created_at, …) it reads the whole period per product.
    // The one on the dead list's stock keeps its page on products(user_id), in id order, so it
    // stops after its hundred: on products(user_id, stock_quantity, …) it probes and sorts them all.
    const QByteArray period = "(SELECT product_id, sum(quantity) AS units FROM sales WHERE user_id = ?1"
                              " AND created_at >= ?2 GROUP BY product_id) t CROSS JOIN products p"
                              " ON p.id = t.product_id WHERE p.user_id = ?1";
    const List lists[] = {
        {"products p WHERE user_id = ?1 AND stock_quantity > 0 AND stock_quantity <= reorder_level",
         "id, name, stock_quantity, reorder_level", "id", 0},
        {"products p WHERE user_id = ?1 AND coalesce(stock_quantity, 0) <= 0",
         "id, name, stock_quantity, reorder_level", "id", 0},
        {period + " AND t.units >= 20", "p.id, p.name, p.stock_quantity, p.reorder_level, t.units",
         "5 DESC, p.id", week},
        {"products p WHERE p.user_id = ?1 AND +p.stock_quantity > 0 AND NOT EXISTS (SELECT 1 FROM sales s"
         " WHERE s.product_id = p.id AND +s.user_id = ?1 AND s.created_at >= ?2)",
         "p.id, p.name, p.stock_quantity, p.reorder_level", "p.id", month},
        {period + " AND t.units > 0 AND (p.stock_quantity <= p.reorder_level OR p.stock_quantity - t.units"
                  " < p.reorder_level)",
         "p.id, p.name, p.stock_quantity, p.reorder_level, t.units", "5 DESC, p.id", week},
    };
    std::vector<std::pair<QByteArray, qint64>> statements;
    for (const List& list : lists) {
        statements.emplace_back("SELECT " + list.columns + " FROM " + list.from + " ORDER BY " + list.order +
                                    " LIMIT 100",
                                list.since);
        statements.emplace_back("SELECT count(*) FROM " + list.from, list.since);
    }
    statements.emplace_back("SELECT m.product_id, p.name, m.movement_type, m.quantity, m.created_at FROM"
                            " stock_movements m JOIN products p ON p.id = m.product_id WHERE p.user_id = ?1"
                            " ORDER BY m.created_at DESC, m.id DESC LIMIT 10",
                            0);
    w.backend->store().runBlocking([&](StoreConnection& c) {
        std::vector<sqlite3_stmt*> prepared;
        for (const auto& statement : statements) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(c.handle(), statement.first.constData(), -1, &stmt, nullptr);
            prepared.push_back(stmt);
        }
        for (auto _ : state) {
            qint64 rows = 0;
            for (size_t i = 0; i < prepared.size(); ++i) {
                sqlite3_stmt* stmt = prepared[i];
                sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
                if (statements[i].second)
                    sqlite3_bind_int64(stmt, 2, statements[i].second);
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    ++rows;
                sqlite3_reset(stmt);
            }
            benchmark::DoNotOptimize(rows);
        }
        for (sqlite3_stmt* stmt : prepared)
            sqlite3_finalize(stmt);
    });
    reportMemory(state);
}

// The dashboard's load, as StockDashboardPage asks for it.
void BM_Dashboard(benchmark::State& state) {
    World& w = world(state);
    const StockDashboardService service(*w.client);
    for (auto _ : state) {
        const DashboardData data = QCoro::waitFor(service.getDashboard(u"TZS"_s));
        benchmark::DoNotOptimize(data.totalProducts);
    }
    reportMemory(state);
}

// The floor: the same figures by plain statements (SQLite's own sums, no money rules), every row
// stepped.
void BM_DashboardFloor(benchmark::State& state) {
    World& w = world(state);
    const QByteArray uid = w.userId.toUtf8();
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 start = now.date().startOfDay().toMSecsSinceEpoch() * 1000;
    const qint64 end = now.date().addDays(1).startOfDay().toMSecsSinceEpoch() * 1000;
    const char* statements[] = {
        "SELECT count(*), sum(stock_quantity > 0 AND stock_quantity <= reorder_level),"
        " sum(coalesce(stock_quantity, 0) <= 0), sum(NOT EXISTS (SELECT 1 FROM sales s"
        " WHERE s.product_id = p.id AND s.user_id = ?1)), sum(buying_price * stock_quantity)"
        " FROM products p WHERE p.user_id = ?1",
        "SELECT name, stock_quantity, reorder_level FROM products WHERE user_id = ?1"
        " AND coalesce(stock_quantity, 0) <= coalesce(reorder_level, 0) OR (user_id = ?1"
        " AND coalesce(stock_quantity, 0) <= 0) ORDER BY coalesce(stock_quantity, 0), id LIMIT 10",
        "SELECT sum(s.total_amount), sum(s.total_amount - coalesce(p.buying_price, 0) * s.quantity),"
        " sum(s.quantity) FROM sales s LEFT JOIN products p ON p.id = s.product_id"
        " WHERE s.user_id = ?1 AND s.created_at >= ?2 AND s.created_at < ?3",
        "SELECT s.product_id, p.name, sum(s.quantity), sum(s.total_amount), min(s.id) FROM sales s"
        " LEFT JOIN products p ON p.id = s.product_id WHERE s.user_id = ?1 GROUP BY s.product_id"
        " ORDER BY 3 DESC, 5 LIMIT 5",
        "SELECT s.id, s.product_id, s.quantity, s.total_amount, s.created_at, p.name FROM sales s"
        " LEFT JOIN products p ON p.id = s.product_id WHERE s.user_id = ?1"
        " ORDER BY s.created_at DESC, s.id DESC LIMIT 5",
    };
    w.backend->store().runBlocking([&](StoreConnection& c) {
        std::vector<sqlite3_stmt*> prepared;
        for (const char* sql : statements) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
            prepared.push_back(stmt);
        }
        for (auto _ : state) {
            qint64 rows = 0;
            for (sqlite3_stmt* stmt : prepared) {
                sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
                if (sqlite3_bind_parameter_count(stmt) >= 3) {
                    sqlite3_bind_int64(stmt, 2, start);
                    sqlite3_bind_int64(stmt, 3, end);
                }
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    ++rows;
                sqlite3_reset(stmt);
            }
            benchmark::DoNotOptimize(rows);
        }
        for (sqlite3_stmt* stmt : prepared)
            sqlite3_finalize(stmt);
    });
    reportMemory(state);
}

// The products page as the user sees it after sign-in: built, shown wide and its first page on
// screen (the figures follow in their own answer).
void BM_ProductsPage(benchmark::State& state) {
    World& w = world(state);
    qint64 longestBlock = 0;
    for (auto _ : state) {
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    ProductsPage page({}, *w.client);
                                    page.resize(1280, 820);
                                    page.show();
                                    while (page.isLoading())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    QCoreApplication::processEvents();
                                    benchmark::DoNotOptimize(page.filteredProducts().size());
                                    // The figures' answer is not the first content: it is waited
                                    // for untimed, so the next page does not queue behind it.
                                    state.PauseTiming();
                                    while (page.isCounting())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    state.ResumeTiming();
                                }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

// The page's figures, as it asks for them after its first page.
void BM_ProductCounts(benchmark::State& state) {
    World& w = world(state);
    const ProductService service(*w.client);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(service.getProductCounts()).total);
    reportMemory(state);
}

// One statement stepped to its end on the store's connection, as each floor below is.
void floorStatement(benchmark::State& state, const char* sql, const QString& text = {}) {
    World& w = world(state);
    const QByteArray uid = w.userId.toUtf8();
    const QByteArray bound = text.toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
        for (auto _ : state) {
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            if (sqlite3_bind_parameter_count(stmt) >= 2)
                sqlite3_bind_text(stmt, 2, bound.constData(), int(bound.size()), SQLITE_STATIC);
            qint64 columns = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int k = 0; k < sqlite3_column_count(stmt); ++k)
                    columns += sqlite3_column_type(stmt, k);
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(columns);
        }
        sqlite3_finalize(stmt);
    });
    reportMemory(state);
}

// The first page's floor: the fifty first rows by name, every column with the embedded names, read
// in order from the list keys' index (folded name, time, id) as the store reads them, so it stops
// after its fifty rather than folding and sorting every name.
void BM_ProductsPageFloor(benchmark::State& state) {
    floorStatement(state,
                   "SELECT p.*, c.name, s.name FROM product_list_keys k CROSS JOIN products p ON p.id ="
                   " k.product_id LEFT JOIN categories c ON c.id = p.category_id LEFT JOIN suppliers s"
                   " ON s.id = p.supplier_id WHERE k.user_id = ?1 AND p.user_id = ?1"
                   " ORDER BY k.name_key, k.created_at DESC, k.product_id DESC LIMIT 50");
}

// The figures' floor: the same counts and mean by one plain aggregate.
void BM_ProductCountsFloor(benchmark::State& state) {
    floorStatement(state, "SELECT count(*), sum(stock_quantity > 0 AND stock_quantity <= reorder_level),"
                          " sum(coalesce(stock_quantity, 0) <= 0), avg(selling_price - buying_price)"
                          " FROM products WHERE user_id = ?1");
}

// A search keystroke once its pause has passed: the shown page asks the store and shows the answer.
void BM_ProductsSearch(benchmark::State& state) {
    World& w = world(state);
    ProductsPage page({}, *w.client);
    page.resize(1280, 820);
    page.show();
    while (page.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qint64 longestBlock = 0;
    int round = 0;
    for (auto _ : state) {
        const QString text = u"Item %1"_s.arg(round++ % 2 == 0 ? 42 : 7);
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    page.searchText()->setText(text);
                                    // What the pause's end does.
                                    page.applyFilters();
                                    while (page.isFetching())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    QCoreApplication::processEvents();
                                }));
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

// The searched first page by one statement, SQLite's own LIKE standing in for the store's.
void BM_ProductsSearchFloor(benchmark::State& state) {
    floorStatement(state,
                   "SELECT p.*, c.name, s.name FROM products p LEFT JOIN categories c ON c.id ="
                   " p.category_id LEFT JOIN suppliers s ON s.id = p.supplier_id WHERE p.user_id = ?1"
                   " AND (p.name LIKE ?2 OR p.barcode LIKE ?2)"
                   " ORDER BY tr_lower(p.name), p.created_at DESC, p.id DESC LIMIT 50",
                   u"%Item 42%"_s);
}

// The till's lookup of a scanned code, as the product sheet and the checkout ask for it.
void BM_FindByBarcode(benchmark::State& state) {
    const int size = int(state.range(0));
    World& w = world(state);
    const ProductService service(*w.client);
    int i = 0;
    for (auto _ : state) {
        const std::optional<QVariantMap> found =
            QCoro::waitFor(service.findByBarcode(barcodeOf((i++ * 7919) % size)));
        benchmark::DoNotOptimize(found.has_value());
    }
    reportMemory(state);
}

const char* const kBarcodeStatement = "SELECT p.*, c.name, s.name FROM products p LEFT JOIN categories c ON"
                                      " c.id = p.category_id LEFT JOIN suppliers s ON s.id = p.supplier_id"
                                      " WHERE p.user_id = ?1 AND p.barcode = ?2 LIMIT 1";

// The lookup's floor: the statement on the store's connection, with no request around it.
void BM_FindByBarcodeFloor(benchmark::State& state) {
    const int size = int(state.range(0));
    World& w = world(state);
    const QByteArray uid = w.userId.toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(), kBarcodeStatement, -1, &stmt, nullptr);
        int i = 0;
        for (auto _ : state) {
            const QByteArray code = barcodeOf((i++ * 7919) % size).toUtf8();
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, code.constData(), int(code.size()), SQLITE_STATIC);
            qint64 columns = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int k = 0; k < sqlite3_column_count(stmt); ++k)
                    columns += sqlite3_column_type(stmt, k);
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(columns);
        }
        sqlite3_finalize(stmt);
    });
    reportMemory(state);
}

// The same statement awaited from the window's thread through the store's worker, as every
// request must cross to it: the floor of any lookup a screen makes.
void BM_FindByBarcodeAwaitedFloor(benchmark::State& state) {
    const int size = int(state.range(0));
    World& w = world(state);
    const QByteArray uid = w.userId.toUtf8();
    int i = 0;
    for (auto _ : state) {
        const QByteArray code = barcodeOf((i++ * 7919) % size).toUtf8();
        auto work = [&uid, code](StoreConnection& c) {
            StoreConnection::Statement statement(c, QString::fromLatin1(kBarcodeStatement));
            statement.bindAll({QString::fromUtf8(uid), QString::fromUtf8(code)});
            qint64 columns = 0;
            while (statement.step())
                columns += sqlite3_column_count(statement.raw());
            return columns;
        };
        QCoro::Task<qint64> found = w.backend->store().run(std::move(work));
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(found)));
    }
    reportMemory(state);
}

} // namespace

// Products and sales: as many of each, and a year's trade of a large shop.
#define SIZES                                                                                                \
    ->Args({1'000, 1'000})                                                                                   \
        ->Args({10'000, 10'000})                                                                             \
        ->Args({100'000, 100'000})                                                                           \
        ->Args({100'000, 1'000'000})                                                                         \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Alerts) SIZES;
BENCHMARK(BM_AlertsFloor) SIZES;
BENCHMARK(BM_AlertsWhole) SIZES;
BENCHMARK(BM_Dashboard) SIZES;
BENCHMARK(BM_DashboardFloor) SIZES;
BENCHMARK(BM_ProductsPage) SIZES;
BENCHMARK(BM_ProductsPage)->Args({1'000'000, 100'000})->Unit(benchmark::kMillisecond);
#define PRODUCT_SIZES                                                                                        \
    ->Args({1'000, 1'000})->Args({10'000, 10'000})->Args({100'000, 100'000})->Args({1'000'000, 100'000})
BENCHMARK(BM_ProductsPageFloor) PRODUCT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCountsFloor) PRODUCT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCounts) PRODUCT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSearchFloor) PRODUCT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSearch) PRODUCT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByBarcodeFloor) PRODUCT_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByBarcodeAwaitedFloor) PRODUCT_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByBarcode) PRODUCT_SIZES->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
