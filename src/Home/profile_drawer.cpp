/*
 * Lays a translucent layer over the whole window and puts a panel of account tiles at its trailing
 * edge. The static open builds the drawer as a child of the window, shows it and hands it to the
 * caller, which connects to its signals. A click on a tile is only passed on as a signal and
 * leaves the drawer standing, so the receiver has to call closeDrawer if it should go. The drawer
 * watches the window's resizes to keep covering it, and a press beside the panel or Esc ends it
 * for good.
 */
#include "Home/profile_drawer.h"

#include "Home/home_text.h"
#include "Home/home_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = HomeTheme;

namespace {

// The button shows two lines, the emoji with the title and below it the subtitle. The accessible
// name is the title alone, so that a screen reader is not given the emoji and the second line as
// the button's name.
QPushButton* tile(const QString& name, const QString& emoji, const QString& titleKey, const QString& subKey,
                  bool danger, QWidget* parent) {
    const QString title = LangService::t(titleKey);
    auto* button = new QPushButton(emoji + u"  "_s + title + u"\n"_s + LangService::t(subKey), parent);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    // The sheet's "left" is mirrored for a button without an icon, so it names the reading start in
    // both directions; "right" would land both lines at the far edge in Arabic.
    button->setStyleSheet(
        u"QPushButton { text-align: left; padding: 10px; border-radius: 12px; border: 1px solid "
        u"%1; background: %2; color: %3; }"_s.arg(T::css(danger ? T::rose : T::cardBorder),
                                                  T::css(danger ? T::dangerTint : T::card),
                                                  T::css(danger ? T::rose : T::text)));
    return button;
}

} // namespace

ProfileDrawer::ProfileDrawer(QWidget* window)
    : QWidget(window)
    , m_panel(new QWidget(this)) {
    setObjectName(u"profileDrawer"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(u"drawerPanel"_s);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    // The selector keeps the background on the panel itself; a bare rule would be handed down to
    // the labels and tiles inside it.
    m_panel->setStyleSheet(u"#drawerPanel { background: %1; }"_s.arg(T::css(T::drawer)));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(18, 24, 18, 18);
    column->setSpacing(10);
    // A label aligns its text by the text's own direction, and the person glyph has none: it would
    // stay at the left in Arabic. Placed at the layout's leading edge, the lines mirror with it.
    column->addWidget(HomeText::label(u"drawerAvatar"_s, u"👤"_s, 32, false, T::text, m_panel), 0,
                      Qt::AlignLeading);
    column->addWidget(HomeText::label(u"drawerTitle"_s, LangService::t(u"home_drawer_account"_s), 18, true,
                                      T::text, m_panel),
                      0, Qt::AlignLeading);
    column->addWidget(HomeText::label(u"drawerSubtitle"_s, LangService::t(u"home_drawer_account_subtitle"_s),
                                      12, false, T::muted, m_panel),
                      0, Qt::AlignLeading);
    auto* divider = new QWidget(m_panel);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(u"background: %1;"_s.arg(T::css(T::cardBorder)));
    column->addWidget(divider);
    QPushButton* settings = tile(u"drawerSettings"_s, u"⚙️"_s, u"home_drawer_settings"_s,
                                 u"home_drawer_settings_subtitle"_s, false, m_panel);
    QPushButton* signOut = tile(u"drawerSignOut"_s, u"🚪"_s, u"home_drawer_sign_out"_s,
                                u"home_drawer_sign_out_subtitle"_s, true, m_panel);
    QPushButton* privacy = tile(u"drawerPrivacy"_s, u"🛡️"_s, u"home_drawer_privacy"_s,
                                u"home_drawer_privacy_subtitle"_s, false, m_panel);
    column->addWidget(settings);
    column->addWidget(signOut);
    // The stretch takes the spare height, which pushes the privacy tile and the footer to the
    // bottom.
    column->addStretch();
    column->addWidget(privacy);
    QLabel* footer = HomeText::label(u"drawerFooter"_s, LangService::t(u"home_drawer_footer"_s), 11, false,
                                     T::muted, m_panel);
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);
    connect(settings, &QPushButton::clicked, this, &ProfileDrawer::settingsRequested);
    connect(signOut, &QPushButton::clicked, this, &ProfileDrawer::signOutRequested);
    connect(privacy, &QPushButton::clicked, this, &ProfileDrawer::privacyRequested);
    // The drawer is in no layout of the window, so it has to follow the window's size through this
    // filter. The call to place gives the first geometry without waiting for a resize.
    window->installEventFilter(this);
    place();
}

// The window owns the new drawer. A child added to a visible window stays hidden until shown,
// raise puts it above its siblings, and without the focus Esc would not reach it. The returned
// pointer is dead once the drawer has closed and control is back in the event loop.
ProfileDrawer* ProfileDrawer::open(QWidget* anyWidgetInWindow) {
    auto* drawer = new ProfileDrawer(anyWidgetInWindow->window());
    drawer->show();
    drawer->raise();
    drawer->setFocus(Qt::OtherFocusReason);
    return drawer;
}

void ProfileDrawer::closeDrawer() {
    // Hidden at once but deleted later, because the call can come from the drawer's own mouse or
    // key handler, which still has to return.
    hide();
    deleteLater();
}

void ProfileDrawer::place() {
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    // With a drawerWidth of 300, a window 1000 wide gets a panel at x 700 in a left-to-right
    // language, and a window 240 wide is covered by it from x 0.
    const int width = qMin(T::drawerWidth, window->width());
    // The trailing edge: the right in left-to-right languages, the left in Arabic.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : window->width() - width;
    m_panel->setGeometry(x, 0, width, window->height());
}

bool ProfileDrawer::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed: place changes the drawer and not the window, so it does not
    // trigger itself, and the window still handles its own event.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ProfileDrawer::mousePressEvent(QMouseEvent* event) {
    // The panel is a plain widget that lets presses on its bare areas through to the drawer, so
    // these arrive here too and must not close it.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        closeDrawer();
}

void ProfileDrawer::keyPressEvent(QKeyEvent* event) {
    // Keys that a focused tile leaves unhandled climb to here, so Esc works from the tiles as
    // well.
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfileDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The scrim is drawn under the panel too, but children are painted after their parent, so the
    // panel covers it.
    painter.fillRect(rect(), QColor::fromRgba(T::scrim));
}
