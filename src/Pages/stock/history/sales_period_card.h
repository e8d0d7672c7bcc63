#pragma once

#include "Pages/stock/history/sales_history_theme.h"
#include "services/stock/sales_stats.h"

#include <QFrame>

class PlainLabel;
class ElidedLabel;
class DashboardHover;

// One period's revenue and units sold (today, 7 days, 30 days, all time). The narrow card is a
// slim fixed-width one; the wide and medium ones fill their share and, hovered, rise by 3 pixels
// with their border and shadow in the accent, over 160 ms.
class SalesPeriodCard : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Wide, Compact, Narrow };

    SalesPeriodCard(const QString& titleKey, QRgb accent, QRgb tint, char32_t icon, Kind kind,
                    QWidget* parent = nullptr);

    void setStats(const SalesStats& stats);
    void setColours(const SalesHistoryTheme::Colours& colours);
    void refreshTexts();
    // The medium layout's slimmer wide card.
    void setCompact(bool compact);
    bool isCompact() const { return m_kind == Kind::Compact; }
    bool isHovered() const { return m_hovered; }
    // How far the box stands above its place: 0 at rest, 3 pixels hovered.
    double lift() const;
    // The drawn box, within the card's room for the rise.
    QRectF boxRect() const;
    QString revenueText() const;
    QString itemsText() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();
    void placeContent();

    QString m_titleKey;
    QColor m_accent;
    QColor m_tint;
    Kind m_kind;
    SalesStats m_stats;
    SalesHistoryTheme::Colours m_colours;
    bool m_hovered = false;
    DashboardHover* m_hover = nullptr;
    QColor m_border;
    PlainLabel* m_title = nullptr;
    ElidedLabel* m_revenue = nullptr;
    PlainLabel* m_items = nullptr;
};
