#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A goal's progress as a pill-shaped bar: a light track and a fill from the start side whose width
// follows the progress (clamped to 0..1), in a gradient of the colour. A new progress animates from
// the fraction shown now (ease-out cubic); the fill starts at the right in a right-to-left layout.
class GradientProgressBar : public QWidget {
    Q_OBJECT

public:
    // Starts at `shownFrom` (0 for a bar shown the first time) and animates to `progress`.
    GradientProgressBar(double progress, const QColor& colour, double shownFrom = 0,
                        QWidget* parent = nullptr);

    void setProgress(double progress, const QColor& colour);
    // The fraction drawn now, and the one it is moving to.
    double fraction() const { return m_fraction; }
    double target() const { return m_target; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_animation = nullptr;
    QColor m_colour;
    double m_fraction = 0;
    double m_target = 0;
};
