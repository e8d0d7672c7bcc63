#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A loading placeholder whose fill moves back and forth between the card colour and a light
// grey-blue, one way in 1.1 s, for as long as it is shown. Subclasses paint their blocks with
// fill().
class AnalyticsShimmer : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsShimmer(QWidget* parent = nullptr);

    void setColours(const QColor& from, const QColor& to);
    // The blocks' colour at this moment of the movement.
    QColor fill() const;
    bool isMoving() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_pulse = nullptr;
    QColor m_from;
    QColor m_to;
};
