#pragma once

#include "platform/ui/spinner_look.h"

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc that shows a wait; it turns only while it is visible, so a hidden one
// costs nothing behind another page.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    BusySpinner(int diameter, QColor colour, QWidget* parent = nullptr);
    BusySpinner(int diameter, QColor colour, const SpinnerLook& look, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    bool isSpinning() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    SpinnerLook m_look;
    qreal m_stroke;
    QVariantAnimation* m_turn;
};
