#include "platform/money/money.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <QLocale>
#include <QString>

namespace Money {

qint64 centsOf(double amount) {
    if (!std::isfinite(amount))
        throw std::invalid_argument("An amount must be a finite number");
    // The shortest decimal text that reads back as this double is the amount as it was typed.
    const QString text = QString::number(std::abs(amount), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    bool ok = false;
    qint64 cents = 0;
    if (__builtin_mul_overflow(whole.toLongLong(&ok), qint64(100), &cents) || !ok)
        throw std::invalid_argument("An amount is too large");
    cents += fraction.size() > 0 ? (fraction[0].unicode() - u'0') * 10 : 0;
    cents += fraction.size() > 1 ? (fraction[1].unicode() - u'0') : 0;
    if (fraction.size() > 2 && fraction[2] >= u'5')
        ++cents;
    return amount < 0 ? -cents : cents;
}

double amountOf(qint64 cents) {
    return double(cents) / 100.0;
}

} // namespace Money
