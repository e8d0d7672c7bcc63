/*
 * Turns plan figures, dates and bucket names into what the planner shows. Figures are rounded to
 * whole units or one decimal, grouped or shortened, and put into the digits of the current locale
 * by shown(). Buckets are plain strings, and a name that the comparisons do not know gets the
 * colour and emoji of savings. The period and share figures are pure arithmetic, guarded against a
 * zero divisor.
 */
#include "Pages/planning/budgets/budget_format.h"

#include "services/lang_service.h"
#include "services/planning/budget_data.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace BudgetTheme {

QColor accentOf(const QString& bucket) {
    if (bucket == u"needs"_s)
        return teal;
    if (bucket == u"wants"_s)
        return red;
    if (bucket == u"core"_s)
        return purple;
    if (bucket == u"growth"_s)
        return orange;
    return green;
}

QString emojiOf(const QString& bucket) {
    if (bucket == u"needs"_s)
        return u"🏠"_s;
    if (bucket == u"wants"_s)
        return u"🛍️"_s;
    if (bucket == u"core"_s)
        return u"⚙️"_s;
    if (bucket == u"growth"_s)
        return u"📈"_s;
    return u"💰"_s;
}

QString labelKeyOf(const QString& bucket) {
    return u"budget_"_s + bucket;
}

} // namespace BudgetTheme

namespace {

QString shown(const QString& text) {
    return LangService::withDigitsOf(text, LangService::locale());
}

QString grouped(qint64 whole) {
    QString digits = QString::number(std::abs(whole));
    // Walks from the right, so the positions still to come are not shifted by the commas put in:
    // 1234567 gets one at 4, then one at 1.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return whole < 0 ? u"-"_s + digits : digits;
}

qint64 rounded(double value) {
    // std::round takes halves away from zero; a plan figure never nears the 64-bit edge, but a
    // non-finite one shows as 0 rather than as an undefined conversion.
    if (!std::isfinite(value) || std::abs(value) > 9e15)
        return 0;
    return qint64(std::round(value));
}

} // namespace

namespace BudgetFormat {

QString fmt(double amount) {
    const qint64 whole = rounded(amount);
    return shown(amount < 1000 ? QString::number(whole) : grouped(whole));
}

QString fmtK(double amount) {
    // The unrounded amount picks the form, so 999.6 shows as 1000 and not as 1K.
    if (amount >= 1000)
        return shown(QString::number(rounded(amount / 1000)) + u'K');
    return shown(QString::number(rounded(amount)));
}

QString previewK(double amount) {
    if (amount >= 1000)
        return shown(QString::number(amount / 1000, 'f', 1) + u'K');
    return shown(QString::number(rounded(amount)));
}

QString ruleLabel(const QString& rule) {
    if (rule == BudgetRules::custom)
        return LangService::t(u"budget_rule_custom"_s);
    return shown(rule);
}

QString money(const QString& symbol, const QString& figure) {
    // One unit in a right-to-left line, so the symbol stays before its figure.
    if (LangService::locale().textDirection() == Qt::RightToLeft)
        return QChar(0x2066) + symbol + figure + QChar(0x2069);
    return symbol + figure;
}

QString date(const QDate& date) {
    return shown(date.toString(u"dd/MM/yyyy"_s));
}

BudgetPeriodProgress period(const QDate& start, const QDate& end, const QDate& today) {
    BudgetPeriodProgress result;
    result.total = std::max<qint64>(0, start.daysTo(end));
    // The total is already at least 0 here, which std::clamp needs of its upper bound. A day
    // before the start gives a negative count and becomes 0.
    result.elapsed = std::clamp<qint64>(start.daysTo(today), 0, result.total);
    result.progress = result.total >= 1 ? double(result.elapsed) / double(result.total) : 0.0;
    return result;
}

int personalShare(double amount, double income) {
    // Cut towards zero: 1,999 of 10,000 is 19.99 and shows as 19 here, but as 20 in businessShare.
    return income > 0 ? int(std::trunc(amount / income * 100.0)) : 0;
}

int businessShare(double amount, double income) {
    return income > 0 ? int(std::round(amount / income * 100.0)) : 0;
}

} // namespace BudgetFormat
