#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// The budget planner's own look and number forms, named once for its page, cards and sheets.
namespace BudgetTheme {
inline const QColor teal{0x1A, 0x6B, 0x6B};
inline const QColor red{0xE5, 0x39, 0x35};
inline const QColor green{0x2E, 0x7D, 0x32};
inline const QColor purple{0x7C, 0x3A, 0xED};
inline const QColor orange{0xEA, 0x58, 0x0C};
inline const QColor ring{0xE8, 0xED, 0xED};
inline const QColor page{0xF2, 0xF6, 0xF5};
inline const QColor muted{0x6B, 0x72, 0x80};
inline const QColor snackError{0xD3, 0x2F, 0x2F};
inline const QColor ink{0x1F, 0x29, 0x37};
inline const QColor switchTrack{0xE5, 0xE7, 0xEB};
inline const QColor chipBorder{0xC9, 0xD3, 0xD3};
// A chip, tab or switch half takes this long to change its look.
inline constexpr int lookMs = 200;
// The page's content fades in over this long when a load it showed has answered.
inline constexpr int fadeMs = 500;

// The accent of a bucket: "needs", "wants", "savings", "core" or "growth".
QColor accentOf(const QString& bucket);
QString emojiOf(const QString& bucket);
// The label key of a bucket, "budget_<bucket>".
QString labelKeyOf(const QString& bucket);
} // namespace BudgetTheme

// The elapsed and total calendar days of a budget's period on `today`.
struct BudgetPeriodProgress {
    qint64 elapsed = 0;
    qint64 total = 0;
    double progress = 0;
};

// Money and dates as the planner writes them, in the shown language's digits. Amounts here are plan
// figures (tiles, targets, sums), shown in whole units.
namespace BudgetFormat {
// Whole units, halves away from zero; comma groups from 1000 on ("1,234,567", "999", "1000" for 999.5).
QString fmt(double amount);
// From 1000 on in thousands: "2K" for 1500; below, whole units.
QString fmtK(double amount);
// The create sheet's preview: from 1000 on thousands with one decimal ("1.3K").
QString previewK(double amount);
// A rule as its chip shows it: the split's figures in the shown language's digits, "Custom" in its
// words. The rule's name itself stays what the store and the service know.
QString ruleLabel(const QString& rule);
// The currency symbol directly followed by a figure.
QString money(const QString& symbol, const QString& figure);
// dd/MM/yyyy.
QString date(const QDate& date);
// Calendar days, so a clock change leaves a month of 30 days at 30; the period's days are
// limited to 0..total, and an end before the start counts as no days.
BudgetPeriodProgress period(const QDate& start, const QDate& end, const QDate& today);
// A share of the income in whole percent: the personal tiles cut, the business tiles round.
int personalShare(double amount, double income);
int businessShare(double amount, double income);
} // namespace BudgetFormat
