/*
 * Shows the count of each alert kind as a card and lays the wide cards out in a grid that reflows
 * with its width. A card builds its tile, count and label once, in one of two arrangements, and
 * has no setter for a new count. The grid creates one card per entry of AlertsTheme::kinds,
 * pairing entry and count by index through countOf(). On a resize it asks the cards for
 * wholeCountWidth(), picks a column count and lets place() rearrange the same widgets.
 */
#include "Pages/stock/alerts/alert_count_card.h"

#include "Pages/stock/alerts/alert_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace {

// A stored name on one line that asks for its whole width.
const ElidedLabel::Rules alertLine{.elideAtReadingEnd = false,
                                   .lineBreaksAsBlanks = true,
                                   .width = ElidedLabel::Width::WholeTextAtMost,
                                   .vertical = QSizePolicy::Fixed};

} // namespace

namespace Card = AlertsTheme::Card;

namespace {
void paint(QWidget* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}
} // namespace

AlertCountCard::AlertCountCard(Shape shape, qint64 count, const QString& label, AlertsTheme::Icon icon,
                               const QColor& colour, const QColor& tint, const AlertsTheme::Colours& colours,
                               QWidget* parent)
    : AlertsCard(colours, parent)
    , m_count(new PlainLabel(Shop::count(parent, count), this))
    , m_label(shape == Shape::Wide ? new PlainLabel(label, this) : new ElidedLabel(label, alertLine, this)) {
    auto* tile = alertTile(icon, Card::iconSize, colour, tint, Card::tileSize, Card::tileRadius, this);
    tile->setObjectName(u"alertCardTile"_s);
    m_count->setObjectName(u"alertCardCount"_s);
    m_label->setObjectName(u"alertCardLabel"_s);

    const bool wide = shape == Shape::Wide;
    QFont countFont = font();
    countFont.setPixelSize(wide ? Card::wideCountFont : Card::countFont);
    countFont.setBold(true);
    m_count->setFont(countFont);
    paint(m_count, colour);
    QFont labelFont = font();
    labelFont.setPixelSize(Card::labelFont);
    m_label->setFont(labelFont);
    paint(m_label, colours.textSecondary);
    if (wide) {
        // Four cards share one row: a long label takes a second line rather than being cut.
        m_label->setWordWrap(true);
        // A fresh policy lacks the height-for-width flag, and without it the layout would not ask
        // how tall the wrapped label gets at its width. Ignored keeps a long label from widening
        // the card.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        m_label->setSizePolicy(policy);
    } else {
        // With its own width hint ignored, the label takes whatever width the fixed card leaves
        // it.
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    auto* figures = new QVBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(2);
    figures->addWidget(m_count);
    figures->addWidget(m_label);

    QBoxLayout* layout = nullptr;
    if (wide) {
        layout = new QHBoxLayout(this);
        layout->addWidget(tile, 0, Qt::AlignVCenter);
        layout->addLayout(figures, 1);
    } else {
        setFixedWidth(Card::summaryWidth);
        layout = new QVBoxLayout(this);
        layout->addWidget(tile, 0, Qt::AlignLeft);
        layout->addLayout(figures);
    }
    // wholeCountWidth() adds up this same padding and gap with the tile size, so a change to the
    // Wide arrangement must be made there too.
    layout->setContentsMargins(Card::padding, Card::padding, Card::padding, Card::padding);
    layout->setSpacing(Card::gap);
}

QString AlertCountCard::countText() const {
    return m_count->text();
}

QString AlertCountCard::label() const {
    return m_label->text();
}

qint64 AlertCountCard::countOf(const AlertSummary& summary, int index) {
    // The cases must follow the order of AlertsTheme::kinds, or counts appear under the wrong
    // labels. An index outside 0 to 3 gives 0.
    switch (index) {
    case 0:
        return summary.lowStock;
    case 1:
        return summary.outOfStock;
    case 2:
        return summary.fastSelling;
    case 3:
        return summary.deadStock;
    default:
        return 0;
    }
}

int AlertCountCard::wholeCountWidth() const {
    // Both paddings, the tile, the gap and the count in its own bold font, plus two spare pixels.
    // The label is left out because it wraps.
    return 2 * Card::padding + Card::tileSize + Card::gap +
           QFontMetrics(m_count->font()).horizontalAdvance(m_count->text()) + 2;
}

AlertSummaryGrid::AlertSummaryGrid(const AlertSummary& summary, const AlertsTheme::Colours& colours,
                                   QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this)) {
    setObjectName(u"alertsSummaryGrid"_s);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(Card::gap);
    for (int i = 0; i < int(AlertsTheme::kinds.size()); ++i) {
        const AlertsTheme::Kind& kind = AlertsTheme::kinds[i];
        auto* card =
            new AlertCountCard(AlertCountCard::Shape::Wide, AlertCountCard::countOf(summary, i),
                               LangService::t(kind.labelKey.toString()), kind.icon,
                               QColor::fromRgb(kind.colour), QColor::fromRgb(kind.tint), colours, this);
        card->setObjectName(u"alertsStatCard"_s + kind.id);
        // Equally wide whatever the labels say.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_cards << card;
    }
    place(int(m_cards.size()));
}

void AlertSummaryGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int need = 0;
    for (const AlertCountCard* card : std::as_const(m_cards))
        need = std::max(need, card->wholeCountWidth());
    const int count = int(m_cards.size());
    int columns = count;
    // Four columns drop to two and then to one, never to three, which would leave one card alone
    // in the second row. With a need of 150 and a gap of 10, four columns take 630; at a width of
    // 600 two are tried, take 310 and fit.
    while (columns > 1 && columns * need + (columns - 1) * Card::gap > width())
        columns = columns > 2 ? 2 : 1;
    place(columns);
}

void AlertSummaryGrid::place(int columns) {
    // Skips the relayout when a resize leaves the column count as it was. m_columns starts at 0,
    // so the constructor's call gets through.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (AlertCountCard* card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    for (int i = 0; i < int(m_cards.size()); ++i)
        m_grid->addWidget(m_cards.at(i), i / columns, i % columns);
    // Columns no longer in use go back to stretch 0; otherwise, after a change from four to two,
    // the empty ones would keep taking half the width.
    for (int c = 0; c < int(m_cards.size()); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}
