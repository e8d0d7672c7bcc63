#pragma once

#include "Pages/stock/common/palette.h"

#include <QDate>
#include <QLocale>
#include <QWidget>

// The right panel's month: the short month name and year over a grid of seven equal square
// columns, Monday first, without a weekday row; the given day is a filled circle in the primary
// colour. It has no controls.
class MiniCalendar : public QWidget {
    Q_OBJECT

public:
    MiniCalendar(const Palette& palette, const QDate& date, QWidget* parent = nullptr);

    // "Mar 2026", in the shown language, its digits those of `figures`.
    static QString heading(const QDate& date, const QLocale& figures = QLocale::c());
    // The empty cells before the first day: 0 for a month that starts on a Monday, 6 on a Sunday.
    static int leadingCells(const QDate& date);
    // All cells of the grid: the leading empty ones and one per day of the month.
    static int cellCount(const QDate& date);
    // The day that cell `cell` (from 0) stands for; 0 or less for an empty cell.
    static int dayOfCell(const QDate& date, int cell);

    void setShopPalette(const Palette& palette);
    void setDate(const QDate& date);
    QDate date() const { return m_date; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rows() const;

    Palette m_palette;
    QDate m_date;
};
