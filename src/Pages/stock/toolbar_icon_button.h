#pragma once

#include "Pages/stock/palette.h"

#include <functional>

#include <QAbstractButton>

class LookFade;

// A 38 px square icon button of the shop toolbar: transparent, or on the alternate surface with a
// border while hovered; an optional danger dot inside its top right corner.
class ToolbarIconButton : public QAbstractButton {
    Q_OBJECT

public:
    ToolbarIconButton(char32_t icon, const Palette& palette, bool dot, std::function<void()> action,
                      QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    void setGlyph(char32_t icon);
    char32_t glyph() const { return m_icon; }
    bool hasDot() const { return m_dot; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    char32_t m_icon;
    Palette m_palette;
    bool m_dot;
    bool m_hovered = false;
    std::function<void()> m_action;
    LookFade* m_fade;
};
