/*
 * Shows one advice as an icon beside its text on a rounded box, all derived from the advice's
 * single colour. The constructor builds the child widgets once from the advice, and paintEvent
 * mixes the fill and outline from the stored copy each time. iconCode is static, so other widgets
 * can map an advice icon without having a tile.
 */
#include "Pages/reports/report_advice_tile.h"

#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_spaced_text.h"
#include "Pages/reports/reports_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace T = ReportsTheme::Advice;
namespace I = ReportsTheme::Icon;

char32_t ReportAdviceTile::iconCode(ReportAdvice::Icon icon) {
    using ReportAdvice::Icon;
    switch (icon) {
    case Icon::RisingTrend:
        return I::trendUp;
    case Icon::FallingTrend:
        return I::trendDown;
    case Icon::Information:
        return I::information;
    case Icon::Warning:
        return I::warning;
    case Icon::LightBulb:
        return I::lightBulb;
    case Icon::Tick:
        return I::tick;
    case Icon::Trophy:
        return I::trophy;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new icon is not handled.
    return I::information;
}

ReportAdviceTile::ReportAdviceTile(const ReportAdvice::Advice& advice, QWidget* parent)
    : QWidget(parent)
    , m_advice(advice) {
    QColor textColour = advice.color;
    textColour.setAlphaF(T::textOpacity);
    m_text = new ReportsSpacedText(advice.text, T::textSize, T::lineHeight, textColour, this);
    m_text->setObjectName(QStringLiteral("adviceText"));
    auto* glyph = reportsIcon(iconCode(advice.icon), T::iconSize, advice.color, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(T::padding, T::padding, T::padding, T::padding);
    row->setSpacing(10);
    // Aligned to the top so the icon stays by the first line when the text wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

QString ReportAdviceTile::text() const {
    return m_text->text();
}

void ReportAdviceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_advice.color;
    fill.setAlpha(T::fillAlpha);
    QColor outline = m_advice.color;
    outline.setAlpha(T::outlineAlpha);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel outline inside the widget: at width 100 its centre
    // runs from 0.5 to 99.5, so it covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), T::radius, T::radius);
}
