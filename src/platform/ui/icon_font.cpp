#include "platform/ui/icon_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The registered family name, or empty; loaded once per process (fonts need a QGuiApplication).
QString loadedFamily() {
    static const QString family = [] {
        if (!qGuiApp)
            return QString();
        const int id = QFontDatabase::addApplicationFont(u":/fonts/Phosphor.ttf"_s);
        if (id < 0)
            return QString();
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString::fromLatin1(IconFont::familyName) : families.first();
    }();
    return family;
}

} // namespace

bool IconFont::available() {
    return !loadedFamily().isEmpty();
}

QFont IconFont::font(int pixelSize) {
    const QString family = loadedFamily();
    QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    font.setPixelSize(qMax(1, pixelSize));
    if (!family.isEmpty()) {
        // Icons keep their shape whatever the surrounding text asks for.
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    return font;
}

QString IconFont::glyph(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return QString();
    return QString::fromUcs4(&codePoint, 1);
}

bool IconFont::hasGlyph(const QString& text) {
    for (const uint c : text.toUcs4())
        if (QChar::category(char32_t(c)) == QChar::Other_PrivateUse)
            return true;
    return false;
}

QString IconFont::withoutGlyphs(const QString& text) {
    if (!hasGlyph(text))
        return text;
    QList<uint> kept;
    for (const uint c : text.toUcs4())
        if (QChar::category(char32_t(c)) != QChar::Other_PrivateUse)
            kept.append(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()).simplified();
}

bool IconFont::pointsAlongTheLine(char32_t codePoint) {
    // arrow-left, arrow-right, caret-left, caret-right: the ones the screens use for back,
    // forward, "open" and paging. Up, down and the diagonal trend arrows keep their sense.
    switch (codePoint) {
    case 0xE058:
    case 0xE06C:
    case 0xE138:
    case 0xE13A:
        return true;
    default:
        return false;
    }
}

QIcon IconFont::icon(char32_t codePoint, int pixelSize, const QColor& colour) {
    // Drawn at twice the size so the icon stays sharp on high-density screens.
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(colour);
    if (QGuiApplication::isRightToLeft() && pointsAlongTheLine(codePoint)) {
        painter.translate(pixelSize, 0);
        painter.scale(-1, 1);
    }
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(codePoint));
    painter.end();
    return QIcon(pixmap);
}
