/*
 * Checks how amounts become money texts and how a change of currency reaches the screens.
 * MoneyFormat takes a locale and a symbol; format() rounds to whole units, while formatExact()
 * keeps two decimals when they are needed. Both also depend on the current language of
 * LangService, because right-to-left languages get the text wrapped in direction marks.
 * CurrencyNotifier holds the preferences with a matching format, and CurrencyProvider shares one
 * notifier with all callers. Tests that change this shared state put it back.
 */
#include "providers/currency_provider.h"
#include "providers/money_format.h"
#include "services/lang_service.h"
#include "support/await_task.h"

#include <limits>
#include <memory>

#include <QScopeGuard>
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
        // A no-break space looks like a plain one in the source, so it is given a name. It keeps
        // symbol and figure on one line.
        const QString nbsp = u"\u00A0"_s;
        // The amount is first rounded to 1234567, then grouped by the locale: the last three
        // digits, then pairs.
        QTest::addRow("Indian grouping") << u"en_IN"_s << u"₹"_s << 1234567.4 << u"₹12,34,567"_s;
        QTest::addRow("US grouping") << u"en_US"_s << u"$"_s << 1234567.4 << u"$1,234,567"_s;
        QTest::addRow("Swahili, Tanzania")
            << u"sw_TZ"_s << u"TSh"_s << 1234567.0 << u"TSh"_s + nbsp + u"1,234,567"_s;
        QTest::addRow("German puts the symbol last")
            << u"de_DE"_s << u"€"_s << 1234567.0 << u"1.234.567"_s + nbsp + u"€"_s;
        QTest::addRow("small amount") << u"en_IN"_s << u"₹"_s << 999.0 << u"₹999"_s;
        QTest::addRow("zero") << u"en_IN"_s << u"₹"_s << 0.0 << u"₹0"_s;

        // The minus goes in front of the symbol. The accounting style of some locales would use
        // brackets instead.
        QTest::addRow("negative, not in brackets") << u"en_IN"_s << u"₹"_s << -250.0 << u"-₹250"_s;
        QTest::addRow("negative US") << u"en_US"_s << u"$"_s << -1234.6 << u"-$1,235"_s;
        QTest::addRow("negative Swahili") << u"sw_TZ"_s << u"TSh"_s << -250.0 << u"-TSh"_s + nbsp + u"250"_s;
        QTest::addRow("negative French") << u"fr_FR"_s << u"€"_s << -250.0 << u"-250"_s + nbsp + u"€"_s;
        // The sign is decided after rounding. -0.4 rounds to zero, and neither that nor a negative
        // zero may show as "-₹0".
        QTest::addRow("negative that rounds to zero") << u"en_IN"_s << u"₹"_s << -0.4 << u"₹0"_s;
        QTest::addRow("negative zero") << u"en_IN"_s << u"₹"_s << -0.0 << u"₹0"_s;

        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Rounding halves to even
        // would give 2 and -2, and would turn 0.5 into 0.
        QTest::addRow("half rounds up") << u"en_IN"_s << u"₹"_s << 0.5 << u"₹1"_s;
        QTest::addRow("two and a half") << u"en_IN"_s << u"₹"_s << 2.5 << u"₹3"_s;
        QTest::addRow("below half") << u"en_IN"_s << u"₹"_s << 2.49 << u"₹2"_s;
        QTest::addRow("negative half") << u"en_IN"_s << u"₹"_s << -2.5 << u"-₹3"_s;
        QTest::addRow("cents never show") << u"en_US"_s << u"$"_s << 19.99 << u"$20"_s;

        // A locale that can't be recognised is no error. The text then has the symbol in front
        // without a space, and commas after each three digits.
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

    void formatExact_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        const QString nbsp = u"\u00A0"_s;
        QTest::addRow("a line of 2 x 14.90") << u"en_IE"_s << u"€"_s << 29.8 << u"€29.80"_s;
        QTest::addRow("a price with cents") << u"en_IE"_s << u"€"_s << 39.99 << u"€39.99"_s;
        QTest::addRow("a receipt total") << u"en_IE"_s << u"€"_s << 69.79 << u"€69.79"_s;
        QTest::addRow("half a unit") << u"en_IE"_s << u"€"_s << 40.5 << u"€40.50"_s;
        // The decimals appear as a pair or not at all: 40.5 gives "40.50", but 40.0 gives "40".
        QTest::addRow("whole stays whole") << u"en_IE"_s << u"€"_s << 40.0 << u"€40"_s;
        QTest::addRow("binary noise") << u"en_US"_s << u"$"_s << 0.1 + 0.2 << u"$0.30"_s;
        // As a double, 1.005 lies slightly below its written value, so plain binary rounding to
        // cents gives 1.00. The expected 1.01 means that rounding has to start from the decimal
        // digits as typed.
        QTest::addRow("third decimal rounds as typed") << u"en_US"_s << u"$"_s << 1.005 << u"$1.01"_s;
        // Whether an amount is whole is judged after rounding to cents: 39.999 becomes 40.00 and
        // is shown without decimals.
        QTest::addRow("rounds to a whole unit") << u"en_US"_s << u"$"_s << 39.999 << u"$40"_s;
        QTest::addRow("Indian grouping") << u"en_IN"_s << u"₹"_s << 1234567.5 << u"₹12,34,567.50"_s;
        QTest::addRow("German decimals") << u"de_DE"_s << u"€"_s << 1234.5 << u"1.234,50"_s + nbsp + u"€"_s;
        QTest::addRow("negative, not in brackets") << u"en_US"_s << u"$"_s << -12.5 << u"-$12.50"_s;
        QTest::addRow("negative cent") << u"en_US"_s << u"$"_s << -0.01 << u"-$0.01"_s;
        QTest::addRow("below a cent is zero") << u"en_US"_s << u"$"_s << -0.001 << u"$0"_s;
        // A double of this size has no fraction left, so the expected text is simply what format()
        // gives.
        QTest::addRow("past cents") << u"en_US"_s << u"$"_s << 1e20
                                    << MoneyFormat(u"en_US"_s, u"$"_s).format(1e20);
    }
    void formatExact() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(MoneyFormat(locale, symbol).formatExact(amount), expected);
    }

    // In a right-to-left language a money text is one isolate in its locale's direction, the sign
    // inside it, so the minus stays in front ("-₹3,64,858", never "₹3,64,858-"); left-to-right
    // languages keep the plain text.
    void aRightToLeftLineKeepsTheFiguresOrder_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("whole");
        // Unicode isolates: the first two open a left-to-right and a right-to-left run, the third
        // closes either. They are invisible, but count as characters when texts are compared.
        const QString lri = u"\u2066"_s;
        const QString rli = u"\u2067"_s;
        const QString pdi = u"\u2069"_s;
        QTest::addRow("Arabic, rupees, negative")
            << u"ar"_s << u"en_IN"_s << -364858.0 << lri + u"-₹3,64,858"_s + pdi
            << lri + u"-₹3,64,858"_s + pdi;
        // The two methods differ here: the exact text keeps 12.50, while the whole one rounds the
        // half away from zero to 13.
        QTest::addRow("Arabic, rupees, cents")
            << u"ar"_s << u"en_IN"_s << -12.5 << lri + u"-₹12.50"_s + pdi << lri + u"-₹13"_s + pdi;
        // The inner text is built while the rows are set up, before a right-to-left language is
        // loaded, so it comes without marks and the row adds them once. The direction follows the
        // money's locale, which is why riyals open with the right-to-left mark.
        QTest::addRow("Arabic, riyals")
            << u"ar"_s << u"ar_SA"_s << -5.0 << rli + MoneyFormat(u"ar_SA"_s, u"₹"_s).format(-5.0) + pdi
            << rli + MoneyFormat(u"ar_SA"_s, u"₹"_s).format(-5.0) + pdi;
        QTest::addRow("Hindi unchanged")
            << u"hi"_s << u"en_IN"_s << -364858.0 << u"-₹3,64,858"_s << u"-₹3,64,858"_s;
    }
    void aRightToLeftLineKeepsTheFiguresOrder() {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, exact);
        QFETCH(QString, whole);
        // The language is shared by the whole process, and a failing QCOMPARE returns at once. The
        // guard restores it on each way out. Otherwise later tests would get marked texts where
        // they expect plain ones.
        const auto english = qScopeGuard([] { LangService::reset(); });
        await(LangService::load(language));
        const MoneyFormat money(locale, u"₹"_s);
        QCOMPARE(money.formatExact(amount), exact);
        QCOMPARE(money.format(amount), whole);
        // A sign written before a figure goes inside the isolate too.
        const QString signedText = money.inLine(u"+"_s + money.formatExact(-amount));
        // The amounts are negative, so -amount is positive and arrives already wrapped. Simply
        // putting "+" in front would leave it outside the isolate. inLine() must move it to index
        // 1, right after the opening mark; in Hindi the text stays as it was joined.
        QVERIFY2(language == u"hi"_s ? signedText == u"+"_s + money.formatExact(-amount)
                                     : signedText.startsWith(exact.front()) && signedText.at(1) == u'+',
                 qPrintable(signedText));
        // The text for a missing amount gets no marks, even in a right-to-left language, so it can
        // be compared directly.
        QCOMPARE(money.format(qQNaN()), MoneyFormat::noAmount);
    }

    void noAmountIsNoFigure_data() {
        QTest::addColumn<double>("amount");
        QTest::addRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::addRow("minus nan") << -std::numeric_limits<double>::quiet_NaN();
        QTest::addRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::addRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void noAmountIsNoFigure() {
        QFETCH(double, amount);
        // The locales differ in symbol position and digits, yet the result is the same constant,
        // without symbol or sign.
        for (const QString& locale : {u"en_IN"_s, u"fr_FR"_s, u"ar_EG"_s}) {
            const MoneyFormat money(locale, u"₹"_s);
            QCOMPARE(money.format(amount), MoneyFormat::noAmount);
            QCOMPARE(money.formatExact(amount), MoneyFormat::noAmount);
        }
    }

    // A new notifier is usable before any update(): its format already matches the default
    // preferences, which group the Indian way.
    void notifierStartsWithTheDefaults() {
        CurrencyNotifier notifier;
        QVERIFY(notifier.prefs() == UserPreferences::defaults());
        QCOMPARE(notifier.fmt().format(1234567.4), u"₹12,34,567"_s);
    }

    // update() does not compare old and new values. The format is replaced together with the
    // preferences, so a listener never has to build its own.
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
        // This notifier is shared by the process, so its preferences are kept and put back at the
        // end of the test.
        CurrencyNotifier& shared = CurrencyProvider::notifier();
        const UserPreferences before = shared.prefs();
        auto screen = std::make_unique<QObject>();
        int rebuilds = 0;
        QString text;
        // Passing a callback ties it to the life of the given object. The call inside the callback
        // passes none and just fetches the notifier.
        CurrencyNotifier& seen = CurrencyProvider::of(screen.get(), [&] {
            ++rebuilds;
            text = CurrencyProvider::of(screen.get()).fmt().format(250);
        });
        QCOMPARE(&seen, &shared);
        // The text read in the callback already has the new symbol and spacing, so the format is
        // replaced before the signal goes out.
        shared.update(UserPreferences().withCurrencySymbol(u"TSh"_s).withCurrencyLocale(u"sw_TZ"_s));
        QCOMPARE(rebuilds, 1);
        QCOMPARE(text, u"TSh\u00A0250"_s);
        // Destroying the screen ends the subscription. The next update therefore restores the old
        // preferences and also proves that the callback is no longer called.
        screen.reset();
        shared.update(before);
        QCOMPARE(rebuilds, 1);
    }
};

QTEST_GUILESS_MAIN(TestMoneyFormat)
#include "tst_money_format.moc"
