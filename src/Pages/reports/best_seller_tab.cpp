/*
 * A tab button that paints itself from one number, m_lift, running from 0 (plain) to 1 (raised).
 * setSelected either sets it at once or lets the animation drive it, and each new value asks for a
 * repaint. Selection is the class's own flag and does not use the checked state of
 * QAbstractButton, so a click alone changes nothing here; the owner has to call setSelected.
 */
#include "Pages/reports/best_seller_tab.h"

#include "Pages/reports/reports_theme.h"
#include "platform/ui/icon_font.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace T = ReportsTheme::Sellers;

namespace {

// Mixes channel by channel: t 0 gives `from`, t 1 gives `to`. The alpha of both is dropped and the
// result is opaque.
QColor blend(QRgb from, QRgb to, qreal t) {
    const QColor a = QColor::fromRgba(from);
    const QColor b = QColor::fromRgba(to);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

BestSellerTab::BestSellerTab(char32_t icon, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_animation(new QVariantAnimation(this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(T::tabTextSize);
    f.setBold(true);
    setFont(f);
    m_animation->setDuration(int(T::tabChange.count()));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = value.toReal();
        update();
    });
}

void BestSellerTab::setSelected(bool selected, bool animated) {
    m_selected = selected;
    // Stopped in both cases: an animation still running would overwrite the lift set directly
    // below.
    m_animation->stop();
    const qreal target = selected ? 1.0 : 0.0;
    if (!animated) {
        m_lift = target;
        update();
        return;
    }
    // Starts from the present lift and not from 0 or 1, so a tab deselected while at 0.6 sinks
    // from 0.6 without a jump.
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize BestSellerTab::sizeHint() const {
    const QFontMetrics metrics(font());
    // The 36 holds the 6 pixel gap that paintEvent leaves between icon and text, and 30 for the
    // two sides together.
    return {metrics.horizontalAdvance(text()) + T::tabIconSize + 36, T::tabHeight - 2 * T::trackPadding};
}

void BestSellerTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bottom gives up one pixel more than the other sides, which leaves room for the shadow
    // drawn one pixel lower.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    if (m_lift > 0) {
        painter.setOpacity(m_lift);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(T::tabShadow));
        painter.drawRoundedRect(body.translated(0, 1), T::tabRadius, T::tabRadius);
        painter.setBrush(QColor::fromRgba(T::tabSelected));
        painter.drawRoundedRect(body, T::tabRadius, T::tabRadius);
        // Back to full opacity, or the focus ring and the label would fade along with the raised
        // background.
        painter.setOpacity(1);
    }
    if (hasFocus() && m_focusRing) {
        painter.setPen(QPen(QColor::fromRgba(T::tabTextSelected), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body, T::tabRadius, T::tabRadius);
    }
    const QColor colour = blend(T::tabText, T::tabTextSelected, m_lift);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int gap = 6;
    // Icon, gap and text are centred as one block, so the text's measured width decides where the
    // icon starts.
    const qreal left = body.center().x() - (T::tabIconSize + gap + textWidth) / 2.0;
    painter.setPen(colour);
    painter.setFont(IconFont::font(T::tabIconSize));
    painter.drawText(QRectF(left, body.top(), T::tabIconSize, body.height()), Qt::AlignCenter,
                     IconFont::glyph(m_icon));
    painter.setFont(font());
    painter.drawText(QRectF(left + T::tabIconSize + gap, body.top(), textWidth + 2, body.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void BestSellerTab::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // StrongFocus also lets a click give focus; that reason is not listed, so a click shows no
    // ring.
    m_focusRing =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void BestSellerTab::focusOutEvent(QFocusEvent* event) {
    m_focusRing = false;
    QAbstractButton::focusOutEvent(event);
}
