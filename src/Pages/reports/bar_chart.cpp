/*
 * Paints two bars per month and tracks which one the pointer is over. setData stores the months,
 * the texts and the money format and derives the axis from them. Painting and hit testing both go
 * through plotRect and kLayout, so a bar is found in the column where it is drawn. Mouse events
 * turn a position into a BarHit, setTouched stores it and asks for a repaint, and paintEvent then
 * draws the tooltip for it.
 */
#include "Pages/reports/bar_chart.h"

#include "Pages/reports/chart_paint.h"
#include "Pages/reports/reports_theme.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace T = ReportsTheme::Chart;

namespace {

const ChartScale::BarLayout kLayout{T::barWidth, T::barGap};

// A bar whose top corners are curved; a bar lower than its radius curves less.
QPainterPath roundedTop(const QRectF& bar, qreal radius) {
    // Half the width is the limit across: the two corner curves can meet in the middle but never
    // cross, so a bar 10 wide curves by 5 at most.
    const qreal r = std::min({radius, bar.height(), bar.width() / 2});
    QPainterPath path;
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    return path;
}

// What a screen reader hears of the painted bars: the months they cover and the latest month's two
// figures.
QString summary(const QList<IncomeVsExpense>& months, const MoneyFormat& money) {
    // all_of is also true for an empty list, so the return below covers that case and first() and
    // last() further down have a month to read.
    const bool nothing = std::all_of(months.cbegin(), months.cend(), [](const IncomeVsExpense& m) {
        return m.income == 0 && m.expense == 0;
    });
    if (nothing)
        return LangService::t(u"report_a11y_chart_empty"_s);
    const auto label = [&](const IncomeVsExpense& m) {
        return ChartScale::monthLabel(m.month, LangService::locale(), money.locale());
    };
    // The list is read as running from the oldest month to the newest: its last entry fills both
    // the end of the range and the month whose figures are spoken.
    return LangService::t(u"report_a11y_bar_summary"_s,
                          {{u"from"_s, label(months.first())},
                           {u"to"_s, label(months.last())},
                           {u"month"_s, label(months.last())},
                           {u"income"_s, money.format(months.last().income)},
                           {u"expense"_s, money.format(months.last().expense)}});
}

} // namespace

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
    , m_money(QString(), QString()) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // no tooltip.
    setMouseTracking(true);
    setFixedHeight(T::barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarChart::setData(const QList<IncomeVsExpense>& months, const QString& incomeText,
                       const QString& expenseText, const MoneyFormat& money) {
    m_months = months;
    m_incomeText = incomeText;
    m_expenseText = expenseText;
    m_money = money;
    // Both figures of each month go into one list, so the two kinds of bar share one scale. With
    // 200 and 400 as the only amounts the axis ends at 501 with a line every 125.
    QList<double> amounts;
    for (const IncomeVsExpense& month : months)
        amounts << month.income << month.expense;
    m_axis = ChartScale::barAxis(amounts);
    // A touched bar survives new data while its month index still exists, and its tooltip then
    // shows the new amount. Going from 12 months to 6 drops a touch on group 8 but keeps one on
    // group 3.
    if (m_touched.group >= m_months.size())
        m_touched = {};
    setAccessibleName(summary(months, money));
    update();
}

// A group outside the list counts as 0, which barRect turns into a bar of no height. Any rod other
// than 0 reads the expense.
double BarChart::value(int group, int rod) const {
    if (group < 0 || group >= m_months.size())
        return 0;
    return rod == 0 ? m_months.at(group).income : m_months.at(group).expense;
}

QString BarChart::tooltipText() const {
    if (!m_touched.isValid() || m_touched.group >= m_months.size())
        return {};
    return (m_touched.rod == 0 ? m_incomeText : m_expenseText) + QLatin1Char('\n') +
           m_money.format(value(m_touched.group, m_touched.rod));
}

// Worked out from the current size on each call, so a resize leaves no stored geometry to refresh.
QRectF BarChart::plotRect() const {
    return QRectF(QPointF(T::leftAxisWidth, 8), QPointF(width() - 1, height() - T::bottomAxisHeight));
}

QRectF BarChart::barRect(int group, int rod) const {
    return ChartScale::barRect(group, rod, int(m_months.size()), value(group, rod), m_axis, plotRect(),
                               kLayout);
}

QSize BarChart::sizeHint() const {
    return {320, T::barHeight};
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    ChartPaint::valueAxis(painter, plot, m_axis, m_money, T::leftAxisWidth);

    QList<double> xs;
    QStringList labels;
    const int count = int(m_months.size());
    for (int i = 0; i < count; ++i) {
        xs.append(ChartScale::slotCentre(i, count, plot));
        labels.append(ChartScale::monthLabel(m_months.at(i).month, LangService::locale(), m_money.locale()));
    }
    ChartPaint::monthAxis(painter, xs, labels, plot.bottom(), T::bottomAxisHeight);

    painter.setPen(Qt::NoPen);
    for (int group = 0; group < count; ++group) {
        for (int rod = 0; rod < 2; ++rod) {
            const QRectF bar = barRect(group, rod);
            // A month without an amount on this side has a bar of no height, and there is nothing
            // to round or fill.
            if (bar.height() <= 0)
                continue;
            painter.setBrush(QColor::fromRgba(rod == 0 ? T::incomeBar : T::expenseBar));
            painter.drawPath(roundedTop(bar, T::barRadius));
        }
    }
    // Drawn after the bars so that none of them covers it. A bar of no height can be touched too,
    // since barAt looks at the whole column; its tooltip is then anchored on the axis line.
    if (m_touched.isValid()) {
        const QRectF bar = barRect(m_touched.group, m_touched.rod);
        ChartPaint::tooltip(painter, QRectF(rect()), QPointF(bar.center().x(), bar.top()), tooltipText());
    }
}

void BarChart::setTouched(ChartScale::BarHit hit) {
    // Moves within one bar, or within the space between bars, give an equal hit and cost no
    // repaint.
    if (hit == m_touched)
        return;
    m_touched = hit;
    update();
}

void BarChart::mouseMoveEvent(QMouseEvent* event) {
    setTouched(ChartScale::barAt(event->position(), int(m_months.size()), plotRect(), kLayout));
}

void BarChart::mousePressEvent(QMouseEvent* event) {
    // A press picks its bar from its own position, so it does not depend on a move event having
    // come first.
    setTouched(ChartScale::barAt(event->position(), int(m_months.size()), plotRect(), kLayout));
}

void BarChart::leaveEvent(QEvent* event) {
    // No further move event arrives once the pointer is outside, so the tooltip has to be cleared
    // here.
    setTouched({});
    QWidget::leaveEvent(event);
}
