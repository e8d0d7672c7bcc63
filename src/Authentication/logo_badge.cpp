/*
 * Paints a round badge in layers: a gold ring, then an image or a glyph in its middle, then a
 * small dot on the ring. The widget's size stays fixed, and setScale() only scales the painting
 * about the centre, so an animation costs repaints but no new layout.
 */
#include "Authentication/logo_badge.h"

#include "Authentication/auth_theme.h"
#include "Authentication/auth_widgets.h"
#include "platform/ui/icon_font.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kWallet = 0xE68A;
constexpr int kOvershoot = 10;
} // namespace

LogoBadge::LogoBadge(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"logoBadge"_s);
    // Room around the ring for the elastic overshoot of the entrance.
    setFixedSize(AuthTheme::logoRingSize + 2 * kOvershoot, AuthTheme::logoRingSize + 2 * kOvershoot);
    m_image = AuthWidgets::assetPixmap(u"assets/images/app_logo.png"_s, "png");
}

void LogoBadge::setScale(double scale) {
    if (!qFuzzyCompare(m_scale, scale)) {
        m_scale = scale;
        update();
    }
}

void LogoBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    // Moving to the centre and back keeps it in place while scaling. At 1.1 a point 50 px away
    // lands at 55, which the extra room must hold.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);

    const double ring = AuthTheme::logoRingSize;
    const QRectF ringArea(centre.x() - ring / 2, centre.y() - ring / 2, ring, ring);
    // The 2 px pen reaches 1 px to each side of its path, so this inset keeps the stroke inside
    // the ring's square.
    const QRectF outer = ringArea.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(AuthTheme::colour(AuthTheme::gold, 0.85), 2));
    painter.setBrush(AuthTheme::colour(AuthTheme::gold, 0.08));
    painter.drawEllipse(outer);

    const double size = AuthTheme::logoImageSize;
    const QRectF inner(centre.x() - size / 2, centre.y() - size / 2, size, size);
    if (!m_image.isNull()) {
        QPainterPath circle;
        circle.addEllipse(inner);
        painter.save();
        painter.setClipPath(circle);
        painter.drawPixmap(inner.toRect(), m_image);
        painter.restore();
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(AuthTheme::teal));
        painter.drawEllipse(inner);
        painter.setFont(IconFont::font(int(size * 0.5)));
        painter.setPen(QColor::fromRgb(AuthTheme::gold));
        painter.drawText(inner, Qt::AlignCenter, IconFont::glyph(kWallet));
    }

    const double dot = AuthTheme::logoDotSize;
    // At the ring's top end: its top right, its top left when the window is mirrored.
    const double across = isRightToLeft() ? 0.16 : 0.84;
    // The dot's centre is 0.34 of the ring across and 0.34 up from the middle, a distance of 0.48,
    // just inside the radius of 0.5.
    const QRectF badge(ringArea.left() + ring * across - dot / 2, ringArea.top() + ring * 0.16 - dot / 2, dot,
                       dot);
    painter.setPen(QPen(QColor::fromRgb(AuthTheme::brandGradientOuter), 2));
    painter.setBrush(QColor::fromRgb(AuthTheme::gold));
    painter.drawEllipse(badge);
}
