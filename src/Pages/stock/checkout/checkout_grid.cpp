/*
 * Places cards by hand instead of through a layout. heightForWidth tells the parent how tall the
 * rows get, and reflow sets the geometry with the same arithmetic; the two must stay in step or
 * cards are cut off.
 */
#include "Pages/stock/checkout/checkout_grid.h"

#include <algorithm>
#include <cmath>

#include <QResizeEvent>

CheckoutGrid::CheckoutGrid(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Whole steps, then held to 2–5: 700 px gives 3, 400 px gives 2 instead of 1, 1500 px gives 5
// instead of 6.
int CheckoutGrid::columnsFor(int width) {
    return std::clamp(width / cardWidthStep, 2, 5);
}

void CheckoutGrid::setCards(const QList<QWidget*>& cards) {
    // Deletes the old cards first, so the new list must not reuse any of them.
    qDeleteAll(m_cards);
    m_cards = cards;
    for (QWidget* card : m_cards) {
        card->setParent(this);
        card->show();
    }
    m_columns = 0;
    reflow(width());
    updateGeometry();
}

int CheckoutGrid::heightForWidth(int width) const {
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int cardWidth = std::max(1, (width - gap * (columns - 1)) / columns);
    const int cardHeight = int(std::lround(cardWidth / aspect));
    // Rounds up: 7 cards in 3 columns make 3 rows.
    const int rows = int((m_cards.size() + columns - 1) / columns);
    return rows * cardHeight + (rows - 1) * gap;
}

QSize CheckoutGrid::sizeHint() const {
    const int w = std::max(width(), 2 * cardWidthStep);
    return {w, heightForWidth(w)};
}

void CheckoutGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reflow(event->size().width());
}

void CheckoutGrid::reflow(int width) {
    const int columns = columnsFor(width);
    const int cardWidth = std::max(1, (width - gap * (columns - 1)) / columns);
    const int cardHeight = int(std::lround(cardWidth / aspect));
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        const int x = column * (cardWidth + gap);
        // In a right-to-left window column 0 starts at the right edge.
        m_cards[i]->setGeometry(mirrored ? width - x - cardWidth : x, row * (cardHeight + gap), cardWidth,
                                cardHeight);
    }
    if (columns != m_columns) {
        m_columns = columns;
        updateGeometry();
    }
}
