#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The small turning arc of a busy button; it turns only while it is visible.
class RecordsSpinner : public QWidget {
    Q_OBJECT

public:
    RecordsSpinner(int diameter, QColor colour, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    QVariantAnimation* m_turn;
    int m_angle = 0;
};
