/*
 * Reads a `budgets` row from JSON into a value and names the budgeting rule that its split
 * matches. fromMap goes through small column readers that throw on a wrong type, so the caller
 * gets a filled budget or an exception. The percentages are worked out from the stored amounts and
 * the income at each call, and budgetRule hands them to detect, which compares them with the
 * shared rule list.
 */
#include "services/planning/budget_data.h"

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace BudgetRules {

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const QList<BudgetRule>& all() {
    static const QList<BudgetRule> rules{{u"50/30/20"_s, 50, 30, 20},
                                         {u"60/20/20"_s, 60, 20, 20},
                                         {u"70/20/10"_s, 70, 20, 10},
                                         {custom, 0, 0, 0}};
    return rules;
}

// An income of 3000 split 1500/885/615 gives 50, 29.5 and 20.5 percent and still counts as
// 50/30/20. The needs of the named rules lie 10 points apart, so at most one can match and their
// order does not decide.
QString detect(double needsPercent, double wantsPercent, double savingsPercent) {
    for (const BudgetRule& rule : all()) {
        // Its zeros are no real split. A budget without income also has 0/0/0 and gets the same
        // name from the last return.
        if (rule.name == custom)
            continue;
        // Strictly within one point: 51 % against 50 % is no longer the rule.
        if (std::abs(needsPercent - rule.needs) < 1 && std::abs(wantsPercent - rule.wants) < 1 &&
            std::abs(savingsPercent - rule.savings) < 1)
            return rule.name;
    }
    return custom;
}

} // namespace BudgetRules

namespace {

[[noreturn]] void badRow(const QString& column, const char* what) {
    throw std::invalid_argument(
        QString(u"Invalid budget row: \""_s + column + u"\" "_s + QString::fromLatin1(what)).toStdString());
}

double amountOf(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble())
        badRow(column, "is not a number");
    return value.toDouble();
}

QString textOf(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isString())
        badRow(column, "is not text");
    return value.toString();
}

// Unlike the two readers above, a missing or null column throws: its text is empty and gives no
// valid date.
QDate dateOf(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    // A date column may come back as a date or as a timestamp text; the calendar day is what counts.
    const QString text = value.toString().left(10);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!value.isString() || !date.isValid())
        badRow(column, "is not a date");
    return date;
}

} // namespace

BudgetData BudgetData::fromMap(const QJsonObject& row) {
    BudgetData data;
    // `id` and `income` are checked here because textOf and amountOf would let a null through as
    // an empty text or 0.
    if (!row.value(u"id"_s).isString())
        badRow(u"id"_s, "is not text");
    data.id = row.value(u"id"_s).toString();
    data.name = textOf(row, u"name"_s);
    if (!row.value(u"income"_s).isDouble())
        badRow(u"income"_s, "is not a number");
    data.income = row.value(u"income"_s).toDouble();
    data.status = textOf(row, u"status"_s);
    data.needsAmount = amountOf(row, u"needs_amount"_s);
    data.wantsAmount = amountOf(row, u"wants_amount"_s);
    data.savingsAmount = amountOf(row, u"savings_amount"_s);
    data.coreAmount = amountOf(row, u"core_amount"_s);
    data.growthAmount = amountOf(row, u"growth_amount"_s);
    data.startDate = dateOf(row, u"start_date"_s);
    data.endDate = dateOf(row, u"end_date"_s);
    return data;
}

QString BudgetData::budgetRule() const {
    return BudgetRules::detect(needsPercent(), wantsPercent(), savingsPercent());
}

BudgetData BudgetData::withSpent(const SpentAmounts& sums) const {
    BudgetData copy = *this;
    copy.spent = sums;
    return copy;
}
