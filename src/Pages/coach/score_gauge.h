#pragma once

#include <QColor>
#include <QWidget>

// The health banner's ring: a grey track and an arc in the band's colour that starts at the top
// and runs with the reading direction (clockwise, counter-clockwise in a right-to-left layout),
// with the score written in the middle.
class ScoreGauge : public QWidget {
    Q_OBJECT

public:
    explicit ScoreGauge(QWidget* parent = nullptr);

    // `shown` is the number written in the middle, in the language's digits.
    void setScore(double score, const QColor& colour, const QString& shown);
    double score() const { return m_score; }
    QColor colour() const { return m_colour; }
    // The signed sweep of the arc in degrees (Qt's convention: positive is counter-clockwise).
    double sweepDegrees() const;

    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_score = 0;
    QColor m_colour;
    QString m_shown;
};
