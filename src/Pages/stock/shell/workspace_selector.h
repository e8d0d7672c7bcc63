#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

// The sidebar's store box: a storefront, "Quenvar Store" and an up-down chevron on the alternate
// surface. It looks clickable but has no action: there is one store.
class WorkspaceSelector : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceSelector(const Palette& palette, QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
};
