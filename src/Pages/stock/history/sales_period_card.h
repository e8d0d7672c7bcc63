#pragma once

#include "Pages/stock/history/sales_history_theme.h"
#include "services/stock/sales_stats.h"

#include <QFrame>

class PlainLabel;
class ElidedLabel;

// One period's revenue and units sold (today, 7 days, 30 days, all time). The narrow card is a
// slim fixed-width one; the wide and medium ones fill their share and lift their border on hover.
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
    QString revenueText() const;
    QString itemsText() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyLook();

    QString m_titleKey;
    QColor m_accent;
    QColor m_tint;
    Kind m_kind;
    SalesStats m_stats;
    SalesHistoryTheme::Colours m_colours;
    bool m_hovered = false;
    PlainLabel* m_title = nullptr;
    ElidedLabel* m_revenue = nullptr;
    PlainLabel* m_items = nullptr;
};
