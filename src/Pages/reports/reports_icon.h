#pragma once

#include <QColor>
#include <QWidget>

// One icon of the icon font, centred in a fixed box, optionally on a rounded tinted tile.
class ReportsIcon : public QWidget {
    Q_OBJECT

public:
    ReportsIcon(char32_t codePoint, int iconSize, const QColor& colour, QWidget* parent = nullptr);

    // A tile behind the icon, `box` square with corners of `radius` (half the box gives a circle).
    void setTile(int box, int radius, const QColor& fill);

    char32_t codePoint() const { return m_codePoint; }
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_codePoint;
    int m_iconSize;
    QColor m_colour;
    int m_box = 0;
    int m_radius = 0;
    QColor m_fill;
};
