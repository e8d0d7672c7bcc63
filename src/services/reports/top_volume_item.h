#pragma once

#include <QString>

// A best seller ranked by the number of its sale records.
struct TopVolumeItem {
    QString itemName;
    int salesCount = 0;
    double revenue = 0;

    friend bool operator==(const TopVolumeItem&, const TopVolumeItem&) = default;
};
