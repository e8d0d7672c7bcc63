#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/coach/ai_response.h"
#include "services/coach/coach_memory.h"
#include "services/coach/coach_snapshots.h"
#include "services/coach/health_score.h"

#include <chrono>

#include <QString>
#include <qcoro/qcorotask.h>

class GenerativeClient;

// The coach: answers one question of a user about one workspace, at once from a template when a
// phrase of the table fits, else through the remote model; keeps the rate limit, the 30-second
// summaries and the recent exchanges in `memory` (the process's own by default).
class AiService {
public:
    static constexpr int kRateLimit = 20;
    static constexpr std::chrono::milliseconds kRateWindow = std::chrono::hours(1);
    static constexpr std::chrono::milliseconds kSnapshotFresh = std::chrono::seconds(30);
    static constexpr int kMemorySize = 20;

    explicit AiService(Client& client = supabase(), Clock& clock = systemClock(),
                       GenerativeClient* generative = nullptr, CoachMemory& memory = CoachMemory::shared());

    // Never fails: a refusal or a failure comes back as an ordinary reply.
    QCoro::Task<AiResponse> askAI(QString currencySymbol, QString question, QString userId,
                                  qint64 workspaceId);
    // The signed-in user's id; empty without a session.
    QString signedInUserId() const;
    // Forgets the user's exchanges and summaries; the rate-limit stamps stay.
    void clearHistory(const QString& userId);
    // The score of the workspace from the money and goals summaries; fails as they do.
    QCoro::Task<HealthScore> fetchHealthScore(QString userId, qint64 workspaceId);

    // True when the question may go on, and then it is counted.
    bool _checkRateLimit(const QString& userId);
    QCoro::Task<FinancialSnapshot> _fetchFinancialSnapshot(QString userId, qint64 workspaceId);
    QCoro::Task<BillsSnapshot> _fetchBillsSnapshot(QString userId, qint64 workspaceId);
    QCoro::Task<GoalsSnapshot> _fetchGoalsSnapshot(QString userId, qint64 workspaceId);
    QCoro::Task<TasksSnapshot> _fetchTasksSnapshot(QString userId, qint64 workspaceId);
    // Appends, keeping the last kMemorySize exchanges.
    void _saveChatEntry(const QString& userId, const QString& question, const QString& reply);
    QList<ChatEntry> history(const QString& userId) const;

    static QString _cacheKey(const QString& userId, qint64 workspaceId, const QString& kind);

private:
    template <class T>
    std::optional<T> cached(const QString& key) const;
    void store(const QString& key, CoachMemory::Snapshot data);

    Client* m_client;
    Clock* m_clock;
    GenerativeClient* m_generative;
    CoachMemory* m_memory;
};
