/*
 * Draws the bar over the stock alerts page and builds the square refresh button that it shows. The
 * constructor creates the title, subtitle, pill and button, then hands its arguments to setColours
 * and setState, the same two calls that serve later changes. setState picks the words and decides
 * whether the pill shows, while setColours keeps the colours that paintEvent later reads. Clicks
 * on the button go straight to the caller's callback, and the bar changes only when setState is
 * called again.
 */
#include "Pages/stock/alerts/alerts_top_bar.h"

#include "Pages/stock/alerts/alert_pill.h"
#include "Pages/stock/common/shop_money.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Bar = AlertsTheme::TopBar;

namespace {
// Changes WindowText alone, on a copy of the label's palette, so its other colour roles stay as
// they were.
void paint(QWidget* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// The count selects the plural form of the text. The context is only handed on to Shop::figures,
// and it is null when the static subtitleOf asks.
QString attentionText(const AlertSummary& summary, const QObject* context) {
    return LangService::plural(u"alerts_need_attention"_s, summary.needingAttention(),
                               Shop::figures(context));
}
} // namespace

namespace AlertsButtons {

// The button comes back without a parent, so the caller has to give it one or put it in a layout.
// `size` is both its width and its height.
QPushButton* refresh(std::function<void()> onRefresh, const AlertsTheme::Colours& colours, int size) {
    auto* button = new QPushButton(IconFont::glyph(AlertsTheme::Icons::refresh.glyph));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(LangService::t(u"alerts_refresh"_s));
    button->setAccessibleName(LangService::t(u"alerts_refresh"_s));
    button->setFixedSize(size, size);
    button->setFont(IconFont::font(AlertsTheme::Header::buttonIcon));
    restyleRefresh(button, colours, size);
    // The button is also the context of the connection, so the stored callback goes away with it.
    // Calling an empty std::function would throw, hence the check.
    QObject::connect(button, &QPushButton::clicked, button, [onRefresh = std::move(onRefresh)] {
        if (onRefresh)
            onRefresh();
    });
    return button;
}

// The corner radius is held to half the side: a 40 pixel button takes min(12, 20) = 12, one of 20
// pixels would take 10 and be round. The border colour doubles as the pressed fill, and the teal
// marks hovering.
void restyleRefresh(QPushButton* button, const AlertsTheme::Colours& colours, int size) {
    // Selected by the pointer, not the name: the two buttons carry names of their own.
    button->setStyleSheet(u"QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                          " border-radius: %4px; }"
                          "QPushButton:hover { border-color: %5; color: %5; }"
                          "QPushButton:pressed { background-color: %3; }"_s.arg(
                              colours.surface.name(), colours.textPrimary.name(), colours.border.name(),
                              QString::number(std::min(AlertsTheme::Header::buttonRadius, size / 2)),
                              QColor::fromRgb(AlertsTheme::teal).name()));
}

} // namespace AlertsButtons

AlertsTopBar::AlertsTopBar(bool loading, const AlertSummary& summary, std::function<void()> onRefresh,
                           const AlertsTheme::Colours& colours, QWidget* parent)
    : QWidget(parent)
    , m_title(new PlainLabel(LangService::t(u"alerts_title"_s), this))
    , m_subtitle(new PlainLabel(this))
    , m_pill(nullptr)
    , m_refresh(AlertsButtons::refresh(std::move(onRefresh), colours, AlertsTheme::Header::buttonSize))
    , m_colours(colours) {
    setObjectName(u"alertsTopBar"_s);
    setFixedHeight(Bar::height);
    m_title->setObjectName(u"alertsTopBarTitle"_s);
    m_subtitle->setObjectName(u"alertsTopBarSubtitle"_s);
    // The factory returned a button without a parent; from here the bar owns it.
    m_refresh->setParent(this);
    m_refresh->setObjectName(u"alertsTopBarRefresh"_s);

    QFont titleFont = font();
    titleFont.setPixelSize(Bar::titleFont);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(Bar::subtitleFont);
    m_subtitle->setFont(subtitleFont);

    // The pill needs a filled style, so it is built in the body and m_pill starts as null. It has
    // to exist before setState runs, which uses it unchecked.
    AlertPill::Style style;
    style.fontPixels = Bar::pillFont;
    style.height = Bar::pillHeight;
    style.paddingX = 12;
    style.icon = AlertsTheme::Icons::bellRinging;
    style.iconPixels = Bar::pillIcon;
    m_pill = new AlertPill(QString(), QColor::fromRgb(AlertsTheme::Status::outColour),
                           QColor::fromRgb(AlertsTheme::Status::outTint), style, this);
    m_pill->setObjectName(u"alertsAttentionPill"_s);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    // Equal stretches above and below keep the two lines together at the middle of the bar.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);

    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the content off the line that paintEvent draws there.
    row->setContentsMargins(Bar::paddingX, 0, Bar::paddingX, 1);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);

    // Both calls touch the child widgets, so they come after the last of them is built.
    setColours(colours);
    setState(loading, summary);
}

QString AlertsTopBar::subtitleOf(bool loading, const AlertSummary& summary) {
    return loading ? LangService::t(u"alerts_loading"_s) : attentionText(summary, nullptr);
}

void AlertsTopBar::setState(bool loading, const AlertSummary& summary) {
    m_subtitle->setText(subtitleOf(loading, summary));
    m_pill->setText(attentionText(summary, this));
    // The pill's text is set even while it is hidden. With 5 products needing attention it shows
    // once loading ends; with 0 it stays hidden and only the subtitle speaks.
    m_pill->setVisible(!loading && summary.needingAttention() > 0);
}

// The bar's own surface is painted from m_colours, so it needs an update() besides the new label
// palettes. The pill is left alone: it was built with the fixed status colours.
void AlertsTopBar::setColours(const AlertsTheme::Colours& colours) {
    m_colours = colours;
    paint(m_title, colours.textPrimary);
    paint(m_subtitle, colours.textSecondary);
    AlertsButtons::restyleRefresh(m_refresh, colours, AlertsTheme::Header::buttonSize);
    update();
}

QString AlertsTopBar::subtitle() const {
    return m_subtitle->text();
}

void AlertsTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_colours.surface);
    p.fillRect(QRect(0, height() - 1, width(), 1), m_colours.border);
}
