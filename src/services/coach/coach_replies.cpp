/*
 * Builds the coach's answer by matching an intent string to one builder and handing it the part of
 * the snapshots it needs. Most builders answer an empty case first, then format amounts and
 * shares, and pass them as named arguments to a language table entry. Optional parts are prepared
 * as strings that carry their own line breaks, so a part that does not apply can be left out or
 * passed as an empty string. Nothing is stored between calls and the snapshots are only read.
 * Rankings go through sortedByAmount, which works on a copy.
 */
#include "services/coach/coach_replies.h"

#include "services/coach/coach_number_text.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using CoachNumberText::money;
using CoachNumberText::oneDecimal;
using CoachNumberText::percentOf;
using CoachNumberText::plainAmount;

namespace CoachReplies {

namespace {

// Paragraph break: one newline ends the current line and the second leaves an empty one. Optional
// paragraphs bring their own break, so leaving one out does not leave a double gap.
const QString kBlank = u"\n\n"_s;

// Margin as a number without the percent sign, which callers append. A profit of 50 on sales of
// 200 gives 25. The test on income prevents a division by zero: a workspace with expenses but no
// sales gets "0.0" here, even though it has a loss.
QString marginOf(const FinancialSnapshot& f) {
    return f.salesIncome > 0 ? oneDecimal(f.profit / f.salesIncome * 100) : u"0.0"_s;
}

// Does not look at whether there are investments; analyze and profit call it only when the amount
// is above zero.
QString investmentsNote(const FinancialSnapshot& f, const QString& symbol) {
    return LangService::t(u"ai_reply_investments_note"_s, {{u"amount"_s, money(symbol, f.investments)}});
}

// The counterpart of investmentsNote for profitMargin and cashFlow, which also test the amount
// first and add the line breaks around it.
QString investmentsSeparate(const FinancialSnapshot& f, const QString& symbol) {
    return LangService::t(u"ai_reply_investments_separate"_s, {{u"amount"_s, money(symbol, f.investments)}});
}

// "• label: money (pct%)" for every label, largest first.
QString bulletLines(const LabelledAmounts& amounts, double total, const QString& symbol) {
    // The shares are taken of the total passed in, not of the sum of the labels: 30 with a total
    // of 120 is a quarter, whatever the other labels add up to. The caller must therefore pass the
    // total that belongs to the list.
    QStringList lines;
    // The sorted list is a temporary, but the range-based for keeps it alive until the loop ends,
    // so the bound names stay valid.
    for (const auto& [label, amount] : sortedByAmount(amounts))
        lines << u"• "_s + label + u": "_s + money(symbol, amount) + u" ("_s + percentOf(amount, total) +
                     u"%)"_s;
    return lines.join(u'\n');
}

// Joins the money, bills and goals summaries into one reply, in that order, and ends with the
// largest expense category if there is one.
QString analyze(const CoachSnapshots& d, const QString& symbol) {
    const FinancialSnapshot& f = d.financial;
    // Investments do not count as data here: a workspace with 500 invested but no sales or
    // expenses gets the no-data text, and its bills and goals are not mentioned either.
    if (f.salesIncome == 0 && f.expenses == 0)
        return LangService::t(u"ai_reply_analyze_no_data"_s);
    QString head;
    // Breaking even takes the profit branch, so the loss text is used only for a profit below
    // zero.
    if (f.profit >= 0) {
        // The comparison is strict and needs no division, so zero income is harmless. With sales
        // of 1000, a profit of 300 still gets the cost advice and 301 gets the reinvest advice.
        const QString advice = f.profit > 0.3 * f.salesIncome ? LangService::t(u"ai_advice_reinvest"_s)
                                                              : LangService::t(u"ai_advice_trim_costs"_s);
        head = LangService::t(u"ai_reply_analyze_profit"_s, {{u"income"_s, money(symbol, f.salesIncome)},
                                                             {u"expense"_s, money(symbol, f.expenses)},
                                                             {u"profit"_s, money(symbol, f.profit)},
                                                             {u"margin"_s, marginOf(f) + u"%"_s},
                                                             {u"advice"_s, advice}});
    } else {
        // The loss is passed as a positive size, so a profit of -50 becomes 50. No margin or
        // advice argument goes with it.
        head = LangService::t(u"ai_reply_analyze_loss"_s, {{u"income"_s, money(symbol, f.salesIncome)},
                                                           {u"expense"_s, money(symbol, f.expenses)},
                                                           {u"loss"_s, money(symbol, std::fabs(f.profit))}});
    }
    QString bills;
    // Overdue bills outrank those due soon: with 2 overdue and 3 due soon, only the 2 are
    // mentioned. The counts are used because the lists hold just the first bills. A workspace
    // without bills ends in the healthy branch.
    if (d.bills.overdueCount >= 1)
        bills = LangService::t(u"ai_reply_bills_overdue_warning"_s,
                               {{u"count"_s, QString::number(d.bills.overdueCount)}});
    else if (d.bills.dueSoonCount >= 1)
        bills = LangService::t(u"ai_reply_bills_upcoming_warning"_s,
                               {{u"count"_s, QString::number(d.bills.dueSoonCount)}});
    else
        bills = LangService::t(u"ai_reply_bills_healthy"_s);
    QString goals;
    // Open goals are tested first, so the all-done text needs at least one goal and none open.
    // With 3 goals and 1 completed, the arguments are 1, 3 and 2.
    if (d.goals.openCount >= 1)
        goals = LangService::t(u"ai_reply_goals_in_progress"_s,
                               {{u"completed"_s, QString::number(d.goals.completedCount)},
                                {u"total"_s, QString::number(d.goals.goalCount)},
                                {u"remaining"_s, QString::number(d.goals.openCount)}});
    else if (d.goals.goalCount >= 1)
        goals = LangService::t(u"ai_reply_goals_all_done"_s);
    else
        goals = LangService::t(u"ai_reply_goals_none"_s);

    // Head, bills and goals are always present; the investments and top expense paragraphs are
    // optional and each adds exactly one break of its own.
    QString reply = head + kBlank;
    if (f.investments > 0)
        reply += investmentsNote(f, symbol) + kBlank;
    reply += bills + kBlank + goals;
    if (!f.expensesByCategory.isEmpty()) {
        // The pair is copied because the sorted list is a temporary that is gone after this
        // statement; a reference into it would dangle. The emptiness test above is required, as
        // constFirst needs at least one element.
        const auto top = sortedByAmount(f.expensesByCategory).constFirst();
        reply +=
            kBlank + LangService::t(u"ai_reply_top_expense"_s,
                                    {{u"category"_s, top.first}, {u"amount"_s, money(symbol, top.second)}});
    }
    return reply;
}

// Answers with the same 30 percent rule as analyze, but below it the advice is to push higher
// instead of trimming costs.
QString profit(const FinancialSnapshot& f, const QString& symbol) {
    if (f.salesIncome == 0 && f.expenses == 0)
        return LangService::t(u"ai_reply_profit_no_data"_s);
    // Holds a paragraph break in both cases, so the text around the placeholder stays separated:
    // break, note, break with investments, and a single break without.
    const QString investPart = f.investments > 0 ? kBlank + investmentsNote(f, symbol) + kBlank : kBlank;
    if (f.profit >= 0) {
        const QString advice = f.profit > 0.3 * f.salesIncome ? LangService::t(u"ai_advice_reinvest"_s)
                                                              : LangService::t(u"ai_advice_push_higher"_s);
        return LangService::t(u"ai_reply_profit_yes"_s, {{u"income"_s, money(symbol, f.salesIncome)},
                                                         {u"expense"_s, money(symbol, f.expenses)},
                                                         {u"profit"_s, money(symbol, f.profit)},
                                                         {u"margin"_s, marginOf(f) + u"%"_s},
                                                         {u"invest_note"_s, investPart},
                                                         {u"advice"_s, advice}});
    }
    return LangService::t(u"ai_reply_profit_no"_s, {{u"expense"_s, money(symbol, f.expenses)},
                                                    {u"income"_s, money(symbol, f.salesIncome)},
                                                    {u"loss"_s, money(symbol, std::fabs(f.profit))},
                                                    {u"invest_note"_s, investPart}});
}

// Reports the margin and rates it in four steps, with investments stated apart from the
// calculation.
QString profitMargin(const FinancialSnapshot& f, const QString& symbol) {
    // Protects the division below, so only income matters: with no sales and expenses of 80 this
    // gives the no-data text, while profit reports a loss of 80 for the same data.
    if (f.salesIncome == 0)
        return LangService::t(u"ai_reply_margin_no_data"_s);
    const double m = f.profit / f.salesIncome * 100;
    const QString margin = oneDecimal(m) + u"%"_s;
    QString assessment;
    // The tests run from high to low, each relying on the ones before having failed, and use the
    // unrounded value rather than the printed text. A profit of 20 on sales of 200 is exactly 10
    // and counts as healthy; 29.96 does not reach strong.
    if (m >= 30)
        assessment = LangService::t(u"ai_reply_margin_strong"_s);
    else if (m >= 10)
        assessment = LangService::t(u"ai_reply_margin_healthy"_s);
    else if (m >= 0)
        assessment = LangService::t(u"ai_reply_margin_thin"_s);
    else
        assessment = LangService::t(u"ai_reply_margin_loss"_s, {{u"margin"_s, margin}});
    // The single newline puts the investments on the line directly below the preceding text, and
    // the closing break separates the assessment. Without investments only that break remains.
    const QString investLine = f.investments > 0 ? u"\n"_s + investmentsSeparate(f, symbol) + kBlank : kBlank;
    return LangService::t(u"ai_reply_margin_result"_s, {{u"margin"_s, margin},
                                                        {u"income"_s, money(symbol, f.salesIncome)},
                                                        {u"expense"_s, money(symbol, f.expenses)},
                                                        {u"profit"_s, money(symbol, f.profit)},
                                                        {u"invest_line"_s, investLine},
                                                        {u"assessment"_s, assessment}});
}

// Names the largest expense category as the place to cut and lists the runners-up with their
// shares of all expenses.
QString reduceExpenses(const FinancialSnapshot& f, const QString& symbol) {
    if (f.expensesByCategory.isEmpty())
        return LangService::t(u"ai_reply_expenses_no_data"_s);
    // Kept in a named local because top refers into it until the reply is built.
    const LabelledAmounts sorted = sortedByAmount(f.expensesByCategory);
    const auto& top = sorted.constFirst();
    QStringList others;
    // Starts at 1 since index 0 is the top category, and stops before 4, so at most three others
    // are listed. With two categories there is one; with a single category the list stays empty.
    for (qsizetype i = 1; i < sorted.size() && i < 4; ++i)
        others << sorted.at(i).first + u" ("_s + money(symbol, sorted.at(i).second) + u", "_s +
                      percentOf(sorted.at(i).second, f.expenses) + u"%)"_s;
    // With only one category the placeholder is filled with an empty string, so no heading appears
    // over an empty list.
    const QString othersText =
        others.isEmpty() ? QString()
                         : LangService::t(u"ai_reply_expenses_others"_s, {{u"list"_s, others.join(u", "_s)}});
    return LangService::t(u"ai_reply_expenses_reduce"_s,
                          {{u"category"_s, top.first},
                           {u"amount"_s, money(symbol, top.second)},
                           {u"pct"_s, percentOf(top.second, f.expenses) + u"%"_s},
                           {u"others"_s, othersText}});
}

// Lists up to three categories, numbered from 1. The total is that of all expenses, so the lines
// can add up to less than it.
QString topExpenses(const FinancialSnapshot& f, const QString& symbol) {
    if (f.expensesByCategory.isEmpty())
        return LangService::t(u"ai_reply_top_expenses_no_data"_s);
    const LabelledAmounts sorted = sortedByAmount(f.expensesByCategory);
    QStringList lines;
    for (qsizetype i = 0; i < sorted.size() && i < 3; ++i)
        lines << QString::number(i + 1) + u". "_s + sorted.at(i).first + u": "_s +
                     money(symbol, sorted.at(i).second) + u" ("_s +
                     percentOf(sorted.at(i).second, f.expenses) + u"%)"_s;
    return LangService::t(u"ai_reply_top_expenses_list"_s,
                          {{u"lines"_s, lines.join(u'\n')}, {u"total"_s, money(symbol, f.expenses)}});
}

QString cashFlow(const FinancialSnapshot& f, const QString& symbol) {
    if (f.salesIncome == 0 && f.expenses == 0)
        return LangService::t(u"ai_reply_cashflow_no_data"_s);
    // A net of exactly zero counts as positive, which decides the sign, the emoji and the advice
    // together.
    const bool positive = f.profit >= 0;
    // The sign is written in front of the formatted amount, so money gets the absolute value;
    // otherwise a loss would carry its minus twice. A profit of -40 becomes "-" followed by the
    // text for 40.
    const QString net = (positive ? u"+"_s : u"-"_s) + money(symbol, std::fabs(f.profit));
    // Unlike in profitMargin, there is no break after the line, and without investments the string
    // is empty.
    const QString investLine = f.investments > 0 ? u"\n"_s + investmentsSeparate(f, symbol) : QString();
    return LangService::t(u"ai_reply_cashflow"_s,
                          {{u"emoji"_s, positive ? u"🟢"_s : u"🔴"_s},
                           {u"income"_s, money(symbol, f.salesIncome)},
                           {u"expense"_s, money(symbol, f.expenses)},
                           {u"net"_s, net},
                           {u"invest_line"_s, investLine},
                           {u"advice"_s, positive ? LangService::t(u"ai_advice_cashflow_positive"_s)
                                                  : LangService::t(u"ai_advice_cashflow_negative"_s)}});
}

// Collects paragraphs in a list and joins them at the end, so breaks appear only between those
// that are present.
QString bills(const BillsSnapshot& b, const QString& symbol) {
    if (b.billCount == 0)
        return LangService::t(u"ai_reply_bills_none"_s);
    QStringList parts;
    // The lists decide here, not the counts, because the names are what gets printed.
    if (!b.overdue.isEmpty()) {
        QStringList list;
        for (const CoachBill& bill : b.overdue)
            list << bill.name + u" ("_s + money(symbol, bill.amount) + u")"_s;
        parts << LangService::t(u"ai_reply_bills_overdue_list"_s, {{u"list"_s, list.join(u", "_s)}});
    }
    if (!b.dueSoon.isEmpty()) {
        QStringList list;
        for (const CoachBill& bill : b.dueSoon)
            list << bill.name + u" ("_s + LangService::t(u"ai_due"_s) + u" "_s + bill.dueDate + u", "_s +
                        money(symbol, bill.amount) + u")"_s;
        const LangArgs args{{u"list"_s, list.join(u", "_s)}};
        // The wording depends on whether an overdue paragraph has already been added before this
        // one.
        parts << (b.overdue.isEmpty() ? LangService::t(u"ai_reply_bills_upcoming_only"_s, args)
                                      : LangService::t(u"ai_reply_bills_upcoming_after"_s, args));
    }
    // Reached with bills on record when none is overdue or due soon, for example when all are paid
    // or due later.
    if (b.overdue.isEmpty() && b.dueSoon.isEmpty())
        parts << LangService::t(u"ai_reply_bills_all_clear"_s);
    // Count and amount cover every bill on record, so they can exceed what the paragraphs above
    // name.
    parts << LangService::t(u"ai_reply_bills_total"_s, {{u"count"_s, QString::number(b.billCount)},
                                                        {u"amount"_s, money(symbol, b.totalAmount)}});
    return parts.join(kBlank);
}

// The count is that of all overdue bills, while the lines come from a list that holds only the
// first, so it may be larger than the number of lines.
QString overdueBills(const BillsSnapshot& b, const QString& symbol) {
    if (b.overdueCount == 0)
        return LangService::t(u"ai_reply_overdue_none"_s);
    QStringList list;
    for (const CoachBill& bill : b.overdue)
        list << u"• "_s + bill.name + u": "_s + money(symbol, bill.amount);
    return LangService::t(u"ai_reply_overdue_list"_s,
                          {{u"count"_s, QString::number(b.overdueCount)}, {u"list"_s, list.join(u'\n')}});
}

// Here dueSoonCount only chooses the reply; the text is given the lines alone. The due date is
// inserted as stored, without being formatted for the language.
QString upcomingBills(const BillsSnapshot& b, const QString& symbol) {
    if (b.dueSoonCount == 0)
        return LangService::t(u"ai_reply_upcoming_none"_s);
    QStringList list;
    for (const CoachBill& bill : b.dueSoon)
        list << u"• "_s + bill.name + u" — "_s + LangService::t(u"ai_due"_s) + u" "_s + bill.dueDate +
                    u": "_s + money(symbol, bill.amount);
    return LangService::t(u"ai_reply_upcoming_list"_s, {{u"list"_s, list.join(u'\n')}});
}

QString goals(const GoalsSnapshot& g, const QString& symbol) {
    // Must come before the test on open goals: a workspace without goals has none open either and
    // would be told that all are complete.
    if (g.goalCount == 0)
        return LangService::t(u"ai_reply_goals_no_data"_s);
    if (g.openCount == 0)
        return LangService::t(u"ai_reply_goals_all_complete"_s, {{u"total"_s, QString::number(g.goalCount)}});
    QStringList lines;
    // The limit of four is kept here as well, so the reply stays short even if the snapshot were
    // to carry more goals.
    for (qsizetype i = 0; i < g.openGoals.size() && i < 4; ++i) {
        const CoachGoal& goal = g.openGoals.at(i);
        // The deadline is optional and may be dereferenced only after the test. A goal without one
        // gets an empty string, which leaves its brackets with just the two amounts.
        const QString deadline =
            goal.deadline ? u", "_s + LangService::t(u"ai_deadline"_s) + u" "_s + *goal.deadline : QString();
        lines << u"• "_s + goal.title + u": "_s + goal.progress + u"% ("_s + symbol +
                     plainAmount(goal.current) + u" "_s + LangService::t(u"ai_of"_s) + u" "_s + symbol +
                     plainAmount(goal.target) + deadline + u")"_s;
    }
    // At least one goal is open at this point, so the advice distinguishes exactly one from two or
    // more.
    return LangService::t(u"ai_reply_goals_summary"_s,
                          {{u"total"_s, QString::number(g.goalCount)},
                           {u"completed"_s, QString::number(g.completedCount)},
                           {u"remaining"_s, QString::number(g.openCount)},
                           {u"list"_s, lines.join(u'\n')},
                           {u"advice"_s, g.openCount == 1 ? LangService::t(u"ai_advice_goals_one"_s)
                                                          : LangService::t(u"ai_advice_goals_many"_s)}});
}

QString completedGoals(const GoalsSnapshot& g, const QString& symbol) {
    // The total is passed even when nothing is completed; without any goals it is 0.
    if (g.completedCount == 0)
        return LangService::t(u"ai_reply_completed_goals_none"_s,
                              {{u"total"_s, QString::number(g.goalCount)}});
    QStringList lines;
    // Prints the target rather than the current amount. The list holds the first completed goals,
    // while the count passed below covers them all.
    for (const CoachGoal& goal : g.completedGoals)
        lines << u"• "_s + goal.title + u": "_s + symbol + plainAmount(goal.target) + u" "_s +
                     LangService::t(u"ai_target_reached"_s);
    return LangService::t(u"ai_reply_completed_goals_list"_s,
                          {{u"count"_s, QString::number(g.completedCount)},
                           {u"total"_s, QString::number(g.goalCount)},
                           {u"list"_s, lines.join(u'\n')}});
}

QString tasks(const TasksSnapshot& t) {
    // Comes before the pending test for the same reason as in goals: zero tasks also means zero
    // pending.
    if (t.taskCount == 0)
        return LangService::t(u"ai_reply_tasks_none"_s);
    if (t.pendingCount == 0)
        return LangService::t(u"ai_reply_tasks_all_done"_s);
    // The cast forces a floating-point division; with integers, 3 of 4 would give 0 instead of 75.
    // The divisor cannot be zero after the first test.
    const QString rate = CoachNumberText::wholePercent(double(t.completedCount) / t.taskCount * 100);
    // Brings its own paragraph break, so without titles the summary gets an empty string and no
    // gap. The titles are the first few, so fewer may be named than are pending.
    const QString pendingLine = t.pendingTitles.isEmpty()
                                    ? QString()
                                    : kBlank + LangService::t(u"ai_reply_tasks_pending_list"_s,
                                                              {{u"list"_s, t.pendingTitles.join(u", "_s)}});
    // Five pending tasks still count as few; the advice changes at six.
    return LangService::t(u"ai_reply_tasks_summary"_s,
                          {{u"completed"_s, QString::number(t.completedCount)},
                           {u"total"_s, QString::number(t.taskCount)},
                           {u"rate"_s, rate + u"%"_s},
                           {u"pending"_s, QString::number(t.pendingCount)},
                           {u"pending_line"_s, pendingLine},
                           {u"advice"_s, t.pendingCount <= 5 ? LangService::t(u"ai_advice_tasks_few"_s)
                                                             : LangService::t(u"ai_advice_tasks_many"_s)}});
}

} // namespace

LabelledAmounts sortedByAmount(const LabelledAmounts& amounts) {
    // Sorts a copy, so the snapshot keeps the order in which its labels were written.
    LabelledAmounts sorted = amounts;
    // The comparison must be strict, since one that is true for equal amounts breaks the sort's
    // requirements. Rent 50, Food 80, Fuel 50 becomes Food, Rent, Fuel.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// The intent is compared exactly, case included, so "Profit" does not match and falls through to
// the unknown text. A new intent needs its own branch before that last return.
QString buildStaticReply(const QString& intent, const CoachSnapshots& data, const QString& symbol) {
    const FinancialSnapshot& f = data.financial;
    if (intent == u"analyze"_s)
        return analyze(data, symbol);
    if (intent == u"profit"_s)
        return profit(f, symbol);
    if (intent == u"profit_margin"_s)
        return profitMargin(f, symbol);
    if (intent == u"expenses"_s)
        return reduceExpenses(f, symbol);
    if (intent == u"top_expenses"_s)
        return topExpenses(f, symbol);
    // The list decides whether there is data, and the shares are of total expenses. The income
    // branch works the same way with items sold and sales income.
    if (intent == u"expense_breakdown"_s)
        return f.expensesByCategory.isEmpty()
                   ? LangService::t(u"ai_reply_expense_breakdown_no_data"_s)
                   : LangService::t(u"ai_reply_expense_breakdown"_s,
                                    {{u"lines"_s, bulletLines(f.expensesByCategory, f.expenses, symbol)},
                                     {u"total"_s, money(symbol, f.expenses)}});
    if (intent == u"income"_s)
        return f.salesByItem.isEmpty()
                   ? LangService::t(u"ai_reply_income_no_data"_s)
                   : LangService::t(u"ai_reply_income_breakdown"_s,
                                    {{u"lines"_s, bulletLines(f.salesByItem, f.salesIncome, symbol)},
                                     {u"total"_s, money(symbol, f.salesIncome)}});
    // Tests the amount, not the list as the two branches above do, so a zero total never reaches
    // the share calculation.
    if (intent == u"investments"_s)
        return f.investments == 0
                   ? LangService::t(u"ai_reply_investments_no_data"_s)
                   : LangService::t(
                         u"ai_reply_investments_breakdown"_s,
                         {{u"lines"_s, bulletLines(f.investmentsByCategory, f.investments, symbol)},
                          {u"total"_s, money(symbol, f.investments)}});
    if (intent == u"cash_flow"_s)
        return cashFlow(f, symbol);
    if (intent == u"bills"_s)
        return bills(data.bills, symbol);
    if (intent == u"overdue_bills"_s)
        return overdueBills(data.bills, symbol);
    if (intent == u"upcoming_bills"_s)
        return upcomingBills(data.bills, symbol);
    if (intent == u"goals"_s)
        return goals(data.goals, symbol);
    if (intent == u"completed_goals"_s)
        return completedGoals(data.goals, symbol);
    if (intent == u"tasks"_s)
        return tasks(data.tasks);
    return LangService::t(u"ai_reply_unknown"_s);
}

} // namespace CoachReplies
