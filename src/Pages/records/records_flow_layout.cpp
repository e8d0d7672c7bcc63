/*
 * Places items in rows that wrap at the available width. arrange() does the walk for both jobs:
 * heightForWidth() calls it without applying, to learn the height a width needs, and setGeometry()
 * calls it again to move the items, so both follow the same wrapping.
 */
#include "Pages/records/records_flow_layout.h"

#include <algorithm>

#include <QWidget>

RecordsFlowLayout::RecordsFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

RecordsFlowLayout::~RecordsFlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void RecordsFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int RecordsFlowLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* RecordsFlowLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* RecordsFlowLayout::takeAt(int index) {
    // The nullptr past the end is what stops the destructor's loop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations RecordsFlowLayout::expandingDirections() const {
    return {};
}

bool RecordsFlowLayout::hasHeightForWidth() const {
    return true;
}

int RecordsFlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize RecordsFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize RecordsFlowLayout::sizeHint() const {
    return minimumSize();
}

void RecordsFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int RecordsFlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // With a width of 100, a gap of 8 and items 40 wide, x runs 0, 48, 96; 96 + 40 is over
        // 100, so the third wraps. The x > 0 test keeps an item wider than the area from leaving
        // an empty row above it.
        if (x > 0 && x + hint.width() > area.width()) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply) {
            // QRect::right() is one less than the true edge, hence the + 1.
            const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + m_gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + rowHeight - rect.y() + m.bottom();
}
