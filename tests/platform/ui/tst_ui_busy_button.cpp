#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"

#include <QLayout>
#include <QPixmap>
#include <QTest>

using namespace Qt::StringLiterals;

// The shared busy button: a wait disables it and puts the spinner in place of its label and icon;
// done gives them back, however often either is asked.
class TestBusyButton : public QObject {
    Q_OBJECT

private slots:
    void busyShowsTheSpinnerAndDoneRestores_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("repeats");

        // The record and product sheets: a label only, the spinner's row flush with the button.
        QTest::addRow("label, flush") << u"Save Sale"_s << false << true << 1;
        // The receipt buttons: an icon before the label, the style's margins around the spinner.
        QTest::addRow("label and icon, style margins") << u"Share Receipt"_s << true << false << 1;
        // A second busy must not take the emptied label as the one to give back.
        QTest::addRow("busy asked twice") << u"Generate Receipt"_s << true << false << 2;
    }

    void busyShowsTheSpinnerAndDoneRestores() {
        QFETCH(QString, label);
        QFETCH(bool, withIcon);
        QFETCH(bool, flush);
        QFETCH(int, repeats);

        BusyButton button(label, {.spinnerDiameter = 18, .spinnerColour = Qt::white, .spinnerFlush = flush});
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        const QIcon icon(pixmap);
        if (withIcon)
            button.setIcon(icon);
        button.resize(240, 48);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QVERIFY(button.layout());
        QCOMPARE(button.layout()->contentsMargins().isNull(), flush);

        BusySpinner* spinner = button.spinner();
        QVERIFY(spinner);
        QCOMPARE(spinner->parentWidget(), &button);
        QVERIFY(!spinner->isVisible());
        QVERIFY(!button.isBusy());

        for (int i = 0; i < repeats; ++i)
            button.setBusy(true);
        QVERIFY(button.isBusy());
        QVERIFY(!button.isEnabled());
        QVERIFY(spinner->isVisible());
        QVERIFY(spinner->isSpinning());
        QVERIFY(button.text().isEmpty());
        QVERIFY(button.icon().isNull());
        QCOMPARE(spinner->geometry().center(), button.rect().center());

        for (int i = 0; i < repeats; ++i)
            button.setBusy(false);
        QVERIFY(!button.isBusy());
        QVERIFY(button.isEnabled());
        QVERIFY(!spinner->isVisible());
        QCOMPARE(button.text(), label);
        QCOMPARE(button.icon().isNull(), !withIcon);
        if (withIcon)
            QCOMPARE(button.icon().cacheKey(), icon.cacheKey());
    }
};

QTEST_MAIN(TestBusyButton)
#include "tst_ui_busy_button.moc"
