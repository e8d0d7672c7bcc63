#include "Pages/stock/history/sales_period_card.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/history/sales_history_format.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>

using namespace Qt::StringLiterals;

SalesPeriodCard::SalesPeriodCard(const QString& titleKey, QRgb accent, QRgb tint, char32_t icon, Kind kind,
                                 QWidget* parent)
    : QFrame(parent)
    , m_titleKey(titleKey)
    , m_accent(QColor::fromRgb(accent))
    , m_tint(QColor::fromRgb(tint))
    , m_kind(kind)
    , m_colours(SalesHistoryTheme::Colours::of(Palette::light())) {
    setObjectName(u"salesPeriodCard"_s);
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    m_title = new PlainLabel(this);
    m_revenue = new ElidedLabel({}, this);
    m_items = new PlainLabel(this);
    auto* column = new QVBoxLayout(this);
    const bool narrow = kind == Kind::Narrow;
    const int vertical = kind == Kind::Wide ? 16 : 10;
    column->setContentsMargins(14, vertical, 14, vertical);
    column->setSpacing(narrow ? 2 : 6);
    if (narrow) {
        setFixedWidth(SalesHistoryTheme::narrowCardWidth);
        auto* top = new QHBoxLayout;
        auto* dot = new QWidget(this);
        dot->setFixedSize(7, 7);
        dot->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(m_accent.name()));
        top->addWidget(dot);
        top->addWidget(m_title, 1);
        column->addLayout(top);
        column->addStretch(1);
        m_revenue->setPixelSize(15, true);
        m_revenue->setColour(m_accent);
    } else {
        auto* top = new QHBoxLayout;
        auto* tile = shopGlyph(icon, 18, m_accent, this);
        tile->setFixedSize(34, 34);
        tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(m_tint.name()));
        top->addWidget(tile);
        top->addStretch(1);
        top->addWidget(shopGlyph(SalesHistoryTheme::Icons::trendUp, 14, m_accent, this));
        column->addLayout(top);
        column->addWidget(m_title);
        m_revenue->setPixelSize(19, true);
    }
    QFont small = font();
    small.setPixelSize(narrow ? 11 : 12);
    m_title->setFont(small);
    m_items->setFont(small);
    column->addWidget(m_revenue);
    column->addWidget(m_items);
    refreshTexts();
    applyLook();
}

void SalesPeriodCard::setStats(const SalesStats& stats) {
    m_stats = stats;
    refreshTexts();
}

void SalesPeriodCard::setColours(const SalesHistoryTheme::Colours& colours) {
    m_colours = colours;
    applyLook();
}

QString SalesPeriodCard::revenueText() const {
    return m_revenue->text();
}

QString SalesPeriodCard::itemsText() const {
    return m_items->text();
}

void SalesPeriodCard::refreshTexts() {
    m_title->setText(LangService::t(m_titleKey));
    m_revenue->setText(SalesHistoryFormat::summary(this, m_stats.revenue));
    m_items->setText(SalesHistoryFormat::count(m_stats.itemsSold) + u' ' +
                     LangService::t(u"sales_history_items_suffix"_s));
    setAccessibleName(m_title->text() + u": "_s + m_revenue->text() + u", "_s + m_items->text());
}

void SalesPeriodCard::setCompact(bool compact) {
    if (m_kind == Kind::Narrow)
        return;
    m_kind = compact ? Kind::Compact : Kind::Wide;
    const int vertical = compact ? 10 : 16;
    layout()->setContentsMargins(14, vertical, 14, vertical);
}

void SalesPeriodCard::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    applyLook();
    QFrame::enterEvent(event);
}

void SalesPeriodCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    applyLook();
    QFrame::leaveEvent(event);
}

void SalesPeriodCard::applyLook() {
    QColor border = m_hovered ? m_accent : m_colours.border;
    if (m_hovered)
        border.setAlphaF(0.5);
    setStyleSheet(
        u"QFrame#salesPeriodCard { background: %1; border: %2px solid %3; border-radius: 16px; }"_s.arg(
            m_colours.surface.name(), m_hovered ? u"1.4"_s : u"1"_s, border.name(QColor::HexArgb)));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(shadow);
    }
    QColor glow = m_hovered ? m_accent : QColor(Qt::black);
    glow.setAlphaF(m_hovered ? 0.16 : 0.03);
    shadow->setColor(glow);
    shadow->setBlurRadius(m_hovered ? 18 : 8);
    shadow->setOffset(0, 4);
    m_title->setStyleSheet(u"color: %1;"_s.arg(m_colours.muted.name()));
    m_items->setStyleSheet(
        u"color: %1;"_s.arg(m_kind == Kind::Narrow ? m_colours.muted.name() : m_accent.name()));
    if (m_kind != Kind::Narrow)
        m_revenue->setColour(m_colours.ink);
}
