/*
 * Checks how a label shortens its text to the width it has, while text() keeps the full string and
 * shownText() tells what is painted. Each test builds a label with one or two rules set and the
 * rest at their defaults, sizes it by hand and compares. No window or layout is needed for that.
 * Expected widths are computed from the label's own font metrics, so they hold with whatever font
 * the machine provides.
 */
#include "platform/ui/elided_label.h"

#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the test table store the enum in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

// The shared one-line label: where the ellipsis goes, line breaks, and what width it asks for.
class TestElidedLabel : public QObject {
    Q_OBJECT

private slots:
    void eliding_data() {
        QTest::addColumn<bool>("readingEnd");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("cutAtStart");

        QTest::addRow("reading end, left to right") << true << Qt::LeftToRight << false;
        // In a right-to-left layout reading ends at the left edge. The Latin text itself still
        // runs left to right, so the cut falls at the start of the string. With the rule off, as
        // in the next row, it stays on the right.
        QTest::addRow("reading end, right to left") << true << Qt::RightToLeft << true;
        QTest::addRow("always right, right to left") << false << Qt::RightToLeft << false;
    }

    void eliding() {
        QFETCH(bool, readingEnd);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, cutAtStart);
        const QString text = u"Wholesale basmati rice, 25 kg sack"_s;
        ElidedLabel label(text, ElidedLabel::Rules{.elideAtReadingEnd = readingEnd});
        label.setLayoutDirection(direction);
        // Half the width the text needs forces a cut, whatever the font.
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);

        const QString shown = label.shownText();
        QCOMPARE(label.text(), text);
        // Shorter even with the ellipsis counted, so real characters were dropped.
        QVERIFY(shown.size() < text.size());
        QCOMPARE(shown.startsWith(QChar(0x2026)), cutAtStart);
        QCOMPARE(shown.endsWith(QChar(0x2026)), !cutAtStart);

        // Wide enough, nothing is cut.
        label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
        QCOMPARE(label.shownText(), text);
    }

    void lineBreaks_data() {
        QTest::addColumn<bool>("asBlanks");
        QTest::addColumn<QString>("shown");

        QTest::addRow("as blanks") << true << u"Red soap"_s;
        QTest::addRow("kept") << false << u"Red\nsoap"_s;
    }

    void lineBreaks() {
        QFETCH(bool, asBlanks);
        QFETCH(QString, shown);
        ElidedLabel label(u"Red\nsoap"_s, ElidedLabel::Rules{.lineBreaksAsBlanks = asBlanks});
        // Far wider than the text, so that no ellipsis gets mixed up with the handling of the line
        // break.
        label.resize(400, 20);
        QCOMPARE(label.shownText(), shown);
        QCOMPARE(label.text(), u"Red\nsoap"_s);
    }

    void widthItAsksFor() {
        const QString text = u"A long product name"_s;
        ElidedLabel whole(text, ElidedLabel::Rules{.width = ElidedLabel::Width::WholeTextAtMost});
        const QFontMetrics metrics = whole.fontMetrics();
        // Without a slack of its own the label asks for one pixel more than the text measures.
        QCOMPARE(whole.sizeHint().width(), metrics.horizontalAdvance(text) + 1);
        QCOMPARE(whole.minimumSizeHint().width(), 0);
        // With Maximum the label does not grow past its hint, and the zero minimum above lets a
        // tight row squeeze it away entirely.
        QCOMPARE(whole.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);

        ElidedLabel fitted(text, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed});
        QCOMPARE(fitted.minimumSizeHint().width(), metrics.horizontalAdvance(QChar(0x2026)) * 2);
        // Ignored makes a layout disregard the hint and give the label what space there is, down
        // to the width of two ellipses.
        QCOMPARE(fitted.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(fitted.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void wholeTextWidths_data() {
        QTest::addColumn<int>("slack");
        QTest::addRow("one pixel over") << 1;
        QTest::addRow("two pixels over") << 2;
    }

    // Asks for the text plus its slack, grows with the row, and keeps one ellipsis at the least.
    void wholeTextWidths() {
        QFETCH(int, slack);
        const QString text = u"Monthly expenses"_s;
        // If the text measured 120 px and the ellipsis 12, a slack of 1 would give a hint of 121
        // and a minimum of 13, and a slack of 2 would give 122 and 14.
        ElidedLabel label(text, ElidedLabel::Rules{.width = ElidedLabel::Width::WholeText, .slack = slack});
        const QFontMetrics metrics = label.fontMetrics();
        QCOMPARE(label.sizeHint(), QSize(metrics.horizontalAdvance(text) + slack, metrics.height()));
        QCOMPARE(label.minimumSizeHint(),
                 QSize(metrics.horizontalAdvance(QChar(0x2026)) + slack, metrics.height()));
        QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);

        // The hint has to be worked out again for the new text, not kept from the first one.
        label.setText(u"Tea"_s);
        QCOMPARE(label.sizeHint().width(), metrics.horizontalAdvance(u"Tea"_s) + slack);
    }

    // A colour of its own is painted whatever the palette says.
    void ownColourWinsOverThePalette() {
        // Full block characters fill their cells, which leaves pixels in the pure text colour.
        // Thin letters might consist of blended edge pixels only and miss the exact comparison.
        ElidedLabel label(u"\u2588\u2588\u2588\u2588"_s);
        label.setPixelSize(20, true);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        palette.setColor(QPalette::Window, Qt::white);
        label.setPalette(palette);
        label.setAutoFillBackground(true);
        label.resize(label.sizeHint());

        // Takes a new picture of the label at each call, so it sees the colour set in between, and
        // is content with a single matching pixel.
        const auto paints = [&label](const QColor& colour) {
            const QImage image = label.grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == colour)
                        return true;
                }
            }
            return false;
        };
        // Confirms that the palette's blue is used first; otherwise its absence at the end would
        // prove nothing.
        QVERIFY(paints(Qt::blue));
        label.setColour(Qt::red);
        QCOMPARE(label.colour(), QColor(Qt::red));
        QVERIFY(paints(Qt::red));
        QVERIFY(!paints(Qt::blue));
    }

    void accessibleNameFollowsTheText_data() {
        QTest::addColumn<bool>("named");
        QTest::addRow("named by its text") << true;
        QTest::addRow("left to the label") << false;
    }

    void accessibleNameFollowsTheText() {
        QFETCH(bool, named);
        ElidedLabel label(u"8901234567890"_s, ElidedLabel::Rules{.textIsAccessibleName = named});
        // With the rule off the name stays empty, which leaves it to the owner of the label to set
        // one.
        QCOMPARE(label.accessibleName(), named ? u"8901234567890"_s : QString());
        label.setText(u"No barcode"_s);
        QCOMPARE(label.accessibleName(), named ? u"No barcode"_s : QString());
    }

    void textIsNeverMarkup() {
        ElidedLabel label(u"<b>bold</b>"_s);
        label.resize(400, 20);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        // The tags are shown as typed, so text from outside, such as a product name, can't change
        // the formatting.
        QCOMPARE(label.shownText(), u"<b>bold</b>"_s);
    }
};

QTEST_MAIN(TestElidedLabel)
#include "tst_ui_elided_label.moc"
