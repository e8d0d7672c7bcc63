#pragma once

#include "services/reports/report_advice.h"

#include <QWidget>

class ReportsSpacedText;

// One advice sentence at the foot of a chart card, on a box tinted with the advice's colour.
class ReportAdviceTile : public QWidget {
    Q_OBJECT

public:
    explicit ReportAdviceTile(const ReportAdvice::Advice& advice, QWidget* parent = nullptr);

    const ReportAdvice::Advice& advice() const { return m_advice; }
    QString text() const;

    // The icon font's code point for an advice icon.
    static char32_t iconCode(ReportAdvice::Icon icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportAdvice::Advice m_advice;
    ReportsSpacedText* m_text;
};
