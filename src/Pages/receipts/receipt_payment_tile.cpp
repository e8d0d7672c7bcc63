/*
 * Draws a checkable tile with an icon above a label and blends its colours between an idle and a
 * chosen look. One number, m_fill, carries the look: 0 is idle and 1 is chosen. checkStateSet
 * picks the target, animateTo moves m_fill there over time or at once, and paintEvent mixes
 * border, background and ink from it.
 */
#include "Pages/receipts/receipt_payment_tile.h"

#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// Blends each channel, alpha included, in a straight line: t = 0 gives `from`, t = 1 gives `to`,
// and a channel going from 100 to 200 is at 125 for t = 0.25. t should stay within 0 and 1, as it
// does with the OutCubic curve, which does not overshoot.
QColor mix(QRgb from, QRgb to, qreal t) {
    const QColor a = QColor::fromRgba(from);
    const QColor b = QColor::fromRgba(to);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace

ReceiptPaymentTile::ReceiptPaymentTile(QString method, char32_t icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_method(std::move(method))
    , m_glyph(IconFont::glyph(icon))
    , m_change(new QVariantAnimation(this)) {
    setObjectName(u"paymentTile_"_s + m_method);
    setText(label);
    setCheckable(true);
    // Checking one tile unchecks the others, but only among buttons with the same parent, so the
    // tiles of one choice must share it.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(ReceiptTheme::tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // setDuration counts in milliseconds, so tileChange has to be given in that unit.
    m_change->setDuration(int(ReceiptTheme::tileChange.count()));
    m_change->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.toReal();
        update();
    });
}

// The tile paints its content itself and has no layout to measure, so the size is stated here; the
// Expanding policy lets it grow wider than 96.
QSize ReceiptPaymentTile::sizeHint() const {
    return {96, ReceiptTheme::tileHeight};
}

void ReceiptPaymentTile::checkStateSet() {
    QAbstractButton::checkStateSet();
    animateTo(isChecked() ? 1.0 : 0.0);
}

void ReceiptPaymentTile::nextCheckState() {
    // A chosen tile stays chosen when tapped again: one method is always selected.
    if (!isChecked())
        QAbstractButton::nextCheckState();
}

void ReceiptPaymentTile::animateTo(qreal target) {
    // Stopped first, so an older run cannot go on changing m_fill. The new run starts at the
    // present value: turned back at 0.4, the fill goes from 0.4 to 0 without a jump.
    m_change->stop();
    // A hidden tile takes its final look at once, so it does not start fading when the form is
    // shown.
    if (!isVisible()) {
        m_fill = target;
        update();
        return;
    }
    m_change->setStartValue(m_fill);
    m_change->setEndValue(target);
    m_change->start();
}

void ReceiptPaymentTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(mix(ReceiptTheme::cardBorder, ReceiptTheme::brand, m_fill), 1));
    painter.setBrush(mix(ReceiptTheme::tileIdle, ReceiptTheme::brand, m_fill));
    painter.drawRoundedRect(box, ReceiptTheme::tileRadius, ReceiptTheme::tileRadius);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(QColor::fromRgba(ReceiptTheme::brandDark), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 with a 2 px pen, the focus ring stays inside the tile; the radius shrinks by
        // 1 as well to keep its corners parallel to the border.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), ReceiptTheme::tileRadius - 1,
                                ReceiptTheme::tileRadius - 1);
    }

    const QColor ink = mix(ReceiptTheme::textSecondary, ReceiptTheme::onBrand, m_fill);
    painter.setPen(ink);
    const qreal iconSize = ReceiptTheme::iconMedium + 2;
    const qreal textHeight =
        QFontMetricsF(ReceiptWidgets::font(ReceiptTheme::smallFont, QFont::DemiBold)).height();
    // Centres icon, 4 px gap and label as one block. With a height of 72, an icon of 22 and text
    // of 18, top is 14: the icon ends at 36, the label runs from 40 to 58, and 14 remain below.
    // The label must be drawn in the font measured here.
    const qreal top = (height() - iconSize - 4 - textHeight) / 2;
    painter.setFont(IconFont::font(int(iconSize)));
    painter.drawText(QRectF(0, top, width(), iconSize), Qt::AlignCenter, m_glyph);
    painter.setFont(ReceiptWidgets::font(ReceiptTheme::smallFont, QFont::DemiBold));
    painter.drawText(QRectF(0, top + iconSize + 4, width(), textHeight), Qt::AlignCenter, text());
}
