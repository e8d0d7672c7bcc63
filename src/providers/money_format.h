#pragma once

#include <QLocale>
#include <QString>

// The one money text of the application: the locale's currency pattern with the user's symbol and
// no fraction digits; a negative amount has a minus in front ("-₹250"). A locale name that the
// platform does not know falls back to English grouping with the same symbol.
class MoneyFormat {
public:
    MoneyFormat(const QString& localeName, const QString& symbol);

    // The amount rounded to whole units, for tiles and axes; a dash for NaN or infinity.
    QString format(double amount) const;
    // An individual amount: with the minor units when it has a fraction ("₹40.50"), else as
    // format(); a dash for NaN or infinity.
    QString formatExact(double amount) const;

    const QLocale& locale() const { return m_locale; }
    const QString& symbol() const { return m_symbol; }

private:
    QLocale m_locale;
    QString m_symbol;
};
