/*
 * Pins down the exact prompt sent to the model and the way its raw answer is read back. The prompt
 * cases build from one fixture and compare with fixed opening and data texts, adding just the part
 * that varies: the history and the question. The answer cases feed raw text to the parser and
 * expect a usable reply even when the JSON is broken or of the wrong shape.
 */
#include "services/coach/coach_intents.h"
#include "services/coach/coach_prompt.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCoachPrompt : public QObject {
    Q_OBJECT

private:
    // The figures agree with each other: the four categories add up to the expenses of 150, and
    // 100 - 150 gives the profit of -50, with the investments of 15 left out. The counts are set
    // by hand and are not derived from the lists, so a new bill, goal or task here needs its count
    // changed as well.
    static CoachSnapshots fixture() {
        CoachSnapshots data;
        data.financial.salesIncome = 100;
        data.financial.expenses = 150;
        data.financial.investments = 15;
        data.financial.profit = -50;
        // Deliberately not in order of size. The expected text lists Rent, Fuel and Misc, which
        // shows that the categories are sorted by amount and cut after three, so Tea is dropped.
        data.financial.expensesByCategory = {
            {u"Rent"_s, 90}, {u"Tea"_s, 10}, {u"Fuel"_s, 30}, {u"Misc"_s, 20}};
        data.bills.billCount = 3;
        data.bills.overdueCount = 1;
        data.bills.dueSoonCount = 1;
        data.bills.overdue = {{u"Power"_s, 15, u"2024-05-01"_s}};
        data.bills.dueSoon = {{u"Water"_s, 20.5, u"2024-05-09"_s}};
        data.goals.goalCount = 2;
        data.goals.completedCount = 1;
        data.goals.openCount = 1;
        // The share is handed over as finished text, and the amounts are the 50 reached and the
        // target of 200. No deadline is set.
        data.goals.openGoals = {{u"Bike"_s, u"25.0"_s, 50, 200, std::nullopt}};
        data.tasks.taskCount = 2;
        data.tasks.pendingCount = 1;
        data.tasks.pendingTitles = {u"Call supplier"_s};
        return data;
    }

    // Compared character for character, including the long dashes and the true minus sign in the
    // profit rule, so a change to the prompt's wording has to be made here too. The two JSON keys
    // it asks for, reply and quick_questions, are the ones the answers below are read by.
    static QString opening() {
        return u"You are \"Coach\" \u2014 a smart, direct AI business advisor. You have access to the user's "
               u"real "
               "financial data below.\n\nRESPONSE RULES (CRITICAL):\n- Respond ONLY with valid JSON. No "
               "markdown, no "
               "explanation outside JSON.\n- JSON format: {\"reply\": \"your response here\", "
               "\"quick_questions\": "
               "[\"Q1\", \"Q2\", \"Q3\", \"Q4\"]}\n- reply: Answer DIRECTLY using their actual data. Be "
               "conversational and specific \u2014 mention real numbers. Max 120 words.\n- quick_questions: "
               "4 relevant "
               "follow-up questions.\n- IMPORTANT: Income = sales only (type=\"sale\"). Investments "
               "(type=\"investment\") are NOT expenses and are tracked separately. Profit = Sales \u2212 "
               "Expenses "
               "only.\n- Do NOT answer questions about: analyzing business, profit check, expense reduction, "
               "bills "
               "priority, goals, tasks, cash flow, expense breakdown, income, profit margin, investments "
               "\u2014 those "
               "are handled separately.\n\nUSER DATA (Last 30 days):"_s;
    }

    // The loss is written as a positive amount because its label already gives the direction.
    // Totals and categories have two decimals, while bills and goals use the plain form, hence
    // $15.0 and $20.5.
    static QString data() {
        return u"\nSales Income: $100.00 | Expenses: $150.00 | LOSS: $50.00 | Investments (separate): $15.00"
               "\nTop Expenses: Rent: $90.00, Fuel: $30.00, Misc: $20.00"
               "\nBills \u2014 Total: 3, Overdue (1): Power ($15.0), Due Soon (1): Water due 2024-05-09 "
               "($20.5)"
               "\nGoals \u2014 2 total, 1 done: Bike: 25.0% ($50.0 of $200.0)"
               "\nTasks \u2014 2 total, 1 pending: Call supplier\n"_s;
    }

private slots:
    // With an empty history the conversation heading is left out altogether. The data ends in a
    // line break and the question starts with two more, which leaves two empty lines between them.
    void promptWithoutHistory() {
        QCOMPARE(CoachPrompt::build(fixture(), u"$"_s, u"How do I grow?"_s, {}),
                 opening() + data() +
                     u"\n\nUSER'S QUESTION: \"How do I grow?\"\n\nRespond ONLY with valid JSON:\n"_s);
    }

    // Of five exchanges the first two are dropped, and the rest stay in order, oldest first. The
    // current question, q6, is not part of the history and appears just once, at the end.
    void promptQuotesTheLastThreeExchanges() {
        QList<ChatEntry> history;
        for (int i = 1; i <= 5; ++i)
            history.append({u"q%1"_s.arg(i), u"r%1"_s.arg(i)});
        QCOMPARE(
            CoachPrompt::build(fixture(), u"$"_s, u"q6"_s, history),
            opening() + data() +
                u"\n\nRECENT CONVERSATION:\nUser: q3\nCoach: r3\nUser: q4\nCoach: r4\nUser: q5\nCoach: r5"
                "\n\nUSER'S QUESTION: \"q6\"\n\nRespond ONLY with valid JSON:\n"_s);
    }

    // Uses default snapshots, so each list is empty and must read "None" instead of leaving a gap.
    // A profit of exactly zero counts as PROFIT, not LOSS, and the euro sign shows that the symbol
    // comes from the argument.
    void emptySummariesSayNone() {
        const QString prompt = CoachPrompt::build({}, u"€"_s, u"x"_s, {});
        QVERIFY(prompt.contains(u"| PROFIT: €0.00 |"_s));
        QVERIFY(prompt.contains(u"\nTop Expenses: None\n"_s));
        QVERIFY(prompt.contains(u"Overdue (0): None, Due Soon (0): None\n"_s));
        QVERIFY(prompt.contains(u"0 done: None\nTasks \u2014 0 total, 0 pending: None\n\n\nUSER'S"_s));
    }

    // Rows differ in how far the answer can be used. A valid object gives its own fields, while
    // text that is no such object is shown to the user unchanged, together with the default
    // questions.
    void modelAnswers_data() {
        const QStringList defaults = CoachIntents::defaultQuickQuestions();
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("questions");
        QTest::addRow("plain") << u"{\"reply\": \"Sell more\", \"quick_questions\": [\"A\", \"B\"]}"_s
                               << u"Sell more"_s << QStringList{u"A"_s, u"B"_s};
        QTest::addRow("fenced") << u"```json\n{\"reply\": \"Hi\", \"quick_questions\": [\"A\"]}\n```"_s
                                << u"Hi"_s << QStringList{u"A"_s};
        QTest::addRow("no questions") << u"{\"reply\": \"Hi\"}"_s << u"Hi"_s << defaults;
        // A list that is present but empty is taken as the model's choice. The defaults step in
        // when the key is missing, as in the row before.
        QTest::addRow("empty questions stay empty")
            << u"{\"reply\": \"Hi\", \"quick_questions\": []}"_s << u"Hi"_s << QStringList();
        QTest::addRow("questions turned to text") << u"{\"reply\": \"Hi\", \"quick_questions\": [1, true]}"_s
                                                  << u"Hi"_s << QStringList{u"1"_s, u"true"_s};
        // A missing reply does not spoil the rest: a fixed text takes its place and the model's
        // questions are kept.
        QTest::addRow("no reply") << u"{\"quick_questions\": [\"A\"]}"_s << u"ai_reply_no_response"_s
                                  << QStringList{u"A"_s};
        QTest::addRow("not JSON") << u"Just grow."_s << u"Just grow."_s << defaults;
        QTest::addRow("cut off") << u"{\"reply\": \"Your sales are"_s << u"{\"reply\": \"Your sales are"_s
                                 << defaults;
        // A field of the wrong type rejects the whole object, so the raw JSON becomes the reply.
        // The same happens below to a question list given as plain text.
        QTest::addRow("reply not text") << u"{\"reply\": 5}"_s << u"{\"reply\": 5}"_s << defaults;
        QTest::addRow("questions not a list")
            << u"{\"reply\": \"Hi\", \"quick_questions\": \"A\"}"_s
            << u"{\"reply\": \"Hi\", \"quick_questions\": \"A\"}"_s << defaults;
        QTest::addRow("an array") << u"[1]"_s << u"[1]"_s << defaults;
        // There is no raw text to fall back on here, so an error text is expected instead of an
        // empty reply.
        QTest::addRow("empty") << QString() << u"ai_reply_parse_error"_s << defaults;
    }
    void modelAnswers() {
        QFETCH(QString, raw);
        QFETCH(QString, reply);
        QFETCH(QStringList, questions);
        const AiResponse response = CoachPrompt::parse(raw);
        QCOMPARE(response.reply, reply);
        QCOMPARE(response.quickQuestions, questions);
        // Holds for the fallback rows too: an answer that came through the parser is not marked as
        // instant, whatever its state.
        QVERIFY(!response.instant);
    }
};

QTEST_GUILESS_MAIN(TestCoachPrompt)
#include "tst_coach_prompt.moc"
