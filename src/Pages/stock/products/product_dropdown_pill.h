#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QComboBox>
#include <QStringList>

// A rounded light pill over a drop-down list of choices, without an underline; the given icon
// stands where the drop-down arrow would. It shows the current choice's label; choosing an entry
// runs the change callback with its index, also when it is the current one. The owner maps the
// index to its value and sets the current one back.
class ProductDropdownPill : public QComboBox {
    Q_OBJECT

public:
    ProductDropdownPill(char32_t icon, int current, const QStringList& labels,
                        std::function<void(int)> onChange, const Palette& palette, QWidget* parent = nullptr);

    void setCurrent(int index);
    void setIcon(char32_t icon);
    char32_t icon() const { return m_icon; }
    void setShopPalette(const Palette& palette);
    // What choosing entry `index` from the list does.
    void choose(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void styleList();

    char32_t m_icon;
    std::function<void(int)> m_onChange;
    Palette m_palette;
    bool m_hovered = false;
};
