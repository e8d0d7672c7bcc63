#include "platform/ui/elided_label.h"

#include <QFontMetrics>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Qt::LayoutDirection)

// The shared one-line label: where the ellipsis goes, line breaks, and what width it asks for.
class TestElidedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eliding_data() {
        QTest::addColumn<bool>("readingEnd");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("cutAtStart");

        QTest::addRow("reading end, left to right") << true << Qt::LeftToRight << false;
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
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);

        const QString shown = label.shownText();
        QCOMPARE(label.text(), text);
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
        label.resize(400, 20);
        QCOMPARE(label.shownText(), shown);
        QCOMPARE(label.text(), u"Red\nsoap"_s);
    }

    void widthItAsksFor() {
        const QString text = u"A long product name"_s;
        ElidedLabel whole(text, ElidedLabel::Rules{.asksForWholeText = true});
        const QFontMetrics metrics = whole.fontMetrics();
        QCOMPARE(whole.sizeHint().width(), metrics.horizontalAdvance(text) + 1);
        QCOMPARE(whole.minimumSizeHint().width(), 0);
        QCOMPARE(whole.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);

        ElidedLabel fitted(text, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed});
        QCOMPARE(fitted.minimumSizeHint().width(), metrics.horizontalAdvance(QChar(0x2026)) * 2);
        QCOMPARE(fitted.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(fitted.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void textIsNeverMarkup() {
        ElidedLabel label(u"<b>bold</b>"_s);
        label.resize(400, 20);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.shownText(), u"<b>bold</b>"_s);
    }
};

QTEST_MAIN(TestElidedLabel)
#include "tst_ui_elided_label.moc"
