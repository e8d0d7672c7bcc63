#pragma once

#include "Pages/stock/dashboard/dashboard_paint.h"

#include <QMargins>
#include <QWidget>

// A card's background under whatever layout it is given: the body is inset by `room` on every
// side so its shadow has space, and the contents are inset by `room` plus `padding`.
class DashboardBox : public QWidget {
    Q_OBJECT

public:
    DashboardBox(const DashboardBoxStyle& style, int room, const QMargins& padding,
                 QWidget* parent = nullptr);

    void setBoxStyle(const DashboardBoxStyle& style);
    const DashboardBoxStyle& boxStyle() const { return m_style; }
    // Where the card itself is drawn.
    QRectF bodyRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardBoxStyle m_style;
    int m_room;
};
