/*
 * Drives Navigator, a stack of page widgets whose routes are known by id, through pushes, pops,
 * replacements, named routes, back keys, results and deletions. A typical test makes pages with
 * page(), hands them to a navigator and then compares depth, current page and emitted signals. The
 * animation switch and the application's layout direction are shared by the whole process, so
 * tests that change them rely on their being put back. With animations on, an operation changes
 * the stack at once but the pages settle later, so those tests wait for isTransitioning() to turn
 * false. QPointer is used wherever a test must see that a page was deleted.
 */
#include "platform/ui/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using RouteId = Navigator::RouteId;
using Transition = Navigator::Transition;

namespace {

// Records the keys that got past the navigator.
class KeyWitness : public QObject {
public:
    // Keys in order of arrival; a test clears the list between two presses.
    QList<int> keys;

protected:
    // Installed on the window around the navigator. A key press climbs from child to parent until
    // someone accepts it, so one recorded here was left alone by the navigator.
    bool eventFilter(QObject*, QEvent* event) override {
        // QTest presses the modifier keys on their own first; they are not what is tested.
        const QList<int> modifierKeys = {Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Control, Qt::Key_Meta};
        // The type is tested before the cast, since only key events may be read as QKeyEvent.
        if (event->type() == QEvent::KeyPress &&
            !modifierKeys.contains(static_cast<QKeyEvent*>(event)->key())) {
            keys.append(static_cast<QKeyEvent*>(event)->key());
        }
        // Returning false lets the event go on to the window, so watching does not change what is
        // tested.
        return false;
    }
};

// Makes a page without a parent, for a navigator to take over on push. The object name lets a test
// tell which page is showing.
QWidget* page(const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Slots with a _data partner run once per row, and init() and cleanup() run around each of those
// runs.
class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    // A failed QVERIFY or QCOMPARE leaves the test at once, so a test that turned animations off
    // cannot be trusted to turn them on again; doing it here keeps the next run independent.
    void init() { Navigator::setAnimationsEnabled(true); }
    void cleanup() { Navigator::setAnimationsEnabled(true); }

    void stackSemantics_data();
    void stackSemantics();
    void removedRouteIsGoneWhenAnnounced();
    void namedRoutesBuildPagesFromArguments();
    void unknownRoutesAreRefused_data();
    void unknownRoutesAreRefused();
    void transitionsRunAndSettle_data();
    void transitionsRunAndSettle();
    void newOperationFinishesTheRunningTransition();
    void animationSwitchTurnsTransitionsOff();
    void backKeysPopAboveTheRoot_data();
    void backKeysPopAboveTheRoot();
    void escFromAFieldGoesBack();
    void altLeftFromAButtonGoesBack_data();
    void altLeftFromAButtonGoesBack();
    void pushedPageTakesTheFocusForTheBackKeys();
    void mouseBackButtonPops();
    void backButtonPopsItsPage();
    void backArrowPointsToTheStartOfTheLine();
    void ofFindsTheNearestNavigator();
    void resultsReachTheCaller_data();
    void resultsReachTheCaller();
    void deletedPagesLeaveTheStack();
    void destroyedDuringATransition();
};

void TestNavigator::stackSemantics_data() {
    // `ops`: push, replace and replaceAll each create the next route (numbered from 0); pop and
    // until:N (popUntil route N) must succeed, pop! and until!:N must be refused.
    QTest::addColumn<QString>("ops");
    QTest::addColumn<int>("transition");
    // Both lists hold creation numbers, not stack positions. `live` runs from the bottom of the
    // stack to the top; `removed` follows the order in which routeRemoved is emitted.
    QTest::addColumn<QList<int>>("live");
    QTest::addColumn<QList<int>>("removed");

    struct Case {
        const char* name;
        const char* ops;
        QList<int> live;
        QList<int> removed;
    };
    // Numbers are not reused. In "push push pop push until:0 push" the first two pushes make 0 and
    // 1, pop removes 1, the next push makes 2, until:0 removes 2 and the last push makes 3, so {0,
    // 3} live and {1, 2} were removed.
    const QList<Case> cases = {
        {"push", "push", {0}, {}},
        {"push push pop", "push push pop", {0}, {1}},
        {"pop at the root", "push pop!", {0}, {}},
        {"pop on an empty stack", "pop!", {}, {}},
        {"popUntil the root", "push push push until:0", {0}, {2, 1}},
        {"popUntil the middle", "push push push until:1", {0, 1}, {2}},
        {"popUntil the top", "push push until:1", {0, 1}, {}},
        {"popUntil a removed route", "push push pop until!:1", {0}, {1}},
        {"replace the root", "push replace", {1}, {0}},
        {"replace the top", "push push replace", {0, 2}, {1}},
        {"replace on an empty stack", "replace", {0}, {}},
        {"replaceAll", "push push push replaceAll", {3}, {2, 1, 0}},
        {"replaceAll on an empty stack", "replaceAll", {0}, {}},
        {"pop after replaceAll", "push replaceAll pop!", {1}, {0}},
        {"pop a replacement", "push push replace pop", {0}, {1, 2}},
        {"push after pops", "push push pop push until:0 push", {0, 3}, {1, 2}},
    };
    // Each of the 16 cases runs with each of the 3 transitions, 48 rows in all: how a page moves
    // must not change what the stack ends up holding.
    const QList<std::pair<const char*, Transition>> transitions = {
        {"none", Transition::None}, {"slide", Transition::Slide}, {"fade", Transition::Fade}};
    for (const Case& c : cases) {
        for (const auto& [transitionName, transition] : transitions) {
            QTest::addRow("%s, %s", c.name, transitionName)
                << QString::fromLatin1(c.ops) << int(transition) << c.live << c.removed;
        }
    }
}

// Plays the words of `ops` one after another without waiting between them, so with slide or fade
// an operation can arrive while the previous transition is still running. The end state is
// compared only after everything has settled.
void TestNavigator::stackSemantics() {
    QFETCH(QString, ops);
    QFETCH(int, transition);
    QFETCH(QList<int>, live);
    QFETCH(QList<int>, removed);

    Navigator navigator;
    navigator.resize(400, 300);
    navigator.show();
    // A page counts as visible only while its ancestors are shown, so the visibility checks below
    // need a shown navigator.
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    // Both spies are attached before the first operation, so they record the whole history and can
    // be compared as complete lists.
    QSignalSpy removedSpy(&navigator, &Navigator::routeRemoved);
    QSignalSpy pushedSpy(&navigator, &Navigator::routePushed);

    QList<RouteId> ids;
    QList<QPointer<QWidget>> pages;
    const auto t = Transition(transition);
    for (const QString& op : ops.split(u' ')) {
        const QString name = u"page%1"_s.arg(ids.size());
        if (op == u"push" || op == u"replace" || op == u"replaceAll") {
            QWidget* widget = page(name);
            const RouteId id = op == u"push"      ? navigator.push(widget, t)
                               : op == u"replace" ? navigator.replace(widget, t)
                                                  : navigator.replaceAll(widget, t);
            QVERIFY(id != Navigator::kNoRoute);
            // Ids strictly grow, so the id of a removed route cannot come to mean a later one.
            QVERIFY(ids.isEmpty() || id > ids.last());
            QCOMPARE(navigator.currentId(), id);
            QCOMPARE(navigator.current(), widget);
            ids.append(id);
            pages.append(widget);
        } else if (op == u"pop" || op == u"pop!") {
            // "pop" must return true and "pop!" false. A pop is refused both on an empty stack and
            // when only the root is left.
            QCOMPARE(navigator.pop(), op == u"pop");
        } else if (op.startsWith(u"until")) {
            // The part after the colon is a creation number, so "until!:1" looks up the second id
            // made. `ids` keeps removed routes too, which lets a row aim at one that is already
            // gone.
            const RouteId target = ids.at(op.section(u':', 1).toInt());
            QCOMPARE(navigator.popUntil(target), !op.startsWith(u"until!"));
        } else {
            // A misspelt word in the table fails the row instead of being skipped.
            QFAIL(qPrintable(u"unknown op "_s + op));
        }
    }

    // Geometry, effects and the hiding of lower pages are final only after the transition, so
    // nothing about the pages is compared before this.
    QTRY_VERIFY(!navigator.isTransitioning());
    QCOMPARE(navigator.depth(), live.size());
    QList<RouteId> pushedIds;
    // The const view keeps the loop from detaching, and so copying, the spy's list.
    for (const QList<QVariant>& args : std::as_const(pushedSpy)) {
        pushedIds.append(args.at(0).value<RouteId>());
    }
    QCOMPARE(pushedIds, ids);
    QList<RouteId> removedIds;
    for (const QList<QVariant>& args : std::as_const(removedSpy)) {
        removedIds.append(args.at(0).value<RouteId>());
    }
    QList<RouteId> expectedRemoved;
    for (int ordinal : removed) {
        expectedRemoved.append(ids.at(ordinal));
        QVERIFY(!navigator.contains(ids.at(ordinal)));
    }
    // Order counts as well as content: routes removed by one call are announced from the top down,
    // so "push push push replaceAll" gives 2, 1, 0.
    QCOMPARE(removedIds, expectedRemoved);

    for (int i = 0; i < live.size(); ++i) {
        const RouteId id = ids.at(live.at(i));
        QVERIFY(navigator.contains(id));
        QCOMPARE(navigator.page(id), pages.at(live.at(i)).data());
        // Only the top page shows; the ones below wait hidden.
        QCOMPARE(pages.at(live.at(i))->isVisible(), i == live.size() - 1);
    }
    if (!live.isEmpty()) {
        QCOMPARE(navigator.currentId(), ids.at(live.last()));
        QCOMPARE(pages.at(live.last())->geometry(), navigator.rect());
        // A leftover opacity effect would show here after a fade.
        QCOMPARE(pages.at(live.last())->graphicsEffect(), nullptr);
    } else {
        QCOMPARE(navigator.current(), nullptr);
        QCOMPARE(navigator.currentId(), Navigator::kNoRoute);
    }
    // Removed pages are deleted once their transition is over.
    for (int ordinal : removed) {
        // Deletion may need another turn of the event loop, which the retry provides; the QPointer
        // turns null when the page dies.
        QTRY_VERIFY(pages.at(ordinal).isNull());
    }
}

// A listener may ask the navigator about the route while handling routeRemoved, so the stack must
// be updated before the signal goes out.
void TestNavigator::removedRouteIsGoneWhenAnnounced() {
    Navigator navigator;
    navigator.push(page(u"a"_s), Transition::None);
    const RouteId b = navigator.push(page(u"b"_s), Transition::None);
    QList<std::pair<RouteId, bool>> seen;
    // The lambda runs inside pop(), as both objects live in one thread, so contains() is asked at
    // the very moment of the announcement.
    connect(&navigator, &Navigator::routeRemoved, this, [&](RouteId id) {
        seen.append({id, navigator.contains(id)});
    });
    QVERIFY(navigator.pop());
    QCOMPARE(seen, (QList<std::pair<RouteId, bool>>{{b, false}}));
    QCOMPARE(navigator.depth(), 1);
}

// The factory turns its argument into the label's text, so the text of the current page proves
// which call built it.
void TestNavigator::namedRoutesBuildPagesFromArguments() {
    Navigator navigator;
    navigator.registerRoute(u"detail"_s, [](const QVariant& args) {
        auto* label = new QLabel(args.toString());
        label->setObjectName(u"detailLabel"_s);
        return label;
    });
    QVERIFY(navigator.hasRoute(u"detail"_s));

    const RouteId first = navigator.pushNamed(u"detail"_s, u"first"_s, Transition::None);
    QCOMPARE(navigator.routeName(first), u"detail"_s);
    QCOMPARE(qobject_cast<QLabel*>(navigator.current())->text(), u"first"_s);

    const RouteId second = navigator.replaceNamed(u"detail"_s, u"second"_s, Transition::None);
    QVERIFY(!navigator.contains(first));
    QCOMPARE(qobject_cast<QLabel*>(navigator.current())->text(), u"second"_s);

    navigator.pushNamed(u"detail"_s, u"third"_s, Transition::None);
    // The stack holds the second and third pages here; both must go, leaving the fourth as the
    // only route.
    const RouteId only = navigator.replaceAllNamed(u"detail"_s, u"fourth"_s, Transition::None);
    QVERIFY(!navigator.contains(second));
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentId(), only);
    QCOMPARE(qobject_cast<QLabel*>(navigator.page(only))->text(), u"fourth"_s);
    // A page pushed as a widget has no route name, so routeName() gives an empty string.
    QCOMPARE(navigator.routeName(navigator.push(page(u"plain"_s))), QString());
}

void TestNavigator::unknownRoutesAreRefused_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("warning");
    // The whole message is matched, quotes and route name included, so changing the wording in the
    // navigator means changing it here.
    QTest::addRow("not registered") << u"nope"_s << u"Navigator: no route named \"nope\""_s;
    QTest::addRow("factory gives no page") << u"empty"_s << u"Navigator: route \"empty\" built no page"_s;
}

// Refused calls must return kNoRoute and leave the stack as it was, even replaceAllNamed(), which
// would otherwise have emptied it.
void TestNavigator::unknownRoutesAreRefused() {
    QFETCH(QString, route);
    QFETCH(QString, warning);
    Navigator navigator;
    navigator.registerRoute(u"empty"_s, [](const QVariant&) -> QWidget* { return nullptr; });
    const RouteId root = navigator.push(page(u"root"_s));
    // Created after the root is pushed, so a single routePushed from any refused call breaks the
    // count of 0.
    QSignalSpy pushed(&navigator, &Navigator::routePushed);

    // Each ignoreMessage() covers one coming warning and fails the test if it does not come, so it
    // is set up again before the second call.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(navigator.pushNamed(route), Navigator::kNoRoute);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(navigator.replaceAllNamed(route), Navigator::kNoRoute);
    QCOMPARE(navigator.push(nullptr), Navigator::kNoRoute);
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentId(), root);
    QCOMPARE(pushed.count(), 0);
}

void TestNavigator::transitionsRunAndSettle_data() {
    QTest::addColumn<int>("transition");
    QTest::addRow("slide") << int(Transition::Slide);
    QTest::addRow("fade") << int(Transition::Fade);
}

// Follows one page in and out again. The new page is current as soon as push() returns, while both
// pages stay visible until the movement ends.
void TestNavigator::transitionsRunAndSettle() {
    QFETCH(int, transition);
    const auto t = Transition(transition);
    Navigator navigator;
    navigator.resize(400, 300);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QPointer<QWidget> below = page(u"below"_s);
    navigator.push(below, t);
    QVERIFY(!navigator.isTransitioning()); // the first page has nothing to move over

    QPointer<QWidget> top = page(u"top"_s);
    navigator.push(top, t);
    QVERIFY(navigator.isTransitioning());
    QCOMPARE(navigator.current(), top.data());
    QVERIFY(top->isVisible());
    QVERIFY(below->isVisible());
    if (t == Transition::Slide) {
        QVERIFY(top->x() > 0); // comes in from the right
    } else {
        // A fade works through an opacity effect on the incoming page, which must still be below
        // full opacity right after the push.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(top->graphicsEffect());
        QVERIFY(effect);
        QVERIFY(effect->opacity() < 1.0);
    }
    QTRY_VERIFY(!navigator.isTransitioning());
    QCOMPARE(top->geometry(), navigator.rect());
    QCOMPARE(top->graphicsEffect(), nullptr);
    QVERIFY(!below->isVisible());

    // Going back plays the same transition the other way, then deletes the page.
    QVERIFY(navigator.pop());
    // The popped page has left the stack but must stay alive and visible, because it is still
    // being moved or faded out.
    QVERIFY(navigator.isTransitioning());
    QCOMPARE(navigator.current(), below.data());
    QVERIFY(below->isVisible());
    QVERIFY(top->isVisible());
    // Waits for the deletion rather than for the transition, then checks that no transition is
    // running any more: the page must not die while it is still being animated.
    QTRY_VERIFY(top.isNull());
    QVERIFY(!navigator.isTransitioning());
    QCOMPARE(below->geometry(), navigator.rect());
}

// Only one transition runs at a time. Pushing c while b is fading in must first bring b to its
// final state, then start the slide.
void TestNavigator::newOperationFinishesTheRunningTransition() {
    Navigator navigator;
    navigator.resize(400, 300);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QPointer<QWidget> a = page(u"a"_s);
    QPointer<QWidget> b = page(u"b"_s);
    QPointer<QWidget> c = page(u"c"_s);
    navigator.push(a);
    navigator.push(b, Transition::Fade);
    QVERIFY(navigator.isTransitioning());
    navigator.push(c, Transition::Slide);
    // b landed at once, without its effect, under the page now coming in.
    QCOMPARE(b->pos(), QPoint(0, 0));
    // Checked before any waiting, so b has to be cleaned up within the push of c.
    QCOMPARE(b->graphicsEffect(), nullptr);
    QTRY_VERIFY(!navigator.isTransitioning());
    QCOMPARE(c->pos(), QPoint(0, 0));
    QVERIFY(!a->isVisible());
    QVERIFY(!b->isVisible());
    QVERIFY(c->isVisible());
}

// The switch wins over a transition asked for by name: the explicit Slide below must not start.
void TestNavigator::animationSwitchTurnsTransitionsOff() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.push(page(u"a"_s));
    QPointer<QWidget> b = page(u"b"_s);
    navigator.push(b, Transition::Slide);
    QVERIFY(!navigator.isTransitioning());
    QVERIFY(navigator.pop());
    QVERIFY(!navigator.isTransitioning());
    // A page may be popped from its own button or key handler, so deleting it inside pop() would
    // pull it away under running code. It is hidden at once and deleted from the event loop.
    QVERIFY(!b.isNull()); // deleted later, not at once
    QVERIFY(!b->isVisible());
    QTRY_VERIFY(b.isNull());
}

void TestNavigator::backKeysPopAboveTheRoot_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("goesBack");
    QTest::addRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::addRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
    QTest::addRow("Back key") << int(Qt::Key_Back) << int(Qt::NoModifier) << true;
    // The last two rows guard against matching the key alone: Left needs Alt, and Esc must come
    // without Shift.
    QTest::addRow("Left alone") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
    QTest::addRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false;
}

// Sends the same key twice, once with a page above the root and once at the root. A key that goes
// back must not reach the window the first time, but must reach it the second.
void TestNavigator::backKeysPopAboveTheRoot() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, goesBack);
    Navigator::setAnimationsEnabled(false);
    QWidget window;
    KeyWitness witness;
    window.installEventFilter(&witness);
    auto* navigator = new Navigator(&window);
    (new QVBoxLayout(&window))->addWidget(navigator);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    navigator->push(page(u"root"_s));
    QWidget* form = page(u"form"_s);
    auto* label = new QLabel(u"text"_s, form);
    navigator->push(form);

    // From a widget inside the page that leaves the key alone, so it bubbles up.
    QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Two pages were pushed, so going back leaves 1 and a key that is not a back key leaves 2.
    QCOMPARE(navigator->depth(), goesBack ? 1 : 2);
    QCOMPARE(witness.keys.isEmpty(), goesBack);

    // At the root the key is not the navigator's: it goes on to the window.
    witness.keys.clear();
    // Rows whose key did not go back still have the form on top. The condition must stop at 1,
    // because pop() refuses to remove the root and the loop would not end.
    while (navigator->depth() > 1) {
        navigator->pop();
    }
    QTest::keyClick(navigator->current(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(navigator->depth(), 1);
    // Exactly one key is expected; the modifier presses were filtered out by the witness.
    QCOMPARE(witness.keys, QList<int>{key});
}

void TestNavigator::altLeftFromAButtonGoesBack_data() {
    QTest::addColumn<bool>("sharedBackButton");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("goesBack");
    QTest::addRow("button, Alt+Left") << false << int(Qt::AltModifier) << true;
    QTest::addRow("back arrow, Alt+Left") << true << int(Qt::AltModifier) << true;
    QTest::addRow("button, Left alone") << false << int(Qt::NoModifier) << false;
}

void TestNavigator::altLeftFromAButtonGoesBack() {
    // Buttons keep the arrow keys for moving the focus, so the press never bubbles up to the
    // navigator by itself.
    QFETCH(bool, sharedBackButton);
    QFETCH(int, modifiers);
    QFETCH(bool, goesBack);
    Navigator::setAnimationsEnabled(false);
    // Two navigators are nested, each with two pages, so either of them could go back and the test
    // can tell which one did.
    Navigator outer;
    outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    outer.push(page(u"root"_s));
    auto* inner = new Navigator;
    outer.push(inner);
    inner->push(page(u"inner root"_s));
    QWidget* form = page(u"form"_s);
    QAbstractButton* button = sharedBackButton
                                  ? static_cast<QAbstractButton*>(Navigator::createBackButton(form))
                                  : new QPushButton(u"Save"_s, form);
    inner->push(form);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Left, Qt::KeyboardModifiers(modifiers));
    // The innermost navigator that can go back takes it; the outer one keeps its page.
    QCOMPARE(inner->depth(), goesBack ? 1 : 2);
    // Holds in each row: the press must neither skip the inner navigator nor be handled by both.
    QCOMPARE(outer.depth(), 2);
}

void TestNavigator::escFromAFieldGoesBack() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.push(page(u"root"_s));
    QWidget* form = page(u"form"_s);
    auto* field = new QLineEdit(form);
    navigator.push(form);
    // The field holds typed text and keyboard input goes to it, yet Esc must still leave the page.
    QTest::keyClicks(field, u"half"_s);
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(navigator.depth(), 1);
}

void TestNavigator::pushedPageTakesTheFocusForTheBackKeys() {
    Navigator::setAnimationsEnabled(false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window); // focus starts outside the navigator
    auto* navigator = new Navigator(&window);
    layout->addWidget(search);
    layout->addWidget(navigator);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    search->setFocus();
    navigator->push(page(u"root"_s));
    QWidget* detail = page(u"detail"_s);
    new QLineEdit(detail);
    navigator->push(detail);
    // Either the page or something inside it may hold the focus; what matters is that it has left
    // the search field, or the key below would never pass through the navigator.
    QVERIFY(detail->isAncestorOf(window.focusWidget()) || window.focusWidget() == detail);

    // Delivered the way the window system delivers keys: to the window, then to its focus widget.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QCOMPARE(navigator->depth(), 1);

    // A page that had a focused field gets it back when it shows again.
    QWidget* form = page(u"form"_s);
    // Two fields, with the second one focused later, so that restoring the focus cannot succeed by
    // just picking the first field on the page.
    new QLineEdit(form);
    auto* second = new QLineEdit(form);
    navigator->push(form);
    second->setFocus();
    navigator->push(page(u"above"_s));
    QVERIFY(!second->hasFocus());
    // Pops the page above, which brings the form back.
    QTest::keyClick(window.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(navigator->current(), form);
    QCOMPARE(window.focusWidget(), second);
}

void TestNavigator::mouseBackButtonPops() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.push(page(u"root"_s));
    auto* top = page(u"top"_s);
    auto* label = new QLabel(u"text"_s, top);
    navigator.push(top);
    // The label does not use the button, so the press climbs from it to the navigator.
    QTest::mouseClick(label, Qt::BackButton);
    QCOMPARE(navigator.depth(), 1);
}

void TestNavigator::backButtonPopsItsPage() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.push(page(u"root"_s));
    QWidget* detail = page(u"detail"_s);
    // The button is made before the page is in any navigator, so it has to find its navigator when
    // pressed, not when created.
    QToolButton* back = Navigator::createBackButton(detail);
    QCOMPARE(back->objectName(), u"navigatorBack"_s);
    navigator.push(detail);
    QVERIFY(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.current()->objectName(), u"root"_s);
}

// Arabic lays the whole application out right to left: back then points right, and follows a
// later change of direction. A page that turned the arrow off for a glyph of its own keeps it off.
void TestNavigator::backArrowPointsToTheStartOfTheLine() {
    Navigator::setAnimationsEnabled(false);
    // Set before the widgets exist; they inherit the direction from the application unless given
    // one of their own.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.push(page(u"root"_s));
    QWidget* detail = page(u"detail"_s);
    QPointer<QToolButton> back = Navigator::createBackButton(detail);
    QPointer<QToolButton> ownGlyph = Navigator::createBackButton(detail);
    // Turning the arrow off marks the button as having its own glyph; later direction changes must
    // leave it alone.
    ownGlyph->setArrowType(Qt::NoArrow);
    navigator.push(detail);
    QCOMPARE(back->arrowType(), Qt::RightArrow);

    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QTRY_COMPARE(back->arrowType(), Qt::LeftArrow);
    // This time the direction is set on the navigator while the application stays left to right,
    // so the arrow has to follow the direction its widget inherits.
    navigator.setLayoutDirection(Qt::RightToLeft);
    QTRY_COMPARE(back->arrowType(), Qt::RightArrow);
    QCOMPARE(ownGlyph->arrowType(), Qt::NoArrow);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(navigator.depth(), 1);
}

// The parents of detailLabel run detail, inner, shell, outer. The search starts above the given
// widget, so a navigator is not its own answer: inner gives outer, and outer, having no parent,
// gives null.
void TestNavigator::ofFindsTheNearestNavigator() {
    Navigator outer;
    QWidget* shell = page(u"shell"_s);
    auto* shellLabel = new QLabel(shell);
    auto* inner = new Navigator(shell);
    const RouteId shellId = outer.push(shell, Transition::None);
    QWidget* detail = page(u"detail"_s);
    auto* detailLabel = new QLabel(detail);
    const RouteId detailId = inner->push(detail, Transition::None);

    QCOMPARE(Navigator::of(detailLabel), inner);
    QCOMPARE(Navigator::of(detail), inner);
    QCOMPARE(Navigator::of(shellLabel), &outer);
    QCOMPARE(Navigator::of(inner), &outer);
    QCOMPARE(Navigator::of(&outer), nullptr);
    QCOMPARE(Navigator::of(nullptr), nullptr);
    QCOMPARE(inner->routeOf(detailLabel), detailId);
    // The same label belongs to a different route in each navigator: to inner it is inside detail,
    // to outer it is inside shell, the page that holds inner.
    QCOMPARE(outer.routeOf(detailLabel), shellId);
    QCOMPARE(outer.routeOf(&outer), Navigator::kNoRoute);
}

void TestNavigator::resultsReachTheCaller_data() {
    QTest::addColumn<QString>("how");
    // An invalid QVariant means the page closed without giving a result.
    QTest::addColumn<QVariant>("expected");
    QTest::addRow("popWithResult") << u"popWithResult"_s << QVariant(42);
    QTest::addRow("pop") << u"pop"_s << QVariant();
    QTest::addRow("Esc") << u"esc"_s << QVariant();
    QTest::addRow("replaced") << u"replace"_s << QVariant();
    QTest::addRow("popUntil below it") << u"popUntil"_s << QVariant();
}

// A page pushed for a result must report exactly once however it leaves, so that a caller waiting
// for the answer is not left hanging.
void TestNavigator::resultsReachTheCaller() {
    QFETCH(QString, how);
    QFETCH(QVariant, expected);
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    const RouteId root = navigator.push(page(u"root"_s));
    const RouteId picker = navigator.pushForResult(page(u"picker"_s));
    navigator.push(page(u"plain"_s)); // no result expected from this one
    QVERIFY(navigator.pop());
    // Starts listening with the picker on top again and the plain page already gone.
    QSignalSpy results(&navigator, &Navigator::routeResult);

    if (how == u"popWithResult") {
        QVERIFY(navigator.popWithResult(42));
    } else if (how == u"pop") {
        QVERIFY(navigator.pop());
    } else if (how == u"esc") {
        QTest::keyClick(navigator.current(), Qt::Key_Escape);
    } else if (how == u"replace") {
        navigator.replace(page(u"other"_s));
    } else {
        // Two routes leave in this case, but only the picker was pushed for a result, so the count
        // below is still 1.
        navigator.push(page(u"above"_s));
        QVERIFY(navigator.popUntil(root));
    }
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.at(0).at(0).value<RouteId>(), picker);
    QCOMPARE(results.at(0).at(1).value<QVariant>(), expected);
}

// Pages deleted from outside, without a pop, must drop out of the stack and be announced like any
// other removal.
void TestNavigator::deletedPagesLeaveTheStack() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QWidget* a = page(u"a"_s);
    const RouteId aId = navigator.push(a);
    QWidget* b = page(u"b"_s);
    const RouteId bId = navigator.push(b);
    QWidget* c = page(u"c"_s);
    const RouteId cId = navigator.push(c);
    QSignalSpy removed(&navigator, &Navigator::routeRemoved);

    // The signal is counted straight after the delete, so the navigator has to notice within the
    // destructor, not on a later turn of the event loop. The shown page is not affected.
    delete b; // from the middle
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<RouteId>(), bId);
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.currentId(), cId);

    delete c; // the shown one: the page below takes its place
    QCOMPARE(removed.count(), 2);
    QCOMPARE(navigator.currentId(), aId);
    // The stack is right at once, but showing the page below may come later, hence the retry.
    QTRY_VERIFY(a->isVisible());
    QCOMPARE(a->geometry(), navigator.rect());
}

// Deletes the navigator while a slide is running; its pages must go with it, including the one
// still moving in.
void TestNavigator::destroyedDuringATransition() {
    auto* navigator = new Navigator;
    navigator->resize(300, 200);
    navigator->show();
    QVERIFY(QTest::qWaitForWindowExposed(navigator));
    navigator->push(page(u"a"_s));
    QPointer<QWidget> b = page(u"b"_s);
    navigator->push(b, Transition::Slide);
    QVERIFY(navigator->isTransitioning());
    delete navigator;
    QVERIFY(b.isNull());
    // Lets the event loop handle whatever is still pending, so an animation or timer that outlived
    // the navigator would act now, inside the test.
    QTest::qWait(0);
}

QTEST_MAIN(TestNavigator)
#include "tst_ui_navigator.moc"
