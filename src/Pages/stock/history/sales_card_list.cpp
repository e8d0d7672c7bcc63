#include "Pages/stock/history/sales_card_list.h"

#include <QScrollBar>

SalesCardList::SalesCardList(int bottomSpace, QWidget* parent)
    : QListView(parent)
    , m_bottomSpace(bottomSpace) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void SalesCardList::updateGeometries() {
    QListView::updateGeometries();
    // Scrolled by pixels, the range is the cards' height less the viewport's: the space adds to it.
    // Only a list taller than its viewport scrolls; one that fits has room below it already, and
    // a range added to it would show a scroll bar that changes the layout it was added for.
    // The range is set from the cards each time, as the view does not always set it again itself.
    const int overflow = contentsSize().height() - viewport()->height();
    if (overflow > 0)
        verticalScrollBar()->setRange(0, overflow + m_bottomSpace);
}
