#pragma once

#include <QColor>
#include <QWidget>

// The white card the setup's answers stand on: rounded corners, a soft shadow and a thin light
// border, which turns into an accent border while the card's answer is given.
class SetupCard : public QWidget {
    Q_OBJECT

public:
    explicit SetupCard(QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    bool m_chosen = false;
};
