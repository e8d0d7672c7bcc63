#pragma once

#include <QColor>
#include <QWidget>

// A thin rounded progress bar: the colour over the colour at 15 %, filled to `fraction` (0 to 1).
class DashboardFillBar : public QWidget {
    Q_OBJECT

public:
    DashboardFillBar(double fraction, const QColor& colour, int height, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    const QColor& colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    QColor m_colour;
};
