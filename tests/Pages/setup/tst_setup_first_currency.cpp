#include "Pages/setup/setup_page.h"
#include "platform/ui/navigator.h"
#include "setup_driver.h"

#include <memory>

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SetupDriver;

// Its own process: the catalogue is kept once it has loaded, and this one has no TZS.
class TestSetupFirstCurrency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        Navigator::setAnimationsEnabled(false);
    }

    void laterPageReadsTheCatalogueAgainAndTakesTheFirstEntry() {
        // A catalogue that cannot be read leaves the first page waiting...
        writeCatalogue(m_config.path(), "not json");
        auto first = std::make_unique<SetupPage>();
        QVERIFY(currencySelector(first.get())->isLoading());
        QVERIFY(!first->selectedCurrency());

        // ...and the next page reads it again. Without TZS the first entry in name order is chosen,
        // whatever the file's order.
        writeCatalogue(m_config.path(), R"({
          "USD": {"code": "USD", "name": "US Dollar", "symbol": "$", "symbol_native": "$", "decimal_digits": 2},
          "KES": {"code": "KES", "name": "Kenyan Shilling", "symbol": "Ksh", "symbol_native": "Ksh", "decimal_digits": 2},
          "EUR": {"code": "EUR", "name": "Euro", "symbol": "€", "symbol_native": "€", "decimal_digits": 2}
        })");
        auto second = std::make_unique<SetupPage>();
        QTRY_VERIFY(!currencySelector(second.get())->isLoading());
        QCOMPARE(second->selectedCurrency()->code(), u"EUR"_s);
        QCOMPARE(currencySelector(second.get())->title(), u"Euro"_s);
        // The first page does not pick up a catalogue that loaded after it started.
        QVERIFY(currencySelector(first.get())->isLoading());
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestSetupFirstCurrency)
#include "tst_setup_first_currency.moc"
