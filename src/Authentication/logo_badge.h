#pragma once

#include <QPixmap>
#include <QWidget>

// The application's logo in an 80 px circle inside a 100 px gold ring, with a small gold dot at its
// top right; it can be drawn scaled about its centre (the entrance animation).
class LogoBadge : public QWidget {
    Q_OBJECT

public:
    explicit LogoBadge(QWidget* parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }
    // Whether the logo image could be read (a wallet icon stands in otherwise).
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    double m_scale = 1.0;
};
