#pragma once

#include "services/records/record.h"

#include <QString>

// Today's figures of the dashboard's card, worked out from the records' sums and the shop's.
// The shop's figures count only in the business workspace, and there its profit, not its
// revenue, enters the net. The coach line reads the records alone.
struct HomeFigures {
    double revenue = 0;
    double expenses = 0;
    double net = 0;
    bool profitable = true;
    QString coachKey;

    static HomeFigures of(const RecordSummary& today, double posRevenue, double posProfit, bool isBusiness);
    // The coach message for the records' sales minus expenses (plain amounts of the currency).
    static QString coachKeyFor(double difference);
};
