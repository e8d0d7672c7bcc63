#pragma once

#include "services/coach/coach_snapshots.h"

#include <QString>

// The replies the coach builds on the device for the fifteen local intents, from the four
// summaries and the user's currency symbol. Every text comes from the language tables.
namespace CoachReplies {

QString buildStaticReply(const QString& intent, const CoachSnapshots& data, const QString& currencySymbol);

// Labels sorted by amount, largest first; equal amounts keep their order.
LabelledAmounts sortedByAmount(const LabelledAmounts& amounts);

} // namespace CoachReplies
