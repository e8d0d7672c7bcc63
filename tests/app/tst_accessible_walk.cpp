#include "Pages/setup/setup_driver.h"
#include "Pages/shell/homepage.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "app/backend_factory.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/ui/accessible_icon_text.h"
#include "platform/ui/accessible_scroll_area.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/verification/outbox_email_verifier.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A focusable control the walk found that a screen reader cannot name.
struct Walk {
    int visited = 0;
    QStringList unnamed;
    // Names that hold an icon glyph: a screen reader reads it as a private-use character.
    QStringList glyphNames;
};

bool isContainer(QAccessible::Role role) {
    return role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Grouping ||
           role == QAccessible::Window;
}

QString describe(QAccessibleInterface* iface) {
    const QObject* object = iface->object();
    return u"%1 \"%2\" (%3)"_s.arg(object ? QString::fromLatin1(object->metaObject()->className()) : u"?"_s,
                                   object ? object->objectName() : QString(), iface->text(QAccessible::Name));
}

// Walks the tree as a screen reader does over the bus: the child count, then each child in a
// later call, with the event loop running in between so the screen goes on changing. Interfaces
// are held by id, never by pointer: one may go with its widget during any of those calls.
void walkTree(QAccessible::Id id, Walk& walk, int depth) {
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    if (!iface || !iface->isValid() || depth > 80)
        return;
    ++walk.visited;
    const QAccessible::State state = iface->state();
    // A focusable control needs a name; containers are named by what they hold.
    if (state.focusable && !state.invisible && !isContainer(iface->role()) &&
        iface->text(QAccessible::Name).trimmed().isEmpty())
        walk.unnamed.append(describe(iface));
    if (!state.invisible && IconFont::hasGlyph(iface->text(QAccessible::Name)))
        walk.glyphNames.append(describe(iface));
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents();
        QAccessibleInterface* parent = QAccessible::accessibleInterface(id);
        if (!parent)
            return;
        QAccessibleInterface* child = parent->child(i);
        // Nothing, or a child on its way out, is what a screen reader can take: it asks again.
        if (!child || !child->isValid())
            continue;
        walkTree(QAccessible::uniqueId(child), walk, depth + 1);
    }
}

} // namespace

// The root's screens walked through the accessibility interfaces while they change: sign-up, the
// verification page, setup, the main shell and the shop's tabs. No walk may crash the
// application, whatever moves between two of its calls.
class TestAccessibleWalk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        AccessibleScrollArea::install();
        AccessibleIconText::install();
        // The fades and slides run: the walk happens while pages cover each other.
        Navigator::setAnimationsEnabled(true);
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        await(LangService::load(u"en"_s));
    }

    void cleanup() {
        stopApp();
        LangService::setPreferences(nullptr);
        m_prefs.reset();
        m_dir.reset();
    }

    void walkingDuringSignUpAndVerification() {
        startApp();
        QVERIFY(walkUntil([&] { return true; }));
        click(u"loginSignUp"_s);
        QVERIFY(walkUntil([&] { return topRoute() == u"/Signup"_s; }));
        type(u"signupName"_s, u"Ada Lovelace"_s);
        type(u"signupEmail"_s, u"ada@example.com"_s);
        type(u"signupPassword"_s, u"secret-123"_s);
        type(u"signupConfirm"_s, u"secret-123"_s);
        click(u"signupSubmit"_s);
        // The crash came while the next page covered the sign-up page.
        QVERIFY(walkUntil([&] { return topRoute() == u"/EmailVerifyWait"_s; }));
        QVERIFY(walkUntil([&] { return true; }));
    }

    void walkingThroughSetupTheShellAndTheShop() {
        TestBackend store;
        store.signUp(u"walker@example.com"_s);
        m_app = std::make_unique<MyApp>();
        m_app->resize(1100, 720);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        // The gate shows setup for a new account.
        QVERIFY(walkUntil([&] {
            auto* setup = m_app->findChild<SetupPage*>();
            return setup && setup->isVisible();
        }));
        QWidget* page = m_app->findChild<SetupPage*>();
        QVERIFY(SetupDriver::pickCountry(page, u"Tanzania"_s));
        QVERIFY(walkUntil([&] { return true; }));
        SetupDriver::typeWorkspace(page, u"Juma's Shop"_s);
        QTest::mouseClick(SetupDriver::getStarted(page), Qt::LeftButton);
        QVERIFY(walkUntil([&] { return m_app->findChild<homepage*>() != nullptr; }));
        // The gate may build the shell more than once on the way: it is looked up each time.
        const auto shell = [&] { return m_app->findChild<homepage*>(); };
        QVERIFY(walkUntil([&] { return shell() && !shell()->loadingWorkspaces(); }));

        auto* shopTile = shell()->findChild<QWidget*>(u"navTile_nav_my_shop"_s);
        QVERIFY(shopTile);
        QTest::mouseClick(shopTile, Qt::LeftButton);
        auto* shop = m_app->findChild<HomeStockPage*>();
        QVERIFY(shop);
        QVERIFY(walkUntil([&] { return shop->isVisible(); }));
        for (int tab = 1; tab <= 4; ++tab) {
            auto* tile = shop->findChild<QWidget*>(u"shopSidebarTile%1"_s.arg(tab));
            if (!tile)
                continue;
            QTest::mouseClick(tile, Qt::LeftButton);
            QVERIFY(walkUntil([&] { return shop->tabPage(tab) && shop->tabPage(tab)->isVisible(); }));
        }
        // Narrow and wide again: the frames swap and scroll bars come and go.
        m_app->resize(420, 720);
        QVERIFY(walkUntil([&] { return true; }));
        m_app->resize(1100, 720);
        QVERIFY(walkUntil([&] { return true; }));
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // Walks the whole window again and again until `reached` holds, then once more.
    [[nodiscard]] bool walkUntil(const std::function<bool()>& reached) {
        QDeadlineTimer limit(std::chrono::seconds(20));
        bool done = false;
        while (!done) {
            done = reached();
            Walk w;
            QAccessibleInterface* root = QAccessible::queryAccessibleInterface(m_app.get());
            if (!root)
                return false;
            walkTree(QAccessible::uniqueId(root), w, 0);
            if (w.visited == 0)
                return false;
            if (!w.unnamed.isEmpty()) {
                qWarning().noquote() << "without a name:" << w.unnamed.join(u", "_s);
                return false;
            }
            if (!w.glyphNames.isEmpty()) {
                qWarning().noquote() << "a glyph in the name:" << w.glyphNames.join(u", "_s);
                return false;
            }
            if (!done && limit.hasExpired()) {
                qWarning() << "still on" << topRoute();
                return false;
            }
        }
        return true;
    }

    void startApp() {
        auto backend = openTestStore(m_dir->path());
        m_store = backend.get();
        installClient(std::make_unique<Client>(std::move(backend)));
        await(supabase().auth().restoreSession());
        OutboxEmailVerifier::Options options = emailVerifierOptions(m_dir->path(), u"quenvar-tallyrow"_s);
        options.fastHashing = true;
        installEmailVerifier(std::make_unique<OutboxEmailVerifier>(options));
        m_app = std::make_unique<MyApp>();
        m_app->resize(1100, 720);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    }

    void stopApp() {
        if (!m_store)
            return;
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deliverPendingAnswers(*m_store);
        installEmailVerifier(nullptr);
        installClient(nullptr);
        m_store = nullptr;
    }

    QWidget* top() const { return m_app->navigator()->current(); }
    QString topRoute() const { return m_app->navigator()->routeName(m_app->navigator()->currentId()); }

    void type(const QString& field, const QString& text) {
        auto* input = top()->findChild<QLineEdit*>(field);
        QVERIFY2(input, qPrintable(field));
        QTest::keyClicks(input, text);
    }

    void click(const QString& name) {
        auto* button = top()->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    EmbeddedBackend* m_store = nullptr;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestAccessibleWalk)
#include "tst_accessible_walk.moc"
