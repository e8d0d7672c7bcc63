/*
 * Rates savings, spending, reserve and goals separately, then combines them into a weighted score
 * that picks a band and its texts. Each rating comes from thresholds, with a straight line between
 * them and a jump at some. The label and summary are looked up once and stored, so a result keeps
 * its wording if the language changes later.
 */
#include "services/coach/health_score.h"

#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double limited(double value) {
    return std::clamp(value, 0.0, 100.0);
}

} // namespace

HealthScore HealthScore::calculate(double income, double expenses, double meanGoalProgress) {
    const double a = income;
    const double b = expenses;
    const double g = meanGoalProgress;
    // A loss counts as no surplus, which keeps the savings and reserve rates from going negative.
    const double surplus = a > b ? a - b : 0;

    // Without income neither rate can be computed, so both keep this middle value.
    double savings = 50;
    double expense = 50;
    if (a > 0) {
        // Income 1000 and expenses 800 give a rate of 0.2 and savings of about 76.7.
        const double rate = surplus / a;
        if (rate >= 0.30)
            savings = 100;
        else if (rate >= 0.15)
            savings = 70 + (rate - 0.15) / 0.15 * 20;
        else
            savings = 40 + rate / 0.15 * 20;
        // For the same figures the ratio is 0.8 and the result about 33.3. Above 0.7 it starts
        // from 40 and falls, reaching 0 at 1.3.
        const double ratio = b / a;
        if (ratio <= 0.5)
            expense = 100;
        else if (ratio <= 0.7)
            expense = 70 + (0.7 - ratio) / 0.2 * 20;
        else
            expense = std::max(0.0, 40 + (0.7 - ratio) / 0.3 * 20);
    }
    double reserve = 50;
    if (b > 0) {
        // How many times the surplus covers the period's expenses: 200 / 800 is 0.25, giving about
        // 41.7.
        const double months = surplus / b;
        if (months >= 6)
            reserve = 100;
        else if (months >= 3)
            reserve = 70 + (months - 3) / 3 * 20;
        else
            reserve = std::max(0.0, 40 + months / 3 * 20);
    }
    // Progress of 65 gives 80; progress of 0, as without goals, still gives 40.
    double goal = 0;
    if (g >= 80)
        goal = 100;
    else if (g >= 50)
        goal = 70 + (g - 50) / 30 * 20;
    else
        goal = 40 + g / 50 * 20;

    // The weights add up to 0.85; the constant is part of the formula.
    const double score = 0.25 * savings + 0.2 * expense + 0.2 * reserve + 0.2 * goal + 10.5;
    // The figures above with goal progress 65 add up to about 60.7, which is Good.
    HealthScore result;
    if (score >= 80) {
        result.m_band = Band::Excellent;
        result.m_label = LangService::t(u"ai_score_excellent"_s);
        result.m_summary = LangService::t(u"ai_score_excellent_summary"_s);
    } else if (score >= 60) {
        result.m_band = Band::Good;
        result.m_label = LangService::t(u"ai_score_good"_s);
        result.m_summary = LangService::t(u"ai_score_good_summary"_s);
    } else if (score >= 40) {
        result.m_band = Band::Risky;
        result.m_label = LangService::t(u"ai_score_risky"_s);
        result.m_summary = LangService::t(u"ai_score_risky_summary"_s);
    } else {
        result.m_band = Band::Critical;
        result.m_label = LangService::t(u"ai_score_critical"_s);
        result.m_summary = LangService::t(u"ai_score_critical_summary"_s);
    }
    result.m_score = limited(score);
    result.m_savings = limited(savings);
    result.m_expense = limited(expense);
    result.m_reserve = limited(reserve);
    result.m_goal = limited(goal);
    return result;
}

HealthScore HealthScore::empty() {
    HealthScore result;
    result.m_label = LangService::t(u"ai_score_no_data"_s);
    result.m_summary = LangService::t(u"ai_score_no_data_hint"_s);
    return result;
}

// Rounding can cross a band limit: 79.6 is shown as 80 while the band stays Good.
int HealthScore::shownScore() const {
    return int(std::round(m_score));
}
