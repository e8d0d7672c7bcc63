/*
 * Keeps a back button in a screen's top corner and shows it only while that screen is the current
 * page with another one below it. Changes to the screen and to the navigator's current page both
 * lead to update(), which works out icon, place and visibility afresh.
 */
#include "Authentication/back_control.h"

#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"

#include <QEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kArrowLeft = 0xE058;
constexpr char32_t kArrowRight = 0xE06C;
constexpr int kInset = 16;
constexpr int kSize = 40;
} // namespace

BackControl::BackControl(QWidget* screen)
    : QObject(screen)
    , m_screen(screen)
    , m_button(Navigator::createBackButton(screen)) {
    m_button->setObjectName(screen->objectName() + u"Back"_s);
    m_button->setProperty("authRole", u"back"_s);
    m_button->setArrowType(Qt::NoArrow);
    m_button->setFont(IconFont::font(20));
    m_button->setToolTip(LangService::t(u"auth_back"_s));
    m_button->setAccessibleName(m_button->toolTip());
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedSize(kSize, kSize);
    update();
    screen->installEventFilter(this);
}

bool BackControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
                                event->type() == QEvent::LayoutDirectionChange)) {
        // The screen may not be inside a navigator when it is built, so the search repeats until
        // one is found. Keeping the result also means the signal is connected just once.
        if (!m_navigator) {
            m_navigator = Navigator::of(m_screen);
            if (m_navigator) {
                connect(m_navigator, &Navigator::currentChanged, this, &BackControl::update);
            }
        }
        update();
    }
    return QObject::eventFilter(watched, event);
}

void BackControl::update() {
    const bool pushed =
        m_navigator && m_navigator->depth() > 1 && m_navigator->routeOf(m_screen) == m_navigator->currentId();
    // In the top corner at the start side, pointing back: the left, or the right when mirrored.
    const bool mirrored = m_screen->isRightToLeft();
    m_button->setText(IconFont::glyph(mirrored ? kArrowRight : kArrowLeft));
    // On a screen 400 wide, x is 16, or 400 - 16 - 40 = 344 when mirrored.
    m_button->move(mirrored ? m_screen->width() - kInset - kSize : kInset, kInset);
    m_button->setVisible(pushed);
    // Keeps the button above sibling widgets created after it.
    m_button->raise();
}
