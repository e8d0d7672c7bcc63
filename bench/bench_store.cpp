// Store benchmarks on a shop-sized data set: 100,000 records, 50,000 products, 200,000 sales.
// The raw prepared statement is the yardstick for what the query layer adds on top.

#include "client/client.h"
#include "platform/auth/local_auth.h"
#include "platform/device/local_zone.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/query_executor.h"
#include "platform/store/sql_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/value_codec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int kRecords = 100'000;
constexpr int kProducts = 50'000;
constexpr int kSales = 200'000;
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

struct World {
    QTemporaryDir dir;
    std::unique_ptr<Client> client;
    EmbeddedBackend* backend = nullptr;
    QString userId;
    qint64 workspaceId = 0;
    QString monthStart;
    QString monthEnd;
};

void fill(StoreConnection& c, const QString& userId, qint64 workspaceId, qint64 nowMicros) {
    StoreConnection::Transaction tx(c);
    for (int i = 0; i < kRecords; ++i) {
        const bool sale = i % 3 != 0;
        c.exec(u"INSERT INTO records (user_id, workspace_id, type, item_name, category, amount, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
               {userId, workspaceId, sale ? u"sale"_s : u"expense"_s,
                sale ? u"Item %1"_s.arg(i % 500) : QVariant(),
                sale ? QVariant() : u"Category %1"_s.arg(i % 20), double(i % 9000) / 100.0 + 1.0,
                nowMicros - qint64(i) * (kMicrosPerDay / 200)});
    }
    for (int i = 0; i < kProducts; ++i)
        c.exec(u"INSERT INTO products (user_id, name, barcode, stock_quantity, buying_price, selling_price, "
               "reorder_level) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
               {userId, u"Product %1"_s.arg(i), u"QVR-%1"_s.arg(i, 6, 10, QChar(u'0')), i % 100,
                double(i % 500) + 0.5, double(i % 500) + 2.5, 5});
    for (int i = 0; i < kSales; ++i)
        c.exec(
            u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {qint64(i % kProducts) + 1, userId, 1 + i % 4, 2.5, 0.0, 2.5 * (1 + i % 4),
             nowMicros - qint64(i) * (kMicrosPerDay / 400)});
    tx.commit();
}

World& world() {
    static World* w = [] {
        auto* world = new World;
        EmbeddedBackend::Options options;
        options.dataDir = world->dir.path();
        options.schema = appSchema();
        options.auth.fastHashing = true;
        auto backend = std::make_unique<EmbeddedBackend>(std::move(options));
        world->backend = backend.get();
        world->client = std::make_unique<Client>(std::move(backend));
        const AuthResponse response = QCoro::waitFor(world->client->auth().signUp(
            u"bench@example.com"_s, u"bench-password"_s, QJsonObject{{u"name"_s, u"Bench"_s}}));
        world->userId = response.user->id;
        QCoro::waitFor(world->client->from(u"workspaces"_s)
                           .upsert(QJsonArray{QJsonObject{{u"user_id"_s, world->userId},
                                                          {u"name"_s, u"Personal"_s},
                                                          {u"type"_s, u"personal"_s}}},
                                   u"user_id,type"_s)
                           .execute());
        const QJsonValue ws = QCoro::waitFor(world->client->from(u"workspaces"_s)
                                                 .select(u"id"_s)
                                                 .eq(u"user_id"_s, world->userId)
                                                 .single()
                                                 .execute());
        world->workspaceId = ws[u"id"_s].toInteger();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        world->backend->store().runBlocking([&](StoreConnection& c) {
            fill(c, world->userId, world->workspaceId, now.toMSecsSinceEpoch() * 1000);
        });
        const QDate today = QDate::currentDate();
        world->monthStart = QDate(today.year(), today.month(), 1).toString(u"yyyy-MM-dd'T'00:00:00"_s);
        world->monthEnd =
            QDate(today.year(), today.month(), 1).addMonths(1).toString(u"yyyy-MM-dd'T'00:00:00"_s);
        return world;
    }();
    return *w;
}

// The JSON value of one column of the current row, read by hand: numbers as numbers, texts as
// texts, the timestamp through the formatter the client uses.
QJsonValue columnValue(sqlite3_stmt* stmt, int col, bool isTimestamp) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        if (isTimestamp)
            return ValueCodec::formatTimestamp(sqlite3_column_int64(stmt, col));
        return qint64(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    default:
        return QJsonValue::Null;
    }
}

// The page of 50 records a records screen shows, by hand: the statement the executor prepares for
// `select("*")` (every column of records, in schema order), bound and stepped by hand, each row read
// into the JSON object the client returns. What the client costs beyond this is the query layer:
// parsing and checking the query, policies, the statement cache, typed reads and the hop to the
// worker thread and back. `shaped` copies every row from one object that holds the keys, as the
// executor does, instead of inserting key by key.
void rawSelectPage(benchmark::State& state, bool shaped) {
    World& w = world();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(),
                           "SELECT id, user_id, workspace_id, type, item_name, category, amount, note, "
                           "created_at, budget_id, budget_group FROM records WHERE user_id = ? AND "
                           "workspace_id = ? ORDER BY created_at DESC NULLS LAST LIMIT ? OFFSET ?",
                           -1, &stmt, nullptr);
        constexpr int kCreatedAt = 8;
        QStringList names;
        QJsonObject shape;
        for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, col));
            shape.insert(names.last(), QJsonValue::Null);
        }
        QList<int> positions;
        for (const QString& name : std::as_const(names))
            positions << int(shape.keys().indexOf(name));
        const QByteArray uid = w.userId.toUtf8();
        for (auto _ : state) {
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 2, w.workspaceId);
            sqlite3_bind_int64(stmt, 3, 50);
            sqlite3_bind_int64(stmt, 4, 0);
            QJsonArray rows;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (shaped) {
                    QJsonObject row = shape;
                    const QJsonObject::iterator first = row.begin();
                    for (int col = 0; col < names.size(); ++col)
                        first[positions.at(col)] = columnValue(stmt, col, col == kCreatedAt);
                    rows.append(row);
                } else {
                    QJsonObject row;
                    for (int col = 0; col < names.size(); ++col)
                        row.insert(names.at(col), columnValue(stmt, col, col == kCreatedAt));
                    rows.append(row);
                }
            }
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(rows);
        }
        sqlite3_finalize(stmt);
    });
}

void BM_RawSelectPage(benchmark::State& state) {
    rawSelectPage(state, false);
}

void BM_RawSelectPageShaped(benchmark::State& state) {
    rawSelectPage(state, true);
}

// The same page as the client's query value, run by the executor on the worker: what the query
// layer adds without the hop from the calling thread.
void BM_ExecutorSelectPage(benchmark::State& state) {
    World& w = world();
    const Query query = w.client->from(u"records"_s)
                            .select(u"*"_s)
                            .eq(u"user_id"_s, w.userId)
                            .eq(u"workspace_id"_s, w.workspaceId)
                            .order(u"created_at"_s)
                            .range(0, 49)
                            .query();
    Caller caller;
    caller.role = Caller::Role::User;
    caller.userId = w.userId;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            const QueryResult result = QueryExecutor::execute(c, query, caller);
            benchmark::DoNotOptimize(result);
        }
    });
}

// The same page through the client as the signed-in user: the session's caller, policies, typed
// values and the round trip to the worker thread and back to this one.
void BM_ClientSelectPage(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const QJsonValue rows = QCoro::waitFor(w.client->from(u"records"_s)
                                                   .select(u"*"_s)
                                                   .eq(u"user_id"_s, w.userId)
                                                   .eq(u"workspace_id"_s, w.workspaceId)
                                                   .order(u"created_at"_s)
                                                   .range(0, 49)
                                                   .execute());
        benchmark::DoNotOptimize(rows);
    }
}

// One trip to the worker and back with no work: what every request pays for leaving the UI thread.
void BM_WorkerRoundTrip(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        auto work = [](StoreConnection&) { return 1; };
        benchmark::DoNotOptimize(QCoro::waitFor(w.backend->store().run(std::move(work))));
    }
}

// Who the session is, as every request resolves it on the worker.
void BM_CallerLookup(benchmark::State& state) {
    World& w = world();
    const QString token = w.backend->localAuth().currentSession()->accessToken;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state)
            benchmark::DoNotOptimize(
                LocalAuth::resolveCaller(c, token, QString(), QDateTime::currentDateTimeUtc()));
    });
}

void BM_BarcodeLookup(benchmark::State& state) {
    World& w = world();
    int i = 0;
    for (auto _ : state) {
        const QString barcode = u"QVR-%1"_s.arg((i++ * 7919) % kProducts, 6, 10, QChar(u'0'));
        const QJsonValue row = QCoro::waitFor(w.client->from(u"products"_s)
                                                  .select(u"*, categories(name), suppliers(name)"_s)
                                                  .eq(u"user_id"_s, w.userId)
                                                  .eq(u"barcode"_s, barcode)
                                                  .maybeSingle()
                                                  .execute());
        benchmark::DoNotOptimize(row);
    }
}

// The barcode lookup's floor: the same row with its category and supplier names by one prepared
// statement on the store's own connection.
void BM_BarcodeLookupFloor(benchmark::State& state) {
    World& w = world();
    const QByteArray uid = w.userId.toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(),
                           "SELECT p.*, c.name, s.name FROM products p"
                           " LEFT JOIN categories c ON c.id = p.category_id"
                           " LEFT JOIN suppliers s ON s.id = p.supplier_id"
                           " WHERE p.user_id = ? AND p.barcode = ?",
                           -1, &stmt, nullptr);
        int i = 0;
        for (auto _ : state) {
            const QByteArray barcode = u"QVR-%1"_s.arg((i++ * 7919) % kProducts, 6, 10, QChar(u'0')).toUtf8();
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, barcode.constData(), int(barcode.size()), SQLITE_STATIC);
            int columns = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                columns += sqlite3_column_count(stmt);
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(columns);
        }
        sqlite3_finalize(stmt);
    });
}

// A month's sum over the records, made on the device as the screens do.
void BM_MonthSum(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const QJsonArray rows = QCoro::waitFor(w.client->from(u"records"_s)
                                                   .select(u"type, amount"_s)
                                                   .eq(u"user_id"_s, w.userId)
                                                   .eq(u"workspace_id"_s, w.workspaceId)
                                                   .gte(u"created_at"_s, w.monthStart)
                                                   .lt(u"created_at"_s, w.monthEnd)
                                                   .execute())
                                    .toArray();
        double sum = 0;
        for (const QJsonValue& row : rows)
            sum += row[u"amount"_s].toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
// `like` over one value of about a megabyte on a bare connection with the store's functions: a
// plain "%word%" search, patterns built to make a backtracking matcher quadratic, and SQLite's own
// instr() as the floor of a linear scan of the same text.
void likeOverLongValue(benchmark::State& state, const char* sql, const QByteArray& pattern) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    registerSqlFunctions(db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const QByteArray value = QByteArray(1 << 20, 'a') + "byz";
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, value.constData(), int(value.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_InstrFloor(benchmark::State& state) {
    likeOverLongValue(state, "SELECT instr(?1, ?2)", "byz");
}

void BM_LikeContains(benchmark::State& state) {
    likeOverLongValue(state, "SELECT tr_like(?1, ?2)", "%byz%");
}

void BM_IlikeContains(benchmark::State& state) {
    likeOverLongValue(state, "SELECT tr_ilike(?1, ?2)", "%BYZ%");
}

// 2,000 characters that match at every position until the last one.
void BM_LikeLongRun(benchmark::State& state) {
    likeOverLongValue(state, "SELECT tr_like(?1, ?2)", '%' + QByteArray(1999, 'a') + "c%");
}

void BM_LikeLongRunWithUnderscores(benchmark::State& state) {
    likeOverLongValue(state, "SELECT tr_like(?1, ?2)", '%' + QByteArray("a_").repeated(999) + "c%");
}

void BM_LikeManyPercents(benchmark::State& state) {
    likeOverLongValue(state, "SELECT tr_like(?1, ?2)", QByteArray("%a").repeated(1000) + "%c%");
}
} // namespace

BENCHMARK(BM_RawSelectPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSelectPageShaped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExecutorSelectPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientSelectPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallerLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeLookupFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstrFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IlikeContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeLongRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeLongRunWithUnderscores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeManyPercents)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // As the application does: the local zone is read once.
    LocalZone::readOnce();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
