#include "platform/ui/amount_validator.h"

#include "platform/money/money.h"

#include <cmath>

using namespace Qt::StringLiterals;

AmountValidator::AmountValidator(const QLocale& locale, bool allowNegative, QObject* parent)
    : QValidator(parent)
    , m_locale(locale)
    , m_allowNegative(allowNegative) {}

QValidator::State AmountValidator::validate(QString& input, int& /*pos*/) const {
    // Refusing a key here would drop it and merge the digits around it ("12,5" into 125).
    return read(input, m_locale, nullptr, m_allowNegative) ? Acceptable : Intermediate;
}

NumberParseOptions AmountValidator::fieldOptions(const QLocale& locale, bool allowNegative) {
    return NumberParseOptions()
        .withLocale(locale)
        .withNegative(allowNegative)
        .withMinimum(-Money::kMaxFieldAmount)
        .withMaximum(Money::kMaxFieldAmount);
}

std::optional<Money> AmountValidator::read(const QString& text, const QLocale& locale,
                                           NumberParser::Error* error, bool allowNegative) {
    return Money::parse(text, fieldOptions(locale, allowNegative), error);
}

bool AmountValidator::isPositiveAmount(const QString& text) {
    const std::optional<Money> cents = read(text, QLocale::c());
    return cents && *cents > Money();
}

QString AmountValidator::fieldText(double amount) {
    if (!std::isfinite(amount))
        return {};
    // Fixed notation keeps large amounts out of exponent form; the zeros after the point carry
    // nothing.
    QString text = QString::number(amount, 'f', 2);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0"_s ? u"0"_s : text;
}
