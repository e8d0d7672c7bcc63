#pragma once

#include <QColor>
#include <QWidget>

// A hairline between two rows, starting `indent` pixels from the left.
class DashboardDivider : public QWidget {
    Q_OBJECT

public:
    DashboardDivider(const QColor& colour, int indent, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    int m_indent;
};
