#pragma once

#include "services/records/record.h"

#include <QList>
#include <QMap>
#include <QWidget>

class MoneyFormat;
class QLabel;
class RecordChip;
class ElidedLabel;

// The totals of the chosen period on the records page: the profitable / net loss pill, revenue,
// expenses and profit tiles, and the five period chips.
//
// Object names: "summaryCard", "statusPill", "revenueAmount", "expensesAmount", "profitAmount" (and
// their "…Label"s), the chips "periodChip_<days>".
class RecordsSummaryCard : public QWidget {
    Q_OBJECT

public:
    struct Period {
        QString labelKey;
        int days = 0; // 0 is today
    };
    // The five periods, shortest first.
    static const QList<Period>& periods();

    explicit RecordsSummaryCard(QWidget* parent = nullptr);

    void setSummary(const RecordSummary& summary, const MoneyFormat& fmt);
    // Shows the chip of `days` as selected.
    void setSelectedDays(int days);
    RecordChip* chip(int days) const { return m_chips.value(days); }

signals:
    void periodChosen(int days);

private:
    ElidedLabel* addTile(QLayout* row, const QString& name, const QString& labelKey, QRgb colour);

    QWidget* m_pill = nullptr;
    QLabel* m_pillIcon = nullptr;
    QLabel* m_pillText = nullptr;
    ElidedLabel* m_revenue = nullptr;
    ElidedLabel* m_expenses = nullptr;
    ElidedLabel* m_profit = nullptr;
    QMap<int, RecordChip*> m_chips;
};
