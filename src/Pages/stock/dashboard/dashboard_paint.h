#pragma once

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QRectF>

class QPainter;
class QWidget;

// Painting steps the dashboard's cards share.
namespace DashboardPaint {

// A soft shadow under a rounded body: layers that fade out over `blur` pixels, moved down by
// `offsetY`. Nothing is drawn for an invalid or transparent colour.
void shadow(QPainter& painter, const QRectF& body, qreal radius, const QColor& colour, qreal blur,
            qreal offsetY);

// A blend of two colours, `t` from 0 (`from`) to 1 (`to`), alpha included.
QColor mix(const QColor& from, const QColor& to, double t);

// The application font at `pixelSize` and `weight`.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// The same for an emoji: the colour emoji family first, so "⚠️" shows as the emoji and not as the
// text font's plain sign.
QFont emojiFont(int pixelSize);

// Sets the text colour a label or a painted widget reads (QPalette::WindowText and ButtonText).
void setTextColour(QWidget* widget, const QColor& colour);

} // namespace DashboardPaint

// What a card's background looks like: a fill (one colour, or gradient stops across or down the
// body), an outline, corners and a shadow.
struct DashboardBoxStyle {
    enum class Direction { Across, Diagonal };

    QColor fill;
    QGradientStops stops; // when not empty, the fill is this gradient
    Direction direction = Direction::Across;
    QColor border; // none when invalid
    qreal radius = 0;
    QColor shadow; // none when invalid
    qreal shadowBlur = 0;
    qreal shadowOffset = 0;

    void paint(QPainter& painter, const QRectF& body) const;
};
