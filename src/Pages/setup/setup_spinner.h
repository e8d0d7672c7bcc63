#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc that says "busy"; it turns only while it is shown.
class SetupSpinner : public QWidget {
    Q_OBJECT

public:
    explicit SetupSpinner(QColor colour, int size, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_colour;
    int m_size;
    int m_angle = 0;
    QVariantAnimation* m_turn;
};
