#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The ring of what was spent on needs, wants and savings: one arc per bucket with spending, a small
// gap between them, a grey ring when nothing was spent. Mirrored (counter-clockwise) in a
// right-to-left layout.
class BudgetDonut : public QWidget {
    Q_OBJECT

public:
    struct Arc {
        double start = 0; // radians from the top, clockwise
        double sweep = 0;
        QColor colour;
    };

    static constexpr int kStroke = 28;
    static constexpr double kGap = 0.025;

    explicit BudgetDonut(QWidget* parent = nullptr);

    // Repaints only when a value changed.
    void setValues(double needs, double wants, double savings);
    // The arcs for these values; empty when nothing was spent.
    static QList<Arc> arcs(double needs, double wants, double savings);
    int paintCount() const { return m_paints; }

    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_needs = 0;
    double m_wants = 0;
    double m_savings = 0;
    int m_paints = 0;
};
