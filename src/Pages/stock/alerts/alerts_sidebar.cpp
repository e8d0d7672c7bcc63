/*
 * Paints a vertical list of clickable sections, showing which one is selected and how many entries
 * the product lists hold. The sidebar creates the items and hands them counts, colours and the
 * selection. A click is only reported through onSelect; the selection stays as it is until the
 * owner calls setSelected(). Each item keeps a fill level from 0 to 1 that a fade animation moves,
 * and its painting derives the background, icon and label colours from that level.
 */
#include "Pages/stock/alerts/alerts_sidebar.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace Side = AlertsTheme::Sidebar;

namespace {

constexpr int kIconGap = 10;
constexpr int kPillGap = 8;
constexpr int kPillPadding = 7;

// Blends each channel linearly, alpha included: t = 0 gives the first colour, t = 1 the second,
// and a red going from 0.2 to 0.6 is 0.4 at t = 0.5.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// A size in pixels rather than points keeps the digits in proportion to the pill's fixed height.
QFont pillFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(Side::pillFont);
    f.setBold(true);
    return f;
}

} // namespace

AlertsSidebarItem::AlertsSidebarItem(int section, AlertsTheme::Icon icon, const QString& label,
                                     std::optional<QRgb> colour, const AlertsTheme::Colours& colours,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_icon(icon)
    , m_label(label)
    , m_pillColour(QColor::fromRgb(colour.value_or(AlertsTheme::teal)))
    , m_colours(colours)
    , m_fade(new QVariantAnimation(this)) {
    setObjectName(u"alertsSidebarItem%1"_s.arg(section));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fade->setDuration(int(Side::fade.count()));
    // Each step of the fade is stored in m_fill and triggers a repaint, so the painted state
    // follows the animation.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.toReal();
        update();
    });
}

// paintEvent draws the pill from this same text, so an empty result and a missing pill go
// together.
QString AlertsSidebarItem::countText() const {
    return m_count && *m_count > 0 ? Shop::count(this, *m_count) : QString();
}

void AlertsSidebarItem::setSelected(bool selected) {
    // Repeating the current state leaves a fade under way alone instead of restarting it.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fade->stop();
    // A hidden item jumps straight to its end state. This covers the call from the sidebar's
    // constructor, so the first selected item appears filled rather than fading in.
    if (!isVisible()) {
        m_fill = selected ? 1 : 0;
        update();
        return;
    }
    // Starting from the present fill avoids a jump when the selection flips during a fade: an item
    // deselected at 0.4 goes from 0.4 down to 0. Both ends are floating-point values because
    // QVariantAnimation interpolates between values of the same type.
    m_fade->setStartValue(m_fill);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    m_fade->start();
}

void AlertsSidebarItem::setCount(std::optional<qint64> count) {
    if (count == m_count)
        return;
    m_count = count;
    update();
}

void AlertsSidebarItem::setColours(const AlertsTheme::Colours& colours) {
    m_colours = colours;
    update();
}

QSize AlertsSidebarItem::sizeHint() const {
    return {Side::width - 2 * Side::padding, Side::itemHeight};
}

// Leaves room for the icon and its padding only; the label is elided when space runs short.
QSize AlertsSidebarItem::minimumSizeHint() const {
    return {Side::itemIcon + 2 * Side::padding, Side::itemHeight};
}

void AlertsSidebarItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (m_fill > 0) {
        QColor fill = QColor::fromRgb(AlertsTheme::pillFill);
        // The fill level doubles as opacity, so the background fades in step with the icon and
        // label colours.
        fill.setAlphaF(m_fill);
        QPainterPath shape;
        shape.addRoundedRect(box, Side::itemRadius, Side::itemRadius);
        p.fillPath(shape, fill);
    }
    if (hasFocus()) {
        QPainterPath ring;
        // The ring is inset by 1 so that its 1.5 wide line is not cut off at the widget's edge.
        ring.addRoundedRect(box.adjusted(1, 1, -1, -1), Side::itemRadius, Side::itemRadius);
        p.setPen(QPen(QColor::fromRgb(AlertsTheme::teal), 1.5));
        p.drawPath(ring);
    }

    const QColor selectedColour = QColor::fromRgb(AlertsTheme::pillText);
    const QColor iconColour = mix(m_colours.textSecondary, selectedColour, m_fill);
    const QColor labelColour = mix(m_colours.textPrimary, selectedColour, m_fill);
    const qreal padding = Side::padding;

    QRectF iconBox(padding, (height() - Side::itemIcon) / 2.0, Side::itemIcon, Side::itemIcon);
    p.setPen(iconColour);
    p.setFont(IconFont::font(Side::itemIcon));
    // Everything is placed for left to right and mirrored through ShopPaint::visual.
    p.drawText(ShopPaint::visual(this, iconBox), Qt::AlignCenter, IconFont::glyph(m_icon.glyph));
    if (m_icon.slashed) {
        // The inset of 2 keeps the slash and its round caps inside the icon box.
        const QRectF inner = iconBox.adjusted(2, 2, -2, -2);
        p.setPen(QPen(iconColour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(ShopPaint::visual(this, inner.topLeft()), ShopPaint::visual(this, inner.bottomRight()));
    }

    // Marks where the label's space ends. A pill, when there is one, moves it inwards by its own
    // width and the gap.
    qreal right = width() - padding;
    const QString count = countText();
    if (!count.isEmpty()) {
        const QFont font = pillFont(this->font());
        // The width never falls below the height, so a short count gives a circle instead of a
        // narrow oval. A text 40 wide gives 40 + 2 * 7 = 54 if that exceeds the height.
        const qreal w = std::max<qreal>(QFontMetricsF(font).horizontalAdvance(count) + 2 * kPillPadding,
                                        Side::pillHeight);
        const QRectF pill(right - w, (height() - Side::pillHeight) / 2.0, w, Side::pillHeight);
        QColor tint = m_pillColour;
        tint.setAlphaF(Side::pillOpacity);
        QPainterPath shape;
        shape.addRoundedRect(ShopPaint::visual(this, pill), Side::pillHeight / 2.0, Side::pillHeight / 2.0);
        p.fillPath(shape, tint);
        p.setPen(m_pillColour);
        p.setFont(font);
        p.drawText(ShopPaint::visual(this, pill), Qt::AlignCenter, count);
        right = pill.left() - kPillGap;
    }

    QFont labelFont = font();
    labelFont.setPixelSize(Side::itemFont);
    // Bold follows the selection at once, while the colours follow the fade. The elision below
    // measures with this same font, so it has to be set up first.
    labelFont.setBold(m_selected);
    p.setFont(labelFont);
    p.setPen(labelColour);
    // A very narrow item could make the remaining width negative; it is held at 0.
    const QRectF labelBox(iconBox.right() + kIconGap, 0,
                          std::max<qreal>(0, right - iconBox.right() - kIconGap), height());
    const QString shown = QFontMetricsF(labelFont).elidedText(m_label, Qt::ElideRight, labelBox.width());
    p.drawText(ShopPaint::visual(this, labelBox), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               shown);
}

namespace {

struct ItemEntry {
    int section;
    AlertsTheme::Icon icon;
    QString labelKey;
    std::optional<QRgb> colour;
};

// The capitals come from the font, so the label's text itself keeps its original case. The left
// margin equals the items' icon padding, which lines the two up.
PlainLabel* groupLabel(const QString& text, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(Side::labelFont);
    f.setBold(true);
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(f);
    label->setContentsMargins(Side::padding, 0, 0, 0);
    return label;
}

} // namespace

// Items are appended in section order, 0 to 4 and then 5 and 6, because item() uses the section
// number as the position in m_items. A new section has to keep that order.
AlertsSidebar::AlertsSidebar(int selected, const std::array<qint64, 5>& counts,
                             std::function<void(int)> onSelect, const AlertsTheme::Colours& colours,
                             QWidget* parent)
    : QWidget(parent)
    , m_colours(colours) {
    setObjectName(u"alertsSidebar"_s);
    setFixedWidth(Side::width);
    namespace S = AlertsTheme::Status;
    namespace I = AlertsTheme::Icons;
    const QList<ItemEntry> upper{
        {0, I::dashboard, u"alerts_section_summary"_s, std::nullopt},
        {1, I::warning, u"alerts_section_low_stock"_s, S::lowColour},
        {2, I::noCart, u"alerts_out_of_stock"_s, S::outColour},
        {3, I::bolt, u"alerts_fast_selling"_s, S::fastColour},
        {4, I::noEntry, u"alerts_dead_stock"_s, S::deadColour},
    };
    const QList<ItemEntry> lower{
        {5, I::lorry, u"alerts_section_reorder"_s, S::reorderColour},
        {6, I::clock, u"alerts_section_recent_activity"_s, std::nullopt},
    };

    auto* column = new QVBoxLayout(this);
    // The extra 1 on the right leaves room for the border that paintEvent draws there.
    column->setContentsMargins(Side::padding, Side::padding + 4, Side::padding + 1, Side::padding);
    column->setSpacing(Side::itemGap);
    auto addItems = [&](const QList<ItemEntry>& entries) {
        for (const ItemEntry& entry : entries) {
            auto* item = new AlertsSidebarItem(entry.section, entry.icon, LangService::t(entry.labelKey),
                                               entry.colour, colours, this);
            connect(item, &QAbstractButton::clicked, this, [onSelect, section = entry.section] {
                if (onSelect)
                    onSelect(section);
            });
            m_items.append(item);
            column->addWidget(item);
        }
    };
    auto* sections = groupLabel(LangService::t(AlertsTheme::sectionsKey.toString()), this);
    sections->setObjectName(u"alertsSidebarSections"_s);
    m_labels.append(sections);
    column->addWidget(sections);
    column->addSpacing(4);
    addItems(upper);
    column->addSpacing(10);
    m_divider = new QWidget(this);
    m_divider->setObjectName(u"alertsSidebarDivider"_s);
    m_divider->setFixedHeight(1);
    // A plain QWidget paints its palette's Window colour only with this set; setColours() relies
    // on it to colour the divider.
    m_divider->setAutoFillBackground(true);
    column->addWidget(m_divider);
    column->addSpacing(10);
    auto* actions = groupLabel(LangService::t(AlertsTheme::actionsKey.toString()), this);
    actions->setObjectName(u"alertsSidebarActions"_s);
    m_labels.append(actions);
    column->addWidget(actions);
    column->addSpacing(4);
    addItems(lower);
    column->addStretch(1);

    // These run last because they work on the items, labels and divider created above.
    setColours(colours);
    setCounts(counts);
    setSelected(selected);
}

// Visits all items, so the former selection is cleared in the same pass. A number that matches no
// section leaves nothing selected.
void AlertsSidebar::setSelected(int section) {
    for (AlertsSidebarItem* item : std::as_const(m_items))
        item->setSelected(item->section() == section);
}

void AlertsSidebar::setCounts(const std::array<qint64, 5>& counts) {
    for (AlertsSidebarItem* item : std::as_const(m_items)) {
        const int section = item->section();
        // Only the five product lists carry a count; the overview and the activity have none.
        if (section >= 1 && section <= 5)
            item->setCount(counts[std::size_t(section - 1)]);
    }
}

// The pills keep their own colours in any theme; this changes text, icon, divider and background
// colours.
void AlertsSidebar::setColours(const AlertsTheme::Colours& colours) {
    m_colours = colours;
    for (AlertsSidebarItem* item : std::as_const(m_items))
        item->setColours(colours);
    for (QWidget* label : std::as_const(m_labels)) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colours.textSecondary);
        label->setPalette(p);
    }
    QPalette divider = m_divider->palette();
    divider.setColor(QPalette::Window, colours.border);
    m_divider->setPalette(divider);
    update();
}

void AlertsSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_colours.surface);
    // Drawn after the background, which would otherwise cover it: at a width of 220 the border is
    // the column at x = 219.
    p.fillRect(QRect(width() - 1, 0, 1, height()), m_colours.border);
}
