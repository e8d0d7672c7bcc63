/*
 * Draws one quick tool as a fixed-size button that fades between an outlined idle look and a fill
 * in the tool's own colour. A single number, m_openness, runs from 0 (idle) to 1 (open), and
 * painting derives the card's colours from it. setOpen moves that number, through the animation or
 * directly, and each change asks for a repaint. The card doesn't open itself on a click; its owner
 * has to call setOpen.
 */
#include "Pages/stock/calculator/quick_tool_card.h"

#include "Pages/stock/common/shop_paint.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

QuickToolCard::QuickToolCard(const QuickToolMeta& meta, QWidget* parent)
    : QAbstractButton(parent)
    , m_meta(meta)
    , m_colours(T::Colours::of(Palette::light())) {
    setObjectName(u"calculatorToolCard_"_s + meta.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(T::Tool::cardWidth, T::Tool::stripHeight - 8);
    setText(LangService::t(meta.labelKey));
    setAccessibleName(LangService::t(meta.titleKey));
    // The tooltip is also the subtitle that paintEvent draws, so changing it changes the card's
    // face.
    setToolTip(LangService::t(meta.subtitleKey));
    m_look = new QVariantAnimation(this);
    m_look->setDuration(int(T::Tool::cardLook.count()));
    m_look->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_look, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_openness = value.toDouble();
        update();
    });
}

void QuickToolCard::setOpen(bool open) {
    // Repeating the current state leaves a running fade undisturbed.
    if (open == m_open)
        return;
    m_open = open;
    const double target = open ? 1 : 0;
    // Stopping comes first, so that an earlier fade can't overwrite the value set directly below.
    m_look->stop();
    // A hidden card takes its look at once; a shown one changes from where it stands.
    if (!isVisible()) {
        m_openness = target;
        update();
        return;
    }
    // A card reopened at 0.4 continues from 0.4 without a jump, and still takes the full duration
    // to reach 1.
    m_look->setStartValue(m_openness);
    m_look->setEndValue(target);
    m_look->start();
}

void QuickToolCard::setColours(const CalculatorTheme::Colours& colours) {
    m_colours = colours;
    update();
}

QSize QuickToolCard::sizeHint() const {
    return {T::Tool::cardWidth, T::Tool::stripHeight - 8};
}

void QuickToolCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgb(m_meta.colour);
    const double t = m_openness;
    // The inset of one pixel leaves room for the outline, which is two pixels wide with keyboard
    // focus and would otherwise be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(T::blend(m_colours.border, colour, t), hasFocus() ? 2 : 1));
    painter.setBrush(T::blend(m_colours.surface, colour, t));
    painter.drawRoundedRect(box, T::Tool::cardRadius, T::Tool::cardRadius);

    const QColor ink = T::blend(m_colours.textPrimary, QColor::fromRgb(T::onTeal), t);
    const QColor soft =
        T::blend(m_colours.textSecondary, ShopPaint::withAlpha(QColor::fromRgb(T::onTeal), 0.85), t);
    QFont iconFont = font();
    iconFont.setPixelSize(m_meta.icon == u"%"_s ? T::Tool::percentIconFont : T::Tool::iconFont);
    iconFont.setBold(true);
    painter.setFont(iconFont);
    // The icon starts in the tool's colour and must end in the light ink, because by then the card
    // behind it has that same tool colour.
    painter.setPen(T::blend(colour, ink, t));
    painter.drawText(QRectF(box.left(), box.top() + 8, box.width(), 32), Qt::AlignCenter, m_meta.icon);

    QFont label = font();
    label.setPixelSize(T::Tool::labelFont);
    label.setBold(true);
    painter.setFont(label);
    painter.setPen(ink);
    const QRectF labelBox(box.left() + 4, box.top() + 44, box.width() - 8, 18);
    painter.drawText(labelBox, Qt::AlignCenter,
                     QFontMetrics(label).elidedText(text(), Qt::ElideRight, int(labelBox.width())));

    QFont small = font();
    small.setPixelSize(T::Tool::subtitleFont);
    painter.setFont(small);
    painter.setPen(soft);
    const QRectF subtitleBox(box.left() + 4, box.top() + 62, box.width() - 8, 16);
    painter.drawText(subtitleBox, Qt::AlignCenter,
                     QFontMetrics(small).elidedText(toolTip(), Qt::ElideRight, int(subtitleBox.width())));
}
