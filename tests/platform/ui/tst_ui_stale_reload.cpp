#include "platform/ui/stale_reload.h"

#include <QStackedWidget>
#include <QTest>

// A page whose data changed reloads once when seen, never while hidden.
class TestStaleReload : public QObject {
    Q_OBJECT

private slots:
    void reloadsWhenShownOnce() {
        QStackedWidget stack;
        auto* shown = new QWidget;
        auto* hidden = new QWidget;
        stack.addWidget(shown);
        stack.addWidget(hidden);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        int reloads = 0;
        auto* stale = new StaleReload(hidden, [&reloads] { ++reloads; });

        // A burst of changes while hidden: nothing yet.
        stale->markStale();
        stale->markStale();
        QCoreApplication::processEvents();
        QCOMPARE(reloads, 0);
        QVERIFY(stale->isStale());

        // Shown: one reload.
        stack.setCurrentWidget(hidden);
        QTRY_COMPARE(reloads, 1);
        QVERIFY(!stale->isStale());
        // Shown again without a change: none.
        stack.setCurrentWidget(shown);
        stack.setCurrentWidget(hidden);
        QCoreApplication::processEvents();
        QCOMPARE(reloads, 1);

        // A burst while it is shown: one reload at once.
        stale->markStale();
        stale->markStale();
        stale->markStale();
        QTRY_COMPARE(reloads, 2);
        QCoreApplication::processEvents();
        QCOMPARE(reloads, 2);
    }
};

QTEST_MAIN(TestStaleReload)
#include "tst_ui_stale_reload.moc"
