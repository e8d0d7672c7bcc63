#include "providers/currency_provider.h"
#include "providers/money_format.h"

#include <limits>
#include <memory>

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The one money text, and the notifier that hands it to the screens.
class TestMoneyFormat : public QObject {
    Q_OBJECT

private slots:
    void format_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        const QString nbsp = u"\u00A0"_s;
        QTest::addRow("Indian grouping") << u"en_IN"_s << u"₹"_s << 1234567.4 << u"₹12,34,567"_s;
        QTest::addRow("US grouping") << u"en_US"_s << u"$"_s << 1234567.4 << u"$1,234,567"_s;
        QTest::addRow("Swahili, Tanzania")
            << u"sw_TZ"_s << u"TSh"_s << 1234567.0 << u"TSh"_s + nbsp + u"1,234,567"_s;
        QTest::addRow("German puts the symbol last")
            << u"de_DE"_s << u"€"_s << 1234567.0 << u"1.234.567"_s + nbsp + u"€"_s;
        QTest::addRow("small amount") << u"en_IN"_s << u"₹"_s << 999.0 << u"₹999"_s;
        QTest::addRow("zero") << u"en_IN"_s << u"₹"_s << 0.0 << u"₹0"_s;

        QTest::addRow("negative, not in brackets") << u"en_IN"_s << u"₹"_s << -250.0 << u"-₹250"_s;
        QTest::addRow("negative US") << u"en_US"_s << u"$"_s << -1234.6 << u"-$1,235"_s;
        QTest::addRow("negative Swahili") << u"sw_TZ"_s << u"TSh"_s << -250.0 << u"-TSh"_s + nbsp + u"250"_s;
        QTest::addRow("negative French") << u"fr_FR"_s << u"€"_s << -250.0 << u"-250"_s + nbsp + u"€"_s;
        QTest::addRow("negative that rounds to zero") << u"en_IN"_s << u"₹"_s << -0.4 << u"₹0"_s;
        QTest::addRow("negative zero") << u"en_IN"_s << u"₹"_s << -0.0 << u"₹0"_s;

        QTest::addRow("half rounds up") << u"en_IN"_s << u"₹"_s << 0.5 << u"₹1"_s;
        QTest::addRow("two and a half") << u"en_IN"_s << u"₹"_s << 2.5 << u"₹3"_s;
        QTest::addRow("below half") << u"en_IN"_s << u"₹"_s << 2.49 << u"₹2"_s;
        QTest::addRow("negative half") << u"en_IN"_s << u"₹"_s << -2.5 << u"-₹3"_s;
        QTest::addRow("cents never show") << u"en_US"_s << u"$"_s << 19.99 << u"$20"_s;

        QTest::addRow("unknown locale") << u"xx_YY"_s << u"₹"_s << 1234567.0 << u"₹1,234,567"_s;
        QTest::addRow("empty locale") << QString() << u"TSh"_s << 1234567.0 << u"TSh1,234,567"_s;
        QTest::addRow("garbage locale") << u"not a locale!"_s << u"$"_s << -250.0 << u"-$250"_s;
        QTest::addRow("the symbol is the user's, not the locale's")
            << u"en_US"_s << u"KSh"_s << 1500.0 << u"KSh1,500"_s;
    }
    void format() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(MoneyFormat(locale, symbol).format(amount), expected);
    }

    void notifierStartsWithTheDefaults() {
        CurrencyNotifier notifier;
        QVERIFY(notifier.prefs() == UserPreferences::defaults());
        QCOMPARE(notifier.fmt().format(1234567.4), u"₹12,34,567"_s);
    }

    void updateAlwaysNotifies() {
        CurrencyNotifier notifier;
        QSignalSpy changed(&notifier, &CurrencyNotifier::changed);
        const UserPreferences dollars =
            UserPreferences().withCurrencyCode(u"USD"_s).withCurrencySymbol(u"$"_s).withCurrencyLocale(
                u"en_US"_s);
        notifier.update(dollars);
        QCOMPARE(changed.count(), 1);
        QVERIFY(notifier.prefs() == dollars);
        QCOMPARE(notifier.fmt().format(-1234567.4), u"-$1,234,567"_s);
        notifier.update(dollars); // the same value still rebuilds every screen
        QCOMPARE(changed.count(), 2);
    }

    void providerRebuildsAScreenWhileItLives() {
        CurrencyNotifier& shared = CurrencyProvider::notifier();
        const UserPreferences before = shared.prefs();
        auto screen = std::make_unique<QObject>();
        int rebuilds = 0;
        QString text;
        CurrencyNotifier& seen = CurrencyProvider::of(screen.get(), [&] {
            ++rebuilds;
            text = CurrencyProvider::of(screen.get()).fmt().format(250);
        });
        QCOMPARE(&seen, &shared);
        shared.update(UserPreferences().withCurrencySymbol(u"TSh"_s).withCurrencyLocale(u"sw_TZ"_s));
        QCOMPARE(rebuilds, 1);
        QCOMPARE(text, u"TSh\u00A0250"_s);
        screen.reset();
        shared.update(before);
        QCOMPARE(rebuilds, 1);
    }
};

QTEST_GUILESS_MAIN(TestMoneyFormat)
#include "tst_money_format.moc"
