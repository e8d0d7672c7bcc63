#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The inventory health ring: a track circle and, from the top clockwise, an arc over the given
// fraction with round ends and a left-to-right gradient.
namespace DashboardRing {

// The arc's span in QPainter's sixteenths of a degree, negative for clockwise: 0 for a fraction of
// 0 (or one that is not a number), a whole turn for 1 and above.
int spanSixteenths(double fraction);
// Centre of `area`, radius half its width less 6, stroke 8; clockwise from the top, anticlockwise
// right to left.
void paint(QPainter& painter, const QRectF& area, double fraction, const QColor& track, const QColor& from,
           const QColor& to, Qt::LayoutDirection direction);

} // namespace DashboardRing

// The ring at a fixed size with the health percentage in its centre.
class DashboardHealthRing : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QColor track;
        QColor from;
        QColor to;
        QColor text;
        int size = 0;
        int fontSize = 0;
    };

    // `health` from 0 to 100; the ring shows health ÷ 100.
    DashboardHealthRing(double health, const Look& look, QWidget* parent = nullptr);

    double fraction() const;
    QString centreText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_health;
    Look m_look;
};
