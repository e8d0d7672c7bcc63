#include "platform/ui/icon_font.h"
#include "platform/ui/icon_glyph.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

// The shared icon glyph: its square comes from the look, it lets the mouse through unless told
// not to, and a tile or a cross paints where the look asks for one.
class TestIconGlyph : public QObject {
    Q_OBJECT

    // How much more of the drawing lies right of the middle than left of it.
    static qint64 inkToTheRight(const QImage& image) {
        qint64 balance = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                balance += qAlpha(image.pixel(x, y)) * (2 * x + 1 - image.width());
        return balance;
    }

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

    // Right to left, an arrow along the line is drawn mirrored; an icon with no direction along
    // the line, and every icon left to right, is drawn as the font draws it.
    void arrowsAlongTheLineMirrorRightToLeft_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("mirrors");

        QTest::addRow("arrow-left") << 0xE058u << true;
        QTest::addRow("arrow-right") << 0xE06Cu << true;
        QTest::addRow("caret-left") << 0xE138u << true;
        QTest::addRow("caret-right") << 0xE13Au << true;
        QTest::addRow("arrow-up-right") << 0xE092u << false;
        QTest::addRow("wallet") << 0xE68Au << false;
    }

    void arrowsAlongTheLineMirrorRightToLeft() {
        QFETCH(uint, codePoint);
        QFETCH(bool, mirrors);
        QVERIFY(IconFont::available());

        const auto draw = [codePoint](Qt::LayoutDirection direction) {
            IconGlyph glyph(char32_t(codePoint), Qt::black, {.iconSize = 24, .side = 32});
            glyph.setLayoutDirection(direction);
            QImage image(glyph.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            glyph.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        const QImage leftToRight = draw(Qt::LeftToRight);
        const QImage rightToLeft = draw(Qt::RightToLeft);
        // Glyphs drawn through a mirroring transform are not hinted alike, so the pixels differ a
        // little: which side of the middle holds the ink tells. Each of these leans to one side.
        QVERIFY(inkToTheRight(leftToRight) != 0);
        if (mirrors)
            QCOMPARE(inkToTheRight(rightToLeft) > 0, inkToTheRight(leftToRight) < 0);
        else
            QCOMPARE(rightToLeft, leftToRight);

        // The icon a button carries follows the application's direction the same way.
        const QImage ltrIcon = IconFont::icon(char32_t(codePoint), 24, Qt::black).pixmap(24).toImage();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage rtlIcon = IconFont::icon(char32_t(codePoint), 24, Qt::black).pixmap(24).toImage();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QVERIFY(inkToTheRight(ltrIcon) != 0);
        if (mirrors)
            QCOMPARE(inkToTheRight(rtlIcon) > 0, inkToTheRight(ltrIcon) < 0);
        else
            QCOMPARE(rtlIcon, ltrIcon);
    }
};

QTEST_MAIN(TestIconGlyph)
#include "tst_ui_icon_glyph.moc"
