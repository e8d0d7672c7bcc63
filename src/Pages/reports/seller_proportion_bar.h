#pragma once

#include <QColor>
#include <QWidget>

// A thin bar with round ends, filled to a share of its track.
class SellerProportionBar : public QWidget {
    Q_OBJECT

public:
    SellerProportionBar(double fraction, const QColor& colour, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    QColor m_colour;
};
