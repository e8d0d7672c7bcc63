#pragma once

#include "services/coach/ai_response.h"
#include "services/coach/coach_snapshots.h"

#include <QList>
#include <QString>

// The prompt the remote model gets, and how its answer becomes an AiResponse.
namespace CoachPrompt {

// The fixed opening, the four summaries, the last three of `history` (oldest first) and the
// question.
QString build(const CoachSnapshots& data, const QString& currencySymbol, const QString& question,
              const QList<ChatEntry>& history);

// The model's JSON {"reply", "quick_questions"}, fences removed; text that is not such an object
// is shown as it came (an empty one as the parse-error text). Never instant.
AiResponse parse(const QString& raw);

} // namespace CoachPrompt
