/*
 * Stacks a tile, a title and a line of text in the middle of the widget and fills the background
 * behind them. The widget holds one copy of the palette: the tile reads it through a pointer at
 * each paint, while the two labels have their colours written into their own Qt palettes. A
 * palette change therefore has to go through setShopPalette, which updates the copy, recolours the
 * labels and repaints. The constructor uses the same path, once the children exist.
 */
#include "Pages/stock/common/stock_placeholder.h"

#include "Pages/stock/common/shop_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Placeholder;

namespace {

// The rounded tile with the sparkle in the primary colour on a faint tint of it.
class SparkleTile : public QWidget {
public:
    // Keeps the pointer without copying the palette, so the palette must outlive the tile and a
    // change to it shows at the next paint.
    SparkleTile(const Palette* palette, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette) {
        setFixedSize(T::tileSize, T::tileSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A copy, so that lowering the alpha leaves the shared primary colour opaque for the glyph
        // drawn below.
        QColor tint = m_palette->primary;
        tint.setAlphaF(T::tileOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rect(), T::tileRadius, T::tileRadius);
        painter.setFont(IconFont::font(T::iconSize));
        painter.setPen(m_palette->primary);
        painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(ShopTheme::Icon::sparkle));
    }

private:
    const Palette* m_palette;
};

QLabel* centredLabel(const QString& name, const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    // Starts from the label's own font so that the family and other attributes carry over; just
    // the size and weight change.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour) {
    // Edits a copy of the label's current palette, which keeps its other colour roles as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

StockPlaceholder::StockPlaceholder(const QString& title, char32_t icon, const Palette& palette,
                                   QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    Q_UNUSED(icon);
    setObjectName(u"stockPlaceholder"_s);
    // Points at the member, not at the constructor's argument, which may be gone by the time the
    // tile paints.
    m_tile = new SparkleTile(&m_palette, this);
    m_tile->setObjectName(u"stockPlaceholderTile"_s);
    m_title = centredLabel(u"stockPlaceholderTitle"_s, title, T::titleFont, true, this);
    m_text = centredLabel(u"stockPlaceholderText"_s, LangService::t(u"stock_coming_soon"_s), T::textFont,
                          false, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(T::gap);
    column->addStretch();
    column->addWidget(m_tile, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_text);
    column->addStretch();
    // Has to come last: it dereferences both labels and the tile.
    setShopPalette(palette);
}

void StockPlaceholder::setShopPalette(const Palette& palette) {
    m_palette = palette;
    setTextColour(m_title, m_palette.textPrimary);
    setTextColour(m_text, m_palette.textSecondary);
    update();
    m_tile->update();
}

QString StockPlaceholder::title() const {
    return m_title->text();
}

void StockPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.background);
}
