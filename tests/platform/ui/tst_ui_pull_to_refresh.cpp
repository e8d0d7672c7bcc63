/*
 * Drives a PullToRefresh around a scroll area with synthetic mouse drags and key presses, and
 * watches its refreshRequested signal, its busy state and its indicator. init() builds a fresh
 * list for each test and cleanup() drops the widget again. A request leaves the widget refreshing
 * until endRefresh() is called, so a test that wants a second request has to end the first one.
 */
#include "drag.h"
#include "platform/ui/pull_to_refresh.h"

#include <memory>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestPullToRefresh : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_pull.reset(); }

    void dragAsksForARefresh_data();
    void dragAsksForARefresh();
    void busyIgnoresFurtherRequests();
    void f5AsksForARefresh();

private:
    std::unique_ptr<PullToRefresh> m_pull;
    QScrollArea* m_area = nullptr;
};

void TestPullToRefresh::init() {
    m_area = new QScrollArea;
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    // Sixty rows are taller than the 400 px window, which gives the scroll bar a range.
    for (int i = 0; i < 60; ++i) {
        layout->addWidget(new QLabel(u"Row %1"_s.arg(i)));
    }
    m_area->setWidget(list);
    m_pull = std::make_unique<PullToRefresh>(m_area);
    m_pull->resize(300, 400);
    m_pull->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pull.get()));
    // Without a range setValue(100) would be clamped to 0, and the scrolled-down row would test
    // the top of the list instead.
    QVERIFY(m_area->verticalScrollBar()->maximum() > 0);
}

void TestPullToRefresh::dragAsksForARefresh_data() {
    QTest::addColumn<bool>("scrolledDown");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("refreshes");
    QTest::addRow("past the threshold at the top") << false << 120 << true;
    // The limit belongs to the accepted side: a pull of just this distance already asks.
    QTest::addRow("exactly the threshold") << false << PullToRefresh::kDefaultThreshold << true;
    QTest::addRow("short of the threshold") << false << 50 << false;
    QTest::addRow("upwards") << false << -120 << false;
    QTest::addRow("scrolled down") << true << 120 << false;
}

void TestPullToRefresh::dragAsksForARefresh() {
    QFETCH(bool, scrolledDown);
    QFETCH(int, dy);
    QFETCH(bool, refreshes);
    if (scrolledDown) {
        m_area->verticalScrollBar()->setValue(100);
    }
    QSignalSpy requested(m_pull.get(), &PullToRefresh::refreshRequested);
    QWidget* viewport = m_area->viewport();

    // The start is kept in global coordinates and mapped back for each move, so the pointer's path
    // stays right even if the viewport shifts while it is pulled.
    const QPoint start = viewport->mapToGlobal(QPoint(50, 50));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(50, 50));
    // The pull comes in two steps, for dy = 120 first to 60 and then to 120.
    QTest::mouseMove(viewport, viewport->mapFromGlobal(start + QPoint(0, dy / 2)));
    QTest::mouseMove(viewport, viewport->mapFromGlobal(start + QPoint(0, dy)));
    // This also holds for the 50 px row: the indicator shows during a pull that is too short to
    // refresh.
    if (dy > 0 && !scrolledDown) {
        // The indicator grows with the pull before anything is asked.
        QCOMPARE(m_pull->pullDistance(), dy);
        QVERIFY(m_pull->indicator()->isVisible());
        QCOMPARE(requested.count(), 0);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(start + QPoint(0, dy)));

    // Letting go decides. The pull distance is back at 0 in each row, and the indicator stays only
    // where a refresh has begun.
    QCOMPARE(requested.count(), refreshes ? 1 : 0);
    QCOMPARE(m_pull->isRefreshing(), refreshes);
    QCOMPARE(m_pull->indicator()->isVisible(), refreshes);
    QCOMPARE(m_pull->pullDistance(), 0);
    // Some rows get here with no refresh running, so endRefresh() must also be harmless then.
    m_pull->endRefresh();
    QVERIFY(!m_pull->isRefreshing());
    QVERIFY(!m_pull->indicator()->isVisible());
}

void TestPullToRefresh::busyIgnoresFurtherRequests() {
    QSignalSpy requested(m_pull.get(), &PullToRefresh::refreshRequested);
    QWidget* viewport = m_area->viewport();
    dragBy(viewport, QPoint(50, 50), QPoint(0, 120));
    QCOMPARE(requested.count(), 1);
    QWidget* indicator = m_pull->findChild<QWidget*>(u"pullToRefreshIndicator"_s);
    QCOMPARE(indicator, m_pull->indicator());
    QVERIFY(indicator->isVisible());

    // While busy, a drag, the key and a direct call are all turned down; requestRefresh() reports
    // it by returning false, and the count stays at 1.
    dragBy(viewport, QPoint(50, 50), QPoint(0, 120));
    QTest::keyClick(m_area, Qt::Key_F5);
    QVERIFY(!m_pull->requestRefresh());
    QCOMPARE(requested.count(), 1);

    m_pull->endRefresh();
    QVERIFY(!indicator->isVisible());
    dragBy(viewport, QPoint(50, 50), QPoint(0, 120));
    QCOMPARE(requested.count(), 2);
}

void TestPullToRefresh::f5AsksForARefresh() {
    QSignalSpy requested(m_pull.get(), &PullToRefresh::refreshRequested);
    m_area->verticalScrollBar()->setValue(200); // F5 works wherever the list is scrolled
    QTest::keyClick(m_area, Qt::Key_F5);
    QCOMPARE(requested.count(), 1);
    QVERIFY(m_pull->isRefreshing());
    m_pull->endRefresh();
    // The refresh was ended first, so being busy cannot be the reason that Ctrl+F5 is ignored:
    // only the plain key asks.
    QTest::keyClick(m_area, Qt::Key_F5, Qt::ControlModifier);
    QCOMPARE(requested.count(), 1);
}

QTEST_MAIN(TestPullToRefresh)
#include "tst_ui_pull_to_refresh.moc"
