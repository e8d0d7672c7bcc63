#include "providers/money_format.h"

#include "platform/money/money.h"
#include "services/lang_service.h"

#include <cmath>

namespace {

// QLocale gives the C locale for a name it does not know, which would drop the grouping and put
// the symbol after the number.
QLocale localeOrEnglish(const QString& name) {
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kPopIsolate = 0x2069;

} // namespace

MoneyFormat::MoneyFormat(const QString& localeName, const QString& symbol)
    : m_locale(localeOrEnglish(localeName))
    , m_symbol(symbol) {}

QString MoneyFormat::format(double amount) const {
    if (!std::isfinite(amount))
        return noAmount;
    // Round first (half away from zero), so that an amount which rounds to nothing never shows
    // as "-₹0". The sign goes in front: several locales' currency patterns use brackets instead.
    double whole = std::round(amount);
    if (whole == 0)
        whole = 0; // also turns -0 into 0
    const QString digits = m_locale.toCurrencyString(std::abs(whole), m_symbol, 0);
    return inLine(whole < 0 ? m_locale.negativeSign() + digits : digits);
}

QString MoneyFormat::formatExact(double amount) const {
    if (!std::isfinite(amount))
        return noAmount;
    const std::optional<Money> cents = Money::tryFromAmount(amount);
    // Past what cents can hold there is no fraction left to show.
    if (!cents || cents->cents() % 100 == 0)
        return format(amount);
    const QString digits = m_locale.toCurrencyString(std::abs(cents->amount()), m_symbol, 2);
    return inLine(*cents < Money() ? m_locale.negativeSign() + digits : digits);
}

QString MoneyFormat::inLine(const QString& text) const {
    // Only a right-to-left line reorders the figure; left-to-right texts stay as they always were.
    if (text.isEmpty() || LangService::direction(LangService::currentLanguage()) != Qt::RightToLeft)
        return text;
    const char16_t open =
        m_locale.textDirection() == Qt::RightToLeft ? kRightToLeftIsolate : kLeftToRightIsolate;
    return QChar(open) + text + QChar(kPopIsolate);
}
