/*
 * Draws a rounded button that fades between an unselected and a selected look. Selecting it
 * changes the state at once and starts an animation that carries a progress value between 0 and 1.
 * Each step stores the new progress and asks for a repaint, and painting mixes the colours, border
 * width and shadow strength from that one number.
 */
#include "Pages/records/record_chip.h"

#include "Pages/records/records_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace T = RecordsTheme;

namespace {

// Mixes each channel in a straight line, alpha included: t = 0 gives `from`, t = 1 gives `to`, and
// an alpha going from 0 to 255 is about half at t = 0.5.
QColor blend(QRgb from, QRgb to, qreal t) {
    const QColor a = QColor::fromRgba(from);
    const QColor b = QColor::fromRgba(to);
    const auto mix = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

constexpr int kPaddingX = 14;
// Free space around the chip for what is painted outside its box. The lowest shadow layer reaches
// 3 px below it and the focus ring about 2.5 px out, so a smaller margin would cut them off.
constexpr int kShadowMargin = 3;

} // namespace

RecordChip::RecordChip(const QString& text, const RecordChipLook& look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_animation(new QVariantAnimation(this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont([this] {
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        return f;
    }());
    m_animation->setDuration(int(m_look.duration.count()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
}

RecordChip::~RecordChip() {
    m_animation->stop();
}

void RecordChip::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_animation->stop();
    // A chip not yet on screen jumps to its end state, so one selected while its form is being
    // built does not animate when it first appears.
    if (!isVisible()) {
        m_progress = selected ? 1 : 0;
        update();
        return;
    }
    // Starting from the current progress keeps a change of mind smooth: deselected at 0.4 on the
    // way up, the chip fades from 0.4 back to 0 without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(selected ? 1.0 : 0.0);
    m_animation->start();
}

QSize RecordChip::sizeHint() const {
    const int w = fontMetrics().horizontalAdvance(text()) + 2 * kPaddingX + 2 * kShadowMargin;
    return {w, T::Size::chipHeight + 2 * kShadowMargin};
}

QSize RecordChip::minimumSizeHint() const {
    return sizeHint();
}

void RecordChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    const qreal radius = box.height() / 2;
    const qreal t = m_progress;

    if (m_look.selectedShadow && t > 0) {
        QColor shadow = QColor::fromRgb(m_look.selectedFill);
        // Three layers, largest first, with alpha divided by 4, 3 and 2. They overlap, so the
        // shadow darkens towards the chip, and each sits 1 px lower than centred.
        for (int i = 3; i >= 1; --i) {
            shadow.setAlpha(int(T::Tint::chipShadow * t / (i + 1)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            painter.drawRoundedRect(box.adjusted(-i + 1, -i + 2, i - 1, i), radius + i, radius + i);
        }
    }

    const qreal borderWidth = m_look.borderWidth + (m_look.selectedBorderWidth - m_look.borderWidth) * t;
    const QColor border = blend(m_look.border, m_look.selectedBorder, t);
    painter.setBrush(blend(m_look.fill, m_look.selectedFill, t));
    if (border.alpha() > 0)
        painter.setPen(QPen(border, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    // A pen is centred on its path, so the box shrinks by half the border width to keep the whole
    // line inside: a 2 px border moves the path in by 1 px.
    const qreal inset = border.alpha() > 0 ? borderWidth / 2 : 0;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgb(T::Colour::profit), 1, Qt::DotLine));
        painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }

    painter.setPen(blend(m_look.text, m_look.selectedText, t));
    painter.drawText(box, Qt::AlignCenter, text());
}
