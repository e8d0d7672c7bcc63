#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The page's busy indicator: a teal arc that turns while it is shown.
class AlertsSpinner : public QWidget {
    Q_OBJECT

public:
    explicit AlertsSpinner(QWidget* parent = nullptr);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};
