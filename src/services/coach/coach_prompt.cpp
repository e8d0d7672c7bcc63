/*
 * Builds the text sent to the generative client and turns its answer back into an AiResponse.
 * build() appends one section per summary to a fixed opening, then the recent exchanges and the
 * question. parse() strips code fences, reads the JSON and falls back to showing the raw text when
 * the shape doesn't fit. The two are tied by the keys "reply" and "quick_questions", which the
 * opening asks for and parse() looks up, so they have to change together. Neither keeps state
 * between calls.
 */
#include "services/coach/coach_prompt.h"

#include "services/coach/coach_intents.h"
#include "services/coach/coach_number_text.h"
#include "services/coach/coach_replies.h"
#include "services/lang_service.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using CoachNumberText::money;
using CoachNumberText::plainAmount;

namespace CoachPrompt {

namespace {

// Ends without a line break, so the sections appended in build() each bring their own in front.
// The word limit and the number of questions are requests to the model; parse() does not enforce
// them.
const QString kOpening =
    QStringList{
        u"You are \"Coach\" — a smart, direct AI business advisor. You have access to the user's real financial data below."_s,
        QString(),
        u"RESPONSE RULES (CRITICAL):"_s,
        u"- Respond ONLY with valid JSON. No markdown, no explanation outside JSON."_s,
        u"- JSON format: {\"reply\": \"your response here\", \"quick_questions\": [\"Q1\", \"Q2\", \"Q3\", \"Q4\"]}"_s,
        u"- reply: Answer DIRECTLY using their actual data. Be conversational and specific — mention real numbers. Max 120 words."_s,
        u"- quick_questions: 4 relevant follow-up questions."_s,
        u"- IMPORTANT: Income = sales only (type=\"sale\"). Investments (type=\"investment\") are NOT expenses and are tracked separately. Profit = Sales − Expenses only."_s,
        u"- Do NOT answer questions about: analyzing business, profit check, expense reduction, bills priority, goals, tasks, cash flow, expense breakdown, income, profit margin, investments — those are handled separately."_s,
        QString(),
        u"USER DATA (Last 30 days):"_s,
    }
        .join(u'\n');

// Writes "None" for an empty list, so the model reads that there is nothing instead of meeting a
// blank after the colon.
QString orNone(const QStringList& parts) {
    return parts.isEmpty() ? u"None"_s : parts.join(u", "_s);
}

} // namespace

QString build(const CoachSnapshots& data, const QString& symbol, const QString& question,
              const QList<ChatEntry>& history) {
    const FinancialSnapshot& f = data.financial;
    QString prompt = kOpening;
    // The word carries the sign and the amount is made positive: a profit of -120 reads "LOSS:
    // $120.00" with "$" as the symbol. Exactly 0 counts as PROFIT.
    prompt += u"\nSales Income: "_s + money(symbol, f.salesIncome) + u" | Expenses: "_s +
              money(symbol, f.expenses) + u" | "_s + (f.profit >= 0 ? u"PROFIT"_s : u"LOSS"_s) + u": "_s +
              money(symbol, std::fabs(f.profit)) + u" | Investments (separate): "_s +
              money(symbol, f.investments);

    QStringList top;
    const LabelledAmounts sorted = CoachReplies::sortedByAmount(f.expensesByCategory);
    for (qsizetype i = 0; i < sorted.size() && i < 3; ++i)
        top << sorted.at(i).first + u": "_s + money(symbol, sorted.at(i).second);
    prompt += u"\nTop Expenses: "_s + orNone(top);

    // The bill lists go in whole, unlike the expenses and goals, which are cut to three and four.
    // Amounts here use plainAmount(), so 50 is written "50.0" and not "50.00".
    const BillsSnapshot& b = data.bills;
    QStringList overdue;
    for (const CoachBill& bill : b.overdue)
        overdue << bill.name + u" ("_s + symbol + plainAmount(bill.amount) + u")"_s;
    QStringList dueSoon;
    for (const CoachBill& bill : b.dueSoon)
        dueSoon << bill.name + u" due "_s + bill.dueDate + u" ("_s + symbol + plainAmount(bill.amount) +
                       u")"_s;
    prompt += u"\nBills — Total: "_s + QString::number(b.billCount) + u", Overdue ("_s +
              QString::number(b.overdueCount) + u"): "_s + orNone(overdue) + u", Due Soon ("_s +
              QString::number(b.dueSoonCount) + u"): "_s + orNone(dueSoon);

    const GoalsSnapshot& g = data.goals;
    QStringList goals;
    // The limit of four applies to the listed goals alone; the counts in the same line still cover
    // all of them.
    for (qsizetype i = 0; i < g.openGoals.size() && i < 4; ++i) {
        const CoachGoal& goal = g.openGoals.at(i);
        goals << goal.title + u": "_s + goal.progress + u"% ("_s + symbol + plainAmount(goal.current) +
                     u" of "_s + symbol + plainAmount(goal.target) + u")"_s;
    }
    prompt += u"\nGoals — "_s + QString::number(g.goalCount) + u" total, "_s +
              QString::number(g.completedCount) + u" done: "_s + orNone(goals);

    const TasksSnapshot& t = data.tasks;
    prompt += u"\nTasks — "_s + QString::number(t.taskCount) + u" total, "_s +
              QString::number(t.pendingCount) + u" pending: "_s + orNone(t.pendingTitles);

    prompt += u"\n"_s;
    if (!history.isEmpty()) {
        QStringList lines;
        // Starts three from the end: with 5 exchanges the indexes are 2, 3 and 4. With a single
        // one the difference is -2, which max() lifts to 0; the signed type is what lets it go
        // negative.
        for (qsizetype i = std::max<qsizetype>(0, history.size() - 3); i < history.size(); ++i)
            lines << u"User: "_s + history.at(i).question + u"\nCoach: "_s + history.at(i).reply;
        prompt += u"\n\nRECENT CONVERSATION:\n"_s + lines.join(u'\n');
    }
    prompt += u"\n\nUSER'S QUESTION: \""_s + question + u"\"\n\nRespond ONLY with valid JSON:\n"_s;
    return prompt;
}

AiResponse parse(const QString& raw) {
    static const QRegularExpression jsonFence(u"```json\\s*"_s);
    static const QRegularExpression fence(u"```\\s*"_s);
    QString text = raw;
    // The "json" fence has to go first; the plain pattern would take just the backticks and leave
    // the word "json" in front of the object, which would then fail to parse.
    text.remove(jsonFence);
    text.remove(fence);
    text = text.trimmed();

    // Returns the answer as received, fences included, and not the stripped text. It serves each
    // exit where the shape is wrong, so a partly filled response is dropped as a whole.
    const auto asRaw = [&raw] {
        return AiResponse{raw.isEmpty() ? LangService::t(u"ai_reply_parse_error"_s) : raw,
                          CoachIntents::defaultQuickQuestions(), false};
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return asRaw();
    const QJsonObject object = document.object();
    AiResponse response;
    // A missing or null reply gets a fixed text and the questions are still read. A reply of
    // another type, such as a number, makes the whole answer count as malformed.
    const QJsonValue reply = object.value(u"reply"_s);
    if (reply.isString())
        response.reply = reply.toString();
    else if (reply.isUndefined() || reply.isNull())
        response.reply = LangService::t(u"ai_reply_no_response"_s);
    else
        return asRaw();
    // Entries that aren't strings are turned into text, not skipped: 2 becomes "2" and null
    // becomes "null". An empty array leaves the answer without questions, as the defaults stand in
    // just for a missing or null field.
    const QJsonValue questions = object.value(u"quick_questions"_s);
    if (questions.isArray()) {
        for (const QJsonValue& question : questions.toArray()) {
            if (question.isString())
                response.quickQuestions << question.toString();
            else if (question.isDouble())
                response.quickQuestions << QString::number(question.toDouble());
            else if (question.isBool())
                response.quickQuestions << (question.toBool() ? u"true"_s : u"false"_s);
            else if (question.isNull())
                response.quickQuestions << u"null"_s;
            else
                response.quickQuestions << QString::fromUtf8(
                    question.isObject() ? QJsonDocument(question.toObject()).toJson(QJsonDocument::Compact)
                                        : QJsonDocument(question.toArray()).toJson(QJsonDocument::Compact));
        }
    } else if (questions.isUndefined() || questions.isNull()) {
        response.quickQuestions = CoachIntents::defaultQuickQuestions();
    } else {
        return asRaw();
    }
    response.instant = false;
    return response;
}

} // namespace CoachPrompt
