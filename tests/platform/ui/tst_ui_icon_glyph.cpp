#include "platform/ui/icon_glyph.h"

#include <QImage>
#include <QTest>

// The shared icon glyph: its square comes from the look, it lets the mouse through unless told
// not to, and a tile or a cross paints where the look asks for one.
class TestIconGlyph : public QObject {
    Q_OBJECT

private slots:
    void squareAndMouseFollowTheLook_data() {
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("passesMouse");
        QTest::addColumn<int>("expected");

        QTest::addRow("bare icon") << 20 << 0 << 0 << true << 20;
        QTest::addRow("room around the icon") << 16 << 0 << 2 << true << 20;
        QTest::addRow("tile larger than the icon") << 20 << 40 << 1 << false << 40;
        QTest::addRow("tile smaller than icon and room") << 20 << 10 << 1 << false << 22;
    }

    void squareAndMouseFollowTheLook() {
        QFETCH(int, iconSize);
        QFETCH(int, side);
        QFETCH(int, margin);
        QFETCH(bool, passesMouse);
        QFETCH(int, expected);

        IconGlyph glyph(0xE4E0, Qt::black,
                        {.iconSize = iconSize, .side = side, .margin = margin, .passesMouse = passesMouse});
        QCOMPARE(glyph.size(), QSize(expected, expected));
        QCOMPARE(glyph.minimumSize(), glyph.maximumSize());
        QCOMPARE(glyph.testAttribute(Qt::WA_TransparentForMouseEvents), passesMouse);
    }

    void tileAndCrossPaintWhereAsked_data() {
        QTest::addColumn<bool>("tile");
        QTest::addColumn<bool>("crossedOut");

        QTest::addRow("bare") << false << false;
        QTest::addRow("tile") << true << false;
        QTest::addRow("crossed out") << false << true;
        QTest::addRow("crossed out on a tile") << true << true;
    }

    void tileAndCrossPaintWhereAsked() {
        QFETCH(bool, tile);
        QFETCH(bool, crossedOut);

        // A code point the font has no drawing for, so only the tile and the cross can paint.
        IconGlyph glyph(0x20, Qt::red,
                        {.iconSize = 22,
                         .side = 40,
                         .tile = tile ? QColor(Qt::blue) : QColor(),
                         .tileRadius = 4,
                         .crossedOut = crossedOut});
        QImage image(glyph.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Without the window background, so that what shows is the glyph's own painting.
        glyph.render(&image, {}, {}, QWidget::DrawChildren);

        QCOMPARE(QColor::fromRgba(image.pixel(20, 2)), tile ? QColor(Qt::blue) : QColor(Qt::transparent));
        // The middle of the stroke from top left to bottom right.
        const QColor middle = QColor::fromRgba(image.pixel(20, 20));
        QCOMPARE(middle == QColor(Qt::red), crossedOut);
    }

    void setCodePointAndColour() {
        IconGlyph glyph(0xE4E0, Qt::black, {});
        glyph.setCodePoint(0xE2CA);
        glyph.setColour(Qt::green);
        QCOMPARE(glyph.codePoint(), U'\uE2CA');
        QCOMPARE(glyph.colour(), QColor(Qt::green));
    }
};

QTEST_MAIN(TestIconGlyph)
#include "tst_ui_icon_glyph.moc"
