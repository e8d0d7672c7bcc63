#pragma once

#include <QColor>
#include <QWidget>

// One icon of the icon font, centred in a fixed square, optionally on a rounded tile and crossed
// out; an arrow or chevron along the line is mirrored right to left. What differs between screens
// (sizes, tile, mouse) is in Look; screens keep thin factories with their own sizes.
class IconGlyph : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int iconSize = 16;
        // The square's side, never less than the icon with `margin` on each side.
        int side = 0;
        int margin = 0;
        // A rounded square of this colour fills the whole widget when valid.
        QColor tile = {};
        qreal tileRadius = 0;
        // A stroke from top left to bottom right, parted from the drawing by a gap of the tile's
        // colour, for icons that stand for "none" or "off".
        bool crossedOut = false;
        // Off, the glyph takes the mouse over itself as a plain child widget does.
        bool passesMouse = true;
    };

    IconGlyph(char32_t codePoint, const QColor& colour, const Look& look, QWidget* parent = nullptr);

    char32_t codePoint() const { return m_codePoint; }
    void setCodePoint(char32_t codePoint);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_codePoint;
    QColor m_colour;
    Look m_look;
};
