/*
 * Picks the colour and the wording of a task's due label from the task and the moment or day
 * handed in; it reads no clock itself, so the caller decides what counts as now.
 */
#include "Pages/planning/tasks/task_due.h"

#include "services/lang_service.h"

using namespace Qt::StringLiterals;

namespace TaskDue {

Tone tone(const Task& task, const QDateTime& now) {
    if (task.isCompleted())
        return Tone::Grey;
    if (!task.dueDate())
        return Tone::Slate;
    if (task.isOverdueOn(now.toLocalTime().date()))
        return Tone::Red;
    // Soon: less than a day until the due time (or it has passed today).
    if (now.secsTo(*task.dueDate()) < 24 * 3600)
        return Tone::Orange;
    return Tone::Slate;
}

QString text(const Task& task, const QDate& today) {
    const std::optional<qint64> days = task.dueDays(today);
    if (!days)
        return {};
    const QLocale figures = LangService::locale();
    if (*days == 0)
        return LangService::t(u"task_due_today"_s);
    if (*days == 1)
        return LangService::t(u"task_due_tomorrow"_s);
    // The minus sign is dropped because the wording itself says overdue: -3 is shown as 3.
    if (*days < 0)
        return LangService::t(u"task_overdue_days"_s, {{u"days"_s, figures.toString(-*days)}});
    return LangService::t(u"task_due_in_days"_s, {{u"days"_s, figures.toString(*days)}});
}

} // namespace TaskDue
