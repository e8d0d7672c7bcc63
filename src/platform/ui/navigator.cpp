/*
 * Keeps a stack of pages in which the last entry of m_routes is the page shown, and moves between
 * pages with an optional slide or fade. Pushes go through makeRoute() and pushRoute(),
 * replacements through makeRoute() and replaceRoutes(), and pops through popTo(). Once a request
 * is accepted, these end a running transition, update m_routes, bring up the new top and emit
 * their signals last. The routes therefore change at once, while m_finish holds the widget work
 * left for the end of the animation. Pages taken off the stack are deleted with deleteLater(),
 * never on the spot.
 */
#include "platform/ui/navigator.h"

#include "platform/ui/icon_font.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// One switch for the whole process, read by effective() here and by LookChange::run().
bool g_animationsEnabled = true;
} // namespace

namespace {

// Buttons take the arrow keys to move the focus and never pass Alt+Left on, so a page whose button
// has the focus could not be left by the keyboard. The press goes to the innermost navigator around
// the button that can go back, as it would have reached it unhandled.
class ButtonBackKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !qobject_cast<QAbstractButton*>(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Left || key->modifiers() != Qt::AltModifier)
            return false;
        // A navigator showing its only page is passed over: with an inner one at depth 1 inside an
        // outer one at depth 2, the outer one pops. When none can go back, the key goes on to the
        // button.
        for (QWidget* w = static_cast<QWidget*>(watched)->parentWidget(); w; w = w->parentWidget()) {
            if (auto* nav = qobject_cast<Navigator*>(w); nav && nav->depth() > 1) {
                // The page is deleted with deleteLater(), so the button being filtered still
                // exists when this returns.
                nav->pop();
                return true;
            }
        }
        return false;
    }
};

} // namespace

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this)) {
    // One filter serves all navigators. The pointer clears when the application object deletes its
    // child, so a navigator made under a later application object installs a new filter.
    static QPointer<ButtonBackKey> backKey;
    if (!backKey && qApp) {
        backKey = new ButtonBackKey(qApp);
        qApp->installEventFilter(backKey);
    }
    setObjectName(u"navigator"_s);
    m_stack->setObjectName(u"navigatorStack"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

Navigator::~Navigator() {
    // The pages die with the stack after this body has run; their destroyed signals must not reach a
    // navigator that is already half gone.
    for (const Route& route : m_routes) {
        if (route.page) {
            disconnect(route.page, nullptr, this, nullptr);
        }
    }
    // A running animation would report its stop from the children's teardown just the same.
    m_finish = nullptr;
    if (m_animation) {
        m_animation->disconnect(this);
        delete m_animation.data();
    }
}

// The search starts at the parent, so for a navigator that is itself a page of another one this
// gives the outer one. The nearest enclosing navigator wins; a null page gives null.
Navigator* Navigator::of(const QWidget* page) {
    for (QWidget* p = page ? page->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(p)) {
            return navigator;
        }
    }
    return nullptr;
}

namespace {

// Whether the user is moving the focus with the keyboard: Tab shows the focus ring, a click hides
// it. A focus moved by a page opening or closing shows no ring.
class KeyboardFocus : public QObject {
public:
    static bool shown() { return instance().m_shown; }

protected:
    // Only watches: the base class returns false, so the event still reaches its receiver. Keys
    // other than Tab and Backtab leave the ring as it was.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                m_shown = true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_shown = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static KeyboardFocus& instance() {
        static KeyboardFocus* watcher = [] {
            auto* made = new KeyboardFocus;
            made->setParent(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *watcher;
    }
    bool m_shown = false;
};

// Back points to the start of the line: left in a left-to-right layout, right in a right-to-left
// one. The style's own arrow is a small triangle that some styles box in; the button draws the
// icon font's arrow instead, in its text colour, and keeps the arrow type as the record of where it
// points.
class BackButton final : public QToolButton {
public:
    explicit BackButton(QWidget* parent)
        : QToolButton(parent) {
        setArrowType(backArrow());
        // Called for its side effect, which is to install the watcher now. Left to the first paint
        // with focus, the Tab press that brought the focus here would have gone by unseen.
        KeyboardFocus::shown();
    }

    QSize sizeHint() const override {
        if (!drawsGlyph())
            return QToolButton::sizeHint();
        return {kSide, kSide};
    }

protected:
    void changeEvent(QEvent* event) override {
        // A page that draws its own back glyph has turned the arrow off; it stays off.
        if (event->type() == QEvent::LayoutDirectionChange && arrowType() != Qt::NoArrow)
            setArrowType(backArrow());
        QToolButton::changeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        if (!drawsGlyph()) {
            QToolButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::ButtonText);
        // The inset leaves room for the ring, whose 1.5 wide pen reaches 0.75 beyond the face. At
        // a side of 32 the face is 30, so a radius of half its height, 15, makes a circle.
        const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isDown() || underMouse()) {
            QColor wash = ink;
            wash.setAlphaF(isDown() ? 0.22 : 0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
        }
        if (hasFocus() && KeyboardFocus::shown()) {
            QColor ring = ink;
            ring.setAlphaF(0.6);
            painter.setPen(QPen(ring, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
        }
        painter.setPen(ink);
        painter.setFont(IconFont::font(20));
        // The glyph follows arrowType(), which changeEvent() keeps pointing to the start of the
        // line, so the painter is not mirrored here as it is in IconFont::icon().
        painter.drawText(rect(), Qt::AlignCenter,
                         IconFont::glyph(arrowType() == Qt::RightArrow ? kArrowRight : kArrowLeft));
    }

private:
    static constexpr int kSide = 32;
    static constexpr char32_t kArrowLeft = 0xE058;
    static constexpr char32_t kArrowRight = 0xE06C;

    Qt::ArrowType backArrow() const { return isRightToLeft() ? Qt::RightArrow : Qt::LeftArrow; }
    // Only the arrow this button set itself; without the icon font the style's arrow stays.
    bool drawsGlyph() const {
        return (arrowType() == Qt::LeftArrow || arrowType() == Qt::RightArrow) && IconFont::available();
    }
};

} // namespace

// The navigator is looked up at the click and not here, so a page can create its button before it
// is pushed.
QToolButton* Navigator::createBackButton(QWidget* page) {
    QToolButton* button = new BackButton(page);
    button->setObjectName(u"navigatorBack"_s);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, button, [button] {
        // Only the shown page goes back: a page already leaving (second click during its slide) has
        // no route any more.
        Navigator* navigator = Navigator::of(button);
        if (navigator && navigator->routeOf(button) == navigator->currentId()) {
            navigator->pop();
        }
    });
    return button;
}

void Navigator::setAnimationsEnabled(bool enabled) {
    g_animationsEnabled = enabled;
}

bool Navigator::animationsEnabled() {
    return g_animationsEnabled;
}

void Navigator::registerRoute(const QString& name, Factory factory) {
    m_factories.insert(name, std::move(factory));
}

bool Navigator::hasRoute(const QString& name) const {
    return m_factories.contains(name);
}

// Null stands for failure: makeRoute() turns it into a route without an assigned id, and the
// public call then returns kNoRoute with the stack untouched.
QWidget* Navigator::build(const QString& name, const QVariant& args) const {
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd() || !*it) {
        qWarning("Navigator: no route named \"%s\"", qUtf8Printable(name));
        return nullptr;
    }
    QWidget* page = (*it)(args);
    if (!page) {
        qWarning("Navigator: route \"%s\" built no page", qUtf8Printable(name));
    }
    return page;
}

// Checks the page and gives it an id, without touching the stack. routeOf() also matches widgets
// inside a page, so a child of a page on the stack is refused too. Ids only count up, so one that
// a caller kept after its route left does not match a later route.
Navigator::Route Navigator::makeRoute(QWidget* page, const QString& name, Transition transition,
                                      bool wantsResult) {
    Route route;
    if (!page) {
        return route;
    }
    if (routeOf(page) != kNoRoute) {
        qWarning("Navigator: a page can be on the stack only once");
        return route;
    }
    route.id = ++m_lastId;
    route.page = page;
    route.name = name;
    route.transition = transition;
    route.wantsResult = wantsResult;
    return route;
}

Navigator::RouteId Navigator::push(QWidget* page, Transition transition) {
    return pushRoute(makeRoute(page, {}, transition, false));
}

Navigator::RouteId Navigator::pushNamed(const QString& name, const QVariant& args, Transition transition) {
    return pushRoute(makeRoute(build(name, args), name, transition, false));
}

Navigator::RouteId Navigator::pushForResult(QWidget* page, Transition transition) {
    return pushRoute(makeRoute(page, {}, transition, true));
}

Navigator::RouteId Navigator::pushNamedForResult(const QString& name, const QVariant& args,
                                                 Transition transition) {
    return pushRoute(makeRoute(build(name, args), name, transition, true));
}

// Keeps all routes but the top one: with three pages `keep` is 2. On an empty stack it is held at
// 0 and the call simply adds the page.
Navigator::RouteId Navigator::replace(QWidget* page, Transition transition) {
    return replaceRoutes(makeRoute(page, {}, transition, false), std::max(depth() - 1, 0));
}

Navigator::RouteId Navigator::replaceNamed(const QString& name, const QVariant& args, Transition transition) {
    return replaceRoutes(makeRoute(build(name, args), name, transition, false), std::max(depth() - 1, 0));
}

Navigator::RouteId Navigator::replaceAll(QWidget* page, Transition transition) {
    return replaceRoutes(makeRoute(page, {}, transition, false), 0);
}

Navigator::RouteId Navigator::replaceAllNamed(const QString& name, const QVariant& args,
                                              Transition transition) {
    return replaceRoutes(makeRoute(build(name, args), name, transition, false), 0);
}

// With three pages this keeps two. With one page `keep` is 0, which popTo() refuses, so the last
// page cannot be popped.
bool Navigator::pop() {
    return popTo(depth() - 1, {}, false);
}

bool Navigator::popWithResult(const QVariant& result) {
    return popTo(depth() - 1, result, true);
}

// Leaves the route `id` on top. If it is at index 1 of four routes, `keep` is 2 and two routes
// leave. When it is on top already nothing moves and the answer is still true; an unknown id gives
// false.
bool Navigator::popUntil(RouteId id) {
    const auto it =
        std::find_if(m_routes.begin(), m_routes.end(), [id](const Route& r) { return r.id == id; });
    if (it == m_routes.end()) {
        return false;
    }
    const int keep = int(it - m_routes.begin()) + 1;
    return keep == depth() || popTo(keep, {}, false);
}

QWidget* Navigator::pageParent() const {
    return m_stack;
}

bool Navigator::contains(RouteId id) const {
    return id != kNoRoute &&
           std::any_of(m_routes.begin(), m_routes.end(), [id](const Route& r) { return r.id == id; });
}

QWidget* Navigator::current() const {
    return m_routes.empty() ? nullptr : m_routes.back().page.data();
}

Navigator::RouteId Navigator::currentId() const {
    return m_routes.empty() ? kNoRoute : m_routes.back().id;
}

QWidget* Navigator::page(RouteId id) const {
    for (const Route& route : m_routes) {
        if (route.id == id) {
            return route.page;
        }
    }
    return nullptr;
}

// Takes the page itself or a widget inside it. A page that is still animating out has already left
// m_routes, so widgets on it give kNoRoute.
Navigator::RouteId Navigator::routeOf(const QWidget* widget) const {
    if (!widget) {
        return kNoRoute;
    }
    for (const Route& route : m_routes) {
        if (route.page && (route.page == widget || route.page->isAncestorOf(widget))) {
            return route.id;
        }
    }
    return kNoRoute;
}

QString Navigator::routeName(RouteId id) const {
    for (const Route& route : m_routes) {
        if (route.id == id) {
            return route.name;
        }
    }
    return {};
}

// m_finish is set by animate() and emptied by finishTransition(), so it doubles as the flag.
bool Navigator::isTransitioning() const {
    return bool(m_finish);
}

Navigator::RouteId Navigator::pushRoute(Route route) {
    if (route.id == kNoRoute) {
        return kNoRoute;
    }
    // Only one transition can be pending. If animate() overwrote a waiting m_finish, the pages
    // that one was to release would stay in the stack.
    finishTransition();
    QWidget* below = current();
    QWidget* page = route.page;
    const RouteId id = route.id;
    const Transition transition = effective(route.transition);

    // Catches a page deleted by other code. The handler is given the id because the route's
    // guarded page pointer is already null when destroyed is emitted.
    connect(page, &QObject::destroyed, this, [this, id] { onPageDestroyed(id); });
    m_stack->addWidget(page);
    m_routes.push_back(std::move(route));

    // The first page has nothing to move in over, so it appears at once.
    if (!below || transition == Transition::None) {
        settle(page);
    } else {
        showIncoming(page, transition, {});
    }
    // With a transition, these go out as it starts: currentId() already names the new page while
    // the one below is still the stack's current widget.
    emit routePushed(id);
    emit currentChanged(id);
    return id;
}

// Puts `route` in place of the routes from index `keep` up. A refused route returns before
// anything is removed, so a factory that builds no page leaves the old pages standing.
Navigator::RouteId Navigator::replaceRoutes(Route route, int keep) {
    if (route.id == kNoRoute) {
        return kNoRoute;
    }
    finishTransition();
    QWidget* page = route.page;
    const RouteId id = route.id;
    const Transition transition = effective(route.transition);

    std::vector<Route> removed(std::make_move_iterator(m_routes.begin() + keep),
                               std::make_move_iterator(m_routes.end()));
    m_routes.erase(m_routes.begin() + keep, m_routes.end());
    // The shown page stays under the incoming one until the transition ends; the others go now.
    QPointer<QWidget> shown = removed.empty() ? nullptr : removed.back().page;
    for (const Route& old : removed) {
        if (old.page && old.page != shown) {
            release(old.page);
        } else if (old.page) {
            // This page outlives its route until the transition ends. Its removal is announced
            // below, so its deletion has nothing more to report.
            disconnect(old.page, &QObject::destroyed, this, nullptr);
        }
    }

    connect(page, &QObject::destroyed, this, [this, id] { onPageDestroyed(id); });
    m_stack->addWidget(page);
    m_routes.push_back(std::move(route));

    if (!shown || transition == Transition::None) {
        // The new page becomes current before the old one is released; removing the current widget
        // first would make the stack switch to another page in between.
        settle(page);
        if (shown) {
            release(shown);
        }
    } else {
        showIncoming(page, transition, {shown});
    }
    announceRemoved(removed, {}, false);
    emit routePushed(id);
    emit currentChanged(id);
    return id;
}

bool Navigator::popTo(int keep, const QVariant& result, bool hasResult) {
    // The bottom page always stays, and at least one route is removed, which removed.back() below
    // relies on. With `keep` 1 of three routes, two leave and only the top one is animated.
    if (keep < 1 || keep >= depth()) {
        return false;
    }
    finishTransition();
    std::vector<Route> removed(std::make_move_iterator(m_routes.begin() + keep),
                               std::make_move_iterator(m_routes.end()));
    m_routes.erase(m_routes.begin() + keep, m_routes.end());
    QPointer<QWidget> shown = removed.back().page;
    // A page leaves by the transition it came with, run the other way by showOutgoing().
    const Transition transition = effective(removed.back().transition);
    for (const Route& old : removed) {
        if (old.page && old.page != shown) {
            release(old.page);
        }
    }
    if (shown) {
        disconnect(shown, &QObject::destroyed, this, nullptr);
    }

    // The page below is put in place first, so that it is already there as the outgoing page moves
    // off or fades over it.
    settle(current());
    if (shown && transition != Transition::None) {
        showOutgoing(shown, transition);
    } else if (shown) {
        release(shown);
    }
    announceRemoved(removed, result, hasResult);
    emit currentChanged(currentId());
    return true;
}

// Pops, replacements and destroyed pages all end here, so a route pushed for a result gets its
// routeResult whichever of these ways it left. Only popWithResult() supplies a value; in the other
// cases the result is an invalid QVariant.
void Navigator::announceRemoved(const std::vector<Route>& removed, const QVariant& result, bool hasResult) {
    // Top first, the order in which the routes left.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        emit routeRemoved(it->id);
        if (it->wantsResult) {
            emit routeResult(it->id, hasResult && it == removed.rbegin() ? result : QVariant());
        }
    }
}

// The destroyed connection goes first, so that the coming deletion is not taken for a page lost
// from the stack. removeWidget() only takes the page out of the stack without deleting it, and
// deleteLater() lets a handler running on the page, such as the back button's click, return before
// the page dies.
void Navigator::release(QWidget* page) {
    disconnect(page, &QObject::destroyed, this, nullptr);
    m_stack->removeWidget(page);
    page->hide();
    page->deleteLater();
}

void Navigator::showIncoming(QWidget* incoming, Transition transition,
                             std::vector<QPointer<QWidget>> leaving) {
    // The page below stays the stack's current widget (and keeps its geometry) while the new one
    // moves in over it; the stack switches only when the transition ends.
    incoming->setGeometry(m_stack->contentsRect());
    incoming->show();
    incoming->raise();
    QPointer<QWidget> page = incoming;
    // Pages may be destroyed while they move, so the callback holds guarded pointers and skips
    // those that are gone. The incoming page is settled before the leaving ones are released.
    animate(incoming, transition, true, [this, page, leaving = std::move(leaving)] {
        if (page) {
            settle(page);
        }
        for (const QPointer<QWidget>& old : leaving) {
            if (old) {
                release(old);
            }
        }
    });
}

void Navigator::showOutgoing(QWidget* outgoing, Transition transition) {
    // settle() has just switched the stack to the page below, which hid this one, so it has to be
    // shown again and raised to leave over it.
    outgoing->setGeometry(m_stack->contentsRect());
    outgoing->show();
    outgoing->raise();
    QPointer<QWidget> page = outgoing;
    animate(outgoing, transition, false, [this, page] {
        if (page) {
            release(page);
        }
    });
}

// Puts the page in its starting state, starts the animation and stores `done` in m_finish for
// finishTransition() to run. Callers deal with Transition::None themselves, since whatever is not
// Slide is faded here.
void Navigator::animate(QWidget* page, Transition transition, bool incoming, std::function<void()> done) {
    QPropertyAnimation* animation = nullptr;
    if (transition == Transition::Slide) {
        const QPoint shown = m_stack->contentsRect().topLeft();
        // One stack width to the right: in a stack 400 wide with its contents at x 0, a page comes
        // in from 400 to 0 and leaves from 0 to 400.
        const QPoint aside = shown + QPoint(m_stack->contentsRect().width(), 0);
        animation = new QPropertyAnimation(page, "pos", this);
        animation->setDuration(int(kSlideDuration.count()));
        animation->setStartValue(incoming ? aside : shown);
        animation->setEndValue(incoming ? shown : aside);
        animation->setEasingCurve(incoming ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
        page->move(incoming ? aside : shown);
    } else {
        auto* effect = new QGraphicsOpacityEffect(page);
        effect->setOpacity(incoming ? 0.0 : 1.0);
        page->setGraphicsEffect(effect);
        animation = new QPropertyAnimation(effect, "opacity", this);
        animation->setDuration(int(kFadeDuration.count()));
        animation->setStartValue(incoming ? 0.0 : 1.0);
        animation->setEndValue(incoming ? 1.0 : 0.0);
    }
    animation->setObjectName(u"navigatorTransition"_s);

    QPointer<QWidget> target = page;
    m_animation = animation;
    m_finish = [target, transition, done = std::move(done)] {
        if (target && transition == Transition::Fade) {
            // This deletes the effect, so the page no longer paints through it once the fade is
            // over.
            target->setGraphicsEffect(nullptr);
        }
        done();
    };
    // Stopped covers both the natural end and a target that was deleted on the way.
    connect(animation, &QAbstractAnimation::stateChanged, this,
            [this, animation](QAbstractAnimation::State state) {
                // finishTransition() clears m_animation before it stops the animation, so the stop
                // it causes itself fails this test and does not call back in.
                if (state == QAbstractAnimation::Stopped && m_animation == animation) {
                    finishTransition();
                }
            });
    animation->start();
}

// Ends the transition now, whether it ran out or is cut short, and does nothing when there is
// none. m_finish is emptied before it is run, so a call that comes back in from there cannot run
// it a second time.
void Navigator::finishTransition() {
    std::function<void()> finish = std::exchange(m_finish, nullptr);
    if (QVariantAnimation* animation = m_animation) {
        m_animation = nullptr;
        animation->stop();
        animation->deleteLater();
    }
    if (finish) {
        finish();
    }
}

void Navigator::settle(QWidget* top) {
    if (!top) {
        return;
    }
    m_stack->setCurrentWidget(top);
    // A slide cut short leaves the page part of the way in; this puts it in its final place.
    top->setGeometry(m_stack->contentsRect());
    top->show();
    focusPage(top);
}

void Navigator::focusPage(QWidget* page) {
    // A hidden navigator must not pull the focus away from another part of the window.
    if (!isVisible()) {
        return;
    }
    // Keys for going back reach the navigator only from inside it, so the shown page takes the focus
    // unless it already holds it.
    QWidget* focused = window()->focusWidget();
    // A field that the page has focused by itself keeps the focus.
    if (focused && (focused == page || page->isAncestorOf(focused))) {
        return;
    }
    // The child that last had the focus within the page, so going back returns the user to the
    // same field.
    QWidget* last = page->focusWidget();
    (last ? last : page)->setFocus(Qt::OtherFocusReason);
}

// Drops the route of a page that was deleted from outside. The signals go out at once, while the
// widget work waits for the event loop; a navigator deleted before then drops the queued call.
void Navigator::onPageDestroyed(RouteId id) {
    const auto it =
        std::find_if(m_routes.begin(), m_routes.end(), [id](const Route& r) { return r.id == id; });
    if (it == m_routes.end()) {
        return;
    }
    // Worked out before the erase, which invalidates `it`.
    const bool wasTop = it + 1 == m_routes.end();
    std::vector<Route> removed;
    removed.push_back(std::move(*it));
    m_routes.erase(it);
    // The page is still being destroyed here: touch the stack only once that is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A transition may still be pending for the lost page or another one. When no route is
            // left, settle() gets null and returns.
            finishTransition();
            settle(current());
        },
        Qt::QueuedConnection);
    announceRemoved(removed, {}, false);
    if (wasTop) {
        emit currentChanged(currentId());
    }
}

// With animations off or the navigator hidden, the change is complete within the call and no
// transition is left to finish.
Navigator::Transition Navigator::effective(Transition transition) const {
    return g_animationsEnabled && isVisible() ? transition : Transition::None;
}

// Gets the keys that the focused widget inside has left unhandled. With a single page there is
// nothing to pop, so the key is not accepted and Escape can still close a surrounding dialog.
void Navigator::keyPressEvent(QKeyEvent* event) {
    const bool back = (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
                      (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier) ||
                      event->key() == Qt::Key_Back;
    if (back && depth() > 1) {
        pop();
        event->accept();
        return;
    }
    // Unhandled: let an enclosing navigator or dialog have it.
    QWidget::keyPressEvent(event);
}

// The same rule for the mouse's back button: with a single page the press is left to the base
// class, so an enclosing navigator can take it.
void Navigator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton && depth() > 1) {
        pop();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
