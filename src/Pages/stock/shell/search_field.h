#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class IconGlyph;

// The toolbar's search box: a search icon, a borderless one-line field with the "stock_search_hint"
// hint and a "Ctrl+K" key label. Typing changes only the field: no search runs and the key label
// is a label, not a bound shortcut.
class SearchField : public QWidget {
    Q_OBJECT

public:
    explicit SearchField(const Palette& palette, QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    QLineEdit* lineEdit() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    IconGlyph* m_icon;
    QLineEdit* m_edit;
    QLabel* m_key;
};
