#pragma once

#include "services/reports/report_advice.h"

#include <QWidget>

class ReportInsightTile;

// The last card of the reports page: every advice sentence again, gathered on a dark card.
class ReportAdvisorCard : public QWidget {
    Q_OBJECT

public:
    ReportAdvisorCard(const QString& title, const QString& subtitle,
                      const QList<ReportAdvice::Advice>& advices, QWidget* parent = nullptr);

    QList<ReportInsightTile*> tiles() const { return m_tiles; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ReportInsightTile*> m_tiles;
};
