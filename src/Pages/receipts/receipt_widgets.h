#pragma once

#include "platform/ui/busy_button.h"
#include "services/receipts/receipt_texts.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class ErrorView;
class PlainLabel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SnackBar;

// Builders the three receipt screens share, so their cards, fields, buttons and messages read the
// same theme (receipt_theme.h).
namespace ReceiptWidgets {

// The text font at a pixel size and weight.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// A plain-text label in the theme's font and the given colour.
PlainLabel* text(const QString& text, int pixelSize, QFont::Weight weight, QRgb colour,
                 QWidget* parent = nullptr);
// An icon of the icon font as a label.
QLabel* icon(char32_t codePoint, int pixelSize, QRgb colour, QWidget* parent = nullptr);
// An icon of the icon font as a QIcon (for buttons and line edit actions).
QIcon glyphIcon(char32_t codePoint, int pixelSize, QRgb colour);
// Gives a label or button its text colour through its palette.
void setTextColour(QWidget* widget, QRgb colour);
// Gives a page its background colour.
void setBackground(QWidget* widget, QRgb colour);

// A white rounded card with a hairline border; `objectName` names it for tests and styling.
QFrame* card(const QString& objectName, QWidget* parent = nullptr);
// The small grey capitals above a card.
PlainLabel* sectionLabel(const QString& text, QWidget* parent = nullptr);
// A filled field with a leading icon (none for 0).
QLineEdit* field(const QString& objectName, const QString& hint, char32_t icon, QWidget* parent = nullptr);
// The full-width brand button with an icon before its label.
void stylePrimaryButton(QPushButton* button, char32_t icon);
// The small light spinner the primary buttons show while they wait.
BusyButton::Look primaryBusyLook();
// A light button with a brand-coloured label (the retry buttons).
void styleSecondaryButton(QPushButton* button, char32_t icon);
// A thin horizontal line.
QFrame* hairline(QWidget* parent = nullptr);
// `content` centred in a row and never wider than `maxWidth`.
QWidget* centred(QWidget* content, int maxWidth, QWidget* parent = nullptr);
// A failed load: a round red error icon, the message centred and a retry button with a refresh
// icon. `prefix` names the parts: prefix + "ErrorView", "ErrorMessage" and "Retry".
ErrorView* errorView(const QString& prefix, const QString& retryText, QWidget* parent = nullptr);

// The icon of a payment method: money, QR code or credit card.
char32_t paymentGlyph(ReceiptTexts::PaymentIcon icon);

// A floating red snack bar with `message` in the window of `widget`.
SnackBar* showError(QWidget* widget, const QString& message);

} // namespace ReceiptWidgets
