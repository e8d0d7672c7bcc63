// Writes a store of a real shop's size into a data folder the application can open, to use and
// measure the application as a shop owner would:
//   tallyrow-seed <data-folder> [--products N] [--sales N] [--records N] [--language CODE]
//                 [--email ADDRESS] [--password PASSWORD]
// The owner (by default owner@example.com, password "shop-owner-1") has finished setup, both
// workspaces exist, the currency is the Indian rupee.

#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
// Timestamps in this program count microseconds, so one day is 24 * 60 * 60 * 1,000,000.
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

const QStringList kCategories{u"Stock"_s,     u"Rent"_s,      u"Transport"_s, u"Electricity"_s,
                              u"Salaries"_s,  u"Packaging"_s, u"Repairs"_s,   u"Marketing"_s,
                              u"Telephone"_s, u"Water"_s,     u"Taxes"_s,     u"Cleaning"_s};
// Used twice: as item names of sale records, drawn at random, and as the base of the product
// names, taken in turn.
const QStringList kGoods{u"Rice 5 kg"_s,    u"Sugar 1 kg"_s,   u"Cooking oil 1 L"_s, u"Tea leaves 250 g"_s,
                         u"Soap bar"_s,     u"Toothpaste"_s,   u"Biscuits"_s,        u"Milk 500 ml"_s,
                         u"Wheat flour"_s,  u"Lentils 1 kg"_s, u"Salt 1 kg"_s,       u"Matches"_s,
                         u"Batteries AA"_s, u"Notebook"_s,     u"Pen blue"_s,        u"Detergent 1 kg"_s,
                         u"Bread"_s,        u"Eggs (12)"_s,    u"Bananas"_s,         u"Tomatoes 1 kg"_s};

// Going through QVariant reads an id whether the JSON holds it as a number or as digits in a
// string; a value that is neither gives 0.
qint64 qint(const QJsonValue& v) {
    return v.toVariant().toLongLong();
}

// Runs an event loop until the task has finished, so main can make client calls one after another
// without ever calling exec(). The application object must exist first.
QJsonValue wait(QCoro::Task<QJsonValue> task) {
    return QCoro::waitFor(std::move(task));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"data-folder"_s, u"Where the store is written (created when missing)."_s);
    parser.addOption({u"products"_s, u"Products to write."_s, u"N"_s, u"100000"_s});
    parser.addOption({u"sales"_s, u"Sales to write."_s, u"N"_s, u"1000000"_s});
    parser.addOption({u"records"_s, u"Money records to write, over both workspaces."_s, u"N"_s, u"100000"_s});
    parser.addOption({u"email"_s, u"The owner's address."_s, u"ADDRESS"_s, u"owner@example.com"_s});
    parser.addOption({u"password"_s, u"The owner's password."_s, u"PASSWORD"_s, u"shop-owner-1"_s});
    parser.addOption({u"language"_s, u"The owner's language code."_s, u"CODE"_s, u"en"_s});
    parser.addHelpOption();
    parser.process(app);
    // showHelp() ends the process with code 2, so below this point there is exactly one argument
    // and constFirst() has something to return.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString folder = parser.positionalArguments().constFirst();
    // Seeding works only on a new store: the sales below take product ids to start at 1, which
    // older rows would upset.
    if (QFile::exists(folder + u"/tallyrow.sqlite3"_s)) {
        std::fprintf(stderr, "%s already holds a store; choose an empty folder\n", qUtf8Printable(folder));
        return 1;
    }
    // toInt() gives 0 for text that is not a number, and a loop with a count of 0 or less writes
    // nothing.
    const int products = parser.value(u"products"_s).toInt();
    const int sales = parser.value(u"sales"_s).toInt();
    const int records = parser.value(u"records"_s).toInt();

    EmbeddedBackend::Options options;
    options.dataDir = folder;
    options.schema = appSchema();
    auto backend = std::make_unique<EmbeddedBackend>(std::move(options));
    // Taken before the move: the client owns the backend from the next line on, and this pointer
    // reaches the same object for the direct writes. It is valid only while the client lives.
    EmbeddedBackend* store = backend.get();
    Client client(std::move(backend));

    const AuthResponse account = QCoro::waitFor(client.auth().signUp(
        parser.value(u"email"_s), parser.value(u"password"_s), QJsonObject{{u"name"_s, u"Asha Mehta"_s}}));
    // Every row written below carries this id, which is what ties the data to the new owner.
    const QString uid = account.user->id;
    wait(client.from(u"users"_s)
             .update(QJsonObject{{u"name"_s, u"Asha Mehta"_s},
                                 {u"setup_complete"_s, true},
                                 {u"language"_s, parser.value(u"language"_s)},
                                 {u"currency_code"_s, u"INR"_s},
                                 {u"currency_symbol"_s, u"₹"_s},
                                 {u"currency_locale"_s, u"en_IN"_s},
                                 {u"country"_s, u"India"_s},
                                 {u"business_type"_s, u"Retail"_s}})
             .eq(u"id"_s, uid)
             .execute());
    wait(
        client.from(u"workspaces"_s)
            .insert(QJsonArray{
                QJsonObject{{u"user_id"_s, uid}, {u"name"_s, u"Personal"_s}, {u"type"_s, u"personal"_s}},
                QJsonObject{{u"user_id"_s, uid}, {u"name"_s, u"Mehta Stores"_s}, {u"type"_s, u"business"_s}}})
            .execute());
    // The ids are read back by query and told apart by type, so the order in which the workspaces
    // come does not matter.
    const QJsonArray spaces =
        wait(client.from(u"workspaces"_s).select(u"id,type"_s).eq(u"user_id"_s, uid).execute()).toArray();
    qint64 personal = 0;
    qint64 business = 0;
    // The conditional picks the variable to assign to: a "business" row sets business, and a row
    // of another type sets personal.
    for (const QJsonValue& w : spaces)
        (w[u"type"_s].toString() == u"business"_s ? business : personal) = qint(w[u"id"_s]);
    // The rows below name their owner through uid and go straight to the store, so they need no
    // signed-in session.
    QCoro::waitFor(client.auth().signOut());

    // Rows go in by hand in one transaction: through the client they would take minutes.
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    // A fixed seed gives the same sequence of draws on every run with the same counts, so two
    // stores can be compared. Adding, removing or moving a draw changes all values after it; the
    // timestamps still follow the clock.
    std::mt19937 random(20261219);
    store->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        for (int i = 0; i < records; ++i) {
            // Two records in three are sales; a remainder of 0 makes an expense.
            const bool sale = random() % 3 != 0;
            // Records 0, 4, 8 and so on go to the personal workspace, the other three of each four
            // to the business.
            const qint64 workspace = i % 4 == 0 ? personal : business;
            // Spread over about 400 days, newest first; amounts with cents.
            const qint64 at = now - qint64(i) * (400 * kMicrosPerDay / std::max(records, 1));
            // Drawn in whole cents and then divided, giving 0.50 to 5000.49.
            const double amount = double(50 + random() % 500000) / 100.0;
            // A sale has an item name and no category, an expense a category and no item name; the
            // column that does not apply gets an empty QVariant.
            c.exec(u"INSERT INTO records (user_id, workspace_id, type, item_name, category, amount, "
                   u"created_at) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   {uid, workspace, sale ? u"sale"_s : u"expense"_s,
                    sale ? kGoods.at(int(random() % kGoods.size())) : QVariant(),
                    sale ? QVariant() : kCategories.at(int(random() % kCategories.size())), amount, at});
        }
        for (int i = 0; i < products; ++i) {
            // Gives 5.00 to 2004.99.
            const double buying = double(500 + random() % 200000) / 100.0;
            // Products 0, 37, 74 and so on are surely out of stock; the others hold 0 to 239, so
            // some fall below the reorder level of 10 as well.
            const int stock = i % 37 == 0 ? 0 : int(random() % 240);
            // For i = 20 the name is "Rice 5 kg #21" and the barcode "890" followed by 0000000020.
            // The selling price is the buying price plus a quarter, rounded to cents: 5.01 * 125 =
            // 626.25, rounded to 626, is 6.26. Creation times step back by a hundredth of a day,
            // so 100,000 products reach back 1000 days.
            c.exec(
                u"INSERT INTO products (user_id, name, barcode, stock_quantity, buying_price, selling_price, "
                "reorder_level, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {uid, u"%1 #%2"_s.arg(kGoods.at(i % kGoods.size())).arg(i + 1),
                 u"890%1"_s.arg(i, 10, 10, QChar(u'0')), stock, buying, std::round(buying * 125.0) / 100.0,
                 10, now - qint64(i) * (kMicrosPerDay / 100)});
        }
        // Without products there is nothing to sell, and the remainder by products below would
        // divide by zero.
        for (int i = 0; i < sales && products > 0; ++i) {
            // Picks an id from 1 to products, which relies on the loop above having filled a new
            // table numbered from 1.
            const qint64 product = qint64(random() % products) + 1;
            const int quantity = 1 + int(random() % 5);
            // Gives 1.00 to 500.99, drawn independently of the product's own selling price.
            const double price = double(100 + random() % 50000) / 100.0;
            // The total is rounded to cents because the product of two doubles can be off by a
            // tiny fraction. Sales are spread evenly over the last 365 days, newest first: with
            // 1,000,000 of them the step is about 31.5 seconds.
            c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, "
                   u"total_amount, "
                   "created_at) VALUES (?, ?, ?, ?, 0, ?, ?)"_s,
                   {product, uid, quantity, price, std::round(price * quantity * 100.0) / 100.0,
                    now - qint64(i) * (365 * kMicrosPerDay / std::max(sales, 1))});
        }
        // Must stay after the last loop, since records, products and sales share this one
        // transaction.
        tx.commit();
    });
    std::printf("%s: %d products, %d sales, %d records for %s\n", qUtf8Printable(QDir(folder).absolutePath()),
                products, sales, records, qUtf8Printable(parser.value(u"email"_s)));
    return 0;
}
