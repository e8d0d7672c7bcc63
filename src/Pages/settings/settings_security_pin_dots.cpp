/*
 * Draws a fixed-length row of dots that tells how far a PIN entry has got, knowing the number of
 * digits but not the digits themselves. The owner passes a count to setFilled(), which clamps it
 * and schedules a repaint, and paintEvent() redraws the row from it.
 */
#include "Pages/settings/settings_security_pin_dots.h"

#include "Pages/settings/settings_security_theme.h"

#include <algorithm>

#include <QPainter>

namespace T = SecurityTheme;

SettingsSecurityPinDots::SettingsSecurityPinDots(int count, QWidget* parent)
    : QWidget(parent)
    , m_count(count) {
    setObjectName(QStringLiteral("secPinDots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsSecurityPinDots::setFilled(int filled) {
    filled = std::clamp(filled, 0, m_count);
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize SettingsSecurityPinDots::sizeHint() const {
    // Dots, gaps and a one-pixel margin on each side: four dots need 4 * 16 + 3 * 16 + 2 = 114 by
    // 18 pixels.
    return {m_count * T::dotSide + (m_count - 1) * T::dotGap + 2, T::dotSide + 2};
}

void SettingsSecurityPinDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_count; ++i) {
        // Filled from the reading start, so the row fills right to left in Arabic.
        const int slot = isRightToLeft() ? m_count - 1 - i : i;
        const QRectF dot(1 + slot * (T::dotSide + T::dotGap), 1, T::dotSide, T::dotSide);
        if (i < m_filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(T::indigo));
        } else {
            painter.setPen(QPen(QColor::fromRgba(T::dotEmpty), 2));
            painter.setBrush(Qt::NoBrush);
        }
        // Inset by one because the 2-pixel pen straddles the outline; a hollow dot then ends
        // exactly at the edge of its box.
        painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
    }
}
