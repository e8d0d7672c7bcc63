#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// The icon font, addressed by code point. It is loaded from ":/fonts/Phosphor.ttf" on first use;
// when the build could not fetch it, font() falls back to the application font (icons then show
// as empty boxes) and nothing fails.
class IconFont {
public:
    // The family the font registers under.
    static constexpr auto familyName = "Phosphor";

    // Whether the icon font was loaded.
    static bool available();
    // The icon font at `pixelSize`, or the application font at that size when unavailable.
    static QFont font(int pixelSize);
    // The text that draws the icon at `codePoint`; empty for a value that is no code point.
    static QString glyph(char32_t codePoint);
    // `text` without the icon font's glyphs (private-use code points) and the spaces around them:
    // what a screen reader should read of a label or button that draws an icon in its text.
    static QString withoutGlyphs(const QString& text);
    // Whether `text` holds a glyph of the icon font.
    static bool hasGlyph(const QString& text);
    // Whether the glyph points along the line (a back or forward arrow, a chevron): a
    // right-to-left layout draws it mirrored, as the line runs the other way.
    static bool pointsAlongTheLine(char32_t codePoint);
    // The icon at `codePoint` drawn `pixelSize` square in one colour, for buttons and line edits;
    // mirrored when it points along the line and the application lays out right to left.
    static QIcon icon(char32_t codePoint, int pixelSize, const QColor& colour);
};
