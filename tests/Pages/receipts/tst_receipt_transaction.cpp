/*
 * Checks the receipt form from typed text to stored rows by sending key and mouse events to its
 * widgets, then reading back labels, lines, snack texts and the store. Qt Test calls init() and
 * cleanup() around each test and each data row, so a row begins with a new backend, a newly
 * signed-up user and an empty form in m_form. The helpers look widgets up by object name below
 * m_form, so they follow whichever form that pointer names at the moment. Issuing a receipt
 * finishes in the event loop, so the tests check the immediate state first and then wait with the
 * QTRY macros.
 */
#include "Pages/receipts/receipt_line_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_payment_tile.h"
#include "Pages/receipts/receipt_transaction.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "receipt_harness.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_repository.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// The receipt form driven as a user would, over a real store: the lines and their sums, what it
// refuses, and issuing a receipt that opens in the receipt view.
class TestReceiptTransaction : public QObject {
    Q_OBJECT

private:
    // Declared before the harness, so that even without cleanup() the members are destroyed in the
    // right order: the harness with its widgets first, the backend after it.
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<ReceiptHarness> m_harness;
    // The form under test, set by init() after the harness pushes it. The test never deletes it;
    // it is destroyed once it has been popped, so the pointer must not be used after that.
    ReceiptTransaction* m_form = nullptr;
    // One directory for the whole run: initTestCase() hands it to the English set-up, and the
    // language test passes the same one on.
    QTemporaryDir m_tables;

    // The open question whether to throw typed input away, or null.
    QMessageBox* question() const {
        // A dismissed box can stay a child of the window until its deferred deletion runs, so
        // being found by name is not enough and only a visible one counts as open.
        for (QMessageBox* box : m_harness->window.findChildren<QMessageBox*>(u"confirmDialog"_s)) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Searches all descendants of m_form and gives null when none has both the name and the type.
    // T defaults to QWidget for checks that need only visibility or a click target.
    template <class T = QWidget>
    T* child(const QString& name) const {
        return m_form->findChild<T*>(name);
    }

    // Replaces the field's content through key events, as a user's typing would; an empty text
    // just leaves the field cleared. A failed check returns from this helper only, not from the
    // test that called it.
    void type(const QString& field, const QString& text) {
        auto* edit = child<QLineEdit>(field);
        QVERIFY2(edit, qPrintable(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Fills all three item fields and presses the add button. It does not check that the line was
    // accepted, because the refusal tests use it too; callers look at the lines or the snack text
    // afterwards.
    void addLine(const QString& name, const QString& quantity, const QString& price) {
        type(u"itemNameField"_s, name);
        type(u"quantityField"_s, quantity);
        type(u"priceField"_s, price);
        QTest::mouseClick(child<QPushButton>(u"addItemButton"_s), Qt::LeftButton);
    }

    // The tests index this list in the order the lines were added and read it straight after a
    // click, so a removed card has to be gone from the form's children by then.
    QList<ReceiptLineCard*> lineCards() const {
        return m_form->findChildren<ReceiptLineCard*>(u"receiptLineCard"_s);
    }

    // Reads the rows back through the service rather than from the form, so a check on them proves
    // what was really saved for the signed-in user.
    QList<ReceiptRecord> stored() const { return await(ReceiptService().getReceipts(0)).rows; }

private slots:
    // Runs once, before any data function, so the expected messages that those functions look up
    // are already in English.
    void initTestCase() { ReceiptTestSupport::installEnglish(m_tables); }

    // Order matters: the functions are registered and a user is signed up before the harness and
    // the form exist. The new backend per data row is what lets tests expect exactly one or two
    // stored receipts.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        registerReceiptFunctions(m_backend->backend().functions());
        m_backend->signUp(u"asha@example.com"_s);
        m_harness = std::make_unique<ReceiptHarness>();
        QVERIFY(m_harness->ready);
        m_form = m_harness->push(new ReceiptTransaction);
    }

    // The window and its pages go first, while the backend they talk to still exists.
    void cleanup() {
        m_harness.reset();
        m_backend.reset();
    }

    void startsEmpty() {
        QCOMPARE(m_form->paymentMethod(), u"cash"_s);
        QVERIFY(child<ReceiptPaymentTile>(u"paymentTile_cash"_s)->isChecked());
        QVERIFY(!child<QPushButton>(u"generateReceiptButton"_s)->isEnabled());
        // isHidden() asks about the section's own state, so it tells a section the form hid from
        // one that is merely inside a window not yet shown.
        QVERIFY(child(u"receiptItemsSection"_s)->isHidden());
        QCOMPARE(child<QLineEdit>(u"priceField"_s)->placeholderText(), u"Price (₹)"_s);
        QCOMPARE(child<QLineEdit>(u"buyerNameField"_s)->placeholderText(), u"Buyer Name *"_s);
    }

    // The stored columns are what lines() must hold; details and amount are the texts on the
    // line's card.
    void addsLinesAndSumsThem_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("storedQuantity");
        QTest::addColumn<double>("storedPrice");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("amount");

        // A quantity left empty counts as 1, whereas an empty price is refused, as the row "no
        // price" of the refusal test shows.
        QTest::newRow("empty quantity is one")
            << u""_s << u"12.5"_s << 1 << 12.5 << u"Qty: 1  ·  ₹12.50 each"_s << u"₹12.50"_s;
        QTest::newRow("a plus sign") << u"+5"_s << u"3"_s << 5 << 3.0 << u"Qty: 5  ·  ₹3 each"_s << u"₹15"_s;
        // Cents appear only when there are some: the price 12.50 keeps them, while 2 × 12.50 =
        // 25.00 is shown as ₹25.
        QTest::newRow("two at 12.50")
            << u"2"_s << u"12.50"_s << 2 << 12.5 << u"Qty: 2  ·  ₹12.50 each"_s << u"₹25"_s;
        QTest::newRow("a free item") << u"4"_s << u"0"_s << 4 << 0.0 << u"Qty: 4  ·  ₹0 each"_s << u"₹0"_s;
        QTest::newRow("blanks around")
            << u" 3 "_s << u" 7.25 "_s << 3 << 7.25 << u"Qty: 3  ·  ₹7.25 each"_s << u"₹21.75"_s;
        // 10 × 1.15 is 11.50 in cents; the binary product 11.4999… would show ₹11.49.
        QTest::newRow("summed in cents")
            << u"10"_s << u"1.15"_s << 10 << 1.15 << u"Qty: 10  ·  ₹1.15 each"_s << u"₹11.50"_s;
        // 1000 × 1234.5 = 1234500, grouped the Indian way as 12,34,500. The quantity in the
        // details stays ungrouped.
        QTest::newRow("grouped by the locale") << u"1000"_s << u"1234.5"_s << 1000 << 1234.5
                                               << u"Qty: 1000  ·  ₹1,234.50 each"_s << u"₹12,34,500"_s;
        // A comma is accepted where it groups thousands; "12,5" and "1,5" are refused further
        // down.
        QTest::newRow("grouping typed")
            << u"1"_s << u"1,234.5"_s << 1 << 1234.5 << u"Qty: 1  ·  ₹1,234.50 each"_s << u"₹1,234.50"_s;
        // The bound itself, 1e12, is still allowed. The refusal test covers a price and a line
        // total beyond it.
        QTest::newRow("at the bound") << u"1"_s << u"1000000000000"_s << 1 << 1e12
                                      << u"Qty: 1  ·  ₹10,00,00,00,00,000 each"_s << u"₹10,00,00,00,00,000"_s;
    }
    void addsLinesAndSumsThem() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, storedQuantity);
        QFETCH(double, storedPrice);
        QFETCH(QString, details);
        QFETCH(QString, amount);

        type(u"companyNameField"_s, u"Corner Shop"_s);
        type(u"buyerNameField"_s, u"Asha"_s);
        addLine(u"  Tea  "_s, quantity, price);

        // Comes first so that a refused line fails here with its message in the output. The size
        // checks that follow end the test before at(0) could reach into an empty list.
        QCOMPARE(m_harness->snackText(), QString());
        QCOMPARE(m_form->lines().size(), 1);
        // The name was typed with blanks on both sides and is held trimmed.
        QCOMPARE(m_form->lines().at(0).name(), u"Tea"_s);
        QCOMPARE(m_form->lines().at(0).quantity(), storedQuantity);
        QCOMPARE(m_form->lines().at(0).price(), storedPrice);
        const QList<ReceiptLineCard*> cards = lineCards();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.at(0)->name(), u"Tea"_s);
        QCOMPARE(cards.at(0)->details(), details);
        QCOMPARE(cards.at(0)->amount(), amount);
        QCOMPARE(child<PlainLabel>(u"receiptItemsTitle"_s)->text(), u"ITEMS  (1)"_s);
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  "_s + amount);
        // One line is enough to enable the button. A missing buyer does not disable it but is
        // refused on the click.
        QVERIFY(child<QPushButton>(u"generateReceiptButton"_s)->isEnabled());

        // The item fields empty for the next line; the party and the payment stay.
        QVERIFY(child<QLineEdit>(u"itemNameField"_s)->text().isEmpty());
        QVERIFY(child<QLineEdit>(u"quantityField"_s)->text().isEmpty());
        QVERIFY(child<QLineEdit>(u"priceField"_s)->text().isEmpty());
        QCOMPARE(child<QLineEdit>(u"companyNameField"_s)->text(), u"Corner Shop"_s);
        QCOMPARE(child<QLineEdit>(u"buyerNameField"_s)->text(), u"Asha"_s);
    }

    void totalOfSeveralLines() {
        addLine(u"Tea"_s, u"2"_s, u"12.50"_s);
        addLine(u"Rice"_s, u"1"_s, u"19.999"_s);
        addLine(u"Salt"_s, u"3"_s, u"0.004"_s);
        QCOMPARE(lineCards().size(), 3);
        // 25.00 + 20.00 + 0.00, with the prices rounded to cents as the store rounds them.
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  ₹45"_s);
        // Half a unit brings the cents back into the total: 45.00 + 0.50 is shown as ₹45.50, where
        // the whole sum before was ₹45.
        addLine(u"Milk"_s, u"1"_s, u"0.5"_s);
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  ₹45.50"_s);
        // Index 3 is the Milk line just added, so Tea, Rice and Salt remain. The list is fetched
        // anew for each click because a removal changes it.
        QTest::mouseClick(lineCards().at(3)->deleteButton(), Qt::LeftButton);
        QCOMPARE(child<PlainLabel>(u"receiptItemsTitle"_s)->text(), u"ITEMS  (3)"_s);

        // Removing the middle line keeps the order of the others.
        QTest::mouseClick(lineCards().at(1)->deleteButton(), Qt::LeftButton);
        QCOMPARE(lineCards().size(), 2);
        QCOMPARE(lineCards().at(0)->name(), u"Tea"_s);
        QCOMPARE(lineCards().at(1)->name(), u"Salt"_s);
        // Without Rice's 20.00 the sum is 25.00 + 0.00.
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  ₹25"_s);
    }

    void removingTheOnlyLineHidesTheItems() {
        addLine(u"Tea"_s, u"1"_s, u"5"_s);
        // isVisible() is true only if the window and all parents are shown as well, so this also
        // relies on the harness showing its window.
        QVERIFY(child(u"receiptItemsSection"_s)->isVisible());
        QTest::mouseClick(lineCards().at(0)->deleteButton(), Qt::LeftButton);
        QVERIFY(m_form->lines().isEmpty());
        QVERIFY(child(u"receiptItemsSection"_s)->isHidden());
        QVERIFY(!child<QPushButton>(u"generateReceiptButton"_s)->isEnabled());
    }

    // With generate false the add button must refuse the line; with true the generate step must
    // refuse the receipt. The last column is the number of lines the form holds afterwards: 1
    // where a good line was added but the buyer is missing.
    void refusesWhatIsNoReceipt_data() {
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("generate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");

        // Qt Test calls the data function before init(), when there is no form for the row yet, so
        // the messages come from static functions.
        const QString invalid = ReceiptTransaction::invalidItemMessage();
        const QString tooLarge = LangService::t(u"error_amount_too_large"_s);
        QTest::newRow("fractional quantity")
            << u"Asha"_s << u"Tea"_s << u"1.5"_s << u"10"_s << false << invalid << 0;
        QTest::newRow("quantity of letters")
            << u"Asha"_s << u"Tea"_s << u"abc"_s << u"3"_s << false << invalid << 0;
        // A comma groups only before three digits. Dropping it blindly would turn 1,5 into 15 and
        // charge ten times the quantity meant.
        QTest::newRow("quantity 1,5 is no 15")
            << u"Asha"_s << u"Tea"_s << u"1,5"_s << u"3"_s << false << invalid << 0;
        QTest::newRow("price past the bound")
            << u"Asha"_s << u"Tea"_s << u"1"_s << u"99999999999999999999.99"_s << false << tooLarge << 0;
        // The price alone is under the bound; 2 × 600000000000 = 1.2e12 is over it. The bound
        // therefore has to be checked on the product and not just on the price.
        QTest::newRow("line past the bound")
            << u"Asha"_s << u"Tea"_s << u"2"_s << u"600000000000"_s << false << tooLarge << 0;
        QTest::newRow("quantity zero") << u"Asha"_s << u"Tea"_s << u"0"_s << u"5"_s << false << invalid << 0;
        QTest::newRow("negative quantity")
            << u"Asha"_s << u"Tea"_s << u"-3"_s << u"5"_s << false << invalid << 0;
        QTest::newRow("quantity below one")
            << u"Asha"_s << u"Tea"_s << u"0.5"_s << u"5"_s << false << invalid << 0;
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. It must be
        // refused as an invalid item, not wrapped to some other number.
        QTest::newRow("quantity out of range")
            << u"Asha"_s << u"Tea"_s << u"99999999999"_s << u"5"_s << false << invalid << 0;
        QTest::newRow("negative price")
            << u"Asha"_s << u"Tea"_s << u"1"_s << u"-1"_s << false << invalid << 0;
        QTest::newRow("decimal comma")
            << u"Asha"_s << u"Tea"_s << u"1"_s << u"12,5"_s << false << invalid << 0;
        // An empty price is not taken as 0; a free item needs the zero typed.
        QTest::newRow("no price") << u"Asha"_s << u"Tea"_s << u"1"_s << u""_s << false << invalid << 0;
        QTest::newRow("price of letters")
            << u"Asha"_s << u"Tea"_s << u"1"_s << u"abc"_s << false << invalid << 0;
        QTest::newRow("no item name") << u"Asha"_s << u""_s << u"1"_s << u"5"_s << false << invalid << 0;
        QTest::newRow("item name of blanks")
            << u"Asha"_s << u"   "_s << u"1"_s << u"5"_s << false << invalid << 0;
        // The item is valid here, so the line is added and only the missing buyer stops the
        // receipt.
        QTest::newRow("empty buyer") << u""_s << u"Tea"_s << u"1"_s << u"5"_s << true
                                     << ReceiptTransaction::buyerMissingMessage() << 1;
        QTest::newRow("buyer of blanks") << u"   "_s << u"Tea"_s << u"1"_s << u"5"_s << true
                                         << ReceiptTransaction::buyerMissingMessage() << 1;
        // The empty item makes the test skip addLine(), so the form has a buyer but no lines.
        QTest::newRow("no lines") << u"Asha"_s << u""_s << u""_s << u""_s << true
                                  << ReceiptTransaction::noItemsMessage() << 0;
    }
    void refusesWhatIsNoReceipt() {
        QFETCH(QString, buyer);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(bool, generate);
        QFETCH(QString, message);
        QFETCH(int, lines);

        type(u"buyerNameField"_s, buyer);
        // Skipped only for the row without lines. An add attempt there would show the invalid item
        // message before generating is even tried.
        if (!generate || !item.isEmpty())
            addLine(item, quantity, price);
        if (generate) {
            auto* button = child<QPushButton>(u"generateReceiptButton"_s);
            // Enabled depends on the lines alone: the two buyer rows have one line and get a
            // click, the row without lines calls _submit() directly.
            QCOMPARE(button->isEnabled(), lines > 0);
            if (button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
            else
                m_form->_submit(); // the check holds even with the button disabled
            // The validation gives the same text the snack bar shows, so the refusal comes from
            // this check and not from the service.
            QCOMPARE(m_form->_validateBeforeSubmit(), std::optional<QString>(message));
        }
        QCOMPARE(m_harness->snackText(), message);
        // The kind is read from a property on the current snack bar, since the text alone does not
        // tell an error from a confirmation.
        QCOMPARE(SnackBar::current(&m_harness->window)->property("receiptSnackKind").toString(), u"error"_s);
        QCOMPARE(m_form->lines().size(), lines);
        // A refusal must have no side effects: no submission under way, the form still on top and
        // nothing in the store.
        QVERIFY(!m_form->isSubmitting());
        QCOMPARE(m_harness->top<ReceiptTransaction>(), m_form);
        QVERIFY(stored().isEmpty());
        if (!generate) // a refused line leaves what was typed, to be corrected
            QCOMPARE(child<QLineEdit>(u"priceField"_s)->text(), price);
    }

    // A company of blanks counts as none: the card then shows a fixed issuer name, and the footer
    // says "using" instead of "choosing".
    void issuesAndOpensTheReceipt_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("footer");
        QTest::newRow("with a company")
            << u"  Corner Shop "_s << u"Corner Shop"_s << u"Thank you for choosing Corner Shop"_s;
        QTest::newRow("without a company") << u"   "_s << u"Quenvar"_s << u"Thank you for using Quenvar"_s;
    }
    void issuesAndOpensTheReceipt() {
        QFETCH(QString, company);
        QFETCH(QString, issuer);
        QFETCH(QString, footer);

        type(u"companyNameField"_s, company);
        type(u"buyerNameField"_s, u"  Asha Rao "_s);
        // Choosing one tile must also clear the one checked at the start, since a receipt has one
        // payment method.
        QTest::mouseClick(child(u"paymentTile_upi"_s), Qt::LeftButton);
        QCOMPARE(m_form->paymentMethod(), u"upi"_s);
        QVERIFY(child<ReceiptPaymentTile>(u"paymentTile_upi"_s)->isChecked());
        QVERIFY(!child<ReceiptPaymentTile>(u"paymentTile_cash"_s)->isChecked());
        addLine(u"Tea"_s, u"2"_s, u"12.50"_s);
        // The empty quantity becomes 1 and 19.999 is rounded to 20.00, which with 2 × 12.50 gives
        // the total of 45 expected below.
        addLine(u"Rice"_s, u""_s, u"19.999"_s);

        QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
        // These checks must come before anything that runs the event loop: the submission is still
        // open right after the click. Disabled buttons at this point keep a second click from
        // issuing twice and the back control from leaving midway.
        QVERIFY(m_form->isSubmitting());
        QVERIFY(!child<QPushButton>(u"generateReceiptButton"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(u"addItemButton"_s)->isEnabled());
        QVERIFY(!child<QToolButton>(u"receiptFormBack"_s)->isEnabled());
        QVERIFY(child(u"generateReceiptSpinner"_s)->isVisible());

        QTRY_VERIFY(m_harness->top<ReceiptPage>());
        ReceiptPage* page = m_harness->top<ReceiptPage>();
        QVERIFY(!m_form->isSubmitting());
        const QList<ReceiptRecord> receipts = stored();
        QCOMPARE(receipts.size(), 1);
        QCOMPARE(page->receiptId(), receipts.at(0).id());
        // The page gets the trimmed company, which is an empty string for the row of blanks.
        QCOMPARE(page->companyName(), company.trimmed());
        QCOMPARE(receipts.at(0).customerName(), u"Asha Rao"_s);
        QCOMPARE(receipts.at(0).paymentMethod(), u"upi"_s);
        QCOMPARE(receipts.at(0).total(), 45.0);
        // Fetched separately from the list of receipts, to check that the items were saved too and
        // in the order they were added.
        const ReceiptModel model = await(ReceiptRepository().fetchReceipt(page->receiptId()));
        QCOMPARE(model.items().size(), 2);
        QCOMPARE(model.items().at(0).name(), u"Tea"_s);
        QCOMPARE(model.items().at(0).price(), 12.5);
        QCOMPARE(model.items().at(1).quantity(), 1);

        // The page opens before its receipt has loaded, so its labels are read only once the
        // receipt is there.
        QTRY_VERIFY(page->receipt().has_value());
        QCOMPARE(page->findChild<PlainLabel*>(u"receiptCardIssuer"_s)->text(), issuer);
        QCOMPARE(page->findChild<PlainLabel*>(u"receiptCardFooter"_s)->text(), footer);

        // Back on the form everything is as it was, and generating again issues a second receipt.
        const qint64 firstId = page->receiptId();
        // Popping ends the use of the page pointer; its id was copied beforehand for the
        // comparison with the second receipt.
        QVERIFY(m_harness->navigator->pop());
        QCOMPARE(m_harness->top<ReceiptTransaction>(), m_form);
        QCOMPARE(lineCards().size(), 2);
        QCOMPARE(m_form->paymentMethod(), u"upi"_s);
        // Trimming applies to what is stored, not to the field, which still shows the blanks as
        // typed.
        QCOMPARE(child<QLineEdit>(u"buyerNameField"_s)->text(), u"  Asha Rao "_s);
        QVERIFY(child<QToolButton>(u"receiptFormBack"_s)->isEnabled());
        QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
        QTRY_VERIFY(m_harness->top<ReceiptPage>());
        QCOMPARE(stored().size(), 2);
        QVERIFY(m_harness->top<ReceiptPage>()->receiptId() != firstId);
    }

    // The user is signed out only after the form is filled, so the validation passes and the
    // failure comes from the service. The form must then leave its submitting state and keep its
    // line, so that the user can try again.
    void aServiceFailureShowsItsMessage() {
        type(u"buyerNameField"_s, u"Asha"_s);
        addLine(u"Tea"_s, u"1"_s, u"5"_s);
        m_backend->signOut();
        QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_form->isSubmitting());
        QCOMPARE(m_harness->snackText(), ReceiptService::notAuthenticatedMessage);
        QCOMPARE(m_harness->top<ReceiptTransaction>(), m_form);
        QVERIFY(child<QPushButton>(u"generateReceiptButton"_s)->isEnabled());
        QCOMPARE(m_form->lines().size(), 1);
    }

    void theCurrencyChangesTheTexts() {
        addLine(u"Tea"_s, u"2"_s, u"12.50"_s);
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        // The form is already open with a line in it. The change must reach the placeholder, the
        // card and the total without further input.
        notifier.update(before.withCurrencySymbol(u"$"_s).withCurrencyLocale(u"en_US"_s));
        QCOMPARE(child<QLineEdit>(u"priceField"_s)->placeholderText(), u"Price ($)"_s);
        QCOMPARE(lineCards().at(0)->amount(), u"$25"_s);
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  $25"_s);
        notifier.update(before);
    }

    // The form, its lines and its messages in Hindi and Arabic; every figure in the money's digits.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addColumn<QString>("items");  // the lines' title for two lines, in Latin digits
        QTest::addRow("Hindi, rupees") << u"hi"_s << u"en_IN"_s << u"आइटम  (2)"_s;
        QTest::addRow("Arabic, rupees") << u"ar"_s << u"en_IN"_s << u"الأصناف  (2)"_s;
        QTest::addRow("Arabic, riyals") << u"ar"_s << u"ar_SA"_s << u"الأصناف  (2)"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        QFETCH(QString, items);
        // Must be in place before the new form is built, because the one from init() was made in
        // English. From the next line on, m_form and the helpers refer to the new form.
        const ReceiptTestSupport::ShownIn shown(m_tables, code, locale);
        m_form = m_harness->push(new ReceiptTransaction);
        const QLocale figures(locale);

        addLine(u"Tea"_s, u"2"_s, u"12.50"_s);
        addLine(u"Rice"_s, u"3"_s, u"4"_s);
        QCOMPARE(lineCards().size(), 2);
        // Collects shown texts still in Latin letters, which would be untranslated ones. The two
        // typed item names and UPI are exempt, and whatever is left over is printed on failure.
        const QStringList english =
            ShownTexts::withLatinWords(ShownTexts::of(m_form), {u"Tea"_s, u"Rice"_s, u"UPI"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        QCOMPARE(child<PlainLabel>(u"receiptItemsTitle"_s)->text(),
                 LangService::withDigitsOf(items, figures));
        QVERIFY2(lineCards().at(1)->details().contains(LangService::withDigitsOf(u"3"_s, figures)),
                 qPrintable(lineCards().at(1)->details()));

        // A refusal reads in the language too.
        QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
        QCOMPARE(m_harness->snackText(), LangService::t(u"receipt_error_buyer_missing"_s));
        QVERIFY2(ShownTexts::withLatinWords({m_harness->snackText()}, {}).isEmpty(),
                 qPrintable(m_harness->snackText()));
    }

    // Esc, Alt+Left, the mouse's back button and the back control ask before typed fields or added
    // lines are thrown away; an empty form, or one whose receipt was issued, goes back at once.
    void leavingAsksWhileSomethingIsTyped_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("state"); // "empty", "typed", "line" or "issued"
        QTest::addRow("Esc, empty") << u"esc"_s << u"empty"_s;
        QTest::addRow("Esc, a buyer typed") << u"esc"_s << u"typed"_s;
        QTest::addRow("Esc, a line added") << u"esc"_s << u"line"_s;
        QTest::addRow("Esc, issued") << u"esc"_s << u"issued"_s;
        QTest::addRow("Alt+Left, typed") << u"alt+left"_s << u"typed"_s;
        QTest::addRow("mouse back, typed") << u"mouse back"_s << u"typed"_s;
        QTest::addRow("back control, typed") << u"control"_s << u"typed"_s;
        QTest::addRow("back control, empty") << u"control"_s << u"empty"_s;
    }
    void leavingAsksWhileSomethingIsTyped() {
        QFETCH(QString, gesture);
        QFETCH(QString, state);
        // Becomes null when the form is deleted, which a plain pointer could not show; the end of
        // the test waits for that.
        QPointer<ReceiptTransaction> form(m_form);
        // The buyer is typed in every state but "empty", so "line" and "issued" have both a buyer
        // and a line.
        if (state != u"empty"_s)
            type(u"buyerNameField"_s, u"Asha Rao"_s);
        if (state == u"line"_s || state == u"issued"_s)
            addLine(u"Tea"_s, u"2"_s, u"12.50"_s);
        // Issues a receipt and returns from its page. The fields are still filled, yet leaving
        // must no longer ask, since nothing typed would be lost.
        if (state == u"issued"_s) {
            QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
            QTRY_VERIFY(m_harness->top<ReceiptPage>());
            QVERIFY(m_harness->navigator->pop());
            QTRY_COMPARE(m_harness->top<ReceiptTransaction>(), m_form);
        }
        // The keys go to the buyer field, not to the form, so leaving has to work while the user
        // is typing. The mouse's back button is pressed on the form itself, 5 pixels from its left
        // and bottom edges.
        const auto leave = [&] {
            QWidget* focused = child<QLineEdit>(u"buyerNameField"_s);
            if (gesture == u"esc"_s)
                QTest::keyClick(focused, Qt::Key_Escape);
            else if (gesture == u"alt+left"_s)
                QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
            else if (gesture == u"mouse back"_s)
                QTest::mouseClick(m_form, Qt::BackButton, {}, QPoint(5, m_form->height() - 5));
            else
                QTest::mouseClick(child<QToolButton>(u"receiptFormBack"_s), Qt::LeftButton);
        };
        const int depth = m_harness->navigator->depth();
        leave();
        if (state == u"empty"_s || state == u"issued"_s) {
            // Checked at once, without waiting, as an unwanted question would be open by now; the
            // page change may take a while and is waited for.
            QVERIFY(!question());
            QTRY_COMPARE(m_harness->navigator->depth(), depth - 1);
            return;
        }
        QMessageBox* asked = question();
        QVERIFY(asked);
        QCOMPARE(asked->text(), LangService::t(u"common_discard_text"_s));
        QTest::mouseClick(asked->findChild<QPushButton*>(u"dialogCancel"_s), Qt::LeftButton);
        // Deletes the cancelled box now. Deferred deletions otherwise wait for the event loop, and
        // the next question() should find only the box of the second attempt.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_harness->navigator->depth(), depth);
        QCOMPARE(child<QLineEdit>(u"buyerNameField"_s)->text(), u"Asha Rao"_s);

        // A cancelled question must not count as consent: the same gesture asks again, and only
        // confirming takes the page off.
        leave();
        asked = question();
        QVERIFY(asked);
        QTest::mouseClick(asked->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->navigator->depth(), depth - 1);
        QTRY_VERIFY(!form);
        // The form is gone, so the pointer is cleared rather than left pointing at a deleted
        // object.
        m_form = nullptr;
    }

    // Prices and quantities are read in the user's number locale, then the C locale.
    void readsPricesInTheUserLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("storedQuantity");
        QTest::addColumn<double>("storedPrice");
        QTest::addRow("German comma") << u"de_DE"_s << u"2"_s << u"14,90"_s << 2 << 14.9;
        // A dot before two digits is no German grouping, so the text is read in the C locale as
        // 39.99 and not as 3999.
        QTest::addRow("German, typed the C way") << u"de_DE"_s << u"1"_s << u"39.99"_s << 1 << 39.99;
        QTest::addRow("French grouping") << u"fr_FR"_s << u"1"_s << u"1 234,5"_s << 1 << 1234.5;
        // Shows why the user's locale comes first: in German 1.000 is one thousand, while the C
        // locale would read it as one.
        QTest::addRow("German thousand items") << u"de_DE"_s << u"1.000"_s << u"1"_s << 1000 << 1.0;
    }
    void readsPricesInTheUserLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, storedQuantity);
        QFETCH(double, storedPrice);
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        notifier.update(before.withCurrencySymbol(u"€"_s).withCurrencyLocale(locale));
        // Runs on every way out, including a failed check that returns early, so the locale does
        // not carry over into later tests.
        const auto restore = qScopeGuard([&] { notifier.update(before); });
        addLine(u"Tea"_s, quantity, price);
        QCOMPARE(m_harness->snackText(), QString());
        QCOMPARE(m_form->lines().size(), 1);
        QCOMPARE(m_form->lines().at(0).quantity(), storedQuantity);
        QCOMPARE(m_form->lines().at(0).price(), storedPrice);
    }

    // 2 × 14.90 and 39.99: the lines and the total show their cents, as the store holds them.
    void showsExactAmounts() {
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        notifier.update(before.withCurrencySymbol(u"€"_s).withCurrencyLocale(u"en_IE"_s));
        const auto restore = qScopeGuard([&] { notifier.update(before); });
        type(u"buyerNameField"_s, u"Asha"_s);
        addLine(u"Scarf"_s, u"2"_s, u"14.90"_s);
        addLine(u"Hat"_s, u"1"_s, u"39.99"_s);
        QCOMPARE(lineCards().at(0)->details(), u"Qty: 2  ·  €14.90 each"_s);
        QCOMPARE(lineCards().at(0)->amount(), u"€29.80"_s);
        QCOMPARE(lineCards().at(1)->amount(), u"€39.99"_s);
        // 29.80 + 39.99 = 69.79; the store and the opened receipt below must show the same sum.
        QCOMPARE(child<PlainLabel>(u"receiptItemsTotal"_s)->text(), u"Total  €69.79"_s);

        QTest::mouseClick(child<QPushButton>(u"generateReceiptButton"_s), Qt::LeftButton);
        QTRY_VERIFY(m_harness->top<ReceiptPage>());
        ReceiptPage* page = m_harness->top<ReceiptPage>();
        QTRY_VERIFY(page->receipt().has_value());
        QCOMPARE(stored().at(0).total(), 69.79);
        QCOMPARE(page->findChild<PlainLabel*>(u"receiptCardTotal"_s)->text(), u"€69.79"_s);
    }
};

// Supplies main() with the application object the widgets need. As the class with Q_OBJECT is
// defined in a .cpp, its moc output has to be included after it.
QTEST_MAIN(TestReceiptTransaction)
#include "tst_receipt_transaction.moc"
