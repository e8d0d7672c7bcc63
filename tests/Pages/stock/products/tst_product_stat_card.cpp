#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/product_stat_card.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// The stat cards share one drawn frame per size and look: a card shows its own palette's body,
// whatever another card or an earlier palette drew before it.
class TestProductStatCard : public QObject {
    Q_OBJECT

private slots:
    void bodyFollowsThePalette_data() {
        QTest::addColumn<bool>("firstDark");
        QTest::addColumn<bool>("thenDark");
        QTest::newRow("light to dark") << false << true;
        QTest::newRow("dark to light") << true << false;
        QTest::newRow("light kept") << false << false;
    }

    void bodyFollowsThePalette() {
        QFETCH(bool, firstDark);
        QFETCH(bool, thenDark);
        const ProductStatSpec look{0xe8b6, u"Products"_s, u"3"_s, QColor(0x14b8a6), QColor(0x0d9488)};
        // A point inside the card's body, clear of its tile and texts, at the far end from them.
        const QPoint body(236, 51);
        ProductStatCard other(look, Palette::forDark(firstDark));
        other.resize(250, 100);
        QCOMPARE(other.grab().toImage().pixelColor(body), Palette::forDark(firstDark).surface);

        ProductStatCard card(look, Palette::forDark(firstDark));
        card.resize(250, 100);
        QCOMPARE(card.grab().toImage().pixelColor(body), Palette::forDark(firstDark).surface);
        card.setShopPalette(Palette::forDark(thenDark));
        QCOMPARE(card.grab().toImage().pixelColor(body), Palette::forDark(thenDark).surface);
        // The card drawn before keeps its own.
        QCOMPARE(other.grab().toImage().pixelColor(body), Palette::forDark(firstDark).surface);
    }
};

QTEST_MAIN(TestProductStatCard)
#include "tst_product_stat_card.moc"
