/*
 * Decides whether a question can be answered from a template, by comparing its cleaned text with a
 * fixed table of English phrases. matchIntent() runs the question through normalise() and walks
 * the table from the top, returning the intent name that askAI() hands to the reply builder. The
 * suggested questions below depend on the same table: a reworded phrase or suggestion can send a
 * question to the remote model instead. There is no state beyond the constant table.
 */
#include "services/coach/coach_intents.h"

#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace CoachIntents {

namespace {

// Both views point at string literals, which live as long as the program, so the table can be
// constexpr and owns no memory.
struct Phrase {
    std::u16string_view phrase;
    std::u16string_view intent;
};

// Order matters: the first fitting phrase wins ("profit" alone is "am i making profit").
constexpr std::array<Phrase, 49> kPhrases{{
    {u"analyze my business", u"analyze"},
    {u"am i making profit", u"profit"},
    {u"am i profitable", u"profit"},
    {u"how can i reduce expenses", u"expenses"},
    {u"reduce expenses", u"expenses"},
    {u"reduce my expenses", u"expenses"},
    {u"top expenses", u"top_expenses"},
    {u"top 3 expenses", u"top_expenses"},
    {u"biggest expenses", u"top_expenses"},
    {u"expense breakdown", u"expense_breakdown"},
    {u"spending breakdown", u"expense_breakdown"},
    {u"where am i spending", u"expense_breakdown"},
    {u"where is my money going", u"expense_breakdown"},
    {u"which bills should i pay first", u"bills"},
    {u"bills to pay", u"bills"},
    {u"overdue bills", u"overdue_bills"},
    {u"do i have overdue bills", u"overdue_bills"},
    {u"upcoming bills", u"upcoming_bills"},
    {u"bills due soon", u"upcoming_bills"},
    {u"what bills are due", u"upcoming_bills"},
    {u"show my goals", u"goals"},
    {u"my goals", u"goals"},
    {u"goals progress", u"goals"},
    {u"how are my goals", u"goals"},
    {u"completed goals", u"completed_goals"},
    {u"goals completed", u"completed_goals"},
    {u"task summary", u"tasks"},
    {u"my tasks", u"tasks"},
    {u"pending tasks", u"tasks"},
    {u"what tasks do i have", u"tasks"},
    {u"cash flow", u"cash_flow"},
    {u"cash flow status", u"cash_flow"},
    {u"my cash flow", u"cash_flow"},
    {u"income vs expenses", u"cash_flow"},
    {u"income and expenses", u"cash_flow"},
    {u"my income", u"income"},
    {u"show income", u"income"},
    {u"income breakdown", u"income"},
    {u"how much did i earn", u"income"},
    {u"what did i earn", u"income"},
    {u"profit margin", u"profit_margin"},
    {u"what is my profit margin", u"profit_margin"},
    {u"net profit", u"profit_margin"},
    {u"what is my net profit", u"profit_margin"},
    {u"my investments", u"investments"},
    {u"show investments", u"investments"},
    {u"investment breakdown", u"investments"},
    {u"how much did i invest", u"investments"},
    {u"total investments", u"investments"},
}};

// QChar has the size and layout of char16_t, which is what the cast relies on. The constructor
// copies the characters, and the explicit length means no terminator is needed.
QString text(std::u16string_view view) {
    return QString(reinterpret_cast<const QChar*>(view.data()), qsizetype(view.size()));
}

// Both halves of an emoji's surrogate pair fail this test, so an icon at the end of a suggestion
// drops out before matching.
bool kept(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           c.isSpace();
}

} // namespace

QString normalise(const QString& question) {
    const QString trimmed = question.toLower().trimmed();
    QString result;
    result.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (kept(c))
            result.append(c);
    }
    return result;
}

// The test runs both ways, so a longer question and a fragment both fit. "Show me the overdue
// bills" contains "overdue bills", while "bills" alone is contained in "which bills should i pay
// first" and gives "bills", as that row comes first. A question with nothing left after
// normalising is contained in the first phrase and gives "analyze".
std::optional<QString> matchIntent(const QString& question) {
    const QString q = normalise(question);
    for (const Phrase& entry : kPhrases) {
        const QString phrase = text(entry.phrase);
        if (q.contains(phrase) || phrase.contains(q))
            return text(entry.intent);
    }
    return std::nullopt;
}

// Once normalised, these six each contain a phrase of the table, so tapping one is answered
// without the model.
QStringList defaultQuickQuestions() {
    return {u"Analyze my business 📊"_s, u"Am I profitable? 💰"_s, u"Expense breakdown 📂"_s,
            u"Cash flow status 💵"_s,    u"Overdue bills 🧾"_s,    u"Goals progress 🎯"_s};
}

// The instant flag is set by hand and not derived from the table. A question added to an instant
// group needs a fitting phrase, and one added to the last group must fit none.
QList<CoachQuestionGroup> categorizedQuestions() {
    return {
        {u"ai_group_financial"_s,
         u"💰"_s,
         true,
         {u"Analyze my business"_s, u"Am I profitable?"_s, u"Profit margin"_s, u"Cash flow status"_s,
          u"Income breakdown"_s, u"My investments"_s}},
        {u"ai_group_expenses"_s,
         u"📂"_s,
         true,
         {u"Expense breakdown"_s, u"Top expenses"_s, u"How can I reduce expenses?"_s}},
        {u"ai_group_bills"_s,
         u"🧾"_s,
         true,
         {u"Overdue bills"_s, u"Upcoming bills"_s, u"Which bills should I pay first?"_s}},
        {u"ai_group_goals_tasks"_s,
         u"🎯"_s,
         true,
         {u"Goals progress"_s, u"Completed goals"_s, u"Task summary"_s}},
        {u"ai_group_ask_ai"_s,
         u"✨"_s,
         false,
         {u"How do I grow my revenue?"_s, u"Give me budget advice"_s, u"What should I invest in?"_s,
          u"How can I scale this business?"_s}},
    };
}

} // namespace CoachIntents
