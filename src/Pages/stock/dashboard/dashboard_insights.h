#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/dashboard/dashboard_box.h"
#include "services/stock/dashboard_data.h"

#include <functional>

#include <QList>

class DashboardButton;
class DashboardGrid;
class DashboardPill;

// One written insight: the emoji beside the sentence, on a bordered card.
class DashboardInsightCard : public DashboardBox {
    Q_OBJECT

public:
    DashboardInsightCard(const AiInsight& insight, const Palette& palette, QWidget* parent = nullptr);

    const AiInsight& insight() const { return m_insight; }

private:
    AiInsight m_insight;
};

// The wide dashboard's insights: a softly tinted card with the title and the number of insights,
// the insights in a grid (2 columns when the panel is wider than 900 pixels) or "no data
// available", and a button that runs `onViewInsights`.
class DashboardAiInsightsPanel : public DashboardBox {
    Q_OBJECT

public:
    DashboardAiInsightsPanel(const QList<AiInsight>& insights, std::function<void()> onViewInsights,
                             const Palette& palette, QWidget* parent = nullptr);

    // The badge: the number of insights, a blank and "new".
    QString badgeText() const;
    DashboardGrid* grid() const { return m_grid; }
    DashboardButton* button() const { return m_button; }

private:
    DashboardPill* m_badge;
    DashboardGrid* m_grid = nullptr;
    DashboardButton* m_button;
};
