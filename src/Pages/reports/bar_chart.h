#pragma once

#include "Pages/reports/chart_scale.h"
#include "providers/money_format.h"
#include "services/reports/income_vs_expense.h"

#include <QStringList>
#include <QWidget>

// Income against expenses per month: two bars per month with rounded tops, income first, the
// money axis on the left and the months below. The pointer over a bar shows its legend and amount.
class BarChart : public QWidget {
    Q_OBJECT

public:
    explicit BarChart(QWidget* parent = nullptr);

    // `incomeText` and `expenseText` name the two bars in the tooltip.
    void setData(const QList<IncomeVsExpense>& months, const QString& incomeText, const QString& expenseText,
                 const MoneyFormat& money);

    const QList<IncomeVsExpense>& months() const { return m_months; }
    ChartScale::ValueAxis axis() const { return m_axis; }
    ChartScale::BarHit touched() const { return m_touched; }
    // The touched bar's legend, a line break and its amount; empty without one.
    QString tooltipText() const;

    QRectF plotRect() const;
    QRectF barRect(int group, int rod) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double value(int group, int rod) const;
    void setTouched(ChartScale::BarHit hit);

    QList<IncomeVsExpense> m_months;
    QString m_incomeText;
    QString m_expenseText;
    MoneyFormat m_money;
    ChartScale::ValueAxis m_axis = ChartScale::barAxis({});
    ChartScale::BarHit m_touched;
};
