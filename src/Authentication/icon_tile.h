#pragma once

#include <QWidget>

// A rounded gold tile with one icon of the icon font, drawn at a scale about its centre (the logo's
// entrance); an optional dot at its top right marks something new (an unread message).
class IconTile : public QWidget {
    Q_OBJECT

public:
    IconTile(int size, char32_t icon, QWidget* parent = nullptr);

    void setScale(double scale);
    void setDotShown(bool shown);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    char32_t m_icon;
    double m_scale = 1.0;
    bool m_dot = false;
};
