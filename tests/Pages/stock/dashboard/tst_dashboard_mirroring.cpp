#include "Pages/stock/dashboard/dashboard_fill_bar.h"
#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_pill.h"

#include <functional>

#include <QApplication>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// -1 when more pixels that `match` lie in the left half, +1 in the right half, 0 when as many.
int sideOf(const QImage& image, const std::function<bool(QColor)>& match) {
    qint64 left = 0;
    qint64 right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(QColor::fromRgba(image.pixel(x, y))))
                (2 * x < image.width() ? left : right) += 1;
    return left == right ? 0 : (left > right ? -1 : 1);
}

QImage drawn(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

bool isBlue(QColor c) {
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

} // namespace

// The dashboard's painted figures run from the start of the line: in Arabic, whose layout is
// right to left, a bar fills from the right and the ring fills anticlockwise from the top.
class TestDashboardMirroring : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void paintedFiguresStartAtTheStartOfTheLine_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("side");
        QTest::addRow("left to right") << Qt::LeftToRight << -1;
        QTest::addRow("right to left") << Qt::RightToLeft << 1;
    }

    void paintedFiguresStartAtTheStartOfTheLine() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, side);
        QApplication::setLayoutDirection(direction);

        DashboardFillBar bar(0.3, Qt::blue, 8);
        bar.resize(200, 8);
        QCOMPARE(sideOf(drawn(bar), isBlue), side);

        // A quarter fills the top right quarter left to right, the top left one right to left.
        DashboardHealthRing ring(25, {.track = Qt::lightGray,
                                      .from = Qt::blue,
                                      .to = Qt::blue,
                                      .text = Qt::white,
                                      .size = 80,
                                      .fontSize = 12});
        QCOMPARE(sideOf(drawn(ring), isBlue), -side);

        // A pill's dot comes before its text.
        DashboardPill pill(
            u"Low stock"_s,
            {.colour = Qt::black, .tint = Qt::white, .font = QFont(), .dot = Qt::blue, .border = {}});
        pill.resize(pill.sizeHint());
        QCOMPARE(sideOf(drawn(pill), isBlue), side);
    }
};

QTEST_MAIN(TestDashboardMirroring)
#include "tst_dashboard_mirroring.moc"
