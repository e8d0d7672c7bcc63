#include "platform/ui/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

QStringList Fonts::fallbackFamilies() {
    return {u"Noto Sans"_s, u"Noto Sans Devanagari"_s, u"Noto Sans Arabic"_s, u"Noto Color Emoji"_s};
}

QString Fonts::install() {
    const QString preferred = u"Inter"_s;
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(preferred)) {
        font.setFamily(preferred);
    } else {
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        font.setStyleHint(QFont::SansSerif);
    }
    // Substitutions reach text drawn with the family by name (style sheets, QFont(family));
    // the family list covers the application font itself.
    const QString family = font.family();
    QFont::insertSubstitutions(family, fallbackFamilies());
    font.setFamilies(QStringList{family} + fallbackFamilies());
    QApplication::setFont(font);
    return family;
}
