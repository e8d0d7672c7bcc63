#include "platform/ui/amount_validator.h"

#include "platform/money/money.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// [0-9] rather than \d: \d would also let other scripts' digits through, which the parser refuses.
AmountValidator::AmountValidator(QObject* parent)
    : QValidator(parent)
    , m_pattern(u"^[0-9]+\\.?[0-9]{0,2}$"_s) {}

QValidator::State AmountValidator::validate(QString& input, int& /*pos*/) const {
    if (input.isEmpty())
        return Intermediate;
    return m_pattern.match(input).hasMatch() ? Acceptable : Invalid;
}

bool AmountValidator::isPositiveAmount(const QString& text) {
    const std::optional<Money> cents = Money::parse(text);
    return cents && *cents > Money();
}

QString AmountValidator::matchingPrefix(const QString& text) {
    static const QRegularExpression prefix(u"^[0-9]+\\.?[0-9]{0,2}"_s);
    const QRegularExpressionMatch match = prefix.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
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
