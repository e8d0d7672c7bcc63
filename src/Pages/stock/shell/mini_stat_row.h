#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_button.h"

#include <functional>

// A right-panel row: a 30 px tile with the icon in the row's colour on a tint of it, the label and
// a faint chevron; the whole row is one button. It shows a label only, no figure.
class MiniStatRow : public ShopButton {
    Q_OBJECT

public:
    MiniStatRow(char32_t icon, const QColor& colour, const QString& label, std::function<void()> action,
                QWidget* parent = nullptr);

    // The label's colour follows the palette; the row's own colour stays.
    void setShopPalette(const Palette& palette);
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    QColor m_colour;
    Palette m_palette = Palette::light();
};
