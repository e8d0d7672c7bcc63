#pragma once

#include <QWidget>

class QVBoxLayout;

// A white section card of the reports page with its inner spacing; content goes into column().
class ReportCard : public QWidget {
    Q_OBJECT

public:
    explicit ReportCard(QWidget* parent = nullptr, int padding = -1);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};
