#include "Pages/stock/dashboard/dashboard_rules.h"

#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Half away from zero, as the figures are written elsewhere; no "-0" and nothing undefined for a
// value that is not finite or too large for a whole number.
qint64 wholeOf(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double limit = 1e15;
    return std::llround(std::clamp(value, -limit, limit));
}

} // namespace

bool DashboardRules::isWide(int width) {
    return width >= wideFrom;
}

int DashboardRules::kpiColumns(int width) {
    if (width > 1200) {
        return 6;
    }
    return width > 760 ? 3 : 2;
}

int DashboardRules::quickActionColumns(int width) {
    if (width > 1100) {
        return 3;
    }
    return width > 700 ? 2 : 1;
}

int DashboardRules::insightColumns(int width) {
    return width > 900 ? 2 : 1;
}

bool DashboardRules::isCritical(qint64 stock) {
    return stock < DashboardTheme::LowStock::criticalBelow;
}

double DashboardRules::stockFill(qint64 stock, qint64 reorderLevel) {
    // 0 / 0 would be NaN, which no clamp repairs: decide it before dividing.
    if (reorderLevel == 0) {
        return stock >= 0 ? 1.0 : 0.0;
    }
    const double ratio = double(stock) / double(reorderLevel);
    return std::clamp(ratio, 0.0, 1.0);
}

QString DashboardRules::percentText(double percent, const QLocale& figures) {
    return LangService::withDigitsOf(QString::number(wholeOf(percent)), figures) + u'%';
}

QString DashboardRules::medal(int rank) {
    switch (rank) {
    case 1:
        return u"🥇"_s;
    case 2:
        return u"🥈"_s;
    case 3:
        return u"🥉"_s;
    default:
        return {};
    }
}

QString DashboardRules::overviewDate(const QDate& date, const QLocale& figures) {
    return LangService::withDigitsOf(date.toString(u"yyyy-MM-dd"_s), figures);
}
