/*
 * Paints the head of a picker card by hand from stored state: the setters keep a value and ask for
 * a repaint, and paintEvent() lays everything out anew from the current size. Opening goes through
 * a tween running between 0 and 1, which paintEvent() reads as the arrow's turn. Loading is a
 * separate mode that shows a child spinner, paints nothing else, changes the fixed height and
 * blocks both mouse and keys.
 */
#include "Pages/setup/setup_selector.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/layout_mirror.h"

#include <QKeyEvent>
#include <QPainter>

SetupSelector::SetupSelector(QWidget* parent)
    : QAbstractButton(parent)
    , m_spinner(new BusySpinner(SetupTheme::kSpinnerSize, QColor::fromRgba(SetupTheme::kAccent),
                                SetupTheme::kSpinnerLook, this))
    , m_turn(new SetupTween(this, SetupTheme::kArrowTurn, QEasingCurve::OutCubic, 0)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(SetupTheme::kSelectorBadge + 4);
    m_spinner->hide();
}

// The height is 56 - 2 * 14 = 28 px while loading and 44 + 4 = 48 px otherwise. The change of
// height leads to resizeEvent(), which centres the spinner again.
void SetupSelector::setLoading(bool loading) {
    m_loading = loading;
    m_spinner->setVisible(loading);
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The loading card is a little lower than the answered one.
    setFixedHeight(loading ? SetupTheme::kLoadingCardHeight - 2 * SetupTheme::kCardPadding
                           : SetupTheme::kSelectorBadge + 4);
    update();
}

void SetupSelector::setBadge(const QString& text, bool isIcon) {
    m_badge = text;
    m_badgeIsIcon = isIcon;
    update();
}

void SetupSelector::setTexts(const QString& caption, const QString& title, const QString& subtitle) {
    m_caption = caption;
    m_title = title;
    m_subtitle = subtitle;
    // The base class's text is not painted, as paintEvent() is replaced; it gives assistive tools
    // a name for the button.
    setText(title);
    update();
}

void SetupSelector::setChosen(bool chosen) {
    m_chosen = chosen;
    update();
}

// isOpen() changes at once while the arrow follows over time. The tween repaints this widget on
// its steps, so no update() is needed here.
void SetupSelector::setOpen(bool open) {
    m_open = open;
    m_turn->setTarget(open ? 1 : 0);
}

QSize SetupSelector::sizeHint() const {
    return {320, height()};
}

void SetupSelector::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const int size = SetupTheme::kSpinnerSize;
    m_spinner->move((width() - size) / 2, (height() - size) / 2);
}

// The base class asks this before it takes a mouse press, so false keeps the button from going
// down. Keys do not pass through here, which is why keyPressEvent() checks the loading state
// itself.
bool SetupSelector::hitButton(const QPoint& pos) const {
    return !m_loading && QAbstractButton::hitButton(pos);
}

void SetupSelector::keyPressEvent(QKeyEvent* event) {
    if (m_loading) {
        // An ignored key travels on to the parent widget instead of being swallowed.
        event->ignore();
        return;
    }
    // Enter clicks at once on the press. Other keys, Space among them, keep the base class's
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SetupSelector::paintEvent(QPaintEvent*) {
    if (m_loading) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor accent = QColor::fromRgba(SetupTheme::kAccent);

    if (SetupPaint::showsFocusRing(this)) {
        painter.setPen(QPen(accent, 1, Qt::DotLine));
        // The half-pixel inset puts the 1-px line on pixel centres and keeps it inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

    const qreal badgeSize = SetupTheme::kSelectorBadge;
    const QRectF badge(2, (height() - badgeSize) / 2, badgeSize, badgeSize);
    // Positions are worked out in left-to-right terms and converted just before drawing. The text
    // offsets below must start from `badge`, not from this converted copy.
    const QRectF shownBadge = LayoutMirror::visual(this, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_chosen ? accent : QColor::fromRgba(SetupTheme::kFieldBackground));
    painter.drawRoundedRect(shownBadge, 12, 12);
    painter.setPen(m_chosen ? QColor::fromRgba(SetupTheme::kOnAccent)
                            : QColor::fromRgba(SetupTheme::kTextSecondary));
    painter.setFont(m_badgeIsIcon
                        ? IconFont::font(SetupTheme::kIconFont + 4)
                        : SetupPaint::badgeFont(m_badge, SetupTheme::kBadgeFont, SetupTheme::kBadgeFontLong));
    painter.drawText(shownBadge, Qt::AlignCenter, m_badge);

    const qreal arrowSize = 24;
    const QRectF arrow(width() - arrowSize - 2, (height() - arrowSize) / 2, arrowSize, arrowSize);
    painter.save();
    // With the origin at the arrow's centre the glyph turns in place. A tween value of 0.5 gives
    // 90 degrees, and 1 points it up.
    painter.translate(LayoutMirror::visual(this, arrow).center());
    painter.rotate(180 * m_turn->value());
    painter.setPen(QColor::fromRgba(SetupTheme::kTextSecondary));
    painter.setFont(IconFont::font(SetupTheme::kIconFont));
    painter.drawText(QRectF(-arrowSize / 2, -arrowSize / 2, arrowSize, arrowSize), Qt::AlignCenter,
                     IconFont::glyph(SetupTheme::kIconCaretDown));
    painter.restore();

    const qreal left = badge.right() + 12;
    // At a width of 320 the badge ends at 46 and the arrow starts at 294, so the text begins at 58
    // and gets 294 - 8 - 58 = 228 px.
    const qreal textWidth = arrow.left() - 8 - left;
    const QFont small = SetupPaint::textFont(SetupTheme::kSmallFont);
    const QFont bold = SetupPaint::textFont(SetupTheme::kBodyFont + 1, QFont::Bold);
    const qreal smallHeight = 16;
    const qreal boldHeight = 20;
    const qreal blockHeight =
        boldHeight + (m_caption.isEmpty() ? 0 : smallHeight) + (m_subtitle.isEmpty() ? 0 : smallHeight);
    // Only the lines that hold text count. In the 48-px height a title alone starts at (48 - 20) /
    // 2 = 14, and a title with one small line starts at 6.
    qreal y = (height() - blockHeight) / 2;
    if (!m_caption.isEmpty()) {
        painter.setPen(QColor::fromRgba(SetupTheme::kTextSecondary));
        painter.setFont(small);
        SetupPaint::elidedText(painter, LayoutMirror::visual(this, QRectF(left, y, textWidth, smallHeight)),
                               Qt::AlignLeft | Qt::AlignVCenter, m_caption);
        y += smallHeight;
    }
    painter.setPen(QColor::fromRgba(m_chosen ? SetupTheme::kTextPrimary : SetupTheme::kTextHint));
    painter.setFont(bold);
    SetupPaint::elidedText(painter, LayoutMirror::visual(this, QRectF(left, y, textWidth, boldHeight)),
                           Qt::AlignLeft | Qt::AlignVCenter, m_title);
    y += boldHeight;
    if (!m_subtitle.isEmpty()) {
        painter.setPen(QColor::fromRgba(SetupTheme::kTextSecondary));
        painter.setFont(small);
        SetupPaint::elidedText(painter, LayoutMirror::visual(this, QRectF(left, y, textWidth, smallHeight)),
                               Qt::AlignLeft | Qt::AlignVCenter, m_subtitle);
    }
}
