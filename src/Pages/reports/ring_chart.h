#pragma once

#include "Pages/reports/chart_scale.h"

#include <optional>

#include <QLocale>
#include <QWidget>

// The categories' ring: one slice per amount, in order from twelve o'clock, with a hole in the
// middle and a thin gap between slices. The slice under the pointer grows and shows its share.
class RingChart : public QWidget {
    Q_OBJECT

public:
    explicit RingChart(QWidget* parent = nullptr);

    // `percentages` are the slices' titles, one per amount, painted in the digits of `figures`.
    void setData(const QList<double>& amounts, const QList<double>& percentages,
                 const QLocale& figures = QLocale::c());

    const QList<double>& amounts() const { return m_amounts; }
    // The slice under the pointer while the pointer is over the chart (-1 on no slice); none once
    // it is released or gone.
    std::optional<int> touchedIndex() const { return m_touched; }
    // The radius slice `index` is drawn with now.
    double radiusOf(int index) const;
    // The title shown on the touched slice; empty when none shows.
    QString shownTitle() const;
    QPointF centre() const;

    QSize sizeHint() const override;

signals:
    void touchedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setTouched(std::optional<int> index);
    void touchAt(const QPointF& position);

    QList<double> m_amounts;
    QList<double> m_percentages;
    QLocale m_figures = QLocale::c();
    std::optional<int> m_touched;
};
