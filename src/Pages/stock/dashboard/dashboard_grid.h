#pragma once

#include <functional>

#include <QList>
#include <QWidget>

// Tiles in rows of equal cells. The number of columns follows the grid's width through
// `columns`; each cell is `aspect` times as wide as high (a row grows when a tile's contents need
// more height, so no text is cut); spacings are between the cells. Each tile is given its cell
// grown by `room` on every side, the space a tile keeps for its shadow. The grid takes its whole
// height and never scrolls.
class DashboardGrid : public QWidget {
    Q_OBJECT

public:
    using Columns = std::function<int(int width)>;

    struct Spacing {
        int columns = 0;
        int rows = 0;
    };

    DashboardGrid(Columns columns, Spacing spacing, double aspect, int room, QWidget* parent = nullptr);

    // The grid takes ownership.
    void addTile(QWidget* tile);
    const QList<QWidget*>& tiles() const { return m_tiles; }
    // Columns for the grid's present width (the width its cells share).
    int columnCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Plan {
        int columns = 1;
        double cellWidth = 0;
        QList<int> rowHeights;
    };
    Plan plan(int width) const;
    int heightOf(const Plan& plan) const;
    void place();

    Columns m_columns;
    Spacing m_spacing;
    double m_aspect;
    int m_room;
    QList<QWidget*> m_tiles;
};
