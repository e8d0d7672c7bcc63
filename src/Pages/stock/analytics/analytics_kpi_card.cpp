/*
 * Builds and paints one figure card: an icon stands beside a value stacked over its label, and the
 * card draws the rounded background and the icon's tile beneath those children. setValue()
 * replaces the figure together with its icon and accent, while setPalette() recolours only the
 * texts and the frame, so an accent taken from the palette has to be passed in again through
 * setValue(). The page reads wholeValueWidth() to decide whether four cards fit in one row.
 */
#include "Pages/stock/analytics/analytics_kpi_card.h"

#include "Pages/stock/analytics/analytics_theme.h"
#include "Pages/stock/common/shop_glyph.h"
#include "platform/ui/plain_label.h"

#include <QBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

void setColour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

AnalyticsKpiCard::AnalyticsKpiCard(const QString& label, char32_t icon, const QColor& accent,
                                   const Palette& palette, QWidget* parent)
    : QFrame(parent)
    , m_palette(palette)
    , m_accent(accent) {
    setFixedHeight(96);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 12, 14, 12);
    row->setSpacing(12);
    m_icon = shopGlyph(icon, 22, accent);
    m_icon->setObjectName(u"analyticsKpiIcon"_s);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_value = new PlainLabel;
    m_value->setObjectName(u"analyticsKpiValue"_s);
    QFont bold = m_value->font();
    bold.setPixelSize(20);
    bold.setBold(true);
    m_value->setFont(bold);
    // Ignored lets the layout make the value narrower than its text, so a long figure can't widen
    // the card; wholeValueWidth() reports the real need instead.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label = new PlainLabel(label);
    m_label->setObjectName(u"analyticsKpiLabel"_s);
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addStretch(1);
    texts->addWidget(m_value);
    texts->addWidget(m_label);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // Runs last because it colours m_value and m_label, which must exist by then.
    setPalette(palette);
}

void AnalyticsKpiCard::setValue(const QString& value, char32_t icon, const QColor& accent) {
    m_value->setText(value);
    m_accent = accent;
    m_icon->setCodePoint(icon);
    m_icon->setColour(accent);
    update();
}

int AnalyticsKpiCard::wholeValueWidth() const {
    const QMargins margins = layout()->contentsMargins();
    // With the constructor's sizes this is 22 + 14 + 12 + 2 = 50 pixels plus the icon and the
    // text; the label's width isn't counted.
    return margins.left() + margins.right() + m_icon->sizeHint().width() + layout()->spacing() +
           m_value->fontMetrics().horizontalAdvance(m_value->text()) + 2;
}

QString AnalyticsKpiCard::value() const {
    return m_value->text();
}

QString AnalyticsKpiCard::label() const {
    return m_label->text();
}

void AnalyticsKpiCard::setPalette(const Palette& palette) {
    m_palette = palette;
    setColour(m_value, palette.textPrimary);
    setColour(m_label, palette.textSecondary);
    update();
}

void AnalyticsKpiCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_palette.border, 1));
    p.setBrush(m_palette.surface);
    // The 1-pixel pen straddles the path, so the half-pixel inset keeps the whole border inside
    // the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AnalyticsTheme::cardRadius,
                      AnalyticsTheme::cardRadius);
    // The icon's tile, tinted with the accent.
    QColor tint = m_accent;
    tint.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // Read from the icon's geometry at each paint, so the tile follows the icon wherever the
    // layout puts it.
    p.drawRoundedRect(QRectF(m_icon->geometry()).adjusted(-8, -8, 8, 8), 10, 10);
}
