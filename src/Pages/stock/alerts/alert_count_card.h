#pragma once

#include "Pages/stock/alerts/alerts_card.h"
#include "services/stock/alert_summary.h"

class IconGlyph;
class QGridLayout;
class PlainLabel;

// The count of one alert kind: a tile in the kind's tint with its icon, the count in large bold
// type in the kind's colour and the label in grey. Compact is the narrow list's summary card
// (130 wide, the tile above count and label); Wide is the wide overview's stat card (the tile
// left of count and label).
class AlertCountCard : public AlertsCard {
    Q_OBJECT

public:
    enum class Shape { Compact, Wide };

    AlertCountCard(Shape shape, qint64 count, const QString& label, AlertsTheme::Icon icon,
                   const QColor& colour, const QColor& tint,
                   const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                   QWidget* parent = nullptr);

    QString countText() const;
    QString label() const;
    // The width a Wide card needs to show its whole count beside its tile.
    int wholeCountWidth() const;

    // The count of the kind at `index` of AlertsTheme::kinds in `summary`.
    static qint64 countOf(const AlertSummary& summary, int index);

private:
    PlainLabel* m_count;
    PlainLabel* m_label;
};

// The wide overview's four equally wide stat cards, in the order of the kinds: one row when each
// has room for its whole count, else two rows of two (one column at the narrowest), so a large
// count is never cut.
class AlertSummaryGrid : public QWidget {
    Q_OBJECT

public:
    explicit AlertSummaryGrid(const AlertSummary& summary,
                              const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                              QWidget* parent = nullptr);

    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);

    QList<AlertCountCard*> m_cards;
    QGridLayout* m_grid;
    int m_columns = 0;
};
