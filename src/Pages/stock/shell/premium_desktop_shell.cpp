/*
 * Nests box layouts into the desktop frame and passes the shell's state down to the four parts
 * around the tab body. The constructor creates the parts and then goes through setBody() and
 * setState(), so the first display and later updates share one path. setState() hands out the
 * palette only when it differs, then the selection and flags, and refreshes the date texts last.
 * The frame itself keeps just the palette, for its background, and a guarded pointer to the
 * borrowed body.
 */
#include "Pages/stock/shell/premium_desktop_shell.h"

#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/right_panel.h"
#include "Pages/stock/shell/sidebar.h"
#include "Pages/stock/shell/status_bar.h"
#include "Pages/stock/shell/top_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PremiumDesktopShell::PremiumDesktopShell(int selectedIndex, const QList<ShopTabEntry>& entries,
                                         std::function<void(int)> onNav, const Palette& palette, bool dark,
                                         bool collapsed, std::function<void()> collapseToggle,
                                         std::function<void()> themeToggle, QWidget* body, Clock& clock,
                                         QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"shopDesktopFrame"_s);
    // onNav is copied because the right panel needs it too. collapseToggle and themeToggle have
    // one receiver each and are moved, so neither may be used further down.
    m_sidebar =
        new Sidebar(selectedIndex, entries, onNav, palette, collapsed, std::move(collapseToggle), this);
    m_toolbar = new TopToolbar(palette, dark, std::move(themeToggle), clock, this);
    m_rightPanel = new RightPanel(palette, onNav, clock, this);
    m_statusBar = new StatusBar(palette, clock, this);

    m_bodyHost = new QWidget(this);
    m_bodyHost->setObjectName(u"shopDesktopBody"_s);
    m_bodyHost->setMaximumWidth(ShopTheme::bodyMaxWidth);
    m_bodyHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto* content = new QHBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_bodyHost, 1, Qt::AlignHCenter);
    content->addWidget(m_rightPanel);

    auto* main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(m_toolbar);
    main->addLayout(content, 1);

    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    upper->addWidget(m_sidebar);
    upper->addLayout(main, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(upper, 1);
    column->addWidget(m_statusBar);

    setBody(body);
    // The palette equals the stored one here, so the recolouring is skipped: the parts took their
    // colours from their constructors.
    setState(selectedIndex, palette, dark, collapsed);
}

// The right panel keeps the clock's address, so a clock must outlive the frame or be replaced
// first.
void PremiumDesktopShell::setClock(Clock& clock) {
    m_toolbar->setClock(clock);
    m_rightPanel->setClock(clock);
    m_statusBar->setClock(clock);
}

void PremiumDesktopShell::setState(int selectedIndex, const Palette& palette, bool dark, bool collapsed) {
    if (!(palette == m_palette)) {
        m_palette = palette;
        m_sidebar->setShopPalette(palette);
        m_toolbar->setShopPalette(palette);
        m_rightPanel->setShopPalette(palette);
        m_statusBar->setShopPalette(palette);
        update();
    }
    m_sidebar->setSelectedIndex(selectedIndex);
    m_sidebar->setCollapsed(collapsed);
    m_toolbar->setDark(dark);
    // The panel is refreshed below even while hidden, so its date is current when the dashboard
    // returns.
    m_rightPanel->setVisible(selectedIndex == ShopTabs::dashboard);
    // The date texts are those of the moment the frame last changed.
    m_toolbar->refresh();
    m_rightPanel->refresh();
    m_statusBar->refresh();
}

void PremiumDesktopShell::setBody(QWidget* body) {
    if (body == m_body) {
        return;
    }
    // m_body reads null once the old body is deleted, and another owner may have reparented it.
    // Only a body still under m_bodyHost is taken out of this layout.
    if (m_body && m_body->parentWidget() == m_bodyHost) {
        m_bodyLayout->removeWidget(m_body);
    }
    m_body = body;
    if (body) {
        // addWidget() makes the body a child of m_bodyHost, so it is destroyed with the frame
        // unless it is moved elsewhere first.
        m_bodyLayout->addWidget(body);
    }
}

void PremiumDesktopShell::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_palette.background);
}
