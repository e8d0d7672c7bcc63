/*
 * Runs the dashboard against a store whose answers can be held, released or refused, so that the
 * tests decide when and how a load ends. Each test gets its own store with one signed-up user and
 * two workspaces, whose ids choose what the dashboard loads. Most tests hand a workspace to the
 * dashboard, wait for its body to reach Content, act on its sheets, drawer or menu, and then check
 * figures, labels, stored rows and the number of started queries. Language, layout direction and
 * currency preferences outlive a single test, so they are set back by init or by scope guards.
 */
#include "Home/home.h"
#include "Home/home_quick_sheet.h"
#include "Home/home_stand_in.h"
#include "Home/profile_drawer.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/glyph_coverage.h"
#include "support/held_backend.h"

#include <memory>

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A missing label reads like an empty one. A comparison with real text therefore fails in both
// cases, but a check for emptiness cannot tell them apart.
QString labelText(const QWidget* root, const QString& name) {
    const auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Calls click() on the button directly, so neither position nor visibility matters. A missing
// button ends this helper only, and the calling test goes on, already marked as failed.
void click(QWidget* root, const QString& name) {
    auto* button = root->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Where a button painted its first line of text: what differs from its own background in the upper
// half, inside its border.
QRect inkOf(const QImage& image) {
    // The reference colour comes from near the left edge at mid-height, so that spot has to be
    // free of text for the result to mean anything.
    const QColor background = image.pixelColor(8, image.height() / 2);
    // Starts as a null rectangle, which uniting with a pixel simply replaces. It stays empty when
    // nothing stands out, and the caller checks for that.
    QRect ink;
    for (int y = 6; y < image.height() / 2; ++y)
        for (int x = 6; x < image.width() - 6; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels. On a grey of 200, a pixel of 160
            // differs by 120 and counts as ink, while one of 175 differs by 75 and is passed over
            // as a soft edge.
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                90)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The stored records of the signed-in user, newest first.
QJsonArray storedRecords() {
    // false asks for descending order, so the latest created_at comes first.
    return await(supabase().from(u"records"_s).select(u"*"_s).order(u"created_at"_s, false).execute())
        .toArray();
}

} // namespace

// The dashboard's loads, quick sheets, drawer and workspace pill over a store whose answers the
// test holds back or refuses.
class TestHome : public QObject {
    Q_OBJECT

    std::unique_ptr<HeldStore> m_store;
    // Both ids are read again in init, because every test has a store of its own.
    qint64 m_personal = 0;
    qint64 m_business = 0;

    // The reference is good only while m_store lives, so it must not be kept past cleanup.
    HeldBackend& gate() { return m_store->backend(); }

    // A shown dashboard that has loaded the personal workspace.
    std::unique_ptr<Home> loadedHome(qint64 workspace, bool business) {
        auto home = std::make_unique<Home>();
        home->resize(420, 800);
        home->show();
        home->setWorkspace(workspace, business, false);
        // QTRY_COMPARE returns without a value on failure, which a function returning a pointer
        // cannot do, hence the lambda. After a timeout the dashboard is still returned, with the
        // test marked as failed.
        [&] { QTRY_COMPARE(home->body(), Home::Body::Content); }();
        return home;
    }

private slots:
    void initTestCase() {
        // Page changes then take no animation time, which keeps the waits on depth and route
        // short.
        Navigator::setAnimationsEnabled(false);
        LangService::reset();
        await(LangService::load(u"en"_s));
    }
    void init() {
        // The notifier is shared by the whole program, so preferences left by an earlier test are
        // replaced with defaults before a dashboard reads them.
        CurrencyProvider::notifier().update(UserPreferences());
        m_store = std::make_unique<HeldStore>();
        // The order matters: the store must exist before the sign-up, the workspaces are made for
        // the signed-in user, and only then can their ids be read.
        await(supabase().auth().signUp(u"bo@example.com"_s, u"secret-123"_s,
                                       QJsonObject{{u"name"_s, u"Bo"_s}}));
        await(Auth_Services().ensureWorkspaces());
        const auto ids = WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        m_personal = ids.value(u"personal"_s);
        m_business = ids.value(u"business"_s);
    }
    void cleanup() { m_store.reset(); }

    // A load overtaken by a newer one shows nothing of its own when its answers come last: neither
    // its figures nor its failure.
    void supersededLoadShowsNothing_data() {
        // Decides how the held answers of the overtaken load end, with data or with an error.
        QTest::addColumn<bool>("lateFails");
        QTest::addRow("late figures") << false;
        QTest::addRow("late failure") << true;
    }
    void supersededLoadShowsNothing() {
        QFETCH(bool, lateFails);
        const RecordsService records;
        // Name and amount differ between the workspaces, so anything of the personal one that
        // leaks into the business view shows in both label and revenue.
        await(records.createSale(u"Tea"_s, std::nullopt, m_personal, 100));
        await(records.createSale(u"Bread"_s, std::nullopt, m_business, 7));

        Home home;
        home.resize(420, 800);
        home.show();
        gate().hold();
        // Taken after hold() and before the load, so the difference below counts the queries of
        // this load alone.
        const int before = gate().started();
        home.setWorkspace(m_personal, false, false);
        QCOMPARE(home.body(), Home::Body::Loading);
        // Waits until everything the load has started is being held. Measuring against started()
        // avoids fixing the number of queries in the test.
        QTRY_COMPARE(gate().waiting(), gate().started() - before);
        const int personalQueries = gate().caught();
        // The comparison above would also hold at 0 == 0, before anything was sent. This rules
        // that out and makes sure the loop below has something to answer.
        QVERIFY(personalQueries > 0);

        // The shell moves to the business workspace while the personal answers wait.
        gate().stopHolding();
        // New queries now pass while those already caught stay held, so the second load finishes
        // before the first.
        home.setWorkspace(m_business, true, false);
        QTRY_COMPARE(home.body(), Home::Body::Content);
        QCOMPARE(labelText(&home, u"homeRecordLabel_0"_s), u"Bread"_s);
        QCOMPARE(home.figures().revenue, 7.0);

        // Created only after the business load has ended, so a signal it records could come only
        // from the late answers.
        QSignalSpy ended(&home, &Home::loadEnded);
        // Answers the held queries one at a time by their index, 0 up to personalQueries - 1.
        for (int i = 0; i < personalQueries; ++i) {
            if (lateFails)
                gate().failCaught(i, u"connection lost"_s);
            else
                gate().releaseCaught(i);
        }
        QTRY_COMPARE(gate().waiting(), 0);
        // An answer that is no longer held may still be on its way. Waiting for both counts and
        // then running the event loop once more gives a wrong update the chance to show before the
        // checks.
        QTRY_COMPARE(gate().inFlight(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 0);
        QCOMPARE(home.body(), Home::Body::Content);
        QVERIFY(!home.hasError());
        QCOMPARE(home.workspaceId(), m_business);
        QCOMPARE(labelText(&home, u"homeRecordLabel_0"_s), u"Bread"_s);
        // Exactly one record may be listed. A second row would mean that the late sale was added
        // to the list.
        QVERIFY(!home.findChild<QLabel*>(u"homeRecordLabel_1"_s));
        QCOMPARE(home.figures().revenue, 7.0);
    }

    // A failed load keeps the last good data behind the error view; retry brings the figures.
    void failureShowsTheErrorAndRetryLoads() {
        await(RecordsService().createSale(u"Tea"_s, std::nullopt, m_personal, 40));
        // Set before the dashboard exists, so that its very first load is refused. The sale above
        // is already stored by then.
        gate().fail(u"connection lost"_s);
        Home home;
        home.resize(420, 800);
        home.show();
        home.setWorkspace(m_personal, false, false);
        QTRY_COMPARE(home.body(), Home::Body::Error);
        QVERIFY(home.findChild<QWidget*>(u"homeError"_s)->isVisible());
        // The store has to answer again before the retry, or the second load would end in the
        // error view too.
        gate().heal();
        click(&home, u"homeRetry"_s);
        QTRY_COMPARE(home.body(), Home::Body::Content);
        QCOMPARE(home.figures().revenue, 40.0);
        QCOMPARE(labelText(&home, u"homeName"_s), u"Bo"_s);
    }

    // What the quick sheets refuse before anything is sent, and what they send.
    void quickSheetValidation_data() {
        QTest::addColumn<bool>("expense");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedAmount");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("amountError");
        const QString required = u"Required"_s;
        const QString invalid = u"Enter an amount above 0"_s;
        // Both sheets share the same rules, so each row is added twice, once per kind, with the
        // kind in its name.
        for (bool expense : {false, true}) {
            const char* kind = expense ? "expense" : "sale";
            QTest::addRow("%s: all blank", kind) << expense << QString() << QString() << required << required;
            // Blanks count as no name, while the amount is fine, so only the name error may show.
            QTest::addRow("%s: blank name", kind) << expense << u"   "_s << u"12"_s << required << QString();
            QTest::addRow("%s: no amount", kind) << expense << u"Tea"_s << QString() << QString() << required;
            // Zero is a readable number but not above 0, so it gets the second message and not the
            // one for an empty field.
            QTest::addRow("%s: zero", kind) << expense << u"Tea"_s << u"0.00"_s << QString() << invalid;
            // Text that is no number is treated like zero, not like an empty field. The two
            // messages tell these cases apart.
            QTest::addRow("%s: letters are no amount", kind)
                << expense << u"Tea"_s << u"abc"_s << QString() << invalid;
            // Seventeen digits, more than the field accepts, which has a message of its own.
            QTest::addRow("%s: beyond the field's bound", kind)
                << expense << u"Tea"_s << u"99999999999999999"_s << QString()
                << u"This amount is too large"_s;
        }
    }
    void quickSheetValidation() {
        QFETCH(bool, expense);
        QFETCH(QString, name);
        QFETCH(QString, typedAmount);
        QFETCH(QString, nameError);
        QFETCH(QString, amountError);
        std::unique_ptr<Home> home = loadedHome(m_personal, false);
        // Counted before the sheet opens, so the check below also proves that opening it sends
        // nothing.
        const int before = gate().started();
        BottomSheet* sheet = expense ? home->_openExpenseSheet() : home->_openSaleSheet();
        QVERIFY(sheet);
        // Searched from the window, because the sheet need not be a child of the dashboard itself.
        auto* form = home->window()->findChild<HomeQuickSheet*>(u"quickSheet"_s);
        QVERIFY(form);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"quickName"_s), name);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"quickAmount"_s), typedAmount);
        click(form, u"quickSave"_s);
        QCoreApplication::processEvents();

        auto* nameLabel = form->findChild<QLabel*>(u"quickNameError"_s);
        auto* amountLabel = form->findChild<QLabel*>(u"quickAmountError"_s);
        // A hidden label counts as no error whatever text it holds, so an empty expectation means
        // that nothing is visible.
        QCOMPARE(nameLabel->isVisible() ? nameLabel->text() : QString(), nameError);
        QCOMPARE(amountLabel->isVisible() ? amountLabel->text() : QString(), amountError);
        // Has to come before storedRecords(), which sends a query of its own and would raise the
        // count.
        QCOMPARE(gate().started(), before);
        // A refused entry leaves the sheet open, so the user can correct it.
        QVERIFY(home->window()->findChild<HomeQuickSheet*>(u"quickSheet"_s));
        QVERIFY(storedRecords().isEmpty());
    }

    // A quick sale is stored, says so and shows in the figures; a quick expense carries its budget
    // group and the active budget, and the figures follow it too.
    void quickEntriesReachTheStoreAndTheFigures_data() {
        QTest::addColumn<bool>("expense");
        // An empty group means that no group is clicked. For an expense the sheet's default then
        // has to apply.
        QTest::addColumn<QString>("group");
        QTest::addRow("sale") << false << QString();
        QTest::addRow("expense, wants") << true << u"wants"_s;
        QTest::addRow("expense, default needs") << true << QString();
    }
    void quickEntriesReachTheStoreAndTheFigures() {
        QFETCH(bool, expense);
        QFETCH(QString, group);
        // The budget is stored before the dashboard loads. Its status is active, so the quick
        // expense is expected to pick up its id without any choice in the sheet.
        const QJsonValue budget =
            await(supabase()
                      .from(u"budgets"_s)
                      .insert(QJsonObject{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                                          {u"workspace_id"_s, m_personal},
                                          {u"name"_s, u"March"_s},
                                          {u"status"_s, u"active"_s},
                                          {u"income"_s, 1000},
                                          {u"start_date"_s, u"2026-03-01"_s},
                                          {u"end_date"_s, u"2026-03-31"_s}})
                      .select(u"id"_s)
                      .single()
                      .execute());
        // Taken through QVariant so that a numeric and a textual id both end up as a string, the
        // same way as the record's budget_id below.
        const QString budgetId = budget.toObject().value(u"id"_s).toVariant().toString();
        std::unique_ptr<Home> home = loadedHome(m_personal, false);
        // Shows that the figure starts at zero, so the 12.5 further down can come only from the
        // new entry.
        QCOMPARE(home->figures().revenue, 0.0);

        expense ? home->_openExpenseSheet() : home->_openSaleSheet();
        auto* form = home->window()->findChild<HomeQuickSheet*>(u"quickSheet"_s);
        QVERIFY(form);
        if (!group.isEmpty())
            click(form, u"quickGroup_"_s + group);
        // No name is typed in this test. The first chip has to supply it, since the sheet refuses
        // a blank name.
        click(form, u"quickChip_0"_s);
        QVERIFY(form->findChild<QPushButton*>(u"quickChip_0"_s)->isChecked());
        QTest::keyClicks(form->findChild<QLineEdit*>(u"quickAmount"_s), u"12.5"_s);
        click(form, u"quickSave"_s);
        // Saving is asynchronous, and the sheet disappears only once it is through. The stored
        // rows are read after that.
        QTRY_VERIFY(!home->window()->findChild<HomeQuickSheet*>(u"quickSheet"_s));

        const QJsonArray rows = storedRecords();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.value(u"type"_s).toString(), expense ? u"expense"_s : u"sale"_s);
        QCOMPARE(row.value(u"amount"_s).toDouble(), 12.5);
        QCOMPARE(row.value(u"workspace_id"_s).toInteger(), m_personal);
        if (expense) {
            // Without a clicked group the row must say needs, otherwise the group that was
            // clicked.
            QCOMPARE(row.value(u"budget_group"_s).toString(), group.isEmpty() ? u"needs"_s : group);
            QCOMPARE(row.value(u"budget_id"_s).toVariant().toString(), budgetId);
        } else {
            // Only the sale's message is checked here. For an expense the stored row and the
            // figures have to do.
            QTRY_VERIFY(SnackBar::current(home.get()));
            QCOMPARE(SnackBar::current(home.get())->text(), u"● Sale saved"_s);
        }
        // The figure follows from a reload after the save, so it is waited for. The entry of 12.5
        // is the only one, so it equals the whole total.
        QTRY_COMPARE(expense ? home->figures().expenses : home->figures().revenue, 12.5);
        QCOMPARE(home->body(), Home::Body::Content);
    }

    // Another screen's change shows when the dashboard is next seen, without the skeleton in
    // between.
    void changedTablesReloadQuietlyWhenShown() {
        std::unique_ptr<Home> home = loadedHome(m_personal, false);
        home->hide();
        // Counted while the page is already hidden, so from here on a reload would show as an
        // extra query.
        const int before = gate().started();
        await(RecordsService().createSale(u"Soap"_s, std::nullopt, m_personal, 30));
        QCoreApplication::processEvents();
        QCOMPARE(gate().started() - before, 1); // only the write: a hidden page waits

        // Holding the answers freezes the reload halfway, which makes the state between the old
        // and the new figures visible to the test.
        gate().hold();
        home->show();
        // Being shown is what starts the reload. Once a query is caught, it is known to be under
        // way.
        QTRY_VERIFY(gate().caught() > 0);
        QCOMPARE(home->body(), Home::Body::Content);
        // Until the answers arrive the old total stays on screen. The 30 appears only after the
        // release.
        QCOMPARE(home->figures().revenue, 0.0);
        gate().release();
        QTRY_COMPARE(home->figures().revenue, 30.0);
        QCOMPARE(labelText(home.get(), u"homeRecordLabel_0"_s), u"Soap"_s);
        QCOMPARE(home->body(), Home::Body::Content);
    }

    // The drawer stands at the trailing edge and its person icon and title at the reading start:
    // the right in Arabic, where the icon (a glyph with no direction of its own) once stayed left.
    void drawerMirrorsWithTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QSize>("size");
        // Both directions at a wide size, and Arabic also at phone width, where the panel takes up
        // more of the window.
        QTest::addRow("english wide") << u"en"_s << false << QSize(1100, 720);
        QTest::addRow("arabic wide") << u"ar"_s << true << QSize(1100, 720);
        QTest::addRow("arabic narrow") << u"ar"_s << true << QSize(420, 800);
    }
    void drawerMirrorsWithTheLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, rightToLeft);
        QFETCH(QSize, size);
        await(LangService::load(language));
        // Language and direction are both set before the window is made, so the drawer is built
        // with them from the start.
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Both settings belong to the whole application. The guard puts them back even when a
        // check returns early, or the next row would start mirrored or in Arabic.
        const auto restore = qScopeGuard([] {
            QApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        QWidget window;
        window.resize(size);
        window.show();
        QPointer<ProfileDrawer> drawer = ProfileDrawer::open(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* panel = drawer->findChild<QWidget*>(u"drawerPanel"_s);
        QVERIFY(panel);
        const int middle = panel->width() / 2;
        // The panel at the trailing edge of the window.
        QCOMPARE(panel->geometry().center().x() > window.width() / 2, !rightToLeft);
        for (const QString& name : {u"drawerAvatar"_s, u"drawerTitle"_s}) {
            auto* part = panel->findChild<QLabel*>(name);
            QVERIFY2(part, qPrintable(name));
            // The label may sit inside nested layouts, so its corner is mapped into the panel's
            // coordinates before it is compared with the panel's middle.
            const QRect at(part->mapTo(panel, QPoint(0, 0)), part->size());
            // The label has to lie entirely in its half, so the edge nearest the middle is the one
            // compared.
            if (rightToLeft)
                QVERIFY2(at.left() > middle, qPrintable(name));
            else
                QVERIFY2(at.right() < middle, qPrintable(name));
        }
        // Each button's text starts at the reading start, as the labels above it do.
        for (const QString& name : {u"drawerSettings"_s, u"drawerSignOut"_s, u"drawerPrivacy"_s}) {
            auto* button = panel->findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            // The position of the text is read from the painted pixels, since the button's
            // geometry says nothing about where its text is drawn.
            const QRect ink = inkOf(button->grab().toImage());
            QVERIFY2(!ink.isEmpty(), qPrintable(name));
            // QRect::right() is the last column inside the rectangle, hence the - 1. With a button
            // 300 wide and ink from 200 to 289, the right gap is 300 - 1 - 289 = 10 and the left
            // gap 200. In Arabic these are the start and the end gap.
            const int startGap = rightToLeft ? button->width() - 1 - ink.right() : ink.left();
            const int endGap = rightToLeft ? ink.left() : button->width() - 1 - ink.right();
            // The second condition catches centred text, whose two gaps are about equal even where
            // the first is small.
            QVERIFY2(startGap <= 16 && endGap > startGap,
                     qPrintable(
                         u"%1: %2 px from the start, %3 from the end"_s.arg(name).arg(startGap).arg(endGap)));
        }
        drawer->closeDrawer();
    }

    // The drawer's three ways out, through the navigator that holds the dashboard.
    void drawerActionsGoThroughTheNavigator() {
        Navigator nav;
        // Signing out goes to this route by name, so a plain label stands in for the login page.
        nav.registerRoute(u"/Login"_s, [](const QVariant&) {
            auto* login = new QLabel(u"login"_s);
            login->setObjectName(u"loginStandIn"_s);
            return login;
        });
        auto* home = new Home;
        nav.push(home, Navigator::Transition::None);
        nav.resize(420, 800);
        nav.show();
        home->setWorkspace(m_personal, false, false);
        QTRY_COMPARE(home->body(), Home::Body::Content);

        // Settings closes the drawer and opens over the dashboard.
        click(home, u"homeAvatar"_s);
        // A QPointer, so that the test can tell a drawer that was deleted from one that is only
        // hidden.
        QPointer<ProfileDrawer> drawer = nav.window()->findChild<ProfileDrawer*>(u"profileDrawer"_s);
        QVERIFY(drawer && drawer->isVisible());
        click(drawer, u"drawerSettings"_s);
        // True only once the drawer has been destroyed, not merely closed from view.
        QTRY_VERIFY(!drawer);
        QCOMPARE(nav.depth(), 2);
        QVERIFY(nav.pop());
        QTRY_COMPARE(nav.depth(), 1);

        // The privacy policy leaves the drawer waiting beneath it.
        drawer = home->openDrawer();
        click(drawer, u"drawerPrivacy"_s);
        QTRY_COMPARE(nav.depth(), 2);
        // Here the drawer must still exist but be hidden, unlike after Settings, so that going
        // back can show it again.
        QVERIFY(drawer && !drawer->isVisible());
        QVERIFY(nav.pop());
        QTRY_VERIFY(drawer && drawer->isVisible());

        // Signing out leaves only the sign-in page.
        click(drawer, u"drawerSignOut"_s);
        QTRY_COMPARE(nav.routeName(nav.currentId()), u"/Login"_s);
        // A depth of 1 means that the dashboard was removed from the stack, so there is no page to
        // go back to after signing out. The session has to be gone as well.
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!supabase().auth().currentSession());
    }

    // Every character on the dashboard comes from the application's own fonts, at the phone, tablet
    // and desktop widths, with and without previews; the quick actions go to one row where they
    // fit.
    void everyGlyphRenders_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("business");
        QTest::addColumn<bool>("withRows");
        // The number of quick actions expected side by side: two at 420 pixels, four from 800 up.
        QTest::addColumn<int>("tilesPerRow");
        QTest::addRow("phone, empty") << 420 << false << false << 2;
        QTest::addRow("phone, rows") << 420 << true << true << 2;
        QTest::addRow("tablet, rows") << 800 << false << true << 4;
        QTest::addRow("desktop, empty") << 1440 << true << false << 4;
        QTest::addRow("desktop, rows") << 1440 << false << true << 4;
    }
    void everyGlyphRenders() {
        QFETCH(int, width);
        QFETCH(bool, business);
        QFETCH(bool, withRows);
        QFETCH(int, tilesPerRow);
        // Installed before the dashboard is made, so its texts are laid out in these fonts.
        Fonts::install();
        const qint64 ws = business ? m_business : m_personal;
        // One sale, one goal and one task give the previews something to draw. Without them the
        // rows test the empty state.
        if (withRows) {
            await(RecordsService().createSale(u"Tea"_s, u"two cups"_s, ws, 12.5));
            const QString uid = supabase().auth().currentSession()->user.id;
            // 40 of 100 gives the goal a partial progress, neither empty nor complete.
            await(supabase()
                      .from(u"goals"_s)
                      .insert(QJsonObject{{u"user_id"_s, uid},
                                          {u"workspace_id"_s, ws},
                                          {u"title"_s, u"Bike"_s},
                                          {u"target_amount"_s, 100},
                                          {u"current_amount"_s, 40}})
                      .execute());
            // The due date lies two days before now, so the task is overdue on whatever day the
            // test runs.
            await(supabase()
                      .from(u"tasks"_s)
                      .insert(QJsonObject{
                          {u"user_id"_s, uid},
                          {u"workspace_id"_s, ws},
                          {u"title"_s, u"Call the bank"_s},
                          {u"due_date"_s, QDateTime::currentDateTimeUtc().addDays(-2).toString(Qt::ISODate)}})
                      .execute());
        }
        auto home = std::make_unique<Home>();
        home->resize(width, 900);
        home->show();
        home->setWorkspace(ws, business, false);
        QTRY_COMPARE(home->body(), Home::Body::Content);
        QCoreApplication::processEvents();
        // Without the fonts every character would count as missing, so that check is left out with
        // a warning and the layout is still tested.
        if (GlyphCoverage::fontsInstalled())
            QCOMPARE(GlyphCoverage::missing(home.get()), QStringList());
        else
            qWarning("The application's fonts are not installed; only the layout is checked");

        const auto* sale = home->findChild<QToolButton*>(u"homeActionSale"_s);
        const auto* bills = home->findChild<QToolButton*>(u"homeActionBills"_s);
        QVERIFY(sale && bills);
        // Sale and Bills share a row only when four tiles fit. With two per row their heights must
        // differ, so the test is whether the equality agrees with tilesPerRow == 4.
        QTRY_COMPARE(sale->y() == bills->y(), tilesPerRow == 4);
        // One pixel of difference is allowed, because a width that does not divide evenly leaves
        // some tiles a pixel wider.
        QVERIFY(sale->width() >= bills->width() - 1 && sale->width() <= bills->width() + 1);
    }

    // The community is not built yet: its card leads to a translated page that says so, with a
    // way back.
    void communityLeadsToANotYetPage() {
        Navigator nav;
        auto* home = new Home;
        nav.push(home, Navigator::Transition::None);
        nav.resize(420, 800);
        nav.show();
        home->setWorkspace(m_personal, false, false);
        QTRY_COMPARE(home->body(), Home::Body::Content);
        // Both entries must lead to the same page. The loop ends at depth 1 each time, so the
        // second pass starts from the dashboard again.
        for (const QString& entry : {u"homeActionCommunity"_s, u"homeCommunityCard"_s}) {
            click(home, entry);
            QTRY_COMPARE(nav.depth(), 2);
            QWidget* page = nav.current();
            QVERIFY(qobject_cast<HomeStandIn*>(page));
            QCOMPARE(labelText(page, u"homeStandInBarTitle"_s), LangService::t(u"home_community_title"_s));
            QCOMPARE(labelText(page, u"homeStandInTitle"_s), u"Not available yet"_s);
            QVERIFY(!labelText(page, u"homeStandInText"_s).isEmpty());
            // Looked up by type alone, so the page's first tool button is taken as the way back.
            // Another tool button added before it would break this check.
            auto* back = page->findChild<QToolButton*>();
            QVERIFY(back && back->isVisible());
            back->click();
            QTRY_COMPARE(nav.depth(), 1);
        }
    }

    // The pill asks the shell, even for the workspace already shown; the dashboard follows what
    // the shell hands over and only a new id loads.
    void followsTheWorkspaceSwitch() {
        // Stored in the business workspace only, so the 80 can show up only after the switch.
        await(RecordsService().createExpense(u"Rent"_s, std::nullopt, m_business, 80));
        std::unique_ptr<Home> home = loadedHome(m_personal, false);
        QSignalSpy asked(home.get(), &Home::switchWorkspace);
        auto* menu = home->findChild<QMenu*>(u"homeWorkspaceMenu"_s);
        QVERIFY(menu);
        menu->findChild<QAction*>(u"homeMenuPersonal"_s)->trigger();
        menu->findChild<QAction*>(u"homeMenuBusiness"_s)->trigger();
        // Both entries emit the signal, though the personal workspace is already shown. Its
        // argument is true for business.
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0).at(0).toBool(), false);
        QCOMPARE(asked.at(1).at(0).toBool(), true);
        // Asking alone changes nothing: the card and the Income label of the personal workspace
        // are still there until setWorkspace is called.
        QVERIFY(home->findChild<QWidget*>(u"homeCommunityCard"_s));
        QCOMPARE(home->findChild<QToolButton*>(u"homeActionSale"_s)->text(), u"Income"_s);

        // While the shell loads the workspaces the pill is hidden; the same id loads nothing.
        const int before = gate().started();
        // The third argument says that the workspaces are still being loaded. The id is unchanged,
        // so the count of started queries must stay as it was.
        home->setWorkspace(m_personal, false, true);
        QVERIFY(!home->findChild<QToolButton*>(u"homeWorkspacePill"_s)->isVisible());
        QCOMPARE(gate().started(), before);

        home->setWorkspace(m_business, true, false);
        QTRY_COMPARE(home->body(), Home::Body::Content);
        QTRY_COMPARE(home->figures().expenses, 80.0);
        QVERIFY(home->findChild<QToolButton*>(u"homeWorkspacePill"_s)->isVisible());
        QVERIFY(home->findChild<QToolButton*>(u"homeWorkspacePill"_s)->text().contains(u"Business"_s));
        // Waited for, because a widget removed with deferred deletion can still be found until the
        // event loop has run.
        QTRY_VERIFY(!home->findChild<QWidget*>(u"homeCommunityCard"_s));
        QCOMPARE(labelText(home.get(), u"homeRecordLabel_0"_s), u"Rent"_s);
        QCOMPARE(home->findChild<QToolButton*>(u"homeActionSale"_s)->text(), u"Sale"_s);
    }
};

// Supplies main with a QApplication, and the moc include has to follow the class it describes.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
