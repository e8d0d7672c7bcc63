#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QWidget>

class PlainLabel;
class BusySpinner;
class QLabel;
class QPushButton;
class IconGlyph;

// What the catalogue shows in place of its rows: a teal spinner while loading; an error icon, the
// error text and an outlined "products_retry" button; or a box icon and "products_no_products".
class ProductStateMessage : public QWidget {
    Q_OBJECT

public:
    enum class State { Loading, Error, Empty };

    ProductStateMessage(const Palette& palette, std::function<void()> onRetry, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& text);
    void showEmpty();
    State state() const { return m_state; }
    QString text() const;
    void setShopPalette(const Palette& palette);

private:
    void restyle();

    Palette m_palette;
    State m_state = State::Loading;
    BusySpinner* m_spinner;
    IconGlyph* m_icon;
    PlainLabel* m_text;
    QPushButton* m_retry;
};
