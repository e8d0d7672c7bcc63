/*
 * Checks the functions of ProductCatalogue on rows built by hand, with no store and no page
 * involved. row() builds the product maps, and names() reduces a result to its names so that
 * content and order can be compared in one step. Most tests come in pairs: Qt Test runs the _data
 * method first, then calls its partner once for each row of that table. Language tables are held
 * by a service shared across the process, so a test that loads one puts it back through a scope
 * guard before the next test runs.
 */
#include "Pages/stock/products/product_catalogue.h"
#include "services/lang_service.h"

#include <limits>

#include <QScopeGuard>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

QVariantMap row(const QString& name, const QVariant& stock, const QVariant& reorder,
                const QVariant& buying = 0, const QVariant& selling = 0, const QVariant& barcode = {},
                const QVariant& id = {}) {
    // Values go in unconverted, so a test can pass a number, text or an invalid QVariant under the
    // same key and see how the catalogue reads it.
    QVariantMap r{{u"name"_s, name},           {u"stock_quantity"_s, stock},  {u"reorder_level"_s, reorder},
                  {u"buying_price"_s, buying}, {u"selling_price"_s, selling}, {u"barcode"_s, barcode}};
    // Without a valid id the key is left out altogether, which differs from a key holding an empty
    // value.
    if (id.isValid())
        r.insert(u"id"_s, id);
    return r;
}

// Keeps the order of the rows, so comparing the result checks the sort as well as the selection. A
// row with no name gives an empty string and is not skipped.
QStringList names(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& r : rows)
        out << r.value(u"name"_s).toString();
    return out;
}

} // namespace

// The catalogue's rules over loaded rows: which filter keeps a product, the counts, the search,
// the sort as a total order over any value a row may hold, and the delete texts.
class TestProductCatalogue : public QObject {
    Q_OBJECT

private slots:
    void statusAndFilters_data() {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<QVariant>("reorder");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<bool>("best");
        // The best-seller column holds for a profit at the average (all rows alike).
        QTest::addRow("0 with reorder 0 is out") << QVariant(0) << QVariant(0) << false << true << false;
        QTest::addRow("0 with reorder 5 is out") << QVariant(0) << QVariant(5) << false << true << false;
        // Low needs a stock above 0 and no higher than the reorder level: 5 against 5 is low, 6 is
        // not, and 0 is out instead. No row of this table is both low and out.
        QTest::addRow("5 with reorder 5 is low") << QVariant(5) << QVariant(5) << true << false << true;
        QTest::addRow("1 with reorder 5 is low") << QVariant(1) << QVariant(5) << true << false << true;
        QTest::addRow("6 with reorder 5 is in") << QVariant(6) << QVariant(5) << false << false << true;
        QTest::addRow("3 with reorder 0 is in") << QVariant(3) << QVariant(0) << false << false << true;
        QTest::addRow("a negative stock is out, never in stock")
            << QVariant(-2) << QVariant(5) << false << true << false;
        QTest::addRow("stock as text 7") << QVariant(u"7"_s) << QVariant(u"3"_s) << false << false << true;
        QTest::addRow("unreadable stock counts as 0")
            << QVariant(u"seven"_s) << QVariant(5) << false << true << false;
        QTest::addRow("missing values count as 0") << QVariant() << QVariant() << false << true << false;
    }
    void statusAndFilters() {
        QFETCH(QVariant, stock);
        QFETCH(QVariant, reorder);
        QFETCH(bool, low);
        QFETCH(bool, dead);
        QFETCH(bool, best);
        // Bought at 10 and sold at 15, the row earns 5, exactly the average passed below. A profit
        // equal to the average is enough for a best seller, so here the stock alone decides that
        // column.
        const QVariantMap r = row(u"Soap"_s, stock, reorder, 10, 15);
        QVERIFY(ProductCatalogue::passesFilter(r, ProductFilter::all, 5));
        QCOMPARE(ProductCatalogue::passesFilter(r, ProductFilter::lowStock, 5), low);
        QCOMPARE(ProductCatalogue::passesFilter(r, ProductFilter::deadStock, 5), dead);
        QCOMPARE(ProductCatalogue::passesFilter(r, ProductFilter::bestSeller, 5), best);
        // The counts have to agree with the filters: a list of this one row counts 1 just when the
        // matching filter keeps it.
        QCOMPARE(ProductCatalogue::lowStockCount({r}), low ? 1 : 0);
        QCOMPARE(ProductCatalogue::outOfStockCount({r}), dead ? 1 : 0);
    }

    void bestSellersAgainstTheAverageProfit() {
        // Profits 10, 20 and 30 average 20; the one out of stock never counts as a best seller.
        const QList<QVariantMap> rows{row(u"Ten"_s, 4, 0, 10, 20), row(u"Twenty"_s, 4, 0, 10, 30),
                                      row(u"Thirty"_s, 4, 0, 10, 40), row(u"Gone"_s, 0, 0, 10, 40)};
        // The fourth row is cut off: (10 + 20 + 30) / 3 = 20. With its profit of 30 the average
        // would be 22.5.
        QCOMPARE(ProductCatalogue::averageProfit(rows.mid(0, 3)), 20.0);
        // Twenty sits exactly on the average and stays, while Ten falls below it. Ascending profit
        // then puts 20 before 30.
        const QList<QVariantMap> kept = ProductCatalogue::applyFilters(
            rows.mid(0, 3), {}, ProductFilter::bestSeller, ProductSortColumn::profit, true);
        QCOMPARE(names(kept), (QStringList{u"Twenty"_s, u"Thirty"_s}));
        // The average passed is 0, which a profit of 30 clears, so the stock of 0 is the only
        // ground left for refusing the row.
        QVERIFY(!ProductCatalogue::passesFilter(rows.at(3), ProductFilter::bestSeller, 0));
    }

    void countsOverNoRows() {
        QCOMPARE(ProductCatalogue::lowStockCount({}), 0);
        QCOMPARE(ProductCatalogue::outOfStockCount({}), 0);
        // No rows must give 0, not the NaN that dividing by a count of zero would produce.
        QCOMPARE(ProductCatalogue::averageProfit({}), 0.0);
        for (int f = 0; f < ProductCatalogue::filterCount; ++f)
            QVERIFY(ProductCatalogue::applyFilters({}, {}, ProductFilter(f), ProductSortColumn::name, true)
                        .isEmpty());
    }

    void pricesStoredAsText() {
        const QVariantMap r = row(u"Tea"_s, 3, 0, u"12.50"_s, u"20"_s);
        // The text is read as a decimal number: 20 - 12.50 = 7.5.
        QCOMPARE(ProductCatalogue::averageProfit({r}), 7.5);
        const QVariantMap unreadable = row(u"Tea"_s, 3, 0, u"twelve"_s, u"20"_s);
        // A price that can't be read counts as 0, so the profit is 20 - 0 = 20 and the row still
        // takes part in the average.
        QCOMPARE(ProductCatalogue::averageProfit({unreadable}), 20.0);
    }

    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addRow("empty keeps all")
            << QString() << QStringList{u"ABC Soap"_s, u"Rice"_s, u"Milk"_s, u"Null"_s};
        // Rice is found through its barcode QVR-ABC1, so the text may stand in the middle of
        // either field.
        QTest::addRow("name ignoring case") << u"abc"_s << QStringList{u"ABC Soap"_s, u"Rice"_s};
        QTest::addRow("blanks around are ignored") << u"  abc "_s << QStringList{u"ABC Soap"_s, u"Rice"_s};
        QTest::addRow("barcode only") << u"x-9"_s << QStringList{u"Milk"_s};
        // The capital Ç has to match the ç of the barcode çay-1, which folding only the ASCII
        // letters would miss.
        QTest::addRow("beyond ASCII") << u"ÇAY"_s << QStringList{u"Null"_s};
        QTest::addRow("nothing") << u"zzz"_s << QStringList{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QVariantMap nameless = row(QString(), 1, 0, 0, 0, u"çay-1"_s);
        // row() has stored an empty string here, which is still a valid value. This replaces it
        // with an invalid one, so the search and the name sort both meet a row without a name.
        nameless.insert(u"name"_s, QVariant());
        const QList<QVariantMap> rows{row(u"ABC Soap"_s, 1, 0), row(u"Rice"_s, 1, 0, 0, 0, u"QVR-ABC1"_s),
                                      row(u"Milk"_s, 1, 0, 0, 0, u"X-900"_s), nameless};
        QStringList kept;
        for (const QVariantMap& r :
             ProductCatalogue::applyFilters(rows, text, ProductFilter::all, ProductSortColumn::name, true)) {
            const QString name = r.value(u"name"_s).toString();
            kept << (name.isEmpty() ? u"Null"_s : name);
        }
        // Sorting both lists the same way leaves only the question of which rows were found; their
        // order has its own tests.
        std::sort(kept.begin(), kept.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(kept, found);
    }

    void sortsByEachColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        // Compared by character code, Banana would come before apple, since capitals have the
        // lower codes.
        QTest::addRow("name, ignoring case")
            << int(ProductSortColumn::name) << true << QStringList{u"apple"_s, u"Banana"_s, u"cherry"_s};
        QTest::addRow("name, descending")
            << int(ProductSortColumn::name) << false << QStringList{u"cherry"_s, u"Banana"_s, u"apple"_s};
        QTest::addRow("stock") << int(ProductSortColumn::stock) << true
                               << QStringList{u"cherry"_s, u"apple"_s, u"Banana"_s};
        QTest::addRow("buying") << int(ProductSortColumn::buying) << true
                                << QStringList{u"Banana"_s, u"cherry"_s, u"apple"_s};
        QTest::addRow("selling") << int(ProductSortColumn::selling) << false
                                 << QStringList{u"apple"_s, u"cherry"_s, u"Banana"_s};
        QTest::addRow("profit") << int(ProductSortColumn::profit) << true
                                << QStringList{u"apple"_s, u"Banana"_s, u"cherry"_s};
    }
    void sortsByEachColumn() {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        // For Banana, apple and cherry the stocks are 9, 4, 2, the buying prices 1, 30, 2, the
        // selling prices 5, 31, 20 and so the profits 4, 1, 18. Ascending profit therefore gives
        // apple, Banana, cherry.
        const QList<QVariantMap> rows{row(u"Banana"_s, 9, 0, 1, 5), row(u"apple"_s, 4, 0, 30, 31),
                                      row(u"cherry"_s, 2, 0, 2, 20)};
        QCOMPARE(names(ProductCatalogue::sortProducts(rows, ProductSortColumn(column), ascending)), order);
    }

    void equalRowsKeepTheirOrder() {
        // Rows that compare equal stay as loaded (newest first), whichever the direction.
        const QList<QVariantMap> rows{row(u"a"_s, 1, 0), row(u"b"_s, 1, 0), row(u"c"_s, 1, 0),
                                      row(u"d"_s, 1, 0)};
        QCOMPARE(names(ProductCatalogue::sortProducts(rows, ProductSortColumn::stock, true)),
                 (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        // Descending has to turn the comparison round. Reversing an ascending result would give d,
        // c, b, a.
        QCOMPARE(names(ProductCatalogue::sortProducts(rows, ProductSortColumn::stock, false)),
                 (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    }

    void oddNumbersSortAsAWholeOrder() {
        // NaN, infinities and huge values never reach a comparison: they read as 0 or as bounded
        // numbers, so the sort is a total order and repeats exactly.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QList<QVariantMap> rows;
        const QList<QVariant> odd{nan,    inf,     -inf, u"nan"_s, u"inf"_s, u"1e308"_s, 1e308,
                                  -1e308, u"-0"_s, 0.0,  5,        u"5"_s,   QVariant(), u"abc"_s};
        // Each row takes its reorder level from 3 places further on and its selling price from 5,
        // wrapping round the 14 values. Row 0 thus pairs a NaN buying price with a selling price
        // of "1e308". Names are padded to two digits, so r09 sorts before r10 and each row can be
        // told apart.
        for (int i = 0; i < odd.size(); ++i)
            rows << row(u"r%1"_s.arg(i, 2, 10, QChar(u'0')), odd.at(i), odd.at((i + 3) % odd.size()),
                        odd.at(i), odd.at((i + 5) % odd.size()));
        for (int column = 0; column < ProductCatalogue::sortColumnCount; ++column) {
            for (bool ascending : {true, false}) {
                const QList<QVariantMap> once =
                    ProductCatalogue::sortProducts(rows, ProductSortColumn(column), ascending);
                const QList<QVariantMap> again =
                    ProductCatalogue::sortProducts(once, ProductSortColumn(column), ascending);
                // Sorting a sorted list again must move nothing. A comparison that contradicted
                // itself could shuffle the rows on the second pass.
                QCOMPARE(names(again), names(once));
                QCOMPARE(once.size(), rows.size());
                // The result is ordered: no row sorts before the one ahead of it.
                for (int i = 1; i < once.size(); ++i) {
                    // If the later neighbour belonged first, sorting the two alone would swap
                    // them. Equal neighbours stay put because the sort is stable.
                    const QList<QVariantMap> pair{once.at(i - 1), once.at(i)};
                    QCOMPARE(
                        names(ProductCatalogue::sortProducts(pair, ProductSortColumn(column), ascending)),
                        names(pair));
                }
            }
        }
        // One NaN or infinity let into the sum would spread to the average and fail this.
        QVERIFY(std::isfinite(ProductCatalogue::averageProfit(rows)));
        // The results are dropped on purpose: the loop only runs each filter over the odd rows.
        // Each name contains an r, so the search holds none of them back.
        for (int f = 0; f < ProductCatalogue::filterCount; ++f)
            ProductCatalogue::applyFilters(rows, u"r"_s, ProductFilter(f), ProductSortColumn::profit, false);
    }

    void deleteTexts_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("done");
        QTest::addRow("named") << QVariant(u"Soap"_s)
                               << u"Are you sure you want to delete \"Soap\"? This can't be undone."_s
                               << u"Soap deleted"_s;
        // An empty string is a valid value and the row below has none at all; both must fall back
        // to the text without a name, not to empty quotes.
        QTest::addRow("empty name")
            << QVariant(QString()) << u"Are you sure you want to delete this product? This can't be undone."_s
            << u"Product deleted"_s;
        QTest::addRow("no name") << QVariant()
                                 << u"Are you sure you want to delete this product? This can't be undone."_s
                                 << u"Product deleted"_s;
    }
    void deleteTexts() {
        QFETCH(QVariant, name);
        QFETCH(QString, question);
        QFETCH(QString, done);
        const QVariantMap r{{u"name"_s, name}};
        QCOMPARE(ProductCatalogue::deleteQuestion(r), question);
        QCOMPARE(ProductCatalogue::deletedMessage(r), done);
    }

    // In another language the question and the notice come from its table, the name kept as typed.
    void deleteTextsInTheLanguage() {
        // The guard comes before the first change because a failing check returns from the method
        // at once, and the language must be put back then too.
        const auto restore = qScopeGuard([] { LangService::reset(); });
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        // Waits in an event loop until the load has ended, so the texts asked for below come from
        // the new table.
        QCoro::waitFor(LangService::load(u"ar"_s));
        const QVariantMap soap{{u"name"_s, u"Soap"_s}};
        QCOMPARE(ProductCatalogue::deleteQuestion(soap),
                 u"هل تريد بالتأكيد حذف \"Soap\"؟ لا يمكن التراجع عن ذلك."_s);
        QCOMPARE(ProductCatalogue::deletedMessage(soap), u"تم حذف Soap"_s);
        QCOMPARE(ProductCatalogue::deletedMessage({}), u"تم حذف المنتج"_s);
        QCOMPARE(ProductCatalogue::deleteQuestion({}),
                 u"هل تريد بالتأكيد حذف هذا المنتج؟ لا يمكن التراجع عن ذلك."_s);
    }

    void labels() {
        QCOMPARE(ProductCatalogue::filterKey(ProductFilter::bestSeller), u"products_best_sellers"_s);
    }

    // The sort choices are written in the shown language, with the shipped tables.
    void sortLabelsFollowTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<ProductSortColumn>("column");
        QTest::addColumn<QString>("label");
        QTest::addRow("English name") << u"en"_s << ProductSortColumn::name << u"Name"_s;
        QTest::addRow("English buying") << u"en"_s << ProductSortColumn::buying << u"Buying Price"_s;
        QTest::addRow("English selling") << u"en"_s << ProductSortColumn::selling << u"Selling Price"_s;
        QTest::addRow("French name") << u"fr"_s << ProductSortColumn::name << u"Nom"_s;
        QTest::addRow("Arabic stock") << u"ar"_s << ProductSortColumn::stock << u"المخزون"_s;
        QTest::addRow("Swahili profit") << u"sw"_s << ProductSortColumn::profit << u"Faida"_s;
    }
    void sortLabelsFollowTheLanguage() {
        QFETCH(QString, language);
        QFETCH(ProductSortColumn, column);
        QFETCH(QString, label);
        const auto restore = qScopeGuard([] { LangService::reset(); });
        QCoro::waitFor(LangService::load(language));
        QCOMPARE(ProductCatalogue::sortLabel(column), label);
    }
};

// Starts with a core application only, since nothing here needs a window or a screen.
QTEST_GUILESS_MAIN(TestProductCatalogue)
#include "tst_product_catalogue.moc"
