/*
 * Exercises the amount validator, clipboard, widget renderer, share dialog and font set-up through
 * real widgets. Table-driven cases come in pairs: a slot ending in _data fills the rows, and the
 * slot of the same name fetches them and runs once per row. Picture cases share one widget with
 * known colours, so sizes and pixels can be compared exactly. Functions installed by the tests
 * take the place of the file chooser and the URL opener, and record what the dialog hands them.
 * Clipboard, application font and environment belong to the whole process and outlive a case,
 * which is why some cases clear or restore them.
 */
#include "platform/device/clipboard.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/fonts.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/share_dialog.h"
#include "platform/ui/widget_image.h"

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A widget with a known picture: red on the left half, blue on the right.
class TwoColours : public QWidget {
public:
    // The expected pixel sizes below are worked from this size: at ratio 2 it gives 80 by 40.
    TwoColours() { resize(40, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 20, 20), Qt::red);
        painter.fillRect(QRect(20, 0, 20, 20), Qt::blue);
    }
};

// Searches the whole tree below the dialog and ends the run when the name is missing, so callers
// use the result without a null check. QVERIFY would not do here: it leaves by a bare return,
// which a function with a result cannot have.
QPushButton* button(QWidget& dialog, const QString& name) {
    auto* found = dialog.findChild<QPushButton*>(name);
    if (!found)
        qFatal("no button %s", qPrintable(name));
    return found;
}

} // namespace

// QTest finds the private slots through the meta-object, which the moc include at the end
// supplies, and runs them in the order they are declared.
class TestDeviceWidgets : public QObject {
    Q_OBJECT

private slots:
    void plainLabelShowsMarkupAsTyped() {
        const QString markup = u"<b>x</b> <a href=\"https://evil.example\">link</a>"_s;
        PlainLabel label(markup);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), markup);

        // Laid out as the literal characters, not as a bold "x" and a link.
        QLabel literal;
        literal.setTextFormat(Qt::PlainText);
        literal.setText(markup);
        QLabel rich;
        rich.setTextFormat(Qt::RichText);
        rich.setText(markup);
        // The rich label hides its tags and so must be narrower. Without that second comparison,
        // equal hints would prove little if both formats came out alike.
        QCOMPARE(label.sizeHint(), literal.sizeHint());
        QVERIFY(label.sizeHint().width() > rich.sizeHint().width());

        // Text set after construction is a second way in. A QLabel left on its default format
        // would guess from the tags that this is rich text.
        PlainLabel later;
        later.setText(u"<i>still plain</i>"_s);
        QCOMPARE(later.textFormat(), Qt::PlainText);
    }

    // Acceptable once the field reads an amount; anything else is only unfinished, never refused.
    void amountValidator_data() {
        // Locale and input decide together: "12,5" is an amount in de_DE, where the comma is the
        // decimal separator, and unfinished in en_IN, where it groups digits.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QValidator::State>("state");
        QTest::addRow("empty") << u"en_IN"_s << QString() << QValidator::Intermediate;
        QTest::addRow("digits") << u"en_IN"_s << u"1250"_s << QValidator::Acceptable;
        QTest::addRow("point typed") << u"en_IN"_s << u"12."_s << QValidator::Acceptable;
        QTest::addRow("two decimals") << u"en_IN"_s << u"12.50"_s << QValidator::Acceptable;
        QTest::addRow("leading point") << u"en_IN"_s << u".5"_s << QValidator::Acceptable;
        // Amounts are whole cents: 12.50 is 1250 of them, while 12.505 would leave half a cent
        // over.
        QTest::addRow("three decimals") << u"en_IN"_s << u"12.505"_s << QValidator::Intermediate;
        QTest::addRow("minus") << u"en_IN"_s << u"-5"_s << QValidator::Intermediate;
        QTest::addRow("comma in India") << u"en_IN"_s << u"12,5"_s << QValidator::Intermediate;
        QTest::addRow("comma in Germany") << u"de_DE"_s << u"12,5"_s << QValidator::Acceptable;
        QTest::addRow("letters") << u"en_IN"_s << u"12a"_s << QValidator::Intermediate;
        // Well formed but too large gets the same state as malformed text; only read() tells the
        // two apart, through its error.
        QTest::addRow("past the bound")
            << u"en_IN"_s << u"99999999999999999999.99"_s << QValidator::Intermediate;
    }

    void amountValidator() {
        QFETCH(QString, locale);
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        // The braces matter: with round brackets this line would declare a function taking a
        // QLocale.
        AmountValidator validator{QLocale(locale)};
        // validate() takes the cursor by reference, so it needs a variable; the end is where the
        // cursor stands after typing.
        int pos = int(input.size());
        QCOMPARE(validator.validate(input, pos), state);
    }

    // QLineEdit drops a key when the validator calls the result Invalid and keeps it on
    // Intermediate. Finding all six characters afterwards shows that no step from "1" to "12,5x-"
    // was called Invalid.
    void amountFieldKeepsEveryKey() {
        QLineEdit field;
        field.setObjectName(u"amount"_s);
        // setValidator() takes no ownership; the field deletes the validator because it is also
        // its parent.
        field.setValidator(new AmountValidator(QLocale(u"en_IN"_s), false, &field));
        field.show();
        QTest::keyClicks(&field, u"12,5x-"_s);
        QCOMPARE(field.text(), u"12,5x-"_s);
    }

    void readsAFieldWithItsError_data() {
        // On rows that expect an error the cents are a filler 0, since the comparison is skipped
        // when no amount comes back.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<NumberParser::Error>("error");
        using E = NumberParser::Error;
        QTest::addRow("German 12,5") << u"de_DE"_s << u"12,5"_s << false << qint64(1250) << E::None;
        // The point is not the decimal separator in de_DE, yet this reads as 1250 cents: what the
        // locale cannot read is tried again in C notation.
        QTest::addRow("C after the locale") << u"de_DE"_s << u"12.5"_s << false << qint64(1250) << E::None;
        // The second try does not rescue this one, as the comma is no decimal separator in C
        // notation either.
        QTest::addRow("Indian 12,5") << u"en_IN"_s << u"12,5"_s << false << qint64(0) << E::Invalid;
        QTest::addRow("a sale is not negative")
            << u"en_IN"_s << u"-40"_s << false << qint64(0) << E::Negative;
        QTest::addRow("negative where allowed") << u"en_IN"_s << u"-40"_s << true << qint64(-4000) << E::None;
        // The bound itself is in range: 1000000000000 times 100 is 100000000000000 cents.
        QTest::addRow("the bound") << u"en_IN"_s << u"1000000000000"_s << false << qint64(100000000000000)
                                   << E::None;
        QTest::addRow("past the bound")
            << u"en_IN"_s << u"99999999999999999999.99"_s << false << qint64(0) << E::OutOfRange;
        // One cent below the negative bound. Negative amounts are allowed on this row, so the size
        // must be what refuses it, not the sign.
        QTest::addRow("past the bound below")
            << u"en_IN"_s << u"-1000000000000.01"_s << true << qint64(0) << E::OutOfRange;
        // Two spaces, not an empty string: blank text counts as empty and not as malformed.
        QTest::addRow("empty") << u"en_IN"_s << u"  "_s << false << qint64(0) << E::Empty;
    }

    void readsAFieldWithItsError() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, allowNegative);
        QFETCH(qint64, cents);
        QFETCH(NumberParser::Error, error);
        // Starts as None, so a row expecting an error also shows that read() sets it.
        NumberParser::Error got = NumberParser::Error::None;
        const std::optional<Money> amount = AmountValidator::read(text, QLocale(locale), &got, allowNegative);
        QCOMPARE(got, error);
        // Amount and error exclude each other, so a caller may test either one.
        QCOMPARE(amount.has_value(), error == NumberParser::Error::None);
        if (amount)
            QCOMPARE(amount->cents(), cents);
    }

    void isPositiveAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("positive");
        QTest::addRow("whole") << u"5"_s << true;
        QTest::addRow("one cent") << u"0.01"_s << true;
        QTest::addRow("zero") << u"0"_s << false;
        QTest::addRow("zero cents") << u"0.00"_s << false;
        QTest::addRow("empty") << QString() << false;
        QTest::addRow("negative") << u"-5"_s << false;
        // Above zero as a number, but a tenth of a cent is no amount.
        QTest::addRow("below a cent") << u"0.001"_s << false;
        QTest::addRow("nan") << u"nan"_s << false;
        // Forty nines, far past the bound: too large is answered with false, like text that is no
        // number.
        QTest::addRow("huge") << QString(40, u'9') << false;
    }

    void isPositiveAmount() {
        QFETCH(QString, text);
        QFETCH(bool, positive);
        QCOMPARE(AmountValidator::isPositiveAmount(text), positive);
    }

    void clipboardTakesText() {
        Clipboard::setText(u"₹250 — दूध"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"₹250 — दूध"_s);
    }

    void rendersRegionAtPixelRatio_data() {
        QTest::addColumn<QRect>("region");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QColor>("firstPixel");
        // An empty region asks for the whole widget. The expected size is the region's size times
        // the ratio, so 20 by 20 at 3 becomes 60 by 60.
        QTest::addRow("whole at 1") << QRect() << 1.0 << QSize(40, 20) << QColor(Qt::red);
        QTest::addRow("whole at 2") << QRect() << 2.0 << QSize(80, 40) << QColor(Qt::red);
        QTest::addRow("right half at 3") << QRect(20, 0, 20, 20) << 3.0 << QSize(60, 60) << QColor(Qt::blue);
        // Only the part inside the 40 by 20 widget is drawn: x from 30 to 40 and y from 10 to 20,
        // which leaves 10 by 10.
        QTest::addRow("clipped to widget")
            << QRect(30, 10, 100, 100) << 1.0 << QSize(10, 10) << QColor(Qt::blue);
    }

    void rendersRegionAtPixelRatio() {
        QFETCH(QRect, region);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        QFETCH(QColor, firstPixel);
        TwoColours widget;
        const QString path = WidgetImage::renderToPng(&widget, region, ratio);
        QVERIFY(!path.isEmpty());
        // Read back from disk, so the comparison is with the PNG as written.
        const QImage image(path);
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.pixelColor(1, 1), firstPixel);
        QVERIFY(WidgetImage::remove(path));
        QVERIFY(!QFile::exists(path));
    }

    // A refusal is an empty path, which callers must check before they use it.
    void renderRefusesNonsense() {
        TwoColours widget;
        QVERIFY(WidgetImage::renderToPng(nullptr).isEmpty());
        QVERIFY(WidgetImage::renderToPng(&widget, {}, 0.0).isEmpty());
        QVERIFY(WidgetImage::renderToPng(&widget, {}, 1000.0).isEmpty());
        // Clipped to the widget, this region has nothing left. That must not be taken for the
        // empty region that asks for the whole widget.
        QVERIFY(WidgetImage::renderToPng(&widget, QRect(100, 100, 10, 10)).isEmpty());
    }

    // Refused are a path in a folder of the test's own, another name in the temp folder, and an
    // empty path. The first file really exists, so the test can also see that it survives.
    void removeTouchesOnlyRenderedFiles() {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(u"tallyrow-share-abc.png"_s);
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!WidgetImage::remove(elsewhere));
        QVERIFY(QFile::exists(elsewhere));
        QVERIFY(!WidgetImage::remove(QDir::temp().filePath(u"other.png"_s)));
        QVERIFY(!WidgetImage::remove(QString()));
    }

    // Takes one dialog through copy, save, a cancelled save and close. Closing comes last because
    // it hides the dialog.
    void shareTextCopiesAndSaves() {
        ShareDialog dialog(ShareContent::ofText(u"Total ₹1,250 <b>paid</b>"_s, u"Receipt 12/05"_s));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), u"Receipt 12/05"_s);
        QCOMPARE(dialog.findChild<PlainLabel*>(u"shareText"_s)->text(), u"Total ₹1,250 <b>paid</b>"_s);
        // Text has no file to open, so this button stays hidden; the picture case expects it to be
        // visible.
        QVERIFY(!button(dialog, u"shareOpenButton"_s)->isVisible());

        // Cleared first, so that what is read back can only come from the click.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(button(dialog, u"shareCopyButton"_s), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Total ₹1,250 <b>paid</b>"_s);
        QVERIFY(dialog.findChild<PlainLabel*>(u"shareStatus"_s)->isVisible());

        QTemporaryDir dir;
        const QString target = dir.filePath(u"out.txt"_s);
        QString suggested;
        // Records the proposed path but answers with a different one, so the text has to be
        // written where the chooser says and not where the dialog suggested. The captures are
        // references, so both strings must live for as long as the function can be called.
        dialog.setSaveLocationFunction([&](QWidget*, const QString& proposal) {
            suggested = proposal;
            return target;
        });
        QTest::mouseClick(button(dialog, u"shareSaveButton"_s), Qt::LeftButton);
        // The subject's '/' never reaches the proposed file name.
        QVERIFY2(QFileInfo(suggested).fileName() == u"Receipt 1205.txt"_s, qPrintable(suggested));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), u"Total ₹1,250 <b>paid</b>"_s);

        // An empty path is how a cancelled chooser answers, and save() then returns false.
        dialog.setSaveLocationFunction([](QWidget*, const QString&) { return QString(); });
        QVERIFY(!dialog.save());

        // Attached before the click, since a spy counts only signals emitted while it exists.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(button(dialog, u"shareCloseButton"_s), Qt::LeftButton);
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!dialog.isVisible());
    }

    // A picture's save dialog opens in the user's Pictures folder, or at home without one; never in
    // the working folder.
    void shareImageProposesThePicturesFolder_data() {
        QTest::addColumn<bool>("hasPictures");
        QTest::newRow("Pictures") << true;
        QTest::newRow("no Pictures folder") << false;
    }
    // Moves the home folder to an empty temporary one, so the proposal depends on what the test
    // puts there and not on the machine.
    void shareImageProposesThePicturesFolder() {
        QFETCH(bool, hasPictures);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldPictures = qgetenv("XDG_PICTURES_DIR");
        // Made before the first change, so that a failed check, which returns early, also puts the
        // variables back.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            // qgetenv() gives a null array for an unset variable and an empty one for a variable
            // set to nothing; isNull() keeps the two apart.
            oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
            oldPictures.isNull() ? qunsetenv("XDG_PICTURES_DIR") : qputenv("XDG_PICTURES_DIR", oldPictures);
        });
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
        qunsetenv("XDG_PICTURES_DIR");
        if (hasPictures)
            QVERIFY(QDir(home.path()).mkdir(u"Pictures"_s));

        TwoColours widget;
        const QString png = WidgetImage::renderToPng(&widget, {}, 2.0);
        QVERIFY(!png.isEmpty());
        // The test owns the rendered file. Declared before the dialog, this guard runs after the
        // dialog is gone.
        const auto cleanup = qScopeGuard([&] { WidgetImage::remove(png); });
        ShareContent content = ShareContent::ofFile(png);
        content.subject = u"Receipt 000042"_s;
        ShareDialog dialog(content);
        QString suggested;
        // Records the proposal and then cancels, so nothing is written.
        dialog.setSaveLocationFunction([&](QWidget*, const QString& proposal) {
            suggested = proposal;
            return QString();
        });
        QVERIFY(!dialog.save());
        const QString folder = hasPictures ? home.filePath(u"Pictures"_s) : home.path();
        QCOMPARE(QFileInfo(suggested).absolutePath(), QDir(folder).absolutePath());
        // The subject gives the name and the shared picture the ending; the rendered file's own
        // name is not offered.
        QCOMPARE(QFileInfo(suggested).fileName(), u"Receipt 000042.png"_s);
    }

    // The rendered size of 80 by 40 is looked for again on the clipboard and in the saved file, so
    // a copy scaled for the preview would be noticed.
    void shareImageCopiesOpensAndSaves() {
        TwoColours widget;
        const QString png = WidgetImage::renderToPng(&widget, {}, 2.0);
        QVERIFY(!png.isEmpty());
        const auto cleanup = qScopeGuard([&] { WidgetImage::remove(png); });

        ShareDialog dialog(ShareContent::ofFile(png, u"My report"_s));
        QList<QUrl> opened;
        // Keeps the test from starting a viewer; returning true reports that opening worked.
        dialog.setOpenFunction([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.findChild<QLabel*>(u"sharePreview"_s)->pixmap().isNull());

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(button(dialog, u"shareCopyButton"_s), Qt::LeftButton);
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(80, 40));
        // At ratio 2 the blue half starts at pixel 40, so pixel 70 lies well inside it.
        QCOMPARE(copied.pixelColor(70, 5), QColor(Qt::blue));

        QPushButton* open = button(dialog, u"shareOpenButton"_s);
        QVERIFY(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(png)});

        QTemporaryDir dir;
        const QString target = dir.filePath(u"report.png"_s);
        // The target already exists, and saving must replace it. QFile::copy() alone refuses to
        // overwrite, and the old content is no picture, so the size check would fail.
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        dialog.setSaveLocationFunction([&](QWidget*, const QString&) { return target; });
        QVERIFY(dialog.save());
        QCOMPARE(QImage(target).size(), QSize(80, 40));

        // A folder that cannot be written is reported, not ignored.
        dialog.setSaveLocationFunction(
            [&](QWidget*, const QString&) -> QString { return png + u"/inside.png"_s; });
        // The path uses the PNG as if it were a folder, which fails whatever rights the user has.
        QVERIFY(!dialog.save());
        QVERIFY(dialog.findChild<PlainLabel*>(u"shareStatus"_s)->text().startsWith(u"Could not"_s));
    }

    // The search covers nested buttons too. The picture does not exist, so the dialog must also
    // come up without one.
    void everyButtonIsNamed() {
        ShareDialog dialog(ShareContent::ofFile(u"/nonexistent.png"_s, u"x"_s));
        for (const QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(!b->objectName().isEmpty(), qPrintable(b->text()));
    }

    // The font list read on a thread at start-up is installed by the first screen's build, once.
    void preparedFontsAreInstalledOnce() {
        // The first call comes before anything was prepared and must change nothing.
        const QFont before = QApplication::font();
        Fonts::installPrepared();
        QCOMPARE(QApplication::font(), before);

        Fonts::prepare();
        // The font has to be in place when this returns, although prepare() reads on a thread,
        // because the next line looks at it straight away.
        Fonts::installPrepared();
        QCOMPARE(QApplication::font().families().mid(1), Fonts::fallbackFamilies());

        // With the old font put back, a second installation would show as a change.
        QApplication::setFont(before);
        Fonts::installPrepared();
        QCOMPARE(QApplication::font(), before);
    }

    void fontsInstallInterWithNotoFallbacks() {
        const QString family = Fonts::install();
        QCOMPARE(QApplication::font().family(), family);
        // Inter is demanded only where the font database has it; the fallbacks are required either
        // way.
        if (QFontDatabase::hasFamily(u"Inter"_s))
            QCOMPARE(family, u"Inter"_s);
        const QStringList substitutes = QFont::substitutes(family);
        // Qt keeps substitutes in lower case.
        for (const QString& noto : Fonts::fallbackFamilies())
            QVERIFY2(substitutes.contains(noto, Qt::CaseInsensitive), qPrintable(noto));
        // The first family is the main font, which mid(1) skips; the rest must be the fallbacks in
        // their order.
        QCOMPARE(QApplication::font().families().mid(1), Fonts::fallbackFamilies());
    }
};

// Makes a QApplication, which widgets and application fonts need.
QTEST_MAIN(TestDeviceWidgets)
#include "tst_device_widgets.moc"
