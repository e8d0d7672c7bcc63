/*
 * Draws three amounts as parts of one ring. setValues stores the amounts and asks for a repaint;
 * paintEvent then turns them into arcs through the static arcs(), which works in radians clockwise
 * from the top and knows nothing of the screen. The change to Qt's angle units and the mirroring
 * happen during painting, so arcs() gives the same result in both layout directions.
 */
#include "Pages/planning/budgets/budget_donut.h"

#include "Pages/planning/budgets/budget_format.h"

#include <numbers>

#include <QPainter>

using namespace Qt::StringLiterals;

BudgetDonut::BudgetDonut(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(200, 200);
}

void BudgetDonut::setValues(double needs, double wants, double savings) {
    if (needs == m_needs && wants == m_wants && savings == m_savings)
        return;
    m_needs = needs;
    m_wants = wants;
    m_savings = savings;
    update();
}

QList<BudgetDonut::Arc> BudgetDonut::arcs(double needs, double wants, double savings) {
    QList<Arc> out;
    const double total = needs + wants + savings;
    // Written as a negation so that a NaN total also ends here, as a zero or negative one does.
    if (!(total > 0))
        return out;
    constexpr double turn = 2 * std::numbers::pi;
    double at = 0;
    const std::pair<double, QString> parts[] = {
        {needs, u"needs"_s}, {wants, u"wants"_s}, {savings, u"savings"_s}};
    for (const auto& [value, bucket] : parts) {
        const double share = value / total;
        if (share <= 0)
            continue;
        // Half the gap is cut from either end, while `at` moves on by the full share. For 50, 30
        // and 20 the first arc starts at 0.0125 and sweeps 3.1166, and the second starts at
        // 3.1541.
        out.append({at + kGap / 2, share * turn - kGap, BudgetTheme::accentOf(bucket)});
        at += share * turn;
    }
    return out;
}

void BudgetDonut::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring's stroke is centred on its radius: half of it must fit inside the widget too.
    const double radius = width() / 2.0 - kStroke / 2.0 - 2;
    const QRectF ring(width() / 2.0 - radius, height() / 2.0 - radius, 2 * radius, 2 * radius);
    QPen pen(BudgetTheme::ring, kStroke, Qt::SolidLine, Qt::FlatCap);
    const QList<Arc> parts = arcs(m_needs, m_wants, m_savings);
    if (parts.isEmpty()) {
        painter.setPen(pen);
        painter.drawEllipse(ring);
        return;
    }
    // Qt counts angles counter-clockwise from three o'clock in 1/16 degree; clockwise from the top
    // is negative from 90°. Mirrored, the arcs run the other way from the top.
    const double direction = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    for (const Arc& arc : parts) {
        pen.setColor(arc.colour);
        painter.setPen(pen);
        const double startDegrees = 90 + direction * arc.start * 180 / std::numbers::pi;
        const double sweepDegrees = direction * arc.sweep * 180 / std::numbers::pi;
        painter.drawArc(ring, int(std::lround(startDegrees * 16)), int(std::lround(sweepDegrees * 16)));
    }
}
