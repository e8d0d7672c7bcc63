#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <functional>

#include <QColor>
#include <QString>
#include <QWidget>

class ElidedLabel;
class IconGlyph;
class AlertPill;
class QPushButton;

// The common row of the alerts page: a tile in a tint with the icon in its colour, the bold title
// on one line followed by an optional badge, the grey subtitle below, an optional trailing view at
// the right end, and a hairline under the row. It has no action of its own; the row takes
// ownership of the badge and the trailing view.
class AlertRow : public QWidget {
    Q_OBJECT

public:
    AlertRow(AlertsTheme::Icon icon, const QColor& iconColour, const QColor& tint, const QString& title,
             const QString& subtitle, QWidget* badge = nullptr, QWidget* trailing = nullptr,
             const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(), QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    IconGlyph* tile() const { return m_tile; }
    ElidedLabel* titleLabel() const { return m_title; }
    QWidget* badge() const { return m_badge; }
    QWidget* trailing() const { return m_trailing; }

    // The last row of a card leaves the separator to the card's edge.
    void setSeparatorVisible(bool visible);
    bool isSeparatorVisible() const { return m_separator; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconGlyph* m_tile;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QWidget* m_badge;
    QWidget* m_trailing;
    QColor m_hairline;
    bool m_separator = true;
};

namespace AlertRows {

// `_badge`: a small rounded pill with the text in bold in `colour` on `background`.
AlertPill* badge(const QString& text, const QColor& colour, const QColor& background);

// `_reorderBtn`: a rounded button on the surface colour with a faint border and the translated
// "alerts_reorder_button"; a click runs `action`.
QPushButton* reorderButton(std::function<void()> action,
                           const AlertsTheme::Colours& colours = AlertsTheme::Colours::light());

} // namespace AlertRows
