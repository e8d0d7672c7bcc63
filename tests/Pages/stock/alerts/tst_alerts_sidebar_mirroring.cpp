#include "Pages/stock/alerts/alerts_sidebar.h"
#include "Pages/stock/alerts/alerts_theme.h"
#include "support/directions.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// How many pixels that are mostly red lie in the left and in the right half.
QPair<int, int> redHalves(const QImage& image) {
    int left = 0;
    int right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.red() > 200 && c.green() < 190 && c.red() - c.green() > 40)
                (2 * x < image.width() ? left : right) += 1;
        }
    return {left, right};
}

} // namespace

// The alerts sidebar paints its items itself: the icon at the start of the line and the count's
// pill at its end, in Arabic (right to left) as mirror images of the English layout.
class TestAlertsSidebarMirroring : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void itemsMirrorRightToLeft_data() { addDirectionRows(); }

    void itemsMirrorRightToLeft() {
        QFETCH(Qt::LayoutDirection, direction);
        QApplication::setLayoutDirection(direction);
        AlertsTheme::Colours colours = AlertsTheme::Colours::light();
        // Only the icon is red, so where the red lies says where the icon went.
        colours.textSecondary = Qt::red;
        AlertsSidebarItem item(1, {}, u"Low stock"_s, std::nullopt, colours);
        item.resize(220, item.sizeHint().height());
        QImage noIcon(item.size(), QImage::Format_ARGB32);
        noIcon.fill(Qt::white);
        item.render(&noIcon, {}, {}, QWidget::DrawChildren);
        QCOMPARE(redHalves(noIcon), qMakePair(0, 0));

        AlertsSidebarItem withIcon(1, {.glyph = 0xE4E0, .slashed = true}, u"Low stock"_s, qRgb(255, 0, 0),
                                   colours);
        withIcon.resize(220, withIcon.sizeHint().height());
        QImage image(withIcon.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        withIcon.render(&image, {}, {}, QWidget::DrawChildren);
        const auto [iconLeft, iconRight] = redHalves(image);
        QVERIFY(iconLeft + iconRight > 0);
        QCOMPARE(iconLeft > iconRight, direction == Qt::LeftToRight);

        // With a count the red pill sits at the end of the line, the icon in grey now.
        withIcon.setColours(AlertsTheme::Colours::light());
        withIcon.setCount(7);
        image.fill(Qt::white);
        withIcon.render(&image, {}, {}, QWidget::DrawChildren);
        const auto [pillLeft, pillRight] = redHalves(image);
        QVERIFY(pillLeft + pillRight > 0);
        QCOMPARE(pillRight > pillLeft, direction == Qt::LeftToRight);
    }
};

QTEST_MAIN(TestAlertsSidebarMirroring)
#include "tst_alerts_sidebar_mirroring.moc"
