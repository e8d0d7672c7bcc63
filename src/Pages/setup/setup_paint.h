#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QLineEdit;
class QPainter;
class QWidget;
class QString;

// Drawing shared by the setup's painted views, so every card and badge reads the same theme.
namespace SetupPaint {

// The margin a card keeps around itself for its soft shadow.
inline constexpr int kShadowMargin = 4;

// A rounded card with a soft shadow below it; the border is drawn inside `rect`.
void card(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
          qreal borderWidth, const QColor& shadow);
// The colour `t` of the way from `from` to `to` (0 gives `from`).
QColor mix(const QColor& from, const QColor& to, double t);
// The text font at a pixel size and weight.
QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The font of a currency badge: smaller from three characters on, so "KSh" or "Br" fit.
QFont badgeFont(const QString& symbol, int pixelSize, int longPixelSize);
// A text drawn on one line inside `rect`, elided at its end when too long.
void elidedText(QPainter& painter, const QRectF& rect, int flags, const QString& text);

// Whether `widget` should draw its focus ring: it has the focus and the focus last moved by keyboard
// (a click gives the focus too, without asking for a ring).
bool showsFocusRing(const QWidget* widget);
// Give a label or button its text colour through its palette.
void setTextColour(QWidget* widget, const QColor& colour);
// A frameless line edit on a transparent ground with the theme's text and hint colours.
void styleLineEdit(QLineEdit* edit);

} // namespace SetupPaint
