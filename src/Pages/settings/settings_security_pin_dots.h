#pragma once

#include <QWidget>

// A row of PIN dots: as many filled as digits entered, the rest hollow. Mirrors with the layout.
class SettingsSecurityPinDots : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSecurityPinDots(int count, QWidget* parent = nullptr);

    int filled() const { return m_filled; }
    void setFilled(int filled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_filled = 0;
};
