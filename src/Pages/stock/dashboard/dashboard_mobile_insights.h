#pragma once

#include "Pages/stock/dashboard/dashboard_box.h"
#include "services/stock/dashboard_data.h"

#include <functional>

#include <QList>

class DashboardButton;
class DashboardPill;

// The narrow insights card: the title and the number of insights, every insight as an emoji beside
// its sentence (nothing at all when there are none), and a button that runs `onViewInsights`.
// Fixed light colours.
class DashboardMobileInsightsCard : public DashboardBox {
    Q_OBJECT

public:
    DashboardMobileInsightsCard(const QList<AiInsight>& insights, std::function<void()> onViewInsights,
                                QWidget* parent = nullptr);

    QString badgeText() const;
    // The sentences shown, in order.
    QStringList sentences() const { return m_sentences; }
    DashboardButton* button() const { return m_button; }

private:
    DashboardPill* m_badge;
    QStringList m_sentences;
    DashboardButton* m_button;
};
