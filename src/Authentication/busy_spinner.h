#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc that shows a wait; it turns only while it is visible.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(int diameter, QColor colour, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    QVariantAnimation* m_turn;
};
