/*
 * Lays out child tiles without a QLayout. plan() turns a width into a column count, a cell width
 * and row heights; heightForWidth() adds these up for the parent's layout and place() turns them
 * into geometries, so the two agree as long as both go through plan(). Adding a tile, resizing, or
 * a layout request from a tile places all tiles again.
 */
#include "Pages/stock/dashboard/dashboard_grid.h"

#include <algorithm>
#include <cmath>

#include <QEvent>

// An aspect of zero or less falls back to 1, as plan() divides by it. An empty columns function is
// allowed and means one column.
DashboardGrid::DashboardGrid(Columns columns, Spacing spacing, double aspect, int room, QWidget* parent)
    : QWidget(parent)
    , m_columns(std::move(columns))
    , m_spacing(spacing)
    , m_aspect(aspect > 0 ? aspect : 1.0)
    , m_room(room) {
    // Not a fixed height: a layout would hold the item to its size hint instead of its height for
    // the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DashboardGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    // Nothing takes a tile out of this list again, so a tile must not be deleted before the grid.
    m_tiles.append(tile);
    // setParent() hides a widget, so it has to be shown again.
    tile->show();
    updateGeometry();
    place();
}

int DashboardGrid::columnCount() const {
    return plan(width()).columns;
}

DashboardGrid::Plan DashboardGrid::plan(int width) const {
    Plan p;
    // The columns function sees the width without the outer room. For a width of 340, room 10, two
    // columns and a spacing of 20, inner is 320 and a cell is 150 wide; an aspect of 1.5 makes it
    // 100 high.
    const int inner = std::max(0, width - 2 * m_room);
    p.columns = std::max(1, m_columns ? m_columns(inner) : 1);
    p.cellWidth = std::max(0.0, (inner - (p.columns - 1) * m_spacing.columns) / double(p.columns));
    const int cellHeight = int(std::lround(p.cellWidth / m_aspect));
    // Tiles are measured at the width place() will give them, room included: 170 in that example.
    const int tileWidth = int(std::lround(p.cellWidth)) + 2 * m_room;
    for (int start = 0; start < m_tiles.size(); start += p.columns) {
        int row = cellHeight;
        for (int i = start; i < std::min<int>(start + p.columns, m_tiles.size()); ++i) {
            const QWidget* tile = m_tiles.at(i);
            const int needed = tile->hasHeightForWidth() ? tile->heightForWidth(tileWidth)
                                                         : tile->minimumSizeHint().height();
            // The tile's height includes its room, the row's does not: a tile that needs 130 with
            // room 10 raises a row of 100 to 110.
            row = std::max(row, needed - 2 * m_room);
        }
        p.rowHeights.append(row);
    }
    return p;
}

int DashboardGrid::heightOf(const Plan& p) const {
    if (p.rowHeights.isEmpty()) {
        return 0;
    }
    // Rows of 100 and 110 with a row spacing of 12 and room 10 give 20 + 12 + 210 = 242.
    int total = 2 * m_room + (int(p.rowHeights.size()) - 1) * m_spacing.rows;
    for (const int row : p.rowHeights) {
        total += row;
    }
    return total;
}

int DashboardGrid::heightForWidth(int width) const {
    return heightOf(plan(width));
}

QSize DashboardGrid::sizeHint() const {
    // The floor of 320 keeps the hint usable while the grid is still narrow or has no real width
    // yet.
    const int w = std::max(width(), 320);
    return {w, heightForWidth(w)};
}

QSize DashboardGrid::minimumSizeHint() const {
    return {2 * m_room + 40, 0};
}

bool DashboardGrid::event(QEvent* event) {
    // A tile whose contents changed asks its parent for a new layout; this widget places its
    // children itself, so it answers by telling its own layout and placing them again.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent's layout may now give another height, while place() fits the tiles to the
        // present width at once.
        updateGeometry();
        place();
        return true;
    }
    return QWidget::event(event);
}

void DashboardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void DashboardGrid::place() {
    const Plan p = plan(width());
    double y = m_room;
    for (int row = 0; row < p.rowHeights.size(); ++row) {
        for (int column = 0; column < p.columns; ++column) {
            const int index = row * p.columns + column;
            if (index >= m_tiles.size()) {
                break;
            }
            const double x = m_room + column * (p.cellWidth + m_spacing.columns);
            // Each position is rounded from the exact value, so rounding errors don't add up
            // across the columns.
            const QRect cell(int(std::lround(x)), int(std::lround(y)), int(std::lround(p.cellWidth)),
                             p.rowHeights.at(row));
            // Growing the cell puts the first tile at 0, 0. Where the spacing is under twice the
            // room, neighbours overlap, but just in that outer space: by 8 pixels for a spacing of
            // 12 and room 10.
            m_tiles.at(index)->setGeometry(cell.adjusted(-m_room, -m_room, m_room, m_room));
        }
        y += p.rowHeights.at(row) + m_spacing.rows;
    }
}
