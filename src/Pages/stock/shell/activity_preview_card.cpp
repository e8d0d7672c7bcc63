/*
 * Draws a rounded, bordered panel around one wrapped hint label. The constructor builds the label
 * and its layout, then runs setShopPalette, which colours the label at once and stores the palette
 * that paintEvent reads for the border and the fill.
 */
#include "Pages/stock/shell/activity_preview_card.h"

#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::RightPanel;

ActivityPreviewCard::ActivityPreviewCard(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"shopActivityPreview"_s);
    m_text = new QLabel(LangService::t(u"stock_activity_feed_hint"_s), this);
    m_text->setObjectName(u"shopActivityPreviewText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    QFont font = m_text->font();
    font.setPixelSize(12);
    m_text->setFont(font);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding);
    column->addWidget(m_text);
    setShopPalette(palette);
}

void ActivityPreviewCard::setShopPalette(const Palette& palette) {
    m_palette = palette;
    QPalette text = m_text->palette();
    text.setColor(QPalette::WindowText, palette.textSecondary);
    m_text->setPalette(text);
    update();
}

void ActivityPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_palette.border, 1.0));
    painter.setBrush(m_palette.surfaceAlt);
    // The half-pixel inset centres the 1 px border on the outermost pixels; on the bare rectangle,
    // half of its width would fall outside the widget and be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), T::cardRadius, T::cardRadius);
}
