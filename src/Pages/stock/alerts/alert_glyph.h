#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <QColor>
#include <QWidget>

// One icon of the alerts page in a colour, optionally on a rounded tile of a tint: the leading
// tile of a row or a card, or a bare icon (tile size 0 or an invalid tint).
class AlertGlyph : public QWidget {
    Q_OBJECT

public:
    // A bare icon in a square of its own size.
    AlertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, QWidget* parent = nullptr);
    // The icon centred on a `tileSize` square of `tint` with corners of `radius`.
    AlertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, const QColor& tint, int tileSize,
               int radius, QWidget* parent = nullptr);

    AlertsTheme::Icon icon() const { return m_icon; }
    QColor colour() const { return m_colour; }
    QColor tint() const { return m_tint; }

    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AlertsTheme::Icon m_icon;
    int m_iconSize;
    QColor m_colour;
    QColor m_tint;
    int m_radius = 0;
};
