#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/icon_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QStringList>
#include <QWidget>

// Which characters of the texts a screen shows no font of the application can draw: the
// application font, its fallbacks and, for private-use code points, the icon font. A character
// only some other installed font has shows as an empty box on a machine without that font.
namespace GlyphCoverage {

// Whether the application's own fonts are installed, so the check means something.
inline bool fontsInstalled() {
    for (const QString& family : Fonts::fallbackFamilies())
        if (!QFontDatabase::hasFamily(family))
            return false;
    return IconFont::available();
}

inline bool drawable(char32_t c, const QStringList& families) {
    // Joiners, selectors and spaces draw nothing of their own.
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || QChar::isSpace(c) || c < 0x20)
        return true;
    static QHash<QString, QRawFont> fonts;
    if (c >= 0xE000 && c <= 0xF8FF)
        return QRawFont::fromFont(IconFont::font(16)).supportsCharacter(c);
    for (const QString& family : families) {
        auto it = fonts.find(family);
        if (it == fonts.end())
            it = fonts.insert(family, QRawFont::fromFont(QFont(family, 16)));
        if (it->familyName() == family && it->supportsCharacter(c))
            return true;
    }
    return false;
}

// "objectName: U+XXXX" for each shown character that no font of the application has.
inline QStringList missing(const QWidget* root) {
    const QStringList families = QApplication::font().families();
    QStringList gaps;
    const auto check = [&](const QObject* owner, const QString& text) {
        for (const char32_t c : text.toUcs4())
            if (!drawable(c, families))
                gaps << owner->objectName() + QStringLiteral(": U+") + QString::number(uint(c), 16).toUpper();
    };
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            check(label, label->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(root))
            check(button, button->text());
    for (const QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (edit->isVisibleTo(root))
            check(edit, edit->placeholderText());
    gaps.removeDuplicates();
    return gaps;
}

} // namespace GlyphCoverage
