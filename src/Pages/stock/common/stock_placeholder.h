#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class QLabel;

// The page of a shop tab whose area has not landed yet: on the palette's background, a centred
// tile with the sparkle, the title it was given and the "coming soon" line. It has no controls.
class StockPlaceholder : public QWidget {
    Q_OBJECT

public:
    // `icon` is accepted like the other tab views take theirs, but the tile always shows the
    // sparkle.
    StockPlaceholder(const QString& title, char32_t icon, const Palette& palette, QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    const Palette& shopPalette() const { return m_palette; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    QWidget* m_tile;
    QLabel* m_title;
    QLabel* m_text;
};
