/*
 * Works the security page's PIN sheet, switches and remove dialog, and checks after each step both
 * what is shown and what the preferences file holds. openPage() hands the page its preferences and
 * a manual clock, and openSheet() brings up the PIN sheet. A PIN is entered twice with a pause
 * between: tapDigits(), pause(), then the digits again. The confirmation does not start until the
 * clock has been advanced. Saving and closing finish later, so their outcome is awaited with the
 * QTRY macros, while entry and switches are compared at once.
 */
#include "Pages/settings/settings_security_page.h"
#include "Pages/settings/settings_security_pin_sheet.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "services/settings/security_settings.h"
#include "support/await_task.h"
#include "support/manual_clock.h"

#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The security page driven through its widgets on a preferences file of its own, with the PIN
// sheet's pause on a manual clock.
class TestSettingsSecurityPage : public QObject {
    Q_OBJECT

private slots:
    // The language is loaded once for the whole run, as no test here changes it.
    void initTestCase() {
        Navigator::setAnimationsEnabled(false);
        LangService::reset();
        await(LangService::load(u"en"_s));
    }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
    }
    // The page keeps a pointer to the preferences, so it goes first, followed by the objects it
    // left to deleteLater(). The folder goes last, since the file lies in it.
    void cleanup() {
        m_page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_prefs.reset();
        m_dir.reset();
    }

    void lockWithoutAPinIsRefused();
    void pinRoundTripFromKeypadAndKeyboard();
    void confirmationIsComparedWithTheFirstEntry();
    void removingThePinKeepsBiometric();
    void failedWritesShowNoSuccess();

private:
    // The preferences are a parameter so that a test can hand in a file that cannot be written.
    void openPage(DevicePreferences* preferences) {
        m_page =
            std::make_unique<SettingsSecurityPage>(preferences, SecuritySettings::Cost::Minimal, m_clock);
        m_page->resize(420, 800);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    // Goes the way the page offers: the set button while there is no PIN, the change button once
    // there is one. The result is null if no sheet came up.
    SettingsSecurityPinSheet* openSheet() {
        QPushButton* set = m_page->findChild<QPushButton*>(u"secSetPin"_s);
        if (set && set->isVisible())
            set->click();
        else
            m_page->findChild<QPushButton*>(u"secChangePin"_s)->click();
        return m_page->pinSheet() ? qobject_cast<SettingsSecurityPinSheet*>(m_page->pinSheet()->content())
                                  : nullptr;
    }
    // Each digit has its own button, named "secPinKey" plus the digit, so "0123" clicks secPinKey0
    // to secPinKey3 in turn.
    static void tapDigits(SettingsSecurityPinSheet* sheet, const QString& digits) {
        for (const QChar digit : digits)
            sheet->findChild<QPushButton*>(u"secPinKey"_s + digit)->click();
    }
    // Moves the clock by exactly the sheet's pause, so the step to the confirmation happens
    // without real waiting.
    void pause() { m_clock.advance(std::chrono::milliseconds(SettingsSecurityPinSheet::kPauseMs)); }
    QString snackText() const {
        const SnackBar* bar = SnackBar::current(m_page.get());
        return bar ? bar->text() : QString();
    }

    // Declared first and so destroyed last, after the page that was given it. It is not set back
    // between tests; only the distance it is moved counts.
    ManualClock m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<SettingsSecurityPage> m_page;
};

void TestSettingsSecurityPage::lockWithoutAPinIsRefused() {
    openPage(m_prefs.get());
    auto* lock = m_page->findChild<QCheckBox*>(u"secAppLockSwitch"_s);
    QVERIFY(lock);
    QVERIFY(!lock->isChecked());
    QVERIFY(m_page->findChild<QPushButton*>(u"secSetPin"_s)->isVisible());
    lock->click();
    // The switch springs back, and the key is absent from the file altogether: a refusal writes
    // nothing, not even "off".
    QVERIFY(!lock->isChecked());
    QCOMPARE(snackText(), u"Set a PIN first"_s);
    QVERIFY(!m_prefs->contains(SecuritySettings::kAppLockKey));

    // Biometric needs no PIN.
    auto* biometric = m_page->findChild<QCheckBox*>(u"secBiometricSwitch"_s);
    biometric->click();
    QVERIFY(biometric->isChecked());
    QVERIFY(m_prefs->boolean(SecuritySettings::kBiometricKey));
}

void TestSettingsSecurityPage::pinRoundTripFromKeypadAndKeyboard() {
    openPage(m_prefs.get());
    SettingsSecurityPinSheet* sheet = openSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QLabel*>(u"secPinTitle"_s)->text(), u"Set a 4-digit PIN"_s);
    // The leading zero matters: a PIN kept as a number would lose it and come out as 123.
    tapDigits(sheet, u"0123"_s);
    QCOMPARE(sheet->enteredDigits(), 4);
    // Four digits alone do not move the sheet on; it stays at the first step until the pause has
    // passed.
    QVERIFY(!sheet->isConfirming());
    pause();
    QVERIFY(sheet->isConfirming());
    QCOMPARE(sheet->findChild<QLabel*>(u"secPinTitle"_s)->text(), u"Confirm your PIN"_s);
    // The confirmation typed on the keyboard, with a slip taken back.
    QTest::keyClicks(sheet, u"019"_s);
    QTest::keyClick(sheet, Qt::Key_Backspace);
    // Three typed and one taken back leaves "01"; the "23" that follows completes "0123".
    QCOMPARE(sheet->enteredDigits(), 2);
    QTest::keyClicks(sheet, u"23"_s);

    QTRY_COMPARE(snackText(), u"PIN set successfully ✓"_s);
    QTRY_VERIFY(!m_page->pinSheet());
    const QString stored = m_prefs->string(SecuritySettings::kPinKey);
    QVERIFY(!stored.isEmpty());
    // The file must not hold the digits in readable form; the PIN can only be checked through
    // verifyPin().
    QVERIFY(!stored.contains(u"0123"_s));
    QVERIFY(SecuritySettings::verifyPin(stored, u"0123"_s));
    // The same digits in another order must fail, so the check covers position and not just which
    // digits occur.
    QVERIFY(!SecuritySettings::verifyPin(stored, u"1230"_s));
    QVERIFY(m_page->findChild<QPushButton*>(u"secChangePin"_s)->isVisible());
    QVERIFY(!m_page->findChild<QPushButton*>(u"secSetPin"_s)->isVisible());

    // Changing it stores a new salt and hash; the lock can now be turned on.
    sheet = openSheet();
    QVERIFY(sheet);
    tapDigits(sheet, u"0123"_s);
    pause();
    tapDigits(sheet, u"0123"_s);
    // The same PIN is set again, so the stored text can differ only through the new salt.
    // Comparing stored texts is therefore no way to tell whether two PINs are equal.
    QTRY_VERIFY(m_prefs->string(SecuritySettings::kPinKey) != stored);
    QTRY_VERIFY(!m_page->pinSheet());
    auto* lock = m_page->findChild<QCheckBox*>(u"secAppLockSwitch"_s);
    lock->click();
    QVERIFY(lock->isChecked());
    QVERIFY(m_prefs->boolean(SecuritySettings::kAppLockKey));
}

void TestSettingsSecurityPage::confirmationIsComparedWithTheFirstEntry() {
    openPage(m_prefs.get());
    SettingsSecurityPinSheet* sheet = openSheet();
    QVERIFY(sheet);
    tapDigits(sheet, u"1234"_s);
    // Digits during the pause are dropped, from the keypad and the keyboard alike.
    tapDigits(sheet, u"5"_s);
    QTest::keyClicks(sheet, u"6"_s);
    // Still four: the extra 5 and 6 were neither added nor kept for the confirmation, which starts
    // at zero below.
    QCOMPARE(sheet->enteredDigits(), 4);
    pause();
    QVERIFY(sheet->isConfirming());
    QCOMPARE(sheet->enteredDigits(), 0);

    // Shares its first two digits with "1234", so a comparison of only the beginning would be
    // caught.
    tapDigits(sheet, u"1256"_s);
    QCOMPARE(sheet->error(), u"PINs do not match. Try again."_s);
    QVERIFY(sheet->findChild<QLabel*>(u"secPinError"_s)->isVisible());
    // A mismatch empties the entry but stays at the confirmation, so the first PIN need not be
    // typed again.
    QVERIFY(sheet->isConfirming());
    QCOMPARE(sheet->enteredDigits(), 0);
    QVERIFY(!m_prefs->contains(SecuritySettings::kPinKey));

    // The next digit clears the message; the same first entry still matches.
    tapDigits(sheet, u"1"_s);
    QVERIFY(sheet->error().isEmpty());
    // The "1" that cleared the message counts as a digit, so these three complete "1234".
    tapDigits(sheet, u"234"_s);
    QTRY_VERIFY(m_prefs->contains(SecuritySettings::kPinKey));
    QVERIFY(SecuritySettings::verifyPin(m_prefs->string(SecuritySettings::kPinKey), u"1234"_s));

    // A sheet dismissed halfway stores nothing and its pause does nothing afterwards.
    const QString kept = m_prefs->string(SecuritySettings::kPinKey);
    // The first sheet has to be gone before another is opened, or openSheet() could return the old
    // one.
    QTRY_VERIFY(!m_page->pinSheet());
    sheet = openSheet();
    QVERIFY(sheet);
    // All four digits are entered, so the pause is already running when the sheet is dismissed.
    // Moving the clock afterwards would set off anything still waiting on it.
    tapDigits(sheet, u"9999"_s);
    m_page->pinSheet()->dismiss();
    QTRY_VERIFY(!m_page->pinSheet());
    pause();
    QCOMPARE(m_prefs->string(SecuritySettings::kPinKey), kept);
}

void TestSettingsSecurityPage::removingThePinKeepsBiometric() {
    SecuritySettings settings(*m_prefs, SecuritySettings::Cost::Minimal);
    // The PIN is awaited first because the lock is refused without one. All three settings are in
    // the file before the page opens and reads them.
    QVERIFY(await(settings.setPin(u"4321"_s)));
    QCOMPARE(settings.setAppLock(true), SecuritySettings::LockResult::Stored);
    QVERIFY(settings.setBiometric(true));
    openPage(m_prefs.get());
    QVERIFY(m_page->findChild<QCheckBox*>(u"secAppLockSwitch"_s)->isChecked());

    m_page->findChild<QPushButton*>(u"secRemovePin"_s)->click();
    QMessageBox* question = nullptr;
    // The dialog appears some time after the click, so each try looks it up again. The inner
    // parentheses mark the assignment as intended.
    QTRY_VERIFY((question = m_page->findChild<QMessageBox*>(u"confirmDialog"_s)) && question->isVisible());
    QCOMPARE(question->text(), u"Are you sure you want to remove your PIN?"_s);
    // Cancel keeps everything.
    question->findChild<QAbstractButton*>(u"dialogCancel"_s)->click();
    QTRY_VERIFY(!m_page->findChild<QMessageBox*>(u"confirmDialog"_s) ||
                !m_page->findChild<QMessageBox*>(u"confirmDialog"_s)->isVisible());
    QVERIFY(m_prefs->contains(SecuritySettings::kPinKey));
    // Deletes the cancelled dialog now. The next one has the same object name, and findChild()
    // could otherwise return the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    m_page->findChild<QPushButton*>(u"secRemovePin"_s)->click();
    QTRY_VERIFY((question = m_page->findChild<QMessageBox*>(u"confirmDialog"_s)) && question->isVisible());
    question->findChild<QAbstractButton*>(u"dialogConfirm"_s)->click();
    QTRY_COMPARE(snackText(), u"PIN removed"_s);
    QVERIFY(!m_prefs->contains(SecuritySettings::kPinKey));
    // True is passed as the fallback, so a missing key would fail here: removing the PIN has to
    // store the lock as off.
    QVERIFY(!m_prefs->boolean(SecuritySettings::kAppLockKey, true));
    QVERIFY(m_prefs->boolean(SecuritySettings::kBiometricKey));
    QVERIFY(!m_page->findChild<QCheckBox*>(u"secAppLockSwitch"_s)->isChecked());
    QVERIFY(m_page->findChild<QCheckBox*>(u"secBiometricSwitch"_s)->isChecked());
    QVERIFY(m_page->findChild<QPushButton*>(u"secSetPin"_s)->isVisible());
}

void TestSettingsSecurityPage::failedWritesShowNoSuccess() {
    // A folder where the file should be: nothing reaches it.
    const QString path = m_dir->filePath(u"blocked.ini"_s);
    QVERIFY(QDir().mkpath(path));
    DevicePreferences blocked(path);
    openPage(&blocked);

    SettingsSecurityPinSheet* sheet = openSheet();
    QVERIFY(sheet);
    tapDigits(sheet, u"2468"_s);
    pause();
    // Both entries match, so the sheet itself has nothing to object to and only the write can
    // fail.
    tapDigits(sheet, u"2468"_s);
    QTRY_COMPARE(snackText(), u"Could not save this setting on your device."_s);
    // The set button is still offered, so the page goes by what was stored and not by what was
    // entered.
    QVERIFY(m_page->findChild<QPushButton*>(u"secSetPin"_s)->isVisible());

    auto* biometric = m_page->findChild<QCheckBox*>(u"secBiometricSwitch"_s);
    biometric->click();
    // The switch goes back when its write fails, so it never shows a state the file does not have.
    QVERIFY(!biometric->isChecked());
    QCOMPARE(snackText(), u"Could not save this setting on your device."_s);
}

QTEST_MAIN(TestSettingsSecurityPage)
#include "tst_settings_security_page.moc"
