#pragma once

#include <array>

#include <QString>

// The four lists of the bills page, in the order of its tab bar.
enum class BillTab { Paid, Due, TheyReturned, Lent };

namespace BillTabs {
inline constexpr std::array<BillTab, 4> all{BillTab::Paid, BillTab::Due, BillTab::TheyReturned,
                                            BillTab::Lent};

// The stored status the tab lists, and the one its add sheet writes.
QString status(BillTab tab);
// The status the card's toggle moves an entry of this tab to.
QString toggledStatus(BillTab tab);
// A short name for object names: "paid", "due", "returned", "lent".
QString name(BillTab tab);
// Language keys of the tab's label, explanation line, add button and toggle.
QString labelKey(BillTab tab);
QString explanationKey(BillTab tab);
QString addKey(BillTab tab);
QString toggleKey(BillTab tab);
// The language key of a stored recurrence ("daily", "weekly", "monthly", "yearly").
QString intervalKey(const QString& interval);
} // namespace BillTabs
