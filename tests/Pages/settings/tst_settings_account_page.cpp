/*
 * Drives the account settings page through its widgets and checks what it shows against what the
 * store then holds. The first class gets a new store and a signed-up user for each test row, opens
 * the page on a Navigator and covers the profile, password, deletion, sign-out and Arabic layout.
 * The second uses a store whose answers can be made to fail or wait, to see the page between a
 * request and its answer. Widgets are found by object name, and both classes read messages through
 * the helpers at the top.
 */
#include "Pages/settings/settings_account_page.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kEmail = u"esi@example.com"_s;
const QString kPassword = u"secret-123"_s;

// No snack bar gives an empty string, so an empty expected text in the tables below stands for no
// message shown.
QString snackText(const QWidget* page) {
    const SnackBar* snack = SnackBar::current(page);
    return snack ? snack->text() : QString();
}

QString shownMessage(const QWidget* page, const QString& name) {
    // isVisibleTo(page) looks only at hiding within the page. A hidden label counts as no message
    // even if it still holds text, and so does a missing one.
    const auto* label = page->findChild<QLabel*>(name);
    return label && label->isVisibleTo(page) ? label->text() : QString();
}

QString t(const QString& key) {
    return LangService::t(key);
}

QJsonObject usersRow(const QString& id) {
    // Reads the table without going through the page. With no matching row the result is an empty
    // object, and a name or phone taken from it is an empty string.
    return await(supabase().from(u"users"_s).select(u"name, phone"_s).eq(u"id"_s, id).maybeSingle().execute())
        .toObject();
}

} // namespace

// The account page driven offscreen over a fresh store.
class TestSettingsAccountPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<Navigator> m_nav;
    QString m_userId;

    // A navigator with a page below and the account page on top, its profile in.
    SettingsAccountPage* openPage() {
        // Assigning a new navigator destroys the previous one, so a page from an earlier call must
        // not be used after a second call.
        m_nav = std::make_unique<Navigator>();
        m_nav->registerRoute(u"/Login"_s, [](const QVariant&) {
            auto* login = new QLabel(u"login"_s);
            login->setObjectName(u"loginStandIn"_s);
            return login;
        });
        m_nav->push(new QWidget, Navigator::Transition::None);
        auto* page = new SettingsAccountPage;
        m_nav->push(page, Navigator::Transition::None);
        m_nav->resize(420, 900);
        m_nav->show();
        // QTRY_COMPARE returns without a value when it fails, which would not compile in this
        // function; the lambda takes that return. The page is handed back even then, with the
        // failure already recorded.
        [&] { QTRY_COMPARE(page->body(), SettingsAccountPage::Body::Content); }();
        return page;
    }

    // A failed check here, as in click() and verify(), ends only the helper: the calling test goes
    // on. Comparing after typing catches a field that drops or alters keys.
    void type(QWidget* page, const QString& name, const QString& text) {
        auto* edit = page->findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->clear();
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }

    static void click(QWidget* page, const QString& name) {
        auto* button = page->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Comes back on either answer, right or wrong; the caller has to look at isVerified() or the
    // snack bar for the outcome.
    void verify(SettingsAccountPage* page, const QString& password) {
        type(page, u"accountCurrentPassword"_s, password);
        click(page, u"accountVerify"_s);
        QTRY_VERIFY(!page->isBusy());
    }

    // Takes away the profile row while the user stays signed in. It has to run before openPage()
    // for the page to load without a profile.
    void removeUsersRow() {
        m_store->backend().store().runBlocking(
            [&](StoreConnection& c) { c.exec(u"DELETE FROM users WHERE id = ?"_s, {m_userId}); });
    }

private slots:
    // Qt Test calls a data function before init(), and the tables below call t() for their
    // expected texts, so the language must be loaded here already for the first of them.
    void initTestCase() {
        Navigator::setAnimationsEnabled(false);
        LangService::reset();
        await(LangService::load(u"en"_s));
    }
    // Runs before every data row, so no row sees what an earlier one wrote. It also puts English
    // back after a test that loaded another language.
    void init() {
        LangService::reset();
        await(LangService::load(u"en"_s));
        m_store = std::make_unique<TestBackend>();
        m_userId = m_store->signUp(kEmail, kPassword, u"Esi Boateng"_s);
    }
    void cleanup() {
        // The navigator goes while the store still exists, the reverse of the order in which they
        // were made.
        m_nav.reset();
        m_store.reset();
    }

    // The profile fills the page; name and phone are kept in one write and read back.
    void profileSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QString>("fieldMessage");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("storedName");
        QTest::addRow("saved trimmed")
            << u"  Kofi Mensah "_s << true << QString() << t(u"account_name_updated"_s) << u"Kofi Mensah"_s;
        QTest::addRow("blank refused")
            << u"   "_s << true << t(u"account_required"_s) << QString() << u"Esi Boateng"_s;
        // With the users row deleted the save finds nothing to change. That must come out as an
        // error, and the name read back afterwards is empty.
        QTest::addRow("no row changed")
            << u"Kofi"_s << false << QString() << AuthException(Auth_Services::noProfileMessage).toString()
            << QString();
    }
    void profileSave() {
        QFETCH(QString, name);
        QFETCH(bool, withRow);
        QFETCH(QString, fieldMessage);
        QFETCH(QString, snack);
        QFETCH(QString, storedName);
        if (!withRow)
            removeUsersRow();
        SettingsAccountPage* page = openPage();
        QCOMPARE(page->findChild<QLineEdit*>(u"accountName"_s)->text(),
                 withRow ? u"Esi Boateng"_s : QString());
        QCOMPARE(page->findChild<QLabel*>(u"accountEmail"_s)->text(), kEmail);

        type(page, u"accountName"_s, name);
        type(page, u"accountPhone"_s, u" +255 700 000 001"_s);
        click(page, u"accountSaveProfile"_s);
        QTRY_VERIFY(!page->isBusy());
        QTRY_COMPARE(snackText(page), snack);
        QCOMPARE(shownMessage(page, u"accountNameError"_s), fieldMessage);
        // The field keeps the text exactly as typed, blanks included, even when the trimmed name
        // was stored.
        QCOMPARE(page->findChild<QLineEdit*>(u"accountName"_s)->text(), name);
        QCOMPARE(usersRow(m_userId).value(u"name"_s).toString(), storedName);
        if (snack != t(u"account_name_updated"_s))
            return;

        // The phone is stored and comes back on the next visit.
        QCOMPARE(usersRow(m_userId).value(u"phone"_s).toString(), u"+255 700 000 001"_s);
        SettingsAccountPage* again = openPage();
        QCOMPARE(again->findChild<QLineEdit*>(u"accountPhone"_s)->text(), u"+255 700 000 001"_s);
    }

    // The current password is checked for the session's own account; the session stays as it
    // was whatever the answer.
    void verificationKeepsTheSession_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("snack");
        QTest::addRow("right") << kPassword << true << t(u"account_verified"_s);
        // Blanks around the password are dropped before the check, so "  secret-123 " passes as
        // "secret-123".
        QTest::addRow("right with blanks")
            << u"  "_s + kPassword + u" "_s << true << t(u"account_verified"_s);
        QTest::addRow("wrong") << u"secret-124"_s << false << t(u"account_incorrect_password"_s);
        // Blanks alone are answered as a wrong password, while the untouched field in
        // emptyCurrentPasswordSendsNothing() gets a request for input.
        QTest::addRow("blanks only") << u"   "_s << false << t(u"account_incorrect_password"_s);
    }
    void verificationKeepsTheSession() {
        QFETCH(QString, typed);
        QFETCH(bool, verified);
        QFETCH(QString, snack);
        // A copy taken before the page opens, so the comparisons below are against the old id and
        // token and not the live session.
        const AuthSession before = *supabase().auth().currentSession();
        // Watching starts before the page opens, so the zero below covers opening it as well as
        // verifying.
        QSignalSpy events(&supabase().auth(), &Auth::authStateChanged);
        SettingsAccountPage* page = openPage();
        auto* form = page->findChild<QWidget*>(u"accountPasswordForm"_s);
        QVERIFY(!form->isEnabled());

        verify(page, typed);
        QTRY_COMPARE(snackText(page), snack);
        QCOMPARE(page->isVerified(), verified);
        QCOMPARE(form->isEnabled(), verified);
        QCOMPARE(page->findChild<QWidget*>(u"accountVerifiedBadge"_s)->isVisibleTo(page), verified);
        QCOMPARE(page->findChild<QLineEdit*>(u"accountCurrentPassword"_s)->isEnabled(), !verified);
        QVERIFY(supabase().auth().currentSession());
        QCOMPARE(supabase().auth().currentSession()->user.id, before.user.id);
        QCOMPARE(supabase().auth().currentSession()->accessToken, before.accessToken);
        QCOMPARE(events.count(), 0);
        QCOMPARE(m_nav->depth(), 2);

        if (verified) {
            // The reset link asks for the current password again.
            click(page, u"accountReset"_s);
            QVERIFY(!page->isVerified());
            QCOMPARE(page->findChild<QLineEdit*>(u"accountCurrentPassword"_s)->text(), QString());
            QVERIFY(!form->isEnabled());
        }
    }

    void emptyCurrentPasswordSendsNothing() {
        SettingsAccountPage* page = openPage();
        // Nothing is waited for after this click: the page must refuse within the click itself,
        // with the message out and no work begun.
        click(page, u"accountVerify"_s);
        QCOMPARE(snackText(page), t(u"account_enter_current_password"_s));
        QVERIFY(!page->isBusy());
        // Before verification the password form takes no input.
        QVERIFY(!page->findChild<QPushButton*>(u"accountUpdatePassword"_s)->isEnabled());
        QVERIFY(!page->findChild<QLineEdit*>(u"accountNewPassword"_s)->isEnabled());
    }

    // The rules judge the new password as it is sent; the confirmation must repeat it as typed.
    void passwordChange_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("newMessage");
        QTest::addColumn<QString>("confirmMessage");
        QTest::addColumn<QString>("stored"); // empty when nothing may change
        QTest::addRow("exactly eight")
            << u"abcdefgh"_s << u"abcdefgh"_s << QString() << QString() << u"abcdefgh"_s;
        QTest::addRow("sent without blanks")
            << u"  abcdefgh "_s << u"  abcdefgh "_s << QString() << QString() << u"abcdefgh"_s;
        QTest::addRow("seven") << u"abcdefg"_s << u"abcdefg"_s << t(u"account_min_characters"_s) << QString()
                               << QString();
        // Eight characters are typed, but seven remain without the blank, one short of the
        // minimum. The confirmation matches as typed, so it has no message.
        QTest::addRow("seven and a blank")
            << u"1234567 "_s << u"1234567 "_s << t(u"account_min_characters"_s) << QString() << QString();
        // Without its blanks this is empty, so both fields report a missing value and not a short
        // one.
        QTest::addRow("eight blanks") << u"        "_s << u"        "_s << t(u"account_required"_s)
                                      << t(u"account_required"_s) << QString();
        QTest::addRow("empty") << QString() << QString() << t(u"account_required"_s)
                               << t(u"account_required"_s) << QString();
        // Without blanks both are "abcdefgh", yet the confirmation is compared with its blank and
        // fails.
        QTest::addRow("trailing blank differs") << u"abcdefgh"_s << u"abcdefgh "_s << QString()
                                                << t(u"account_passwords_no_match"_s) << QString();
    }
    void passwordChange() {
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, newMessage);
        QFETCH(QString, confirmMessage);
        QFETCH(QString, stored);
        SettingsAccountPage* page = openPage();
        verify(page, kPassword);
        QVERIFY(page->isVerified());
        type(page, u"accountNewPassword"_s, newPassword);
        type(page, u"accountConfirmPassword"_s, confirmation);
        click(page, u"accountUpdatePassword"_s);
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(shownMessage(page, u"accountNewPasswordError"_s), newMessage);
        QCOMPARE(shownMessage(page, u"accountConfirmPasswordError"_s), confirmMessage);

        // After a refusal the verification and the typed text stay for another try, and the old
        // password still signs in. A result of signIn() that is not empty is taken as success.
        if (stored.isEmpty()) {
            QVERIFY(page->isVerified());
            QCOMPARE(page->findChild<QLineEdit*>(u"accountNewPassword"_s)->text(), newPassword);
            m_store->signOut();
            QVERIFY(!m_store->signIn(kEmail, kPassword).isEmpty());
            return;
        }
        QTRY_COMPARE(snackText(page), t(u"account_password_updated"_s));
        for (const QString& name :
             {u"accountCurrentPassword"_s, u"accountNewPassword"_s, u"accountConfirmPassword"_s})
            QCOMPARE(page->findChild<QLineEdit*>(name)->text(), QString());
        // A second change needs the current password again.
        QVERIFY(!page->isVerified());
        QVERIFY(!page->findChild<QWidget*>(u"accountPasswordForm"_s)->isEnabled());
        // The new password is tried twice, in its trimmed form: on the page, and by a full sign-in
        // after the session has ended.
        verify(page, stored);
        QVERIFY(page->isVerified());
        m_store->signOut();
        QVERIFY(!m_store->signIn(kEmail, stored).isEmpty());
    }

    // The request is kept in the store before the user hears it was made; a refusal or a failed
    // write says so instead.
    void deletionRequest_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("signedOutMeanwhile");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("snack");
        QTest::addRow("confirmed") << true << false << 1 << t(u"account_deletion_requested"_s);
        QTest::addRow("cancelled") << false << false << 0 << QString();
        // The user is signed out while the dialog is open, so the page loads normally and only the
        // request itself fails.
        QTest::addRow("write fails") << true << true << 0
                                     << AuthException(Auth_Services::notLoggedInMessage).toString();
    }
    void deletionRequest() {
        QFETCH(bool, confirm);
        QFETCH(bool, signedOutMeanwhile);
        QFETCH(int, rows);
        QFETCH(QString, snack);
        SettingsAccountPage* page = openPage();
        click(page, u"accountDelete"_s);
        QDialog* dialog = nullptr;
        // The macro evaluates its expression again on each try, so the dialog is looked up until
        // it exists and is visible; the assignment leaves the pointer for the click below.
        QTRY_VERIFY((dialog = page->findChild<QDialog*>(u"confirmDialog"_s)) && dialog->isVisible());
        if (signedOutMeanwhile)
            m_store->signOut();

        click(dialog, confirm ? u"dialogConfirm"_s : u"dialogCancel"_s);
        QTRY_VERIFY(!page->isBusy());
        QTRY_COMPARE(snackText(page), snack);
        // Starts at -1 so that a count that was never read cannot pass for the expected 0 rows.
        int stored = -1;
        m_store->backend().store().runBlocking([&](StoreConnection& c) {
            stored =
                c.query(u"SELECT COUNT(*) FROM account_deletion_requests WHERE user_id = ?"_s, {m_userId})
                    .first()
                    .at(0)
                    .toInt();
        });
        QCOMPARE(stored, rows);
    }

    // Signing out leaves only the sign-in page on the stack.
    void signOutLeavesOnlyTheSignIn() {
        // The depth goes from 2 to 1: both the account page and the widget below it make way for
        // the route registered in openPage().
        SettingsAccountPage* page = openPage();
        click(page, u"accountSignOut"_s);
        QTRY_COMPARE(m_nav->routeName(m_nav->currentId()), u"/Login"_s);
        QCOMPARE(m_nav->depth(), 1);
        QVERIFY(!supabase().auth().currentSession());
    }

    // In Arabic every text comes from the table, the layout mirrors and nothing is cut at 420 px.
    void arabicMirrorsAndFits() {
        // Must come before openPage(), as init() has loaded English. Arabic stays loaded when the
        // test ends, and data functions run before init(), so a table declared after this test
        // would be filled with Arabic texts.
        await(LangService::load(u"ar"_s));
        SettingsAccountPage* page = openPage();
        QVERIFY(page->isRightToLeft());
        QCOMPARE(page->findChild<QLabel*>(u"accountTitle"_s)->text(), t(u"account_page_title"_s));
        // The listed words are the parts of kEmail, which is shown in Latin letters whatever the
        // language.
        QCOMPARE(ShownTexts::withLatinWords(ShownTexts::of(page), {u"esi"_s, u"example"_s, u"com"_s}),
                 QStringList());
        auto* back = page->findChild<QToolButton*>(u"accountBack"_s);
        QVERIFY(back->mapTo(page, back->rect().center()).x() > page->width() / 2);
        auto* scroll = page->findChild<QScrollArea*>(u"accountContent"_s);
        QVERIFY(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width());
        verify(page, u"wrong-one"_s);
        QTRY_COMPARE(snackText(page), t(u"account_incorrect_password"_s));
    }
};

// A profile that cannot be read shows its failure with a way on.
class TestSettingsAccountPageFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    void failedProfileReadOffersARetry() {
        LangService::reset();
        await(LangService::load(u"en"_s));
        HeldStore store;
        await(supabase().auth().signUp(kEmail, kPassword, QJsonObject{{u"name"_s, u"Esi"_s}}));
        // Set after the sign-up, which needs a working backend itself, and before the page is
        // made, so that the first profile read meets it.
        store.backend().fail(u"connection lost"_s);
        SettingsAccountPage page;
        page.resize(420, 800);
        page.show();
        QTRY_COMPARE(page.body(), SettingsAccountPage::Body::Error);
        QVERIFY(page.findChild<QWidget*>(u"accountError"_s)->isVisibleTo(&page));

        store.backend().heal();
        QTest::mouseClick(page.findChild<QPushButton*>(u"accountRetry"_s), Qt::LeftButton);
        QTRY_COMPARE(page.body(), SettingsAccountPage::Body::Content);
        QCOMPARE(page.findChild<QLineEdit*>(u"accountName"_s)->text(), u"Esi"_s);
    }

    // The user hears of the request only once the store has kept it.
    void deletionShowsOnlyOnceKept_data();
    void deletionShowsOnlyOnceKept();
};

void TestSettingsAccountPageFailures::deletionShowsOnlyOnceKept_data() {
    QTest::addColumn<bool>("writeFails");
    QTest::addRow("kept") << false;
    QTest::addRow("write fails") << true;
}

void TestSettingsAccountPageFailures::deletionShowsOnlyOnceKept() {
    QFETCH(bool, writeFails);
    LangService::reset();
    await(LangService::load(u"en"_s));
    HeldStore store;
    await(supabase().auth().signUp(kEmail, kPassword, QJsonObject{{u"name"_s, u"Esi"_s}}));
    SettingsAccountPage page;
    page.resize(420, 800);
    page.show();
    QTRY_COMPARE(page.body(), SettingsAccountPage::Body::Content);

    // Held only from here and only for this table, so the sign-up and the profile read go through
    // unhindered.
    store.backend().hold(HeldBackend::table(u"account_deletion_requests"_s));
    QTest::mouseClick(page.findChild<QPushButton*>(u"accountDelete"_s), Qt::LeftButton);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.findChild<QDialog*>(u"confirmDialog"_s)) && dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
    // Confirming must send a single write to the held table; it is the one addressed as index 0
    // below.
    QTRY_COMPARE(store.backend().caught(), 1);
    QTRY_VERIFY(store.backend().answerWaits(0));
    // The write has run but its answer is not in: nothing is confirmed yet.
    QVERIFY(page.isBusy());
    QCOMPARE(snackText(&page), QString());

    if (writeFails)
        store.backend().failCaught(0, u"disk full"_s);
    else
        store.backend().releaseCaught(0);
    QTRY_VERIFY(!page.isBusy());
    if (writeFails) {
        QVERIFY(snackText(&page).contains(u"disk full"_s));
        QVERIFY(!snackText(&page).contains(t(u"account_deletion_requested"_s)));
    } else {
        QCOMPARE(snackText(&page), t(u"account_deletion_requested"_s));
    }
}

// Two test classes share one program, so it has its own main with one QApplication for both. The
// results are joined with OR: a failure in either class gives a non-zero exit status, and the
// second class runs even if the first fails.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        TestSettingsAccountPage pages;
        status |= QTest::qExec(&pages, argc, argv);
    }
    {
        TestSettingsAccountPageFailures failures;
        status |= QTest::qExec(&failures, argc, argv);
    }
    return status;
}

#include "tst_settings_account_page.moc"
