#pragma once

#include <QString>

// A best seller ranked by revenue; salesCount counts sale records, not quantities.
struct TopRevenueItem {
    QString itemName;
    double revenue = 0;
    int salesCount = 0;

    friend bool operator==(const TopRevenueItem&, const TopRevenueItem&) = default;
};
