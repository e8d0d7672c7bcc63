#pragma once

#include <QString>

class QLabel;
class QPixmap;
class QPushButton;
class QScrollArea;
class QWidget;

// The pieces the account screens build alike; their look comes from the "authRole" rules of AuthStyle.
namespace AuthWidgets {

// Icon font code points the screens share.
inline constexpr char32_t envelopeGlyph = 0xE214;
inline constexpr char32_t lockGlyph = 0xE2FA;

// An image asset read as the format its name says. Reading it by name alone has Qt load every image
// plugin (and their libraries) to ask each whether it reads the format, on the way to the first
// screen; an override of another format is still read, by its content.
QPixmap assetPixmap(const QString& relativePath, const char* format);

QLabel* roleLabel(const QString& text, const QString& role, QWidget* parent);

// A push button styled by its role, with the pointing hand.
QPushButton* roleButton(const QString& text, const QString& role, const QString& name, QWidget* parent);

// A horizontal rule with "OR" in the middle.
QWidget* orDivider(QWidget* parent);

// A centred row: a muted question followed by a link button.
struct LinkRow {
    QWidget* row;
    QPushButton* link;
};
LinkRow linkRow(const QString& question, const QString& linkText, const QString& linkName, QWidget* parent);

// The frameless, see-through scroll area that fills the whole page.
QScrollArea* pageScroll(QWidget* page, const QString& name);

// Puts content in the middle of canvas; the middle column takes the room up to content's maximum width.
void centreInGrid(QWidget* canvas, QWidget* content, int left, int top, int right, int bottom);

} // namespace AuthWidgets
