#pragma once

#include "Pages/stock/common/palette.h"

#include <QStyledItemDelegate>
#include <QVariantMap>

// One line of the catalogue table, painted for each row of the table's model so that a catalogue
// of any size costs only the lines on screen. Ten cells line up with the table header: an icon
// tile and the name ("products_unnamed" without one), the barcode, category and supplier ("—"
// when absent), the stock in its status colour, the buying, selling and profit amounts (profit
// green from 0, red below), the status badge, and the edit and delete buttons (the table acts on
// clicks on them). Hovered lines take a light teal tint, odd lines a light stripe.
class ProductDesktopRow : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ProductDesktopRow(const Palette& palette, QObject* parent = nullptr);

    void setShopPalette(const Palette& palette);
    void setCurrencySymbol(const QString& symbol);

    // Where the edit and delete buttons sit in a line drawn in `line`.
    static QRect editRect(const QRect& line);
    static QRect deleteRect(const QRect& line);
    // Where the name is written in a line drawn in `line` (after the icon tile).
    static QRect nameRect(const QRect& line);
    // The texts a line shows, cell by cell (for tests and accessibility).
    QStringList cellTexts(const QVariantMap& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Palette m_palette;
    QString m_symbol;
};
