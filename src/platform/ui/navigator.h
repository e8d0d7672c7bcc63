#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class QVariantAnimation;

// A stack of pages over one QStackedWidget, with named routes and slide/fade transitions.
//
// Every page on the stack is a route with its own id, so a screen that waited for something can ask
// "is my route still on the stack" before it acts on the answer. A page that leaves the stack (pop,
// replace, replaceAll, popUntil, or because someone deleted it) is announced with routeRemoved and
// deleted later, once its transition has ended.
//
// Esc, Alt+Left and the mouse's back button pop the top route when there is more than one; a page's
// own back control calls Navigator::of(this)->pop().
class Navigator : public QWidget {
    Q_OBJECT

public:
    using RouteId = quint64;
    using Factory = std::function<QWidget*(const QVariant& args)>;

    enum class Transition { None, Slide, Fade };
    Q_ENUM(Transition)

    static constexpr RouteId kNoRoute = 0;
    static constexpr std::chrono::milliseconds kSlideDuration{250};
    static constexpr std::chrono::milliseconds kFadeDuration{200};

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator whose stack holds `page` (the nearest one among its ancestors), or null.
    static Navigator* of(const QWidget* page);

    // A back button for `page`: it pops the page's navigator when clicked.
    static QToolButton* createBackButton(QWidget* page);

    // Process-wide switch; with it off every transition behaves as Transition::None.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

    void registerRoute(const QString& name, Factory factory);
    bool hasRoute(const QString& name) const;

    // Push a page on top; the navigator takes ownership. Returns the new route's id, or kNoRoute when
    // the page is null, a route is unknown or its factory gave no page.
    RouteId push(QWidget* page, Transition transition = Transition::Slide);
    RouteId pushNamed(const QString& name, const QVariant& args = {},
                      Transition transition = Transition::Slide);

    // As push, and routeResult(id, value) is emitted once when the route leaves the stack: with the
    // value given to popWithResult, or an invalid QVariant when it left any other way.
    RouteId pushForResult(QWidget* page, Transition transition = Transition::Slide);
    RouteId pushNamedForResult(const QString& name, const QVariant& args = {},
                               Transition transition = Transition::Slide);

    // Remove the top route with the reverse of the transition it came in with; false at the root.
    bool pop();
    bool popWithResult(const QVariant& result);
    // Pop every route above `id` (none when it is on top); false, changing nothing, when `id` is not
    // on the stack.
    bool popUntil(RouteId id);

    // Swap the top route for a new one (pushes when the stack is empty).
    RouteId replace(QWidget* page, Transition transition = Transition::Slide);
    RouteId replaceNamed(const QString& name, const QVariant& args = {},
                         Transition transition = Transition::Slide);
    // Make `page` the only route.
    RouteId replaceAll(QWidget* page, Transition transition = Transition::Fade);
    RouteId replaceAllNamed(const QString& name, const QVariant& args = {},
                            Transition transition = Transition::Fade);

    // Where pages are shown: a page built as its child is not moved, and so not styled again, on
    // push.
    QWidget* pageParent() const;

    bool contains(RouteId id) const;
    int depth() const { return int(m_routes.size()); }
    QWidget* current() const;
    RouteId currentId() const;
    QWidget* page(RouteId id) const;
    // The route whose page is `widget` or holds it; kNoRoute when none does.
    RouteId routeOf(const QWidget* widget) const;
    // The name a route was pushed by (empty for pages pushed directly).
    QString routeName(RouteId id) const;
    bool isTransitioning() const;

signals:
    void routePushed(Navigator::RouteId id);
    void routeRemoved(Navigator::RouteId id);
    void routeResult(Navigator::RouteId id, const QVariant& result);
    void currentChanged(Navigator::RouteId id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Route {
        RouteId id = kNoRoute;
        QPointer<QWidget> page;
        QString name;
        Transition transition = Transition::None;
        bool wantsResult = false;
    };

    QWidget* build(const QString& name, const QVariant& args) const;
    Route makeRoute(QWidget* page, const QString& name, Transition transition, bool wantsResult);
    RouteId pushRoute(Route route);
    RouteId replaceRoutes(Route route, int keep);
    bool popTo(int keep, const QVariant& result, bool hasResult);

    void announceRemoved(const std::vector<Route>& removed, const QVariant& result, bool hasResult);
    void release(QWidget* page);
    void showIncoming(QWidget* incoming, Transition transition, std::vector<QPointer<QWidget>> leaving);
    void showOutgoing(QWidget* outgoing, Transition transition);
    void animate(QWidget* page, Transition transition, bool incoming, std::function<void()> done);
    void finishTransition();
    void settle(QWidget* top);
    void focusPage(QWidget* page);
    void onPageDestroyed(RouteId id);

    Transition effective(Transition transition) const;

    QStackedWidget* m_stack = nullptr;
    std::vector<Route> m_routes;
    QHash<QString, Factory> m_factories;
    RouteId m_lastId = kNoRoute;
    QPointer<QVariantAnimation> m_animation;
    std::function<void()> m_finish;
};
