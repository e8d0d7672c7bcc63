#include "platform/ui/fonts.h"

#include <thread>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace {

std::thread& reader() {
    static std::thread thread;
    return thread;
}

void waitForReader() {
    if (reader().joinable())
        reader().join();
}

} // namespace

QStringList Fonts::fallbackFamilies() {
    return {u"Noto Sans"_s, u"Noto Sans Devanagari"_s, u"Noto Sans Arabic"_s, u"Noto Color Emoji"_s};
}

QString Fonts::install() {
    waitForReader();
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

void Fonts::prepare() {
    if (reader().joinable())
        return;
    // The platform's font database is created here, on the window's thread; the thread only fills
    // it, under the font database's own lock, which every other use of it takes too.
    QFontDatabase::standardSizes();
    reader() = std::thread([] { QFontDatabase::families(); });
    // Also when the process ends before any screen was built.
    qAddPostRoutine(waitForReader);
}

void Fonts::installPrepared() {
    if (!reader().joinable())
        return;
    install();
}
