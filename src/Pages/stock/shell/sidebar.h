#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"

#include <functional>

#include <QList>
#include <QWidget>

class ProfileCard;
class QVariantAnimation;
class SidebarTile;
class WorkspaceSelector;

// The desktop frame's full-height sidebar: the brand row, the store box, the eight tab entries,
// the settings and collapse tiles and the profile card. Its width moves between 76 px (collapsed)
// and 248 px (expanded) over 220 ms.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    Sidebar(int selectedIndex, const QList<ShopTabEntry>& entries, std::function<void(int)> onNav,
            const Palette& palette, bool collapsed, std::function<void()> collapseToggle,
            QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    void setShopPalette(const Palette& palette);

    // The width the sidebar is settling on (it may still be moving there).
    int targetWidth() const;
    SidebarTile* tabTile(int index) const { return m_tiles.value(index); }
    SidebarTile* settingsTile() const { return m_settings; }
    SidebarTile* collapseTile() const { return m_collapse; }
    WorkspaceSelector* workspaceSelector() const { return m_selector; }
    ProfileCard* profileCard() const { return m_profile; }
    QWidget* brandRow() const { return m_brand; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyCollapsed();

    QList<ShopTabEntry> m_entries;
    Palette m_palette;
    bool m_collapsed;
    QWidget* m_brand;
    WorkspaceSelector* m_selector;
    QList<QWidget*> m_dividers;
    QList<SidebarTile*> m_tiles;
    SidebarTile* m_settings;
    SidebarTile* m_collapse;
    ProfileCard* m_profile;
    QVariantAnimation* m_resize;
};
