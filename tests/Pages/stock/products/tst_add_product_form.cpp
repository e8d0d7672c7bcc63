/*
 * Checks the product form as a plain value: text goes into its fields as a user would type it, and
 * the results come from its own methods, with no widget and no store. Each case table pairs a
 * _data function with the test of the same name, which Qt Test runs once per row on a freshly
 * built form. The figures turn unreadable text into 0, while errors() reports the same text per
 * field, so the two are tested apart. Names, prices and ids are compared after conversion, because
 * the columns and product rows hold QVariants.
 */
#include "Pages/stock/products/add_product_form.h"
#include "services/stock/product_values.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using Field = AddProductForm::Field;

namespace {

// Builds a form with only the inputs of the live figures. All four parameters are strings, so a
// swapped pair still compiles; callers must keep the order buying, selling, discount, quantity.
AddProductForm prices(const QString& buying, const QString& selling, const QString& discount,
                      const QString& quantity) {
    AddProductForm form;
    form.name = u"Soap"_s;
    form.buying = buying;
    form.selling = selling;
    form.discount = discount;
    form.quantity = quantity;
    return form;
}

// A product row cut down to the two keys the duplicate search is tested with. Both are QVariants
// so that a row can also lack its id or its name.
QVariantMap stored(const QVariant& id, const QVariant& name) {
    return {{u"id"_s, id}, {u"name"_s, name}};
}

} // namespace

// The product form's rules: the live figures, the checks on save, what is written, and the
// duplicate-name search.
class TestAddProductForm : public QObject {
    Q_OBJECT

private slots:
    // The values of a row must follow the order and the exact types of these columns: effective is
    // a double, so it is written 90.0 and not 90.
    void figures_data() {
        QTest::addColumn<QString>("buying");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("effective");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("stockValue");
        QTest::addColumn<QString>("revenue");
        // Selling 100 less 10% gives 90, and 90 - 80 leaves 10 profit. The margin is taken on the
        // discounted price, 10 / 90 = 11.1%. The stock is valued at the buying price, 5 x 80 =
        // 400, and the revenue at the discounted one, 5 x 90 = 450.
        QTest::addRow("discounted") << u"80"_s << u"100"_s << u"10"_s << u"5"_s << 90.0 << u"₹ 10.00"_s
                                    << u"11.1%"_s << u"₹ 400.00"_s << u"₹ 450.00"_s;
        // With the discount held at 100 the price is 0 and the whole cost of 80 is lost. A margin
        // on a price of 0 has no value to divide by, so 0.0% is expected instead of an infinite or
        // undefined number.
        QTest::addRow("discount above 100 counts as 100")
            << u"80"_s << u"100"_s << u"150"_s << u"5"_s << 0.0 << u"₹ -80.00"_s << u"0.0%"_s << u"₹ 400.00"_s
            << u"₹ 0.00"_s;
        // With -5 held at 0 the price stays 100; left as it is, it would raise the price to 105.
        QTest::addRow("a negative discount counts as none")
            << u"80"_s << u"100"_s << u"-5"_s << u"1"_s << 100.0 << u"₹ 20.00"_s << u"20.0%"_s << u"₹ 80.00"_s
            << u"₹ 100.00"_s;
        // Reaches a price of 0 without any discount: the loss still shows as -5.00, while the
        // margin stays 0.0%.
        QTest::addRow("selling at 0") << u"5"_s << u"0"_s << u"0"_s << u"2"_s << 0.0 << u"₹ -5.00"_s
                                      << u"0.0%"_s << u"₹ 10.00"_s << u"₹ 0.00"_s;
        QTest::addRow("unreadable fields count as 0")
            << u"abc"_s << u"nan"_s << u"inf"_s << u"1e3"_s << 0.0 << u"₹ 0.00"_s << u"0.0%"_s << u"₹ 0.00"_s
            << u"₹ 0.00"_s;
        // The figures accept 2.5 pieces, 2 x 2.5 = 5 and 3 x 2.5 = 7.5, although a fractional
        // quantity is refused on save.
        QTest::addRow("a fractional quantity in the figures")
            << u"2"_s << u"3"_s << u"0"_s << u"2.5"_s << 3.0 << u"₹ 1.00"_s << u"33.3%"_s << u"₹ 5.00"_s
            << u"₹ 7.50"_s;
    }
    void figures() {
        QFETCH(QString, buying);
        QFETCH(QString, selling);
        QFETCH(QString, discount);
        QFETCH(QString, quantity);
        QFETCH(double, effective);
        QFETCH(QString, profit);
        QFETCH(QString, margin);
        QFETCH(QString, stockValue);
        QFETCH(QString, revenue);
        const AddProductForm form = prices(buying, selling, discount, quantity);
        QCOMPARE(form.effectiveSellingPrice(), effective);
        // The amounts are compared as formatted text, so the two decimals and the place of the
        // minus sign, after the currency symbol, are fixed here too.
        QCOMPARE(productMoney(u"₹"_s, form.profitPerUnit()), profit);
        QCOMPARE(AddProductForm::marginText(form.marginPercent()), margin);
        QCOMPARE(productMoney(u"₹"_s, form.inventoryValue()), stockValue);
        QCOMPARE(productMoney(u"₹"_s, form.expectedRevenue()), revenue);
    }

    void checks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("buying");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("reorder");
        // Each entry is "field:message key"; an empty list means the form may be saved. The
        // entries must stand in the order of the Field enum, since that is how the errors are
        // walked.
        QTest::addColumn<QStringList>("failing");
        QTest::addRow("all good") << u"Soap"_s << u"5"_s << u"1.5"_s << u"2"_s << u"3"_s << QStringList{};
        QTest::addRow("zeros are fine") << u"Soap"_s << u"0"_s << u"0"_s << u"0"_s << u"0"_s << QStringList{};
        QTest::addRow("blank name") << u"   "_s << u"5"_s << u"1"_s << u"2"_s << u"0"_s
                                    << QStringList{u"name:addproduct_validation_name_required"_s};
        QTest::addRow("a fractional quantity") << u"Soap"_s << u"2.7"_s << u"1"_s << u"2"_s << u"0"_s
                                               << QStringList{u"quantity:addproduct_validation_quantity"_s};
        QTest::addRow("a negative quantity") << u"Soap"_s << u"-1"_s << u"1"_s << u"2"_s << u"0"_s
                                             << QStringList{u"quantity:addproduct_validation_quantity"_s};
        // Empty is not read as 0: a stock of none has to be typed as 0, as in the row of zeros.
        QTest::addRow("an empty quantity") << u"Soap"_s << u""_s << u"1"_s << u"2"_s << u"0"_s
                                           << QStringList{u"quantity:addproduct_validation_quantity"_s};
        QTest::addRow("a negative price") << u"Soap"_s << u"1"_s << u"-1"_s << u"2"_s << u"0"_s
                                          << QStringList{u"buying:addproduct_validation_required"_s};
        QTest::addRow("letters as a price") << u"Soap"_s << u"1"_s << u"1"_s << u"abc"_s << u"0"_s
                                            << QStringList{u"selling:addproduct_validation_required"_s};
        // Qt's number parsing accepts nan, inf and exponents such as 1e3, so the form has to
        // refuse them itself. This row fails four fields at once, which shows that the checks
        // don't stop at the first error.
        QTest::addRow("nan and inf") << u"Soap"_s << u"inf"_s << u"nan"_s << u"1e3"_s << u"NaN"_s
                                     << QStringList{u"quantity:addproduct_validation_quantity"_s,
                                                    u"buying:addproduct_validation_required"_s,
                                                    u"selling:addproduct_validation_required"_s,
                                                    u"reorder:addproduct_validation_quantity"_s};
        QTest::addRow("a fractional reorder level")
            << u"Soap"_s << u"1"_s << u"1"_s << u"1"_s << u"3.5"_s
            << QStringList{u"reorder:addproduct_validation_quantity"_s};
        QTest::addRow("letters as a reorder level")
            << u"Soap"_s << u"1"_s << u"1"_s << u"1"_s << u"ten"_s
            << QStringList{u"reorder:addproduct_validation_quantity"_s};
        // 99999999999 is a whole number but lies above 2147483647, the largest 32-bit int, so it
        // is refused and not cut down.
        QTest::addRow("a stock beyond int") << u"Soap"_s << u"99999999999"_s << u"1"_s << u"1"_s << u"0"_s
                                            << QStringList{u"quantity:addproduct_validation_quantity"_s};
    }
    void checks() {
        QFETCH(QString, name);
        QFETCH(QString, quantity);
        QFETCH(QString, buying);
        QFETCH(QString, selling);
        QFETCH(QString, reorder);
        QFETCH(QStringList, failing);
        AddProductForm form;
        form.name = name;
        form.quantity = quantity;
        form.buying = buying;
        form.selling = selling;
        form.reorder = reorder;
        const QMap<Field, QString> errors = form.errors();
        // Maps the enum to readable names for the comparison. A field absent from here would give
        // an entry with an empty name, so an unexpected error still makes the test fail.
        static const QMap<Field, QString> names{{Field::Name, u"name"_s},
                                                {Field::Quantity, u"quantity"_s},
                                                {Field::Buying, u"buying"_s},
                                                {Field::Selling, u"selling"_s},
                                                {Field::Reorder, u"reorder"_s}};
        // QMap iterates in key order, so the list comes out the same on every run.
        QStringList got;
        for (auto it = errors.begin(); it != errors.end(); ++it)
            got << names.value(it.key()) + u":"_s + it.value();
        QCOMPARE(got, failing);
    }

    // Text is trimmed before it is stored, and text that is blank or missing becomes null, not an
    // empty string.
    void columnsWritten() {
        AddProductForm form;
        form.name = u"  Green Soap  "_s;
        form.description = u"   "_s;
        form.quantity = u" 12 "_s;
        form.buying = u"80"_s;
        form.selling = u"100.5"_s;
        form.discount = u"150"_s;
        form.reorder = u"4"_s;
        form.barcode = u"  QVR-000001 "_s;
        form.imageUrl = QString();
        form.categoryId = u"3"_s;
        const QVariantMap columns = form.columns();
        QCOMPARE(columns.value(u"name"_s).toString(), u"Green Soap"_s);
        QVERIFY(columns.value(u"description"_s).isNull());
        QCOMPARE(columns.value(u"stock_quantity"_s).toLongLong(), 12);
        QCOMPARE(columns.value(u"buying_price"_s).toDouble(), 80.0);
        QCOMPARE(columns.value(u"selling_price"_s).toDouble(), 100.5);
        // The discount is stored as entered; only the figures count it within 0 to 100.
        QCOMPARE(columns.value(u"discount_percent"_s).toDouble(), 150.0);
        QCOMPARE(columns.value(u"reorder_level"_s).toLongLong(), 4);
        QCOMPARE(columns.value(u"barcode"_s).toString(), u"QVR-000001"_s);
        QVERIFY(columns.value(u"image_url"_s).isNull());
        QCOMPARE(columns.value(u"category_id"_s).toString(), u"3"_s);
        // value() gives a null QVariant for an absent key as well, so contains() is what proves
        // that an unset supplier is written as null.
        QVERIFY(columns.contains(u"supplier_id"_s) && columns.value(u"supplier_id"_s).isNull());
        // The columns carry no id, so the row to write to has to be named apart from them.
        QVERIFY(!columns.contains(u"id"_s));
    }

    // The prices and the discount are read in the user's number locale, then the C locale; a comma
    // is never dropped so that digits merge.
    void pricesInTheNumberLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("price");
        // -1 can serve as the mark because a negative price is itself refused, so no accepted row
        // could need it.
        QTest::addColumn<double>("stored"); // -1 when refused
        QTest::addRow("comma in Germany") << u"de_DE"_s << u"12,5"_s << 12.5;
        QTest::addRow("grouped in Germany") << u"de_DE"_s << u"1.234,56"_s << 1234.56;
        QTest::addRow("comma in France") << u"fr_FR"_s << u"39,99"_s << 39.99;
        // The point groups thousands in Spain, and 12.5 is no valid grouping, so the second
        // reading in the C locale gives 12.5.
        QTest::addRow("C point in Spain") << u"es_ES"_s << u"12.5"_s << 12.5;
        // The comma groups digits in India; skipping it would turn 12,5 into 125, ten times the
        // price meant, so the text is refused.
        QTest::addRow("comma in India") << u"en_IN"_s << u"12,5"_s << -1.0;
        QTest::addRow("comma in the C locale") << u"C"_s << u"12,5"_s << -1.0;
        QTest::addRow("beyond the bound in Germany") << u"de_DE"_s << u"1.000.000.000.000,01"_s << -1.0;
    }
    void pricesInTheNumberLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, price);
        QFETCH(double, stored);
        AddProductForm form;
        form.numberLocale = QLocale(locale);
        form.name = u"Soap"_s;
        form.buying = price;
        form.selling = price;
        form.discount = price;
        const QMap<Field, QString> errors = form.errors();
        if (stored < 0) {
            QCOMPARE(errors.value(Field::Buying), u"addproduct_validation_required"_s);
            QCOMPARE(errors.value(Field::Selling), u"addproduct_validation_required"_s);
            // Refused text still counts as 0 in the figures, so they can be shown while the field
            // is in error.
            QCOMPARE(form.sellingPrice(), 0.0);
            return;
        }
        // Quantity and reorder level are left untouched here, so their defaults must pass the
        // checks. The discount takes the price's text as well: 1234.56 is no error there, though
        // far above 100.
        QVERIFY(errors.isEmpty());
        const QVariantMap columns = form.columns();
        QCOMPARE(columns.value(u"buying_price"_s).toDouble(), stored);
        QCOMPARE(columns.value(u"selling_price"_s).toDouble(), stored);
        QCOMPARE(columns.value(u"discount_percent"_s).toDouble(), stored);
        QCOMPARE(form.buyingPrice(), stored);
    }

    void duplicateByName_data() {
        QTest::addColumn<QString>("typed");
        // An invalid QVariant stands for no own id, meaning a product being added; in "found" it
        // means that no duplicate is expected.
        QTest::addColumn<QVariant>("ownId");
        QTest::addColumn<QVariant>("found");
        QTest::addRow("ignores case") << u"soap"_s << QVariant() << QVariant(u"1"_s);
        QTest::addRow("its own row is skipped") << u"Soap"_s << QVariant(u"1"_s) << QVariant();
        QTest::addRow("another row with the name") << u"RICE"_s << QVariant(u"1"_s) << QVariant(u"2"_s);
        // Neither side is trimmed by the search: "tea" misses the stored "Tea ", while "tea "
        // finds it.
        QTest::addRow("a stored trailing blank does not match") << u"tea"_s << QVariant() << QVariant();
        QTest::addRow("the stored name with its blank matches")
            << u"tea "_s << QVariant() << QVariant(u"3"_s);
        QTest::addRow("rows without an id are skipped when adding")
            << u"nameless"_s << QVariant() << QVariant();
        QTest::addRow("no such name") << u"milk"_s << QVariant() << QVariant();
    }
    void duplicateByName() {
        QFETCH(QString, typed);
        QFETCH(QVariant, ownId);
        QFETCH(QVariant, found);
        // The ids are numbers here while the form's own id is text, so the search has to compare
        // them in one form. The last row has no name and must be passed over without matching.
        const QList<QVariantMap> products{stored(qlonglong(1), u"Soap"_s), stored(qlonglong(2), u"Rice"_s),
                                          stored(qlonglong(3), u"Tea "_s), stored(QVariant(), u"Nameless"_s),
                                          stored(qlonglong(4), QVariant())};
        const std::optional<QString> own =
            ownId.isValid() ? std::optional<QString>(ownId.toString()) : std::nullopt;
        const std::optional<QVariantMap> duplicate = AddProductForm::duplicateByName(products, typed, own);
        if (!found.isValid()) {
            QVERIFY(!duplicate);
        } else {
            // QVERIFY leaves the function on failure, so the optional is not dereferenced when
            // empty.
            QVERIFY(duplicate);
            QCOMPARE(duplicate->value(u"id"_s).toString(), found.toString());
        }
    }
};

// Runs on a QCoreApplication, so no display is needed; a test that creates widgets would need
// QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestAddProductForm)
#include "tst_add_product_form.moc"
