#include "providers/money_format.h"

#include "platform/money/money.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// QLocale gives the C locale for a name it does not know, which would drop the grouping and put
// the symbol after the number.
QLocale localeOrEnglish(const QString& name) {
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

MoneyFormat::MoneyFormat(const QString& localeName, const QString& symbol)
    : m_locale(localeOrEnglish(localeName))
    , m_symbol(symbol) {}

QString MoneyFormat::format(double amount) const {
    if (!std::isfinite(amount))
        return u"—"_s;
    // Round first (half away from zero), so that an amount which rounds to nothing never shows
    // as "-₹0". The sign goes in front: several locales' currency patterns use brackets instead.
    double whole = std::round(amount);
    if (whole == 0)
        whole = 0; // also turns -0 into 0
    const QString digits = m_locale.toCurrencyString(std::abs(whole), m_symbol, 0);
    return whole < 0 ? m_locale.negativeSign() + digits : digits;
}

QString MoneyFormat::formatExact(double amount) const {
    const std::optional<Money> money = Money::tryFromAmount(amount);
    if (!money || money->cents() % 100 == 0)
        return format(amount);
    // Cents read back from the shortest text of the stored amount, so 40.5 is 40.50, never 40.49.
    const qint64 cents = money->cents();
    const QString digits = m_locale.toCurrencyString(double(cents < 0 ? -cents : cents) / 100.0, m_symbol, 2);
    return cents < 0 ? m_locale.negativeSign() + digits : digits;
}
