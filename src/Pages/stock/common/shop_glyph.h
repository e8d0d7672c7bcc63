#pragma once

#include <QColor>
#include <QWidget>

// One icon of the icon font in a colour, in a square of its own size.
class ShopGlyph : public QWidget {
    Q_OBJECT

public:
    ShopGlyph(char32_t icon, int pixelSize, const QColor& colour, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    void setGlyph(char32_t icon);
    char32_t glyph() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    int m_pixelSize;
    QColor m_colour;
};
