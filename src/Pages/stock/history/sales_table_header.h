#pragma once

#include <QColor>
#include <QHeaderView>

// The table's heading row with the box for all rows before the first heading, where each row has
// its own box. A press on the box asks for every row to be selected; it never sorts.
class SalesTableHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SalesTableHeader(QWidget* parent = nullptr);

    // The heading's fill, painted under the box.
    void setFill(const QColor& fill);
    // What the box's tooltip says.
    void setBoxTip(const QString& tip) { m_boxTip = tip; }
    // Where the box sits in the header's coordinates (empty when the first column is not shown).
    QRect boxRect() const;

signals:
    void selectAllRequested();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QRect boxIn(const QRect& section) const;
    int boxSpace() const;

    QColor m_fill;
    QString m_boxTip;
    bool m_pressedBox = false;
};
