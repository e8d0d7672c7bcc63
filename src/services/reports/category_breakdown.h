#pragma once

#include <QString>

// One expense category of the current month; percentage is 0 to 100, unrounded.
struct CategoryBreakdown {
    QString category;
    double amount = 0;
    double percentage = 0;

    friend bool operator==(const CategoryBreakdown&, const CategoryBreakdown&) = default;
};
