#pragma once

#include <QColor>
#include <QPushButton>

class QVariantAnimation;

// One filter chip of the narrow layout: the current one filled teal with white text, the others
// on the surface with a hairline border and grey text; the change between the two looks runs
// over 150 ms (at once without motion or while hidden).
class SalesFilterChip : public QPushButton {
    Q_OBJECT

public:
    explicit SalesFilterChip(QWidget* parent = nullptr);

    void setColours(const QColor& surface, const QColor& border, const QColor& muted, const QColor& fill);
    // 0 in the plain look, 1 in the filled one.
    double progress() const { return m_progress; }
    QColor fillColour() const;
    QColor textColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(bool checked);

    QVariantAnimation* m_animation;
    double m_progress = 0;
    QColor m_surface = Qt::white;
    QColor m_border = Qt::lightGray;
    QColor m_muted = Qt::gray;
    QColor m_fill = Qt::darkCyan;
};
