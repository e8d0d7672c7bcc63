/*
 * Stacks the summary, activity and calendar sections in one vertical scroll area. The constructor
 * builds all the widgets and then calls setShopPalette(), which gives the headings and the link
 * their first colours and serves later palette changes too. The summary rows come from the kRows
 * table, whose order ties each row to its colour. Clicks leave through onNav as a tab index, and
 * the date comes in from the clock at construction and at each refresh().
 */
#include "Pages/stock/shell/right_panel.h"

#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/activity_preview_card.h"
#include "Pages/stock/shell/mini_calendar.h"
#include "Pages/stock/shell/mini_stat_row.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::RightPanel;

namespace {

// The parent owns the label. Its colour is left to setShopPalette(), and plain text format shows
// any markup characters in a translation literally.
QLabel* heading(const QString& name, const QString& key, QWidget* parent) {
    auto* label = new QLabel(LangService::t(key), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(T::headingFont);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The three summary rows: icon, the palette colour they take, label key and the tab they select.
struct SummaryRow {
    char32_t icon;
    // Names a field of Palette instead of holding a colour, so the same table works with whichever
    // palette is current.
    QColor Palette::*colour;
    const char16_t* labelKey;
    int tab;
};

// m_rows is filled in this order and setShopPalette() looks colours up by the same index, so the
// two must stay parallel.
const SummaryRow kRows[] = {
    {ShopTheme::Icon::trendUp, &Palette::success, u"stock_revenue_today", ShopTabs::dashboard},
    {ShopTheme::Icon::savings, &Palette::primary, u"stock_profit_today", ShopTabs::dashboard},
    {ShopTheme::Icon::warning, &Palette::warning, u"stock_low_stock_alerts", ShopTabs::alerts},
};

} // namespace

// The clock is kept by address and read again at each refresh(), so it must outlive the panel or
// be replaced through setClock().
RightPanel::RightPanel(const Palette& palette, std::function<void(int)> onNav, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_clock(&clock) {
    setObjectName(u"shopRightPanel"_s);
    setFixedWidth(T::width);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"shopRightPanelScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Both the viewport and the content below must leave their background unpainted, or they would
    // cover the surface colour that paintEvent() fills in.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(T::padding, T::padding, T::padding, T::padding);
    column->setSpacing(8);

    m_headings.append(heading(u"shopSummaryHeading"_s, u"stock_todays_summary"_s, content));
    column->addWidget(m_headings.back());
    int index = 0;
    for (const SummaryRow& summary : kRows) {
        const int tab = summary.tab;
        // The member pointer picks the colour out of the palette: the first row gets
        // palette.success. Each row's callback holds its own copy of onNav and of the tab index.
        auto* row = new MiniStatRow(
            summary.icon, palette.*summary.colour, LangService::t(QString::fromUtf16(summary.labelKey)),
            [onNav, tab] { onNav(tab); }, content);
        row->setObjectName(u"shopSummaryRow%1"_s.arg(index++));
        column->addWidget(row);
        m_rows.append(row);
    }
    column->addSpacing(10);

    auto* activityRow = new QHBoxLayout;
    m_headings.append(heading(u"shopActivityHeading"_s, u"stock_recent_activity"_s, content));
    activityRow->addWidget(m_headings.back(), 1);
    m_viewAll = new QPushButton(LangService::t(u"stock_view_all"_s), content);
    m_viewAll->setObjectName(u"shopViewAllActivity"_s);
    m_viewAll->setFlat(true);
    m_viewAll->setCursor(Qt::PointingHandCursor);
    QFont linkFont = m_viewAll->font();
    linkFont.setPixelSize(12);
    linkFont.setWeight(QFont::DemiBold);
    m_viewAll->setFont(linkFont);
    connect(m_viewAll, &QPushButton::clicked, this, [onNav] { onNav(ShopTabs::newSale); });
    activityRow->addWidget(m_viewAll);
    column->addLayout(activityRow);
    m_activity = new ActivityPreviewCard(palette, content);
    column->addWidget(m_activity);
    column->addSpacing(10);

    m_headings.append(heading(u"shopCalendarHeading"_s, u"stock_calendar"_s, content));
    column->addWidget(m_headings.back());
    m_calendar = new MiniCalendar(palette, m_clock->now().date(), content);
    column->addWidget(m_calendar);
    column->addStretch();
    scroll->setWidget(content);
    // setWidget() turns the background on; the area shows its parent's painting.
    content->setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    // One pixel on both sides keeps the scroll area off the border line, whichever side the layout
    // direction puts it on.
    outer->setContentsMargins(1, 0, 1, 0);
    outer->addWidget(scroll);
    // Has to come last, as it uses the headings, rows, link, activity card and calendar without
    // null checks.
    setShopPalette(palette);
}

void RightPanel::setShopPalette(const Palette& palette) {
    m_palette = palette;
    for (QLabel* label : m_headings) {
        // Changing a copy of the label's own palette replaces one role and keeps the others.
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, palette.textPrimary);
        label->setPalette(colours);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setShopPalette(palette);
        // The row's own colour is separate from the palette, so it is looked up again from the new
        // one.
        m_rows[i]->setColour(palette.*kRows[i].colour);
    }
    QPalette link = m_viewAll->palette();
    link.setColor(QPalette::ButtonText, palette.primary);
    link.setColor(QPalette::Button, palette.surfaceAlt);
    m_viewAll->setPalette(link);
    m_activity->setShopPalette(palette);
    m_calendar->setShopPalette(palette);
    update();
}

// The calendar is the only part that depends on the date. A clock given to setClock() shows its
// effect here, not before.
void RightPanel::refresh() {
    m_calendar->setDate(m_clock->now().date());
}

void RightPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.surface);
    // The line is on the edge facing the tab body: at 300 px wide that is x 0, or x 299 right to
    // left.
    painter.fillRect(isRightToLeft() ? QRect(width() - 1, 0, 1, height()) : QRect(0, 0, 1, height()),
                     m_palette.border);
}
