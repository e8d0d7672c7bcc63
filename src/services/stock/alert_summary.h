#pragma once

#include <QtGlobal>

// The sizes of the four alert lists the page counts; a default summary is four zeros.
struct AlertSummary {
    qint64 lowStock = 0;
    qint64 outOfStock = 0;
    qint64 fastSelling = 0;
    qint64 deadStock = 0;

    // The alerts that need attention; reorder suggestions are advice and do not count.
    qint64 needingAttention() const { return lowStock + outOfStock + fastSelling + deadStock; }

    friend bool operator==(const AlertSummary&, const AlertSummary&) = default;
};
