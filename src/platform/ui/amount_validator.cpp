#include "platform/ui/amount_validator.h"

#include "platform/device/number_parser.h"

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
    const auto cents = NumberParser::parseCents(text);
    return cents && *cents > 0;
}
