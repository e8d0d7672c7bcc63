#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <QWidget>

// A rounded card on the page's surface colour with a faint outline and a soft shadow; it holds
// the rows of a section or the figures of a count card.
class AlertsCard : public QWidget {
    Q_OBJECT

public:
    explicit AlertsCard(const AlertsTheme::Colours& colours, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
};
