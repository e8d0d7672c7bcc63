#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <functional>
#include <optional>

#include <QList>
#include <QString>

class QWidget;

// The parts that both layouts build sections from.
namespace AlertsSection {

// One row of the section table: sections 0 (the summary) to 6 (recent activity).
struct Entry {
    int index = 0;
    QString titleKey;
    QString emptyKey; // empty for the summary
    AlertsTheme::Icon emptyIcon;
};
const QList<Entry>& table();
const Entry& at(int index);

// `_sectionHead`: the title and, beside it, a small teal pill with the count when a count is
// given and above 0, in the title size asked for.
QWidget* head(const QString& title, std::optional<qint64> count, const AlertsTheme::Colours& colours,
              int titlePixels = AlertsTheme::Section::headFont);

// The grey empty text of a section with its icon.
QWidget* empty(const Entry& entry, const AlertsTheme::Colours& colours);
// The last line of a list not loaded to its end: how many more there are, and a button that asks
// for the next page.
QWidget* moreRows(qint64 count, const AlertsTheme::Colours& colours, std::function<void()> onMore);

// One card holding `rows` in order (the card takes them).
QWidget* card(const QList<QWidget*>& rows, const AlertsTheme::Colours& colours);

} // namespace AlertsSection
