#pragma once

#include <QColor>
#include <QWidget>

// A small filled circle: a legend's colour key, the header's live dot.
class ReportsDot : public QWidget {
    Q_OBJECT

public:
    ReportsDot(int diameter, const QColor& colour, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};
