#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A turning progress arc in one colour, running while it is shown.
class ProductSpinner : public QWidget {
    Q_OBJECT

public:
    ProductSpinner(int diameter, const QColor& colour, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_colour;
    QVariantAnimation* m_turn;
    qreal m_angle = 0;
};
