#pragma once

#include <QColor>
#include <QIcon>
#include <QRgb>
#include <QString>

class MoneyFormat;
class QLabel;
class QWidget;
class Record;
class SnackBar;

// Small builders the records screens share: tints, icon labels and badges, the signed money text
// of a row, and the three snack bars of these screens.
namespace RecordsStyle {

// `colour` with the alpha `alpha` (0-255).
QColor tint(QRgb colour, int alpha);
// A stylesheet colour, alpha included.
QString css(const QColor& colour);
QString css(QRgb colour);

// A label showing one icon of the icon font.
QLabel* iconLabel(char32_t icon, int pixelSize, QRgb colour, QWidget* parent = nullptr);
// The icon drawn into an icon, for line edits and buttons.
QIcon glyphIcon(char32_t icon, int pixelSize, QRgb colour);
// A rounded square tinted with `accent` holding the icon in `accent`.
QLabel* badge(char32_t icon, QRgb accent, QWidget* parent = nullptr);

// The stylesheet of a pinned header on the dark gradient, for the widget named `objectName`.
QString headerSheet(const QString& objectName);
// The small round dot before a header's second line.
QLabel* headerDot(QWidget* parent = nullptr);

// "+" for a sale, "-" for any other record, then the money text of its amount.
QString signedAmount(const Record& record, const MoneyFormat& fmt);
// The record's day and time ("Today · 08:50"), its digits written as the amounts beside it.
QString whenText(const Record& record, const MoneyFormat& fmt);
// A font of the application's family at `pixelSize`.
QFont font(int pixelSize, bool bold = false);

// The records page's message: white, rounded, a thin border and a dot in the status colour (red
// for errors, green otherwise), shown for two seconds. The bar's "recordsSnackKind" property is
// "error" or "success".
SnackBar* showStatus(QWidget* anyWidgetInWindow, const QString& message, bool isError);
// The all-records page's failure: floating, red, rounded ("recordsSnackKind" "floatingError").
SnackBar* showFloatingError(QWidget* anyWidgetInWindow, const QString& message);
// The entry sheets' failure: the plain bar along the bottom edge, on red ("recordsSnackKind"
// "sheetError").
SnackBar* showSheetError(QWidget* anyWidgetInWindow, const QString& message);

} // namespace RecordsStyle
