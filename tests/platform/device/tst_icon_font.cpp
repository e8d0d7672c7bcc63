#include "platform/ui/icon_font.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

using namespace Qt::StringLiterals;

// Built twice: with the font embedded and without it, so both the icons and the fallback are run.
class TestIconFont : public QObject {
    Q_OBJECT

private slots:
    void loadsOrFallsBack() {
        const bool embedded = QFile::exists(u":/fonts/Phosphor.ttf"_s);
        QCOMPARE(IconFont::available(), embedded);
        const QFont font = IconFont::font(24);
        QCOMPARE(font.pixelSize(), 24);
        if (embedded) {
            QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(IconFont::familyName));
            // The font's first icon is drawn by the font itself, not a fallback.
            QVERIFY(QFontMetrics(font).inFontUcs4(0xE000));
        } else {
            QCOMPARE(font.family(), QApplication::font().family());
        }
        // Asking twice loads once and answers the same.
        QCOMPARE(IconFont::available(), embedded);
    }

    void glyph_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("expected");
        QTest::addRow("private use") << 0xE000u << QString(QChar(u'\uE000'));
        QTest::addRow("astral") << 0x1F600u << u"\U0001F600"_s;
        QTest::addRow("surrogate") << 0xD800u << QString();
        QTest::addRow("past unicode") << 0x110000u << QString();
    }

    void glyph() {
        QFETCH(uint, codePoint);
        QFETCH(QString, expected);
        QCOMPARE(IconFont::glyph(char32_t(codePoint)), expected);
    }
};

QTEST_MAIN(TestIconFont)
#include "tst_icon_font.moc"
