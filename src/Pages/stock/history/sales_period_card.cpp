/*
 * Shows one period's figures in a card that lays out its own labels and paints its own box. Two
 * hover states work side by side: m_hovered switches the colours at once through applyLook, while
 * m_hover, absent on narrow cards, eases the rise that lift() reports. boxRect() and
 * placeContent() both derive from lift(), which keeps the painted box and the labels moving
 * together. The figures and colours last set are kept, so texts and look can be rebuilt separately
 * at any time.
 */
#include "Pages/stock/history/sales_period_card.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/dashboard/dashboard_hover.h"
#include "Pages/stock/history/sales_history_format.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <chrono>
#include <cmath>

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The rise of a hovered card; the card keeps that much room above its box.
constexpr int kRise = 3;
constexpr int kPaddingX = 14;

// Compact and Narrow share the slimmer padding.
int paddingY(SalesPeriodCard::Kind kind) {
    return kind == SalesPeriodCard::Kind::Wide ? 16 : 10;
}
} // namespace

SalesPeriodCard::SalesPeriodCard(const QString& titleKey, QRgb accent, QRgb tint, char32_t icon, Kind kind,
                                 QWidget* parent)
    : QFrame(parent)
    , m_titleKey(titleKey)
    , m_accent(QColor::fromRgb(accent))
    , m_tint(QColor::fromRgb(tint))
    , m_kind(kind)
    , m_colours(SalesHistoryTheme::Colours::of(Palette::light())) {
    setObjectName(u"salesPeriodCard"_s);
    setCursor(Qt::PointingHandCursor);
    // A null m_hover marks a card that never rises: lift() then gives 0 and no room is kept above
    // the box. Later code must test the pointer before using it.
    if (kind != Kind::Narrow)
        m_hover = new DashboardHover(this, 160ms);
    m_title = new PlainLabel(this);
    m_revenue = new ElidedLabel({}, this);
    m_items = new PlainLabel(this);
    auto* column = new QVBoxLayout(this);
    const bool narrow = kind == Kind::Narrow;
    const int vertical = paddingY(kind);
    column->setContentsMargins(kPaddingX, vertical, kPaddingX, vertical);
    column->setSpacing(narrow ? 2 : 6);
    // The narrow card puts a dot beside the title and stretches below them, which pushes the
    // figures to the bottom. The other kinds give the icon tile a row of its own above the title.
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
        // Set once here, because applyLook leaves the revenue colour of a narrow card alone.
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
    // These three come last: they use the labels, the layout and m_hover created above. Until
    // setStats is called the card shows a default SalesStats.
    refreshTexts();
    applyLook();
    placeContent();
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

// Works only from m_titleKey and the stored m_stats, so it can be called again after a language
// change without new figures.
void SalesPeriodCard::refreshTexts() {
    m_title->setText(LangService::t(m_titleKey));
    m_revenue->setText(SalesHistoryFormat::summary(this, m_stats.revenue));
    m_items->setText(SalesHistoryFormat::count(m_stats.itemsSold) + u' ' +
                     LangService::t(u"sales_history_items_suffix"_s));
    // Built from the labels' texts, so it has to follow the three setText calls.
    setAccessibleName(m_title->text() + u": "_s + m_revenue->text() + u", "_s + m_items->text());
}

void SalesPeriodCard::setCompact(bool compact) {
    // A narrow card was built with another layout and a fixed width, so it cannot turn into one of
    // the wider kinds. Between Wide and Compact only the vertical padding differs.
    if (m_kind == Kind::Narrow)
        return;
    m_kind = compact ? Kind::Compact : Kind::Wide;
    placeContent();
}

double SalesPeriodCard::lift() const {
    return m_hover ? kRise * m_hover->progress() : 0.0;
}

// Top and bottom move by the same amount, so the box keeps its height. In a card 120 pixels high
// with a hover it spans 3 to 120 at rest and 0 to 117 when fully risen.
QRectF SalesPeriodCard::boxRect() const {
    const double room = m_hover ? kRise : 0;
    return QRectF(rect()).adjusted(0, room - lift(), 0, -lift());
}

void SalesPeriodCard::placeContent() {
    // The room above the box is shared between the two margins, so the card's size never changes
    // as it rises.
    const int vertical = paddingY(m_kind);
    const int room = m_hover ? kRise : 0;
    const int up = int(std::lround(lift()));
    // For a wide card the top and bottom margins are 19 and 16 at rest, 16 and 19 when risen:
    // always 35 together. Margins are whole pixels, so the labels can stand up to half a pixel off
    // the box, which moves in fractions.
    layout()->setContentsMargins(kPaddingX, vertical + room - up, kPaddingX, vertical + up);
}

void SalesPeriodCard::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    if (m_hover)
        m_hover->setHovered(true);
    applyLook();
    QFrame::enterEvent(event);
}

void SalesPeriodCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    if (m_hover)
        m_hover->setHovered(false);
    applyLook();
    QFrame::leaveEvent(event);
}

// Applies everything that depends on m_hovered, m_kind or m_colours, so it must run again after
// one of them changes the look. It also serves narrow cards, which take the accent border and
// shadow when hovered though they do not rise.
void SalesPeriodCard::applyLook() {
    QColor border = m_hovered ? m_accent : m_colours.border;
    if (m_hovered)
        border.setAlphaF(0.5);
    m_border = border;
    update();
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    // The effect is created on the first call and then reused; the widget owns it, and setting a
    // new one would delete the old.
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

void SalesPeriodCard::paintEvent(QPaintEvent*) {
    // The hover's progress repaints the card; its contents follow the box (no change, no layout).
    if (m_hover)
        placeContent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the box is inset by half its width, 0.7 pixels when
    // hovered. The border's outer edge then stays on boxRect().
    const double width = m_hovered ? 1.4 : 1.0;
    painter.setPen(QPen(m_border, width));
    painter.setBrush(m_colours.surface);
    const double half = width / 2;
    painter.drawRoundedRect(boxRect().adjusted(half, half, -half, -half), 16, 16);
}
