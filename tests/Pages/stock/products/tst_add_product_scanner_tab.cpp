/*
 * Loads the Hindi or Arabic table, builds the scanner tab by itself, puts it in one of three
 * states and collects the texts it shows. A row passes when no Latin words but the exempt ones
 * remain and the badge equals the translation for that state. The language is shared by the
 * process, so each row loads its own and cleanup() resets it.
 */
#include "Pages/stock/common/palette.h"
#include "Pages/stock/products/add_product_scanner_tab.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/shown_texts.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The scanner tab of the product sheet in a language written without Latin letters: its badge,
// card, hints and banner in each state read in that language.
class TestAddProductScannerTab : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { LangService::reset(); }

    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("processing");
        QTest::addColumn<bool>("justScanned");
        for (const QString& code : {u"hi"_s, u"ar"_s}) {
            QTest::addRow("%s, ready", qPrintable(code)) << code << false << false;
            QTest::addRow("%s, processing", qPrintable(code)) << code << true << false;
            QTest::addRow("%s, scanned", qPrintable(code)) << code << false << true;
        }
    }

    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(bool, processing);
        QFETCH(bool, justScanned);
        // The folder has to be set before the load, and the load is awaited before the folder is
        // set again. The tab is built after both, once the table is there.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(code));
        LangService::setTableFolder({});
        AddProductScannerTab tab(Palette::light());
        tab.setState(processing, justScanned, u"4006381333931"_s);
        tab.resize(480, 640);
        tab.show();
        // The scanners' kinds are names of their own.
        const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(&tab), {u"USB"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        // The scanned state is tested first, so it wins over processing.
        QCOMPARE(tab.badgeText(), LangService::t(justScanned  ? u"scanner_success"_s
                                                 : processing ? u"scanner_processing"_s
                                                              : u"scanner_ready"_s));
    }
};

QTEST_MAIN(TestAddProductScannerTab)
#include "tst_add_product_scanner_tab.moc"
