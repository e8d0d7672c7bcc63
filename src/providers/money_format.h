#pragma once

#include <QLocale>
#include <QString>

// The one money text of the application: the locale's currency pattern with the user's symbol; a
// negative amount has a minus in front ("-₹250"). A locale name that the platform does not know
// falls back to English grouping with the same symbol. NaN or infinity is no amount: it shows as
// "—" rather than as a figure. In a right-to-left language every money text is a directional
// isolate (see inLine).
class MoneyFormat {
public:
    MoneyFormat(const QString& localeName, const QString& symbol);

    // The amount rounded to whole units, for summary tiles and chart axes.
    QString format(double amount) const;
    // An individual amount (a line, a total, a price): whole units when it has no cents (₹40),
    // otherwise with two decimals (₹40.50, ₹69.79), the cents taken as Money takes them.
    QString formatExact(double amount) const;

    // `text` (an amount of this format, with a sign put before it) kept as one unit in the shown
    // language's line: in a right-to-left language an isolate in the locale's own direction, so
    // "-₹3,64,858" never reads "₹3,64,858-"; left-to-right languages get the text unchanged. Both
    // formats already apply it.
    QString inLine(const QString& text) const;

    // What either format shows for NaN or infinity.
    static inline const QString noAmount = QStringLiteral("—");

    const QLocale& locale() const { return m_locale; }
    const QString& symbol() const { return m_symbol; }

private:
    QLocale m_locale;
    QString m_symbol;
};
