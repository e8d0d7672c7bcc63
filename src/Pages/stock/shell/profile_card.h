#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

// The sidebar's closing card: a gradient circle with the owner's placeholder initial; expanded, a
// bordered box adds "stock_owner" over "stock_view_profile" and a "more" icon. It shows no user
// data and has no action.
class ProfileCard : public QWidget {
    Q_OBJECT

public:
    ProfileCard(bool collapsed, const Palette& palette, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    void setShopPalette(const Palette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_collapsed;
    Palette m_palette;
    QString m_owner;
    QString m_viewProfile;
};
