#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// A rounded square holding an icon or a short text (a medal, a rank), on a fill or a diagonal
// gradient.
class DashboardIconTile : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int size = 40;
        qreal radius = 12;
        QColor fill;
        QColor gradientEnd; // with a valid one, the fill runs diagonally from `fill` to it
        QColor content;
        int iconSize = 20;
        QFont font; // for a text
    };

    DashboardIconTile(char32_t icon, const Look& look, QWidget* parent = nullptr);
    DashboardIconTile(const QString& text, const Look& look, QWidget* parent = nullptr);

    char32_t icon() const { return m_icon; }
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon = 0;
    QString m_text;
    Look m_look;
};
