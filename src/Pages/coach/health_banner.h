#pragma once

#include "services/coach/health_score.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedLayout;
class ScoreGauge;

// The financial health score under the chat page's header: grey placeholders while no score is
// known, else the gauge, the band's name and summary and the four sub-scores.
class HealthBanner : public QWidget {
    Q_OBJECT

public:
    explicit HealthBanner(QWidget* parent = nullptr);

    void showSkeleton();
    void showScore(const HealthScore& score);
    bool isLoading() const;

private:
    QStackedLayout* m_pages = nullptr;
    ScoreGauge* m_gauge = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_summary = nullptr;
    QList<QProgressBar*> m_bars;
};
