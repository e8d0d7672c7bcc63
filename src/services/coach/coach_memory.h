#pragma once

#include "services/coach/ai_response.h"
#include "services/coach/coach_snapshots.h"

#include <chrono>
#include <variant>

#include <QHash>
#include <QList>
#include <QString>

// What the coach keeps for the life of the process, per user id: the times questions were
// accepted (monotonic), the summaries read in the last seconds, and the recent exchanges.
// Nothing of it is stored; signing out keeps it, and another user starts empty.
struct CoachMemory {
    using Snapshot = std::variant<FinancialSnapshot, BillsSnapshot, GoalsSnapshot, TasksSnapshot>;
    struct CacheEntry {
        Snapshot data;
        std::chrono::milliseconds storedAt{0};
    };

    QHash<QString, QList<std::chrono::milliseconds>> callTimestamps;
    QHash<QString, CacheEntry> snapshotCache;
    QHash<QString, QList<ChatEntry>> chatHistories;

    // The one memory of the running application.
    static CoachMemory& shared();
};
