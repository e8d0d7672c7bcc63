/*
 * Exercises the form for adding or editing a sale or an expense inside a real bottom sheet, with
 * no store behind it. Each test opens a sheet through open(), whose submit callback notes the
 * values it receives in m_calls and then waits on m_latch. init() supplies a latch that is already
 * open, so saves succeed at once; a test that needs a pending or failing save swaps in a closed
 * one before saving. Typing, pasting and clicking go through the actual widgets, and the checks
 * look at field texts, error labels, recorded calls and whether the sheet is still alive.
 */
#include "Pages/records/record_chip.h"
#include "Pages/records/record_entry_sheet.h"
#include "Pages/records/record_form_field.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"

#include <memory>
#include <optional>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = RecordEntrySheet::Kind;

// The values of one save as the form handed them over; an unset note means that none was given.
struct Call {
    QString name;
    double amount = 0;
    std::optional<QString> note;
};

// Lets a save finish, or fail, when the test says so.
class Latch : public QObject {
    Q_OBJECT

public:
    // The failure is stored before the signal is sent, because a waiting save reads it as soon as
    // it resumes. The latch stays open, so later saves pass without waiting.
    void open(const QString& failure = {}) {
        m_failure = failure;
        m_open = true;
        emit opened();
    }
    bool isOpen() const { return m_open; }
    const QString& failure() const { return m_failure; }

signals:
    void opened();

private:
    bool m_open = false;
    QString m_failure;
};

// Takes the guarded pointer by value, so the coroutine keeps its own copy while suspended. An open
// latch is not awaited, since its signal has already gone out and would not come again.
QCoro::Task<void> waitFor(QPointer<Latch> latch) {
    if (latch && !latch->isOpen())
        co_await qCoro(latch.data(), &Latch::opened);
    // The pointer is tested again because the latch may have been deleted during the wait. An
    // empty failure text means success.
    if (latch && !latch->failure().isEmpty())
        throw RecordsException(latch->failure());
}

// Item name and category differ on purpose, Tea and Kept, so a form that fills its name from the
// wrong one shows it.
Record stored(double amount, const std::optional<QString>& note = u"Paid cash"_s) {
    return Record(u"r-1"_s, u"u-1"_s, u"sale"_s, u"Tea"_s, u"Kept"_s, amount, note,
                  QDateTime::currentDateTime());
}

} // namespace

// The sale and expense forms in a real sheet: the amount read as typed and pasted, validation,
// the exact pre-fill of an edit, the quick chips, and saving with its busy state and failure.
class TestRecordEntrySheet : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    // Filled before the latch is awaited, so saves still pending and saves that fail are counted
    // as well.
    QList<Call> m_calls;
    // The latch has no parent, so cleanup() deletes it; the guarded pointer turns null by itself
    // if it goes earlier.
    QPointer<Latch> m_latch;

    // Returns the form, not the sheet around it, or null when no sheet was opened or its content
    // is of another type.
    RecordEntrySheet* open(Kind kind, std::optional<Record> existing = std::nullopt) {
        // The latch is looked up when a save starts, not when the sheet opens, so a replacement
        // counts for every save made after it.
        RecordEntrySheet::Submit submit = [this](QString name, double amount, std::optional<QString> note) {
            m_calls.append({name, amount, note});
            return waitFor(m_latch);
        };
        BottomSheet* sheet =
            RecordEntrySheet::open(m_window.get(), kind, std::move(existing), std::move(submit));
        return sheet ? qobject_cast<RecordEntrySheet*>(sheet->content()) : nullptr;
    }

    static QLineEdit* line(RecordEntrySheet* sheet, const QString& name) {
        return sheet->findChild<QLineEdit*>(name);
    }
    // A field's message is in a label named after it, such as sheetAmountError for sheetAmount. A
    // hidden label counts as no message, even if it still holds text.
    static QString error(RecordEntrySheet* sheet, const QString& name) {
        const QLabel* label = sheet->findChild<QLabel*>(name + u"Error"_s);
        return label && label->isVisibleTo(sheet) ? label->text() : QString();
    }
    static void save(RecordEntrySheet* sheet) {
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
    }
    // Asks the sheet that holds the form. The form has to be alive, so tests that expect it to be
    // destroyed watch a QPointer instead.
    static bool isOpen(RecordEntrySheet* sheet) {
        BottomSheet* s = BottomSheet::of(sheet);
        return s && s->isOpen();
    }

private slots:
    void initTestCase() { LangService::reset(); }

    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 860);
        m_window->show();
        // Mouse and keyboard events need a window that is really on screen. A failure here skips
        // the test.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_calls.clear();
        // Opened at once, so that saving succeeds without further steps in the tests that are not
        // about waiting.
        m_latch = new Latch;
        m_latch->open();
    }

    // Runs after failed tests too. The window takes its open sheets with it, and the last line
    // carries out deletions that were only requested, such as that of a replaced latch.
    void cleanup() {
        delete m_latch.data();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fieldText_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addRow("two decimals") << 250.75 << u"250.75"_s;
        QTest::addRow("one decimal") << 99.5 << u"99.5"_s;
        QTest::addRow("whole") << 100.0 << u"100"_s;
        QTest::addRow("cents") << 0.05 << u"0.05"_s;
        QTest::addRow("large") << 12345678.9 << u"12345678.9"_s;
        // The sum is slightly more than 0.3 in binary floating point, yet the field must show the
        // rounded cents.
        QTest::addRow("float noise") << 0.1 + 0.2 << u"0.3"_s;
    }

    void fieldText() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(AmountValidator::fieldText(amount), text);
        // What the field opens with reads back as the same amount, in any locale.
        for (const QString& locale : {u"en_IN"_s, u"de_DE"_s, u"fr_FR"_s, u"ar_EG"_s}) {
            // These locales disagree on the decimal sign: in de_DE the point groups thousands, and
            // still "250.75" must be read as 25075 cents and not as a larger number.
            const std::optional<Money> read = AmountValidator::read(text, QLocale(locale));
            QVERIFY2(read, qPrintable(locale));
            // Compared in whole cents, so the noise in 0.1 + 0.2 does not matter: both sides are
            // 30.
            QCOMPARE(read->cents(), Money::fromAmount(amount).cents());
        }
    }

    // What is typed or pasted stays as it is, and saving reads it in the user's number locale, then
    // the C locale.
    void amountIsReadAsTyped_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("steps"); // "type:<keys>" or "paste:<text>"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("sent"); // 0 when refused
        QTest::addColumn<QString>("amountError");
        // The messages are looked up here because the data function runs after initTestCase(),
        // when the language service has been reset.
        const QString invalid = LangService::t(u"error_invalid_amount"_s);
        const QString tooLarge = LangService::t(u"error_amount_too_large"_s);
        QTest::addRow("keys 1 2 , 5 in Germany")
            << u"de_DE"_s << QStringList{u"type:12,5"_s} << u"12,5"_s << 12.5 << QString();
        QTest::addRow("paste 39,99 in France")
            << u"fr_FR"_s << QStringList{u"paste:39,99"_s} << u"39,99"_s << 39.99 << QString();
        // A point followed by one digit is no German grouping, so the text falls through to the C
        // locale and gives 12.5.
        QTest::addRow("C point in Germany")
            << u"de_DE"_s << QStringList{u"type:12.5"_s} << u"12.5"_s << 12.5 << QString();
        // In India the comma groups digits, and one digit after it is not a valid group. The C
        // locale does not accept it either, so the amount is refused instead of being taken as
        // 125.
        QTest::addRow("keys 1 2 , 5 in India")
            << u"en_IN"_s << QStringList{u"type:12,5"_s} << u"12,5"_s << 0.0 << invalid;
        QTest::addRow("Indian grouping")
            << u"en_IN"_s << QStringList{u"paste:1,250.75"_s} << u"1,250.75"_s << 1250.75 << QString();
        QTest::addRow("a minus is kept and refused")
            << u"en_IN"_s << QStringList{u"type:-40"_s} << u"-40"_s << 0.0 << invalid;
        QTest::addRow("third decimal is kept and refused")
            << u"en_IN"_s << QStringList{u"type:12.345"_s} << u"12.345"_s << 0.0 << invalid;
        // The paste lands at the cursor, behind the 4, and the field joins both into 45.67.
        QTest::addRow("paste after digits")
            << u"en_IN"_s << QStringList{u"type:4"_s, u"paste:5.67"_s} << u"45.67"_s << 45.67 << QString();
        QTest::addRow("beyond the bound") << u"en_IN"_s << QStringList{u"paste:99999999999999999999.99"_s}
                                          << u"99999999999999999999.99"_s << 0.0 << tooLarge;
        // The bound itself, 10 to the power of 12, is still accepted; the validation test below
        // adds a cent to it and is refused.
        QTest::addRow("at the bound")
            << u"en_IN"_s << QStringList{u"type:1000000000000"_s} << u"1000000000000"_s << 1e12 << QString();
    }

    void amountIsReadAsTyped() {
        QFETCH(QString, locale);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(double, sent);
        QFETCH(QString, amountError);
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        // The notifier is shared by the whole program, so only the number locale is replaced and
        // the other preferences are kept.
        notifier.update(before.withCurrencyLocale(locale));
        // A failed check returns early, and the guard puts the old preferences back in that case
        // too. Without it the locale would leak into later tests.
        const auto restore = qScopeGuard([&] { notifier.update(before); });
        RecordEntrySheet* sheet = open(Kind::Sale);
        QVERIFY(sheet);
        QTest::keyClicks(line(sheet, u"sheetName"_s), u"Tea"_s);
        QLineEdit* amount = line(sheet, u"sheetAmount"_s);
        amount->setFocus();
        for (const QString& step : steps) {
            // Takes everything after the first colon: "type:12,5" gives "12,5".
            const QString value = step.section(u':', 1);
            if (step.startsWith(u"type:"_s)) {
                QTest::keyClicks(amount, value);
            } else {
                // Goes through the real clipboard, so the field handles the text as one insertion
                // instead of separate keys.
                QGuiApplication::clipboard()->setText(value);
                amount->paste();
            }
        }
        // Checked before saving: the field neither reformats nor drops what was entered, even
        // where it will be refused.
        QCOMPARE(amount->text(), shown);
        save(sheet);
        QCOMPARE(error(sheet, u"sheetAmount"_s), amountError);
        // The click calls submit directly, so the count can be compared without waiting. A refused
        // amount must not reach it at all.
        QCOMPARE(m_calls.size(), amountError.isEmpty() ? 1 : 0);
        // The refused rows make no call, and reading the first entry of an empty list would abort
        // the run.
        if (!m_calls.isEmpty())
            QCOMPARE(m_calls.at(0).amount, sent);
    }

    void validationShowsItsMessagesOnSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("amountError");
        const QString required = LangService::t(u"common_required"_s);
        const QString invalid = LangService::t(u"error_invalid_amount"_s);
        QTest::addRow("both empty") << QString() << QString() << required << required;
        // A name of blanks only is treated like an empty one.
        QTest::addRow("blank name") << u"   "_s << u"5"_s << required << QString();
        // A zero is something typed, so it is called invalid and not missing.
        QTest::addRow("zero") << u"Tea"_s << u"0"_s << QString() << invalid;
        QTest::addRow("zero cents") << u"Tea"_s << u"0.00"_s << QString() << invalid;
        QTest::addRow("point alone") << u"Tea"_s << u"."_s << QString() << invalid;
        QTest::addRow("beyond any amount") << u"Tea"_s << u"99999999999999999999"_s << QString()
                                           << LangService::t(u"error_amount_too_large"_s);
        // The money unit's field bound: two of these would not fit in a sum of cents.
        QTest::addRow("past the field bound")
            << u"Tea"_s << u"60000000000000000"_s << QString() << LangService::t(u"error_amount_too_large"_s);
        // One cent above the accepted maximum, so a comparison that rounds to whole units would
        // let it through.
        QTest::addRow("a cent past the bound")
            << u"Tea"_s << u"1000000000000.01"_s << QString() << LangService::t(u"error_amount_too_large"_s);
    }

    void validationShowsItsMessagesOnSave() {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, nameError);
        QFETCH(QString, amountError);
        RecordEntrySheet* sheet = open(Kind::Expense);
        // An empty string sends no keys, so the field stays as it opened.
        QTest::keyClicks(line(sheet, u"sheetName"_s), name);
        QTest::keyClicks(line(sheet, u"sheetAmount"_s), amount);
        // Nothing is checked while typing.
        QCOMPARE(error(sheet, u"sheetName"_s), QString());
        QCOMPARE(error(sheet, u"sheetAmount"_s), QString());
        save(sheet);
        QCOMPARE(error(sheet, u"sheetName"_s), nameError);
        QCOMPARE(error(sheet, u"sheetAmount"_s), amountError);
        // One bad field is enough to hold back the save, even when the other is fine.
        QVERIFY(m_calls.isEmpty());
        QVERIFY(isOpen(sheet));
        // A message stays while typing, until the next press.
        QTest::keyClicks(line(sheet, u"sheetName"_s), u"x"_s);
        // For the rows with a missing name the message is now out of date, as the field holds an
        // x, but it stays because nothing has been checked again.
        QCOMPARE(error(sheet, u"sheetName"_s), nameError);
    }

    void savesTrimmedValues_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("sent");
        QTest::addColumn<std::optional<QString>>("sentNote");
        QTest::addRow("point without decimals")
            << u"12."_s << u"  fresh  "_s << 12.0 << std::optional<QString>(u"fresh"_s);
        // A note of blanks only is sent as no note at all, not as an empty text.
        QTest::addRow("blank note is none") << u"7.5"_s << u"   "_s << 7.5 << std::optional<QString>();
    }

    void savesTrimmedValues() {
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(double, sent);
        QFETCH(std::optional<QString>, sentNote);
        RecordEntrySheet* sheet = open(Kind::Sale);
        // Turns null when the form is destroyed, which makes it safe to ask after the sheet has
        // closed.
        QPointer<RecordEntrySheet> alive(sheet);
        QTest::keyClicks(line(sheet, u"sheetName"_s), u"  Chai  "_s);
        QTest::keyClicks(line(sheet, u"sheetAmount"_s), amount);
        QTest::keyClicks(sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s), note);
        save(sheet);
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls.at(0).name, u"Chai"_s);
        QCOMPARE(m_calls.at(0).amount, sent);
        // The note loses its outer blanks as the name does, "  fresh  " becoming "fresh".
        QCOMPARE(m_calls.at(0).note, sentNote);
        // A successful save closes the sheet.
        QTRY_VERIFY(!alive);
    }

    void editOpensWithTheExactAmount_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addRow("250.75") << 250.75 << u"250.75"_s;
        QTest::addRow("99.5") << 99.5 << u"99.5"_s;
        QTest::addRow("100") << 100.0 << u"100"_s;
    }

    void editOpensWithTheExactAmount() {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        // Passing a record is what turns the form into an edit: the title, the fields and the
        // button text all follow from it.
        RecordEntrySheet* sheet = open(Kind::Sale, stored(amount));
        QCOMPARE(text(sheet, u"sheetTitle"_s), LangService::t(u"record_edit_sale"_s));
        QCOMPARE(line(sheet, u"sheetName"_s)->text(), u"Tea"_s);
        QCOMPARE(line(sheet, u"sheetAmount"_s)->text(), shown);
        QCOMPARE(sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s)->toPlainText(), u"Paid cash"_s);
        QCOMPARE(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s)->text(),
                 LangService::t(u"common_save_changes"_s));
        // Changing only the note sends the stored amount back unchanged.
        auto* note = sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s);
        note->selectAll();
        QTest::keyClicks(note, u"Paid by card"_s);
        save(sheet);
        QCOMPARE(m_calls.size(), 1);
        // The amount was never touched, so this checks the way from number to field text and back.
        QCOMPARE(m_calls.at(0).amount, amount);
        QCOMPARE(m_calls.at(0).note, std::optional<QString>(u"Paid by card"_s));
    }

    void editOfAnExpenseFillsItsCategory() {
        // The item name is a decoy: an expense is named by its category, so the field must show
        // Rent.
        const Record expense(u"r-2"_s, u"u-1"_s, u"expense"_s, u"Ignored"_s, u"Rent"_s, 1200, std::nullopt,
                             QDateTime::currentDateTime());
        RecordEntrySheet* sheet = open(Kind::Expense, expense);
        QCOMPARE(text(sheet, u"sheetTitle"_s), LangService::t(u"record_edit_expense"_s));
        QCOMPARE(line(sheet, u"sheetName"_s)->text(), u"Rent"_s);
        // A record without a note opens with an empty field.
        QCOMPARE(sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s)->toPlainText(), QString());
    }

    void chipsFillTheNameAndShowTheMatch() {
        RecordEntrySheet* sheet = open(Kind::Expense);
        QCOMPARE(text(sheet, u"sheetTitle"_s), LangService::t(u"record_add_expense"_s));
        QLineEdit* name = line(sheet, u"sheetName"_s);
        QTest::keyClicks(name, u"something typed"_s);
        // The number in the object name counts from 0, so this is the second chip.
        auto* transport = sheet->findChild<RecordChip*>(u"quickChip_1"_s);
        QCOMPARE(transport->text(), u"🚗 "_s + LangService::t(u"record_chip_transport"_s));
        QVERIFY(!transport->isSelected());
        QTest::mouseClick(transport, Qt::LeftButton);
        // The chip replaces the typed text instead of adding to it.
        QCOMPARE(name->text(), LangService::t(u"record_chip_transport"_s));
        QVERIFY(transport->isSelected());
        // Typing alone does not change the selection.
        QTest::keyClicks(name, u"!"_s);
        QVERIFY(transport->isSelected());
        // Only one chip is selected at a time, so choosing another has to clear the first.
        QTest::mouseClick(sheet->findChild<RecordChip*>(u"quickChip_4"_s), Qt::LeftButton);
        QVERIFY(!transport->isSelected());
        QVERIFY(sheet->findChild<RecordChip*>(u"quickChip_4"_s)->isSelected());

        // A sale's fourth chip: fork and knife with plate, emoji presentation.
        const QList<RecordEntrySheet::QuickChip> sale = RecordEntrySheet::quickChips(Kind::Sale);
        // The second code point only asks for the colour form of the symbol. Without it the
        // strings differ, although they may look alike.
        QCOMPARE(sale.at(3).emoji, QString(u"\U0001F37D\uFE0F"_s));
        QCOMPARE(sale.at(3).labelKey, u"record_chip_food"_s);
    }

    void busyWhileSavingAndAFailureKeepsTheForm() {
        // The latch from init() is already open and would let the save finish at once, so a closed
        // one takes its place before the form is saved.
        m_latch->deleteLater();
        m_latch = new Latch;
        RecordEntrySheet* sheet = open(Kind::Sale);
        QTest::keyClicks(line(sheet, u"sheetName"_s), u"Tea"_s);
        QTest::keyClicks(line(sheet, u"sheetAmount"_s), u"5"_s);
        auto* button = sheet->findChild<QPushButton*>(u"sheetSaveButton"_s);
        save(sheet);
        // The save is suspended at the closed latch when the click returns, so the busy state can
        // be checked right away.
        QVERIFY(sheet->isSaving());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->text().isEmpty());
        QVERIFY(sheet->findChild<QWidget*>(u"sheetSaveSpinner"_s)->isVisible());
        // A second press does nothing.
        save(sheet);
        // Calls the button directly, a second way in besides the mouse; a disabled button ignores
        // both.
        button->click();
        QCOMPARE(m_calls.size(), 1);

        // Ends the wait with an error: the suspended save throws, and the form has to catch it and
        // recover.
        m_latch->open(RecordsService::notAuthenticatedMessage);
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(isOpen(sheet));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), LangService::t(u"record_save_sale"_s));
        // What was typed is still there, so the user can try again without filling in the form
        // anew.
        QCOMPARE(line(sheet, u"sheetName"_s)->text(), u"Tea"_s);
        const SnackBar* bar = SnackBar::current(m_window.get());
        QVERIFY(bar);
        QCOMPARE(bar->text(), u"Exception: User not authenticated"_s);
        // The kind is stored as a property on the bar and tells this message from others that
        // could have the same text.
        QCOMPARE(bar->property("recordsSnackKind").toString(), u"sheetError"_s);
    }

    void closeButtonSavesNothing() {
        RecordEntrySheet* sheet = open(Kind::Sale);
        QPointer<RecordEntrySheet> alive(sheet);
        QTest::keyClicks(line(sheet, u"sheetName"_s), u"Tea"_s);
        QTest::keyClicks(line(sheet, u"sheetAmount"_s), u"5"_s);
        QTest::mouseClick(sheet->findChild<QToolButton*>(u"sheetClose"_s), Qt::LeftButton);
        // What was typed is thrown away only once the user says so.
        QMessageBox* question = discardQuestion();
        QVERIFY(question);
        QTest::mouseClick(question->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
        // The form is destroyed some time after the answer, so its end is polled.
        QTRY_VERIFY(!alive);
        QVERIFY(m_calls.isEmpty());
    }

    // Esc, a click outside and the close button ask before typed input is lost; with nothing typed
    // (or an edit left as it opened) they close at once.
    void leavingAsksWhileSomethingIsTyped_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed"); // into the note; empty: nothing typed
        QTest::addRow("Esc, typed") << u"esc"_s << false << u"lunch"_s;
        QTest::addRow("Esc, nothing typed") << u"esc"_s << false << QString();
        QTest::addRow("outside, typed") << u"outside"_s << false << u"lunch"_s;
        QTest::addRow("outside, nothing typed") << u"outside"_s << false << QString();
        QTest::addRow("close button, nothing typed") << u"close"_s << false << QString();
        // The text is added to the stored note, giving "Paid cash more", which differs from what
        // the form opened with.
        QTest::addRow("Esc, edit changed") << u"esc"_s << true << u" more"_s;
        // The fields are filled here but unchanged, so having text in them is not enough to bring
        // up the question.
        QTest::addRow("Esc, edit untouched") << u"esc"_s << true << QString();
    }
    void leavingAsksWhileSomethingIsTyped() {
        QFETCH(QString, gesture);
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        // The edit starts with an amount and a note already in place, while the other form starts
        // empty.
        RecordEntrySheet* sheet = editing ? open(Kind::Expense, stored(250.75)) : open(Kind::Expense);
        QPointer<RecordEntrySheet> alive(sheet);
        // The click outside goes to the sheet widget itself, near its top left corner and away
        // from the form.
        QPointer<BottomSheet> holder(BottomSheet::of(sheet));
        auto* note = sheet->findChild<QPlainTextEdit*>(u"sheetNote"_s);
        if (!typed.isEmpty()) {
            // Puts the cursor behind a note that is already there, so the typed text ends up last,
            // as the later check expects.
            note->moveCursor(QTextCursor::End);
            QTest::keyClicks(note, typed);
        }
        // Kept as a lambda because the same gesture is made twice: once to refuse the question and
        // once to accept it.
        const auto leave = [&] {
            if (gesture == u"esc"_s)
                QTest::keyClick(line(sheet, u"sheetName"_s), Qt::Key_Escape);
            else if (gesture == u"outside"_s)
                QTest::mouseClick(holder.data(), Qt::LeftButton, {}, QPoint(10, 10));
            else
                QTest::mouseClick(sheet->findChild<QToolButton*>(u"sheetClose"_s), Qt::LeftButton);
        };
        leave();
        // With nothing to lose the question must not appear, and the form goes away without an
        // answer.
        if (typed.isEmpty()) {
            QVERIFY(!discardQuestion());
            QTRY_VERIFY(!alive);
            return;
        }
        QMessageBox* question = discardQuestion();
        QVERIFY(question);
        QCOMPARE(question->text(), LangService::t(u"common_discard_text"_s));
        QTest::mouseClick(question->findChild<QPushButton*>(u"dialogCancel"_s), Qt::LeftButton);
        // Clears the answered dialog away if its deletion is still pending, and would also destroy
        // a form that had wrongly been closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pointer is tested first, because isOpen() must not be handed a destroyed form.
        QVERIFY(alive && isOpen(sheet));
        QVERIFY(note->toPlainText().endsWith(typed));

        // Refusing once is not remembered: the same gesture has to ask again.
        leave();
        question = discardQuestion();
        QVERIFY(question);
        QTest::mouseClick(question->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        QVERIFY(m_calls.isEmpty());
    }

private:
    // The open question whether to throw typed input away, or null.
    QMessageBox* discardQuestion() const {
        // A dialog that was answered can remain a child of the window until it is deleted, so only
        // a visible one counts.
        for (QMessageBox* box : m_window->findChildren<QMessageBox*>(u"confirmDialog"_s)) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    // A missing label gives an empty text, so a comparison with a real title fails instead of
    // crashing.
    static QString text(const QWidget* root, const QString& name) {
        const QLabel* label = root->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }
};

// The classes with Q_OBJECT, Latch among them, are defined in this source file, so their generated
// code is included after them.
QTEST_MAIN(TestRecordEntrySheet)
#include "tst_record_entry_sheet.moc"
