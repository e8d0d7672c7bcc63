#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"
#include "platform/device/clock.h"

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class RightPanel;
class Sidebar;
class StatusBar;
class TopToolbar;

// The shop's desktop frame: the sidebar at the left, the toolbar over the content row, the status
// bar along the bottom. The content row centres the tab body at most 1520 px wide and shows the
// right panel beside it only on the dashboard tab. It holds no shell state: setState() hands it
// the shell's, and the body (the shell's one stack of tab pages) is lent to it by setBody().
class PremiumDesktopShell : public QWidget {
    Q_OBJECT

public:
    PremiumDesktopShell(int selectedIndex, const QList<ShopTabEntry>& entries, std::function<void(int)> onNav,
                        const Palette& palette, bool dark, bool collapsed,
                        std::function<void()> collapseToggle, std::function<void()> themeToggle,
                        QWidget* body, Clock& clock = systemClock(), QWidget* parent = nullptr);

    // Where the date texts read "now" from at the next setState().
    void setClock(Clock& clock);

    // The shell changed: shows the new state and reads the clock again for the date texts.
    void setState(int selectedIndex, const Palette& palette, bool dark, bool collapsed);
    // Places `body` in the content row (the frame does not own it beyond holding it as a child).
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

    Sidebar* sidebar() const { return m_sidebar; }
    TopToolbar* toolbar() const { return m_toolbar; }
    RightPanel* rightPanel() const { return m_rightPanel; }
    StatusBar* statusBar() const { return m_statusBar; }
    const Palette& shopPalette() const { return m_palette; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    Sidebar* m_sidebar;
    TopToolbar* m_toolbar;
    RightPanel* m_rightPanel;
    StatusBar* m_statusBar;
    QWidget* m_bodyHost;
    QVBoxLayout* m_bodyLayout;
    QPointer<QWidget> m_body;
};
