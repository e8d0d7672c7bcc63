#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

// A small fully rounded pill: bold text in a colour on a fill, with an optional leading icon.
// Badges of alert rows, count pills of section heads and the sidebar, and the top bar's
// attention pill are all one.
class AlertPill : public QWidget {
    Q_OBJECT

public:
    struct Style {
        int fontPixels = AlertsTheme::Row::badgeFont;
        int height = AlertsTheme::Row::badgeHeight;
        int paddingX = AlertsTheme::Row::badgePaddingX;
        std::optional<AlertsTheme::Icon> icon;
        int iconPixels = 0;
    };

    AlertPill(const QString& text, const QColor& colour, const QColor& fill, QWidget* parent = nullptr);
    AlertPill(const QString& text, const QColor& colour, const QColor& fill, const Style& style,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }
    QColor fill() const { return m_fill; }

    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    QString m_text;
    QColor m_colour;
    QColor m_fill;
    Style m_style;
};
