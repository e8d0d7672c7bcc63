/*
 * Paints a selectable tile whose look is blended from the m_mark tween: 0 for a plain tile, 1 for
 * the chosen one. The tile doesn't select itself when clicked; its owner calls setSelected(),
 * which moves the tween's target. Pressing moves a second tween, m_scale, that paintEvent()
 * applies to the whole tile. Flag, texts and badge are placed as if left to right and passed
 * through LayoutMirror::visual() before they are drawn.
 */
#include "Pages/setup/language_tile.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/layout_mirror.h"

#include <QPainter>

using namespace Qt::StringLiterals;

LanguageTile::LanguageTile(SetupChoices::LangOption option, QColor accent, QColor accentLight,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_option(std::move(option))
    , m_accent(accent)
    , m_accentLight(accentLight)
    , m_mark(new SetupTween(this, SetupTheme::kTileMark, QEasingCurve::OutCubic, 0))
    , m_scale(new SetupTween(this, SetupTheme::kTilePress, QEasingCurve::InOutQuad, 1)) {
    setObjectName(u"setupLanguage_"_s + m_option.code);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Selection lives in m_selected, so Qt must not toggle a checked state of its own on a click.
    setCheckable(false);
    setText(m_option.nativeName);
    // Assistive tools get the English name in place of the native one set as the text.
    setAccessibleName(m_option.englishName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this,
            [this] { m_scale->setTarget(SetupTheme::kTilePressScale); });
    connect(this, &QAbstractButton::released, this, [this] { m_scale->setTarget(1); });
}

// The page calls this on each tile at every refresh, so unchanged tiles return early and just the
// old and the new choice animate.
void LanguageTile::setSelected(bool selected) {
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    m_mark->setTarget(selected ? 1 : 0);
    update();
}

QSize LanguageTile::sizeHint() const {
    return {170, SetupTheme::kTileHeight};
}

QSize LanguageTile::minimumSizeHint() const {
    return {120, SetupTheme::kTileHeight};
}

void LanguageTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const double mark = m_mark->value();
    const double scale = m_scale->value();
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    // The bottom inset is twice that of the other sides, which leaves room for the shadow under
    // the card.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4);
    const QColor border = SetupPaint::mix(QColor::fromRgba(SetupTheme::kCardBorder), m_accent, mark);
    const QColor fill = SetupPaint::mix(QColor::fromRgba(SetupTheme::kCard), m_accentLight, mark);
    QColor shadow = QColor::fromRgba(SetupTheme::kAccentShadow);
    shadow.setAlphaF(shadow.alphaF() * mark);
    // Moves from the resting width to 1.5: with a resting width of 1, a mark of 0.5 gives 1.25.
    const qreal borderWidth = SetupTheme::kBorderWidth + (1.5 - SetupTheme::kBorderWidth) * mark;
    SetupPaint::card(painter, box, 12, fill, border, borderWidth, shadow);
    if (SetupPaint::showsFocusRing(this)) {
        painter.setPen(QPen(m_accent, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), 9, 9);
    }

    const qreal circle = SetupTheme::kFlagCircle;
    const QRectF flagRect(box.left() + 10, box.center().y() - circle / 2, circle, circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(SetupTheme::kFieldBackground));
    painter.drawEllipse(LayoutMirror::visual(this, flagRect));
    painter.setPen(QColor::fromRgba(SetupTheme::kTextPrimary));
    painter.setFont(SetupPaint::textFont(18));
    painter.drawText(LayoutMirror::visual(this, flagRect), Qt::AlignCenter, m_option.flag);

    const qreal textLeft = flagRect.right() + 10;
    // The badge's corner is kept free even when the tile isn't chosen, so the names don't change
    // their cut-off as the mark fades in. The text ends 2 pixels before the badge.
    const qreal textRight = box.right() - (SetupTheme::kTileCheckBadge + 10);
    const QColor nameColour = SetupPaint::mix(QColor::fromRgba(SetupTheme::kTextPrimary), m_accent, mark);
    const QColor englishColour =
        SetupPaint::mix(QColor::fromRgba(SetupTheme::kTextSecondary), m_accent, mark);
    painter.setPen(nameColour);
    painter.setFont(SetupPaint::textFont(SetupTheme::kBodyFont, QFont::Bold));
    SetupPaint::elidedText(
        painter, LayoutMirror::visual(this, QRectF(textLeft, box.top() + 12, textRight - textLeft, 20)),
        Qt::AlignLeft | Qt::AlignVCenter, m_option.nativeName);
    painter.setPen(englishColour);
    painter.setFont(SetupPaint::textFont(SetupTheme::kSmallFont));
    SetupPaint::elidedText(
        painter, LayoutMirror::visual(this, QRectF(textLeft, box.top() + 32, textRight - textLeft, 16)),
        Qt::AlignLeft | Qt::AlignVCenter, m_option.englishName);

    // Drawn last because the opacity set here stays on the painter and would fade whatever
    // followed.
    if (mark > 0) {
        const qreal size = SetupTheme::kTileCheckBadge;
        const QRectF badge =
            LayoutMirror::visual(this, QRectF(box.right() - size - 8, box.top() + 8, size, size));
        painter.setOpacity(mark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_accent);
        painter.drawEllipse(badge);
        painter.setPen(QColor::fromRgba(SetupTheme::kOnAccent));
        painter.setFont(IconFont::font(12));
        painter.drawText(badge, Qt::AlignCenter, IconFont::glyph(SetupTheme::kIconCheck));
    }
}
