/*
 * Opens a single receipt in a window over a test store and checks the printed card, the error view
 * and the shared picture. Each test issues a receipt, opens its page by id and waits for the load
 * before reading labels by object name. Which of the page's views is up is read from its stacked
 * widget. Sharing writes real files, so initTestCase() first points the temp folder at a directory
 * of the run's own, and cleanup() empties it after each test. The share tests rely on that: they
 * compare the folder's whole list of files.
 */
#include "Pages/receipts/receipt_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_theme.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/share_dialog.h"
#include "providers/currency_provider.h"
#include "receipt_harness.h"
#include "services/receipts/receipt_repository.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>
#include <stdexcept>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// The receipt view over a real store: loading and its failures, what the printed card shows, and
// sharing it as receipt_<number>.png rendered at 3.5 image pixels per logical pixel.
class TestReceiptPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<ReceiptHarness> m_harness;
    // Holds the language tables; readsInTheLanguage() uses it again to switch.
    QTemporaryDir m_tables;
    // Stands in as the system's temp folder during the run. It is a member so that the directory
    // outlives every test.
    std::unique_ptr<QTemporaryDir> m_temp;
    // TMPDIR as it was before the run, put back at the end; empty if it was not set.
    QByteArray m_oldTemp;
    // The id of the user signed up in init(), needed where a receipt row is written by hand and
    // has to name its owner.
    QString m_user;

    static QString label(const QWidget* page, const QString& name) {
        const auto* found = page->findChild<PlainLabel*>(name);
        return found ? found->text() : u"(no %1)"_s.arg(name);
    }

    // The texts of all labels with one name, one for each line of the receipt, in the order of the
    // widgets.
    static QStringList labels(const QWidget* page, const QString& name) {
        QStringList texts;
        for (const PlainLabel* found : page->findChildren<PlainLabel*>(name))
            texts << found->text();
        return texts;
    }

    static QString title(const ReceiptPage* page) { return label(page, u"receiptPageTitle"_s); }

    // The view now on top; tests tell loading, error and receipt apart by its object name. It
    // takes the first stacked widget found under the page, so another one placed ahead of it would
    // be picked instead.
    static QWidget* shown(const ReceiptPage* page) {
        return page->findChild<QStackedWidget*>()->currentWidget();
    }

    // The company is what the page is given when opened, apart from what is stored with the
    // receipt.
    ReceiptPage* open(qint64 id, const QString& company = {}) {
        return m_harness->push(new ReceiptPage(id, company));
    }

    // Asha's receipt: three lines, paid by UPI.
    qint64 ashasReceipt() {
        // The lines come to 2 × 12.5 = 25, 19.999 and 3 × 0 = 0, together 44.999. The odd price
        // and the free item are there to test rounding and zero on the card.
        return ReceiptTestSupport::issue(u"Asha"_s,
                                         {ReceiptItem(u"Tea"_s, 2, 12.5), ReceiptItem(u"Rice"_s, 1, 19.999),
                                          ReceiptItem(u"Bag"_s, 3, 0)},
                                         u"upi"_s)
            .id;
    }

private slots:
    void initTestCase() {
        ReceiptTestSupport::installEnglish(m_tables);
        // The shared files go to a folder of this test's own.
        m_temp = std::make_unique<QTemporaryDir>();
        // Read before it is overwritten on the next line, so that cleanupTestCase() can restore
        // it.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp->path().toLocal8Bit());
        // cleanup() removes every file in QDir::temp(), so the new folder must really be in use
        // before a test runs; if this fails, Qt Test runs none of them. Canonical paths are
        // compared because a temp path may lead through a symbolic link.
        QCOMPARE(QDir(QDir::tempPath()).canonicalPath(), QDir(m_temp->path()).canonicalPath());
    }

    void cleanupTestCase() {
        // Setting an empty value is not the same as having none, so a variable that was not there
        // before is removed.
        if (m_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTemp);
    }

    // The functions have to be registered before a receipt can be issued, and the user signed up
    // before one can belong to them.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        registerReceiptFunctions(m_backend->backend().functions());
        m_user = m_backend->signUp(u"asha@example.com"_s);
        m_harness = std::make_unique<ReceiptHarness>();
        QVERIFY(m_harness->ready);
    }

    void cleanup() {
        // Pages go before the store they read from.
        m_harness.reset();
        m_backend.reset();
        // Takes files only. A test that makes a folder here has to remove it itself.
        for (const QString& name : QDir::temp().entryList(QDir::Files))
            QDir::temp().remove(name);
    }

    void showsThePrintedReceipt_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("footer");
        QTest::newRow("from the form with a company")
            << u"Corner Shop"_s << u"Corner Shop"_s << u"Thank you for choosing Corner Shop"_s;
        // The receipt is issued without a company and the page opened without one, so both the
        // issuer and the footer fall back to the default name.
        QTest::newRow("from the form without one")
            << u""_s << u"Quenvar"_s << u"Thank you for using Quenvar"_s;
    }
    void showsThePrintedReceipt() {
        QFETCH(QString, company);
        QFETCH(QString, issuer);
        QFETCH(QString, footer);
        const qint64 id = ashasReceipt();
        ReceiptPage* page = open(id, company);

        // No event has run since the page was opened, so its loading state can be seen here before
        // the answer arrives.
        QVERIFY(page->isLoading());
        QCOMPARE(shown(page)->objectName(), u"receiptLoadingView"_s);
        QCOMPARE(label(page, u"receiptLoadingText"_s), u"Loading receipt…"_s);
        // The title has no number yet; it comes with the loaded receipt.
        QCOMPARE(title(page), u"Receipt"_s);
        // Nothing to reload before the first answer.
        QVERIFY(page->findChild<QToolButton*>(u"receiptReload"_s)->isHidden());

        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(shown(page)->objectName(), u"receiptView"_s);
        // Refers into the page's own receipt, so it holds only as long as the page does not load
        // again.
        const ReceiptModel& receipt = *page->receipt();
        const QString number = ReceiptTexts::receiptNumber(id);
        QCOMPARE(title(page), u"Receipt "_s + number);
        auto* reload = page->findChild<QToolButton*>(u"receiptReload"_s);
        QVERIFY(reload->isVisible() && reload->isEnabled());
        QCOMPARE(reload->toolTip(), u"Reload"_s);

        QCOMPARE(label(page, u"receiptCardNumber"_s), u"Receipt No: "_s + number);
        QCOMPARE(label(page, u"receiptCardIssuer"_s), issuer);
        QCOMPARE(label(page, u"receiptCardDate"_s),
                 receipt.formattedDate() + u"  ·  "_s + receipt.formattedTime());
        QCOMPARE(labels(page, u"receiptItemName"_s), (QStringList{u"Tea"_s, u"Rice"_s, u"Bag"_s}));
        // Amounts are rounded to two places, which are shown only if they are not zero: 12.5
        // becomes ₹12.50, while 19.999 becomes 20.00 and so ₹20.
        QCOMPARE(labels(page, u"receiptItemEach"_s),
                 (QStringList{u"₹12.50 each"_s, u"₹20 each"_s, u"₹0 each"_s}));
        QCOMPARE(labels(page, u"receiptItemQuantity"_s), (QStringList{u"2"_s, u"1"_s, u"3"_s}));
        QCOMPARE(labels(page, u"receiptItemAmount"_s), (QStringList{u"₹25"_s, u"₹20"_s, u"₹0"_s}));
        // 44.999 rounds to 45.
        QCOMPARE(label(page, u"receiptCardTotal"_s), u"₹45"_s);
        QCOMPARE(label(page, u"receiptCardBilledTo"_s), u"Asha"_s);
        QCOMPARE(label(page, u"receiptCardPayment"_s), u"UPI"_s);
        QCOMPARE(label(page, u"receiptCardFooter"_s), footer);
        QVERIFY(page->findChild<QPushButton*>(u"receiptShareButton"_s)->isEnabled());
        QCOMPARE(page->findChild<QPushButton*>(u"receiptShareButton"_s)->text(), u"Share Receipt"_s);
    }

    // The printed receipt in Hindi and Arabic: its texts from the tables, its number, quantities
    // and date in the digits of its amounts.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addRow("Hindi, rupees") << u"hi"_s << u"en_IN"_s;
        // The language here is Arabic but the money format Indian, so the figures stay 0 to 9;
        // only the next row brings Arabic-Indic digits.
        QTest::addRow("Arabic, rupees") << u"ar"_s << u"en_IN"_s;
        QTest::addRow("Arabic, riyals") << u"ar"_s << u"ar_SA"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        // Has to exist before the page is opened and last until the end. Within this test the name
        // means this object and not the helper function shown().
        const ReceiptTestSupport::ShownIn shown(m_tables, code, locale);
        const QLocale figures(locale);
        const qint64 id = ashasReceipt();
        ReceiptPage* page = open(id);
        QCOMPARE(label(page, u"receiptLoadingText"_s), LangService::t(u"receipt_loading"_s));
        QTRY_VERIFY(page->receipt().has_value());

        // The names of buyer, items and default issuer are data and stay in Latin letters; any
        // other Latin word is a text left untranslated.
        const QStringList english = ShownTexts::withLatinWords(
            ShownTexts::of(page), {u"Asha"_s, u"Tea"_s, u"Rice"_s, u"Bag"_s, u"Quenvar"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        // The digits are exchanged before the number is put into the translated label and title.
        const QString number = LangService::withDigitsOf(ReceiptTexts::receiptNumber(id), figures);
        QCOMPARE(label(page, u"receiptCardNumber"_s),
                 LangService::t(u"receipt_number_label"_s, {{u"number"_s, number}}));
        QCOMPARE(title(page), LangService::t(u"receipt_title_number"_s, {{u"number"_s, number}}));
        // Converts all three quantities in one call and splits them again at the bar, which has no
        // digits to change.
        QCOMPARE(labels(page, u"receiptItemQuantity"_s),
                 LangService::withDigitsOf(u"2|1|3"_s, figures).split(u'|'));
        const ReceiptModel& receipt = *page->receipt();
        QCOMPARE(label(page, u"receiptCardDate"_s),
                 LangService::withDigitsOf(receipt.formattedDate() + u"  ·  "_s + receipt.formattedTime(),
                                           figures));
        QCOMPARE(label(page, u"receiptCardPayment"_s), LangService::t(u"receipt_pay_upi"_s));
    }

    void aReceiptWithoutLinesShowsItsHeader() {
        // Issuing always writes lines; a header alone can only come from elsewhere, and still reads.
        const QJsonObject header{{u"user_id"_s, m_user},
                                 {u"customer_name"_s, u""_s},
                                 {u"total"_s, 12.5},
                                 {u"date"_s, u"2025-03-05T00:05:00.000"_s},
                                 {u"payment_method"_s, QJsonValue::Null}};
        // Written straight to the table, past the issuing function, and read back for its id,
        // which the page needs.
        const qint64 id =
            await(supabase().from(u"receipts"_s).insert(header).select(u"id"_s).single().execute())
                .toObject()
                .value(u"id"_s)
                .toInteger();
        ReceiptPage* page = open(id);
        QTRY_VERIFY(page->receipt().has_value());
        QVERIFY(labels(page, u"receiptItemName"_s).isEmpty());
        // With no lines to add up, the amount has to come from the header's own total.
        QCOMPARE(label(page, u"receiptCardTotal"_s), u"₹12.50"_s);
        // An empty buyer name is shown as a dash.
        QCOMPARE(label(page, u"receiptCardBilledTo"_s), u"—"_s);
        // A payment method of null reads as cash.
        QCOMPARE(label(page, u"receiptCardPayment"_s), u"Cash"_s);
        // Five past midnight becomes 12:05 AM, and the day has no leading zero.
        QCOMPARE(label(page, u"receiptCardDate"_s), u"5 Mar 2025  ·  12:05 AM"_s);
        // Issued before the issuer was kept: the default name, as before.
        QCOMPARE(label(page, u"receiptCardIssuer"_s), u"Quenvar"_s);
        QCOMPARE(label(page, u"receiptCardFooter"_s), u"Thank you for using Quenvar"_s);
    }

    void aFailedLoadShowsTheErrorView_data() {
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("message");
        // Only the start of this message is fixed; the store's own text follows, which is why the
        // test compares with startsWith().
        QTest::newRow("no such receipt") << false << ReceiptRepository::databaseErrorPrefix;
        QTest::newRow("signed out") << true << ReceiptRepository::loadFailedMessage;
    }
    void aFailedLoadShowsTheErrorView() {
        QFETCH(bool, signedOut);
        QFETCH(QString, message);
        const qint64 id = ashasReceipt();
        if (signedOut)
            m_backend->signOut();
        // The store holds a single receipt, so an id 1000 higher finds none.
        ReceiptPage* page = open(signedOut ? id : id + 1000);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(shown(page)->objectName(), u"receiptErrorView"_s);
        QVERIFY2(label(page, u"receiptErrorMessage"_s).startsWith(message),
                 qPrintable(label(page, u"receiptErrorMessage"_s)));
        QCOMPARE(title(page), u"Receipt"_s);
        // Without a receipt there is no card to share.
        QVERIFY(!page->findChild<QPushButton*>(u"receiptShareButton"_s)->isEnabled());
        auto* retry = page->findChild<QPushButton*>(u"receiptRetry"_s);
        QCOMPARE(retry->text(), u"Try Again"_s);

        // Only this row can recover: signing in brings the receipt back, while a missing id would
        // fail again.
        if (signedOut) {
            m_backend->signIn(u"asha@example.com"_s);
            QTest::mouseClick(retry, Qt::LeftButton);
            QVERIFY(page->isLoading());
            QTRY_VERIFY(page->receipt().has_value());
            QCOMPARE(shown(page)->objectName(), u"receiptView"_s);
        }
    }

    void aFailedReloadKeepsTheNumber() {
        const qint64 id = ashasReceipt();
        ReceiptPage* page = open(id);
        QTRY_VERIFY(page->receipt().has_value());
        // Makes the reload fail although the first load went well.
        m_backend->signOut();
        auto* reload = page->findChild<QToolButton*>(u"receiptReload"_s);
        QTest::mouseClick(reload, Qt::LeftButton);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(shown(page)->objectName(), u"receiptErrorView"_s);
        QCOMPARE(label(page, u"receiptErrorMessage"_s), ReceiptRepository::loadFailedMessage);
        // The number from the first load stays in the title, whereas a page that never loaded
        // shows only the plain word.
        QCOMPARE(title(page), u"Receipt "_s + ReceiptTexts::receiptNumber(id));
        // Reload stays usable next to the error view, since the page has loaded once.
        QVERIFY(reload->isVisible() && reload->isEnabled());
    }

    void sharesTheCardAsAPng_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("narrow") << QSize(420, 860);
        // Much wider than the card needs, to show that the picture stops growing at the card's
        // greatest width.
        QTest::newRow("wide") << QSize(1280, 860);
    }
    void sharesTheCardAsAPng() {
        QFETCH(QSize, window);
        // Resized before the page opens, so its first layout already has this width.
        m_harness->window.resize(window);
        const qint64 id = ashasReceipt();
        ReceiptPage* page = open(id, u"Corner Shop"_s);
        QTRY_VERIFY(page->receipt().has_value());

        QList<ShareContent> shared;
        // Takes the place of the share dialog and is called in the middle of sharing. That is the
        // only moment when the busy state can be checked: button off, spinner on.
        page->setShareOpener([&](QWidget* parent, const ShareContent& content) {
            QCOMPARE(parent, page);
            QVERIFY(page->isSharing());
            QVERIFY(!page->findChild<QPushButton*>(u"receiptShareButton"_s)->isEnabled());
            QVERIFY(page->findChild<QWidget*>(u"receiptShareSpinner"_s)->isVisible());
            shared << content;
        });
        auto* share = page->findChild<QPushButton*>(u"receiptShareButton"_s);
        QTest::mouseClick(share, Qt::LeftButton);
        // Rendering, saving and opening are all done when the click returns, so the page must be
        // ready for another share right here.
        QCOMPARE(shared.size(), 1);
        QVERIFY(!page->isSharing());
        QVERIFY(share->isEnabled());

        const QString number = ReceiptTexts::receiptNumber(id);
        // The file name leaves out the first character of the receipt number.
        const QString name = u"receipt_"_s + number.mid(1) + u".png"_s;
        QCOMPARE(ReceiptPage::shareFileName(number), name);
        QCOMPARE(shared.at(0).filePath, QDir::temp().filePath(name));
        QCOMPARE(shared.at(0).subject, u"Receipt "_s + number + u" — Asha"_s);
        QVERIFY(shared.at(0).text.isEmpty());

        const QImage image(shared.at(0).filePath);
        QVERIFY(!image.isNull());
        const QSize logical = page->captureRegion()->size();
        QVERIFY(logical.width() <= ReceiptTheme::receiptMaxWidth + 2 * ReceiptTheme::receiptMargin);
        // At 3.5 pixels for each logical one, a region of 400 by 600 would give a picture of 1400
        // by 2100.
        QCOMPARE(image.size(), logical * ReceiptTheme::shareRatio);
        // The white margin around the card is part of the picture.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));

        // A second share writes the same file again and leaves nothing else behind.
        QFile::resize(shared.at(0).filePath, 0);
        QTest::mouseClick(share, Qt::LeftButton);
        QCOMPARE(shared.size(), 2);
        QCOMPARE(shared.at(1).filePath, shared.at(0).filePath);
        // The file was cut to zero bytes before the second share, so a picture that loads at full
        // size must have been written anew.
        QCOMPARE(QImage(shared.at(1).filePath).size(), image.size());
        QCOMPARE(QDir::temp().entryList(QDir::Files), QStringList{name});
    }

    void aFailedShareShowsWhy_data() {
        QTest::addColumn<bool>("sheetFails");
        QTest::addColumn<QString>("message");
        // The thrown text has to reach the user after the page's own introduction.
        QTest::newRow("the share sheet fails") << true << u"Could not share receipt: no share sheet"_s;
        QTest::newRow("the file name is taken by a folder")
            << false << u"Could not share receipt: Could not replace "_s;
    }
    void aFailedShareShowsWhy() {
        QFETCH(bool, sheetFails);
        QFETCH(QString, message);
        const qint64 id = ashasReceipt();
        const QString name = ReceiptPage::shareFileName(ReceiptTexts::receiptNumber(id));
        ReceiptPage* page = open(id);
        QTRY_VERIFY(page->receipt().has_value());
        // Counts calls of the opener, to tell a failure in sharing from one before it.
        int opened = 0;
        page->setShareOpener([&](QWidget*, const ShareContent&) {
            ++opened;
            if (sheetFails)
                throw std::runtime_error("no share sheet");
        });
        // A folder that already has the picture's name keeps the file from being put in place, so
        // the share fails before the opener is reached.
        if (!sheetFails)
            QVERIFY(QDir::temp().mkdir(name));

        QTest::mouseClick(page->findChild<QPushButton*>(u"receiptShareButton"_s), Qt::LeftButton);
        QVERIFY2(m_harness->snackText().startsWith(message), qPrintable(m_harness->snackText()));
        // The message also has to be marked as an error, not only worded as one.
        QCOMPARE(SnackBar::current(&m_harness->window)->property("receiptSnackKind").toString(), u"error"_s);
        QCOMPARE(opened, sheetFails ? 1 : 0);
        QVERIFY(!page->isSharing());
        // After a failure the button works again and, as checked next, the receipt is still shown.
        QVERIFY(page->findChild<QPushButton*>(u"receiptShareButton"_s)->isEnabled());
        QCOMPARE(shown(page)->objectName(), u"receiptView"_s);
        // No rendering is left behind under another name.
        QCOMPARE(QDir::temp().entryList(QDir::Files), sheetFails ? QStringList{name} : QStringList());
        // cleanup() removes files only, so the folder has to go here, or it would be in the way of
        // a later share under the same name.
        if (!sheetFails)
            QDir::temp().rmdir(name);
    }

    // No opener is set here, so sharing takes its default path and opens the real dialog as a
    // child of the page.
    void theShareDialogOpensWithTheImage() {
        const qint64 id = ashasReceipt();
        ReceiptPage* page = open(id);
        QTRY_VERIFY(page->receipt().has_value());
        QTest::mouseClick(page->findChild<QPushButton*>(u"receiptShareButton"_s), Qt::LeftButton);
        auto* dialog = page->findChild<ShareDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->content().subject, u"Receipt "_s + ReceiptTexts::receiptNumber(id) + u" — Asha"_s);
        QVERIFY(QFileInfo(dialog->content().filePath).isFile());
        // Turns null by itself when the dialog is destroyed, which shows that closing it also
        // deletes it and does not merely hide it.
        QPointer<ShareDialog> guard(dialog);
        dialog->reject();
        QTRY_VERIFY(!guard);
    }
};

// Provides main() with an application object for the widgets; the moc include below is needed
// because the class is declared in a .cpp.
QTEST_MAIN(TestReceiptPage)
#include "tst_receipt_page.moc"
