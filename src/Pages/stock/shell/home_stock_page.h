#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"
#include "platform/device/clock.h"

#include <QList>
#include <QWidget>

class MobileTabBar;
class PremiumDesktopShell;
class QStackedWidget;
class QVBoxLayout;

// The shop's root screen: its eight tabs live in one stack for as long as the shop does, framed
// by the desktop frame from 900 px of its own width and by the compact header below that. The
// shell owns the selected tab, the collapsed sidebar flag and the dark flag, all in memory only.
//
// Crossing 900 px moves the same stack of pages into the other frame: no tab is recreated, so a
// cart, a half-filled form or a scroll position survives a resize.
//
// A language change builds the frames and the tabs anew in the new language, all but the sales
// history, which follows the language itself. The selected tab, the collapsed and dark flags and a
// sale in progress in the checkout carry over; a checkout that is completing a sale is built anew
// once that sale has ended.
class HomeStockPage : public QWidget {
    Q_OBJECT

public:
    explicit HomeStockPage(QWidget* parent = nullptr);

    // The one way to change shop tabs (0 to 7): the sidebar, the chips, the compact bell and the
    // dashboard's links all call it.
    void _onNav(int index);
    int currentIndex() const { return m_index; }
    bool isDark() const { return m_dark; }
    bool isCollapsed() const { return m_collapsed; }
    // The page of tab `index`, created with the shell and kept alive; null outside 0 to 7.
    QWidget* tabPage(int index) const;

    // The sidebar's collapse toggle and the toolbar's theme toggle.
    void toggleCollapsed();
    void toggleDark();
    // The colour set in use (the dark one while isDark()).
    const Palette& shopPalette() const;
    // Whether the desktop frame holds the tabs now.
    bool isDesktopFrame() const { return m_wide; }
    PremiumDesktopShell* desktopFrame() const { return m_desktop; }
    MobileTabBar* mobileTabBar() const { return m_mobileBar; }
    QStackedWidget* tabStack() const { return m_stack; }
    // Where the frame reads "now" for its date texts (tests fix it).
    void setClock(Clock& clock);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The theme changed; tabs follow it through their ShopTabContext.
    void paletteChanged(const Palette& palette);
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the current state in both frames (the shell's rebuild).
    void rebuild();
    // Puts the tab stack into the frame the width asks for.
    void placeFrame();
    // Builds the frames and the tabs again in the language now shown.
    void retranslate();
    void rebuildFrames();
    void rebuildTab(int index);

    ShopTabContext m_context;
    Clock* m_clock = &systemClock();

    int m_index = 0;
    bool m_collapsed = false;
    bool m_dark = false;
    bool m_wide = false;

    QStackedWidget* m_stack;
    PremiumDesktopShell* m_desktop;
    QWidget* m_mobileFrame;
    MobileTabBar* m_mobileBar;
    QVBoxLayout* m_mobileBody;
};
