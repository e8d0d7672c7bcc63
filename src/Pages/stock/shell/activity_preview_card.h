#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class QLabel;

// The right panel's box under "recent activity": the hint that the activity feed comes later.
class ActivityPreviewCard : public QWidget {
    Q_OBJECT

public:
    explicit ActivityPreviewCard(const Palette& palette, QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    QLabel* m_text;
};
