/*
 * Builds an ErrorView from loose widgets and checks what a caller sees of it: the retryRequested
 * signal, the message text and where the parts land. The view takes a look (margins, gaps,
 * stretch, background) and a set of parts, some of which may be left out. The tests that press a
 * button or read geometry first wait until the window is exposed; the message test needs no
 * window. Each _data slot supplies the rows for the test of the same name.
 */
#include "platform/ui/error_view.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The shared error view: retry reports once per press, by mouse or key; the message reaches the
// label that shows it; the parts stand in one column.
class TestErrorView : public QObject {
    Q_OBJECT

private slots:
    void retryReportsOncePerPress_data() {
        QTest::addColumn<bool>("toolButton");
        QTest::addColumn<bool>("byKey");

        QTest::addRow("push button, clicked") << false << false;
        QTest::addRow("push button, space key") << false << true;
        QTest::addRow("tool button, clicked") << true << false;
        QTest::addRow("tool button, space key") << true << true;
    }

    void retryReportsOncePerPress() {
        QFETCH(bool, toolButton);
        QFETCH(bool, byKey);
        // The casts give both branches one type; QToolButton* and QPushButton* do not convert to
        // each other.
        QAbstractButton* retry = toolButton ? static_cast<QAbstractButton*>(new QToolButton)
                                            : static_cast<QAbstractButton*>(new QPushButton);
        retry->setText(u"Try again"_s);
        ErrorView view({}, {.badge = new QLabel(u"!"_s), .text = new QLabel, .retry = retry});
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.retryButton(), retry);
        QCOMPARE(retry->parentWidget(), &view);

        QSignalSpy spy(&view, &ErrorView::retryRequested);
        if (byKey) {
            // hasFocus() is true only in the active window, and activation may arrive later, hence
            // the retry loop before the key is sent.
            view.activateWindow();
            retry->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(retry->hasFocus());
            QTest::keyClick(retry, Qt::Key_Space);
        } else {
            QTest::mouseClick(retry, Qt::LeftButton);
        }
        QCOMPARE(spy.count(), 1);

        // A disabled button reports nothing.
        retry->setEnabled(false);
        // The spy keeps a running total, so a count still at 1 means this click added nothing.
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    void messageReachesItsLabel_data() {
        QTest::addColumn<int>("textPart");
        QTest::addColumn<QString>("shown");

        // 0: the text part is the label; 1: a frame around the label; 2: no label (built with its text).
        QTest::addRow("label") << 0 << u"Connection lost"_s;
        QTest::addRow("label in a frame") << 1 << u"Connection lost"_s;
        QTest::addRow("no label") << 2 << u"built with it"_s;
    }

    void messageReachesItsLabel() {
        QFETCH(int, textPart);
        QFETCH(QString, shown);
        auto* label = new QLabel(u"built with it"_s);
        ErrorView::Parts parts;
        if (textPart == 0) {
            parts.text = label;
        } else if (textPart == 1) {
            parts.text = new QWidget;
            label->setParent(parts.text);
            parts.message = label;
        } else {
            // The label sits in the frame but parts.message stays unset. The view must not go
            // looking for it: message() starts empty, and setMessage() changes message() while the
            // label keeps its own text.
            parts.text = new QWidget;
            label->setParent(parts.text);
        }
        ErrorView view({}, parts);
        QCOMPARE(view.message(), textPart == 2 ? QString() : u"built with it"_s);
        view.setMessage(u"Connection lost"_s);
        QCOMPARE(view.message(), u"Connection lost"_s);
        QCOMPARE(label->text(), shown);
        QCOMPARE(view.textPart(), parts.text);
    }

    void partsStandInOneColumn_data() {
        QTest::addColumn<int>("textStretch");
        QTest::addRow("text as it stands") << 0;
        QTest::addRow("text between stretches") << 1;
    }

    void partsStandInOneColumn() {
        QFETCH(int, textStretch);
        auto* badge = new QLabel(u"!"_s);
        auto* title = new QLabel(u"Failed to load"_s);
        auto* text = new QLabel(u"Connection lost"_s);
        auto* retry = new QPushButton(u"Retry"_s);
        ErrorView view({.margins = {10, 20, 10, 20},
                        .spacing = 6,
                        .belowBadge = 8,
                        .aboveRetry = 4,
                        .textStretch = textStretch,
                        .background = Qt::red},
                       {.badge = badge, .title = title, .text = text, .retry = retry});
        view.resize(300, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // QRect::bottom() is top + height - 1, so the extra 1 turns the difference into the free
        // pixels between two parts. Below the badge that is spacing 6 plus belowBadge 8, so 14.
        QCOMPARE(title->geometry().top() - badge->geometry().bottom() - 1, 6 + 8);
        QVERIFY(text->geometry().top() > title->geometry().bottom());
        // Spacing 6 plus aboveRetry 4 gives 10, in both rows: the text stretch must not widen this
        // gap.
        QCOMPARE(retry->geometry().top() - text->geometry().bottom() - 1, 6 + 4);
        // Centred: the stretches above and below share what is left.
        QVERIFY(qAbs((badge->geometry().top() - 20) - (600 - 20 - retry->geometry().bottom() - 1)) <= 1);
        QCOMPARE(badge->geometry().center().x(), view.rect().center().x());
        QCOMPARE(retry->geometry().center().x(), view.rect().center().x());
        // The title starts at the left margin of 10, unlike the badge and the button, which are
        // centred.
        QCOMPARE(title->geometry().left(), 10);
        // This pixel lies inside the margins, where no part can cover the background.
        QCOMPARE(view.grab().toImage().pixelColor(2, 2), QColor(Qt::red));
    }
};

QTEST_MAIN(TestErrorView)
#include "tst_ui_error_view.moc"
