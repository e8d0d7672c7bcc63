#pragma once

#include <QColor>
#include <QWidget>

class ElidedLabel;

// One figure of the totals row: an icon, the amount on one line and a small label, in one colour.
class ReportKpiTile : public QWidget {
    Q_OBJECT

public:
    ReportKpiTile(char32_t icon, const QString& label, const QString& value, QRgb colour,
                  QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    QColor colour() const { return m_colour; }

private:
    ElidedLabel* m_label;
    ElidedLabel* m_value;
    QColor m_colour;
};
