/*
 * Paints a rounded card inset by its shadow margin, with a border colour and width that follow
 * m_chosen.
 */
#include "Pages/setup/setup_card.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"

#include <QPainter>

SetupCard::SetupCard(QWidget* parent)
    : QWidget(parent)
    , m_fill(QColor::fromRgba(SetupTheme::kCard)) {
    // Adds the shadow margin that paintEvent() leaves around the box to the inner padding, so a
    // layout with zero margins of its own still starts inside the card.
    const int inner = SetupPaint::kShadowMargin + SetupTheme::kCardPadding;
    setContentsMargins(inner, inner, inner, inner);
}

void SetupCard::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void SetupCard::setChosen(bool chosen) {
    if (m_chosen == chosen) {
        return;
    }
    m_chosen = chosen;
    update();
}

void SetupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int margin = SetupPaint::kShadowMargin;
    const QRectF box = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const QColor border = QColor::fromRgba(m_chosen ? SetupTheme::kAccent : SetupTheme::kCardBorder);
    SetupPaint::card(painter, box, SetupTheme::kCardRadius, m_fill, border, m_chosen ? 1.5 : 1.0,
                     QColor::fromRgba(SetupTheme::kCardShadow));
}
