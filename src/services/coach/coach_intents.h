#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// A group of suggested questions on the chat page's empty state.
struct CoachQuestionGroup {
    // The translation key of the group's heading, and the icon shown before it.
    QString labelKey;
    QString icon;
    // Whether every question of the group is answered on the device.
    bool instant = false;
    QStringList questions;
};

// The coach's phrase table: which questions are answered at once on the device, and the
// questions the chat page suggests. The suggestions stay in English, as the phrases they match.
namespace CoachIntents {

// Lower case, trimmed, then everything but ASCII letters, digits, '_' and white space removed
// (blanks the removal leaves at the ends stay).
QString normalise(const QString& question);
// The intent of the first phrase the normalised question contains or is contained in; none when
// no phrase fits, and the question goes to the remote model.
std::optional<QString> matchIntent(const QString& question);

// The six questions offered at the start and after every local, refused or failed answer.
QStringList defaultQuickQuestions();
// The five groups of the empty state; the last one ("Ask AI") goes to the remote model.
QList<CoachQuestionGroup> categorizedQuestions();

} // namespace CoachIntents
