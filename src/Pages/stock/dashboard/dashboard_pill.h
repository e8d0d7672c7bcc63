#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// A small rounded label: an optional icon or dot, then the text, in one colour on a tint.
class DashboardPill : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QColor colour;
        QColor tint;
        QFont font;
        char32_t icon = 0; // none when 0
        QColor dot;        // a dot before the text when valid
        QColor border;     // none when invalid
        int height = 22;
        int padding = 8;
        qreal radius = 11;
    };

    DashboardPill(const QString& text, const Look& look, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int leadingWidth() const;

    QString m_text;
    Look m_look;
};
