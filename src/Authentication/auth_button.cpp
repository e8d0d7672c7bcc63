/*
 * Paints a gold push button entirely by itself, with a bold label, an optional arrow and a spinner
 * that takes the label's place while work runs. The setters only store state and request a
 * repaint; the paint handler reads that state, together with focus, enabled state and layout
 * direction, each time. The spinner is a child widget that draws itself, so painting just leaves
 * its place free and resizing keeps it centred.
 */
#include "Authentication/auth_button.h"

#include "Authentication/auth_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/icon_font.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr char32_t kArrowRight = 0xE06C;
constexpr char32_t kArrowLeft = 0xE058;
constexpr int kSpinnerSize = 22;
} // namespace

AuthButton::AuthButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_spinner(new BusySpinner(kSpinnerSize, QColor::fromRgb(AuthTheme::onGold), this)) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(AuthTheme::buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner->hide();
}

// A busy button is also disabled, so it cannot be clicked again while the work runs. Ending the
// busy state always enables it, even if it was disabled before.
void AuthButton::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    update();
}

void AuthButton::setArrowShown(bool shown) {
    m_arrow = shown;
    update();
}

// The text is measured in the widget's plain font, while painting uses a bold, spaced one; the
// extra 80 pixels have to cover that difference, the arrow, its gap and the side margins.
QSize AuthButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return {text.width() + 80, AuthTheme::buttonHeight};
}

void AuthButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only a button disabled for another reason than being busy is faded.
    painter.setOpacity(isEnabled() || m_busy ? 1.0 : 0.55);
    QLinearGradient fill(rect().topLeft(), rect().bottomRight());
    fill.setColorAt(0, QColor::fromRgb(AuthTheme::goldLight));
    fill.setColorAt(1, QColor::fromRgb(AuthTheme::goldDeep));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), AuthTheme::buttonRadius, AuthTheme::buttonRadius);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgb(AuthTheme::textPrimary), 2));
        // The focus ring lies 2 pixels inside the edge, with its radius reduced by as much, so its
        // corners run parallel to the button's.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), AuthTheme::buttonRadius - 2,
                                AuthTheme::buttonRadius - 2);
    }
    if (m_busy) {
        return;
    }

    QFont label = font();
    label.setBold(true);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    const QFontMetrics metrics(label);
    // The arrow points on, after the label: to the right of it, or to the left, pointing left, in a
    // window laid out right to left.
    const bool mirrored = isRightToLeft();
    const QString arrow = m_arrow ? IconFont::glyph(mirrored ? kArrowLeft : kArrowRight) : QString();
    const QFont arrowFont = IconFont::font(18);
    const int arrowWidth = arrow.isEmpty() ? 0 : QFontMetrics(arrowFont).horizontalAdvance(arrow);
    const int gap = arrow.isEmpty() ? 0 : 10;
    const int textWidth = metrics.horizontalAdvance(text());
    // Label, gap and arrow are centred as one group. At width 300 with a label of 120, a gap of 10
    // and an arrow of 18, start is 76 and the arrow sits at 206; mirrored, the arrow is at 76 and
    // the label at 104.
    const int start = (width() - textWidth - gap - arrowWidth) / 2;
    const int textLeft = mirrored ? start + arrowWidth + gap : start;
    const int arrowLeft = mirrored ? start : start + textWidth + gap;

    painter.setPen(QColor::fromRgb(AuthTheme::onGold));
    painter.setFont(label);
    painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignHCenter, text());
    if (!arrow.isEmpty()) {
        painter.setFont(arrowFont);
        painter.drawText(QRect(arrowLeft, 0, arrowWidth, height()), Qt::AlignVCenter | Qt::AlignHCenter,
                         arrow);
    }
}

void AuthButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
