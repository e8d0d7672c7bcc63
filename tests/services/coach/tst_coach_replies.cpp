#include "services/coach/coach_replies.h"
#include "services/lang_service.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Replies are checked against a table whose every text names its key and shows its arguments,
// "key(a|b)", so a case sees which text was chosen and how each figure was written.
class TestCoachReplies : public QObject {
    Q_OBJECT

private:
    // Holds the generated table for as long as the test object lives; the folder is deleted
    // together with it.
    QTemporaryDir m_tables;

    // Profit is income minus expenses, with investments left out, so raising the investments in a
    // case must not change its profit or margin.
    static FinancialSnapshot money(double income, double expenses, double investments = 0) {
        FinancialSnapshot f;
        f.salesIncome = income;
        f.expenses = expenses;
        f.investments = investments;
        f.profit = income - expenses;
        return f;
    }
    static QString reply(const QString& intent, const CoachSnapshots& data) {
        return CoachReplies::buildStaticReply(intent, data, u"$"_s);
    }

private slots:
    // Builds the table from the real English texts, so a key missing there is missing here too. A
    // text such as "Made {a} of {b}" under ai_x becomes "ai_x({a}|{b})", and the placeholders are
    // filled in later like those of any other text. Their order follows the English wording, so
    // moving a placeholder in en.json changes the expected texts below.
    void initTestCase() {
        // The leading u literal makes the joined literal UTF-16. The macro must expand to a plain
        // string literal for this to compile.
        QFile english(u"" TALLYROW_SOURCE_DIR "/assets/lang/en.json"_s);
        QVERIFY(english.open(QIODevice::ReadOnly));
        const QJsonObject real = QJsonDocument::fromJson(english.readAll()).object();
        static const QRegularExpression placeholder(u"\\{[A-Za-z0-9_]+\\}"_s);
        QJsonObject shown;
        for (auto it = real.begin(); it != real.end(); ++it) {
            if (!it.key().startsWith(u"ai_"_s))
                continue;
            QStringList args;
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(it.value().toString()))
                args << match.captured();
            // A text without placeholders shows its bare key, without brackets. This is why some
            // expected texts below end in "()"-free names.
            shown.insert(it.key(), args.isEmpty() ? it.key() : it.key() + u"("_s + args.join(u'|') + u")"_s);
        }
        QFile table(m_tables.filePath(u"en.json"_s));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QJsonDocument(shown).toJson());
        // Closing writes out what is still buffered, so that the load below reads a complete file.
        table.close();
        LangService::reset();
        LangService::setTableFolder(m_tables.path());
        // Loading runs as a task, so the wait keeps the first case from starting before the table
        // is there.
        await(LangService::load(u"en"_s));
    }
    // The folder set above belongs to this object and is about to be deleted, so the language
    // service must not go on pointing to it.
    void cleanupTestCase() {
        LangService::setTableFolder({});
        LangService::reset();
    }

    void moneyReplies_data() {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<double>("investments");
        QTest::addColumn<QString>("text");
        // 1000 - 600 leaves 400, a margin of 40.0%, which earns the advice to reinvest; the 20.0%
        // of the next row gets the other advice. The argument holding two line breaks is the gap
        // before the advice, and a note on investments goes into it when there are some.
        QTest::addRow("profitable, reinvest")
            << u"profit"_s << 1000.0 << 600.0 << 0.0
            << u"ai_reply_profit_yes($1000.00|$600.00|$400.00|40.0%|\n\n|ai_advice_reinvest)"_s;
        QTest::addRow("profitable, push higher")
            << u"profit"_s << 1000.0 << 800.0 << 0.0
            << u"ai_reply_profit_yes($1000.00|$800.00|$200.00|20.0%|\n\n|ai_advice_push_higher)"_s;
        QTest::addRow("profitable with investments") << u"profit"_s << 1000.0 << 600.0 << 50.5
                                                     << u"ai_reply_profit_yes($1000.00|$600.00|$400.00|40.0%|"
                                                        u"\n\nai_reply_investments_note($50.50)\n\n|"
                                                        "ai_advice_reinvest)"_s;
        QTest::addRow("loss") << u"profit"_s << 0.0 << 200.0 << 0.0
                              << u"ai_reply_profit_no($200.00|$0.00|$200.00|\n\n)"_s;
        // Needs both income and expenses to be zero. The loss row above has no income either, but
        // its expenses are enough for a real answer.
        QTest::addRow("no money") << u"profit"_s << 0.0 << 0.0 << 0.0 << u"ai_reply_profit_no_data"_s;
        // The margin divides by income, so without income there is no figure to give, even though
        // expenses exist.
        QTest::addRow("margin without income")
            << u"profit_margin"_s << 0.0 << 200.0 << 0.0 << u"ai_reply_margin_no_data"_s;
        // This row and the next two sit exactly on the limits, which belong to the better grade:
        // 30% is already strong, 10% healthy and 0% thin. Anything below zero is a loss.
        QTest::addRow("margin strong at 30")
            << u"profit_margin"_s << 1000.0 << 700.0 << 0.0
            << u"ai_reply_margin_result(30.0%|$1000.00|$700.00|$300.00|\n\n|ai_reply_margin_strong)"_s;
        QTest::addRow("margin healthy at 10")
            << u"profit_margin"_s << 1000.0 << 900.0 << 0.0
            << u"ai_reply_margin_result(10.0%|$1000.00|$900.00|$100.00|\n\n|ai_reply_margin_healthy)"_s;
        QTest::addRow("margin thin at 0")
            << u"profit_margin"_s << 1000.0 << 1000.0 << 0.0
            << u"ai_reply_margin_result(0.0%|$1000.00|$1000.00|$0.00|\n\n|ai_reply_margin_thin)"_s;
        // (1000 - 1250) / 1000 gives -25.0%. The loss keeps its sign here, placed after the
        // currency symbol, whereas the profit reply shows a loss as a positive amount.
        QTest::addRow("margin loss") << u"profit_margin"_s << 1000.0 << 1250.0 << 20.0
                                     << u"ai_reply_margin_result(-25.0%|$1000.00|$1250.00|$-250.00|\nai_"
                                        u"reply_investments_separate($20.00)"
                                        "\n\n|ai_reply_margin_loss(-25.0%))"_s;
        // The net figure carries its sign in front of the currency symbol, with a plus when
        // positive, unlike the margin reply.
        QTest::addRow("cash flow negative")
            << u"cash_flow"_s << 0.0 << 200.0 << 0.0
            << u"ai_reply_cashflow(🔴|$0.00|$200.00|-$200.00||ai_advice_cashflow_negative)"_s;
        // Investments are mentioned but not deducted: 300 - 100 stays +$200.00 in spite of the 5
        // invested.
        QTest::addRow("cash flow positive with investments")
            << u"cash_flow"_s << 300.0 << 100.0 << 5.0
            << u"ai_reply_cashflow(🟢|$300.00|$100.00|+$200.00|\nai_reply_investments_separate($5.00)|"
               "ai_advice_cashflow_positive)"_s;
        QTest::addRow("investments none")
            << u"investments"_s << 10.0 << 0.0 << 0.0 << u"ai_reply_investments_no_data"_s;
        QTest::addRow("unknown intent") << u"weather"_s << 10.0 << 0.0 << 0.0 << u"ai_reply_unknown"_s;
    }
    void moneyReplies() {
        QFETCH(QString, intent);
        QFETCH(double, income);
        QFETCH(double, expenses);
        QFETCH(double, investments);
        QFETCH(QString, text);
        CoachSnapshots data;
        data.financial = money(income, expenses, investments);
        QCOMPARE(reply(intent, data), text);
    }

    // The categories are given unsorted. Stock, the largest, leads the reply and the next three
    // are offered as others. Tea and Misc tie at 25, and Tea, which stands first in the list, gets
    // the last place. Its share, 25 of 400, is 6.25% and is written as 6.3%.
    void categoryLists() {
        CoachSnapshots data;
        data.financial = money(500, 400);
        data.financial.expensesByCategory = {
            {u"Rent"_s, 100}, {u"Stock"_s, 200}, {u"Fuel"_s, 50}, {u"Tea"_s, 25}, {u"Misc"_s, 25}};
        data.financial.salesByItem = {{u"Bread"_s, 500}};
        QCOMPARE(
            reply(u"expenses"_s, data),
            u"ai_reply_expenses_reduce(Stock|$200.00|50.0%|ai_reply_expenses_others(Rent ($100.00, 25.0%), "
            "Fuel ($50.00, 12.5%), Tea ($25.00, 6.3%)))"_s);
        // Cut after three entries, but the closing total still covers all expenses, including the
        // categories not shown.
        QCOMPARE(reply(u"top_expenses"_s, data),
                 u"ai_reply_top_expenses_list(1. Stock: $200.00 (50.0%)\n2. Rent: $100.00 (25.0%)\n"
                 "3. Fuel: $50.00 (12.5%)|$400.00)"_s);
        QCOMPARE(reply(u"income"_s, data), u"ai_reply_income_breakdown(• Bread: $500.00 (100.0%)|$500.00)"_s);
        // One category: nobody else to look at.
        data.financial.expensesByCategory = {{u"Rent"_s, 400}};
        QCOMPARE(reply(u"expenses"_s, data), u"ai_reply_expenses_reduce(Rent|$400.00|100.0%|)"_s);
        QCOMPARE(reply(u"expense_breakdown"_s, data),
                 u"ai_reply_expense_breakdown(• Rent: $400.00 (100.0%)|$400.00)"_s);
    }

    // The parts come in a fixed order, separated by an empty line: result, investments, bills,
    // goals, largest expense. A part with nothing to say is left out together with its gap.
    void analyzeJoinsItsParts() {
        CoachSnapshots data;
        data.financial = money(1000, 600, 10);
        data.financial.expensesByCategory = {{u"Rent"_s, 600}};
        data.bills.dueSoonCount = 2;
        data.goals.goalCount = 3;
        data.goals.completedCount = 1;
        data.goals.openCount = 2;
        QCOMPARE(reply(u"analyze"_s, data),
                 u"ai_reply_analyze_profit($1000.00|$600.00|$400.00|40.0%|ai_advice_reinvest)\n\n"
                 "ai_reply_investments_note($10.00)\n\nai_reply_bills_upcoming_warning(2)\n\n"
                 "ai_reply_goals_in_progress(1|3|2)\n\nai_reply_top_expense(Rent|$600.00)"_s);
        data.financial = money(100, 150);
        // Two bills are still due soon from the first half, yet the reply mentions just the
        // overdue one, so the overdue warning takes precedence. The Rent category is also still
        // set, but the loss version does not name a largest expense.
        data.bills.overdueCount = 1;
        data.goals = {};
        QCOMPARE(reply(u"analyze"_s, data),
                 u"ai_reply_analyze_loss($100.00|$150.00|$50.00)\n\nai_reply_bills_overdue_warning(1)\n\n"
                 "ai_reply_goals_none"_s);
    }

    void billReplies() {
        CoachSnapshots data;
        QCOMPARE(reply(u"bills"_s, data), u"ai_reply_bills_none"_s);
        // The bill count and total are set without any listed bills, which is the state where
        // nothing is urgent: the reply says so and still gives the total.
        data.bills.billCount = 4;
        data.bills.totalAmount = 350;
        QCOMPARE(reply(u"bills"_s, data), u"ai_reply_bills_all_clear\n\nai_reply_bills_total(4|$350.00)"_s);
        QCOMPARE(reply(u"overdue_bills"_s, data), u"ai_reply_overdue_none"_s);
        // The list and its count are separate fields and have to be changed together, here and
        // when the overdue bill is taken away again.
        data.bills.overdue = {{u"Power"_s, 50, u"2024-05-01"_s}};
        data.bills.overdueCount = 1;
        data.bills.dueSoon = {{u"Water"_s, 20.5, u"2024-05-09"_s}};
        data.bills.dueSoonCount = 1;
        QCOMPARE(reply(u"bills"_s, data),
                 u"ai_reply_bills_overdue_list(Power ($50.00))\n\n"
                 "ai_reply_bills_upcoming_after(Water (ai_due 2024-05-09, $20.50))\n\n"
                 "ai_reply_bills_total(4|$350.00)"_s);
        QCOMPARE(reply(u"overdue_bills"_s, data), u"ai_reply_overdue_list(1|• Power: $50.00)"_s);
        QCOMPARE(reply(u"upcoming_bills"_s, data),
                 u"ai_reply_upcoming_list(• Water — ai_due 2024-05-09: $20.50)"_s);
        // Without an overdue bill the same Water bill moves to a different text, as there is
        // nothing to pay before it. The total stays at 4 and $350.00, since it is not worked out
        // from the lists.
        data.bills.overdue.clear();
        data.bills.overdueCount = 0;
        QCOMPARE(
            reply(u"bills"_s, data),
            u"ai_reply_bills_upcoming_only(Water (ai_due 2024-05-09, $20.50))\n\nai_reply_bills_total(4|$350.00)"_s);
    }

    void goalReplies() {
        CoachSnapshots data;
        QCOMPARE(reply(u"goals"_s, data), u"ai_reply_goals_no_data"_s);
        data.goals.goalCount = 6;
        data.goals.openCount = 5;
        data.goals.completedCount = 1;
        // Five goals are counted as open but just four are listed, so the count in the reply can
        // be seen to come from openCount. The share text fits the amounts: 15 of 120 is 12.5%.
        for (int i = 0; i < 4; ++i)
            data.goals.openGoals.append({u"G%1"_s.arg(i), u"12.5"_s, 15, 120, std::nullopt});
        data.goals.openGoals[0].deadline = u"2024-12-31"_s;
        // The amount reached, 300, differs from the target of 250.5, so the case shows that the
        // reply for a completed goal prints the target.
        data.goals.completedGoals = {{u"Phone"_s, u"100.0"_s, 300, 250.5, std::nullopt}};
        QCOMPARE(reply(u"goals"_s, data),
                 u"ai_reply_goals_summary(1|6|5|• G0: 12.5% ($15.0 ai_of $120.0, ai_deadline 2024-12-31)\n"
                 "• G1: 12.5% ($15.0 ai_of $120.0)\n• G2: 12.5% ($15.0 ai_of $120.0)\n"
                 "• G3: 12.5% ($15.0 ai_of $120.0)|ai_advice_goals_many)"_s);
        QCOMPARE(reply(u"completed_goals"_s, data),
                 u"ai_reply_completed_goals_list(1|6|• Phone: $250.5 ai_target_reached)"_s);
        data.goals.openCount = 1;
        data.goals.openGoals.resize(1);
        QVERIFY(reply(u"goals"_s, data).endsWith(u"|ai_advice_goals_one)"_s));
        // One open goal and one completed goal remain in the lists, yet the replies act as if
        // there were none, which shows that the counts decide and not the lists.
        data.goals.openCount = 0;
        data.goals.completedCount = 0;
        QCOMPARE(reply(u"goals"_s, data), u"ai_reply_goals_all_complete(6)"_s);
        QCOMPARE(reply(u"completed_goals"_s, data), u"ai_reply_completed_goals_none(6)"_s);
    }

    // The advice changes between five and six pending tasks. Shares are whole percentages, so 1 of
    // 3 gives 33% and 2 of 3 gives 67%.
    void taskReplies_data() {
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("text");
        QTest::addRow("none") << 0 << 0 << u"ai_reply_tasks_none"_s;
        QTest::addRow("all done") << 3 << 0 << u"ai_reply_tasks_all_done"_s;
        QTest::addRow("one of three")
            << 1 << 2
            << u"ai_reply_tasks_summary(1|3|33%|2|\n\nai_reply_tasks_pending_list(T0, T1)|ai_advice_tasks_few)"_s;
        QTest::addRow("two of three")
            << 2 << 1
            << u"ai_reply_tasks_summary(2|3|67%|1|\n\nai_reply_tasks_pending_list(T0)|ai_advice_tasks_few)"_s;
        QTest::addRow("five pending")
            << 0 << 5
            << u"ai_reply_tasks_summary(0|5|0%|5|\n\nai_reply_tasks_pending_list(T0, T1, T2, "
               "T3, T4)|ai_advice_tasks_few)"_s;
        QTest::addRow("six pending")
            << 0 << 6
            << u"ai_reply_tasks_summary(0|6|0%|6|\n\nai_reply_tasks_pending_list(T0, T1, T2, "
               "T3, T4)|ai_advice_tasks_many)"_s;
    }
    void taskReplies() {
        QFETCH(int, completed);
        QFETCH(int, pending);
        QFETCH(QString, text);
        CoachSnapshots data;
        data.tasks.taskCount = completed + pending;
        data.tasks.completedCount = completed;
        data.tasks.pendingCount = pending;
        // At most five titles are supplied, while pendingCount keeps the full number. With six
        // pending, the reply therefore reports 6 but names T0 to T4.
        for (int i = 0; i < pending && i < 5; ++i)
            data.tasks.pendingTitles << u"T%1"_s.arg(i);
        QCOMPARE(reply(u"tasks"_s, data), text);
    }
};

QTEST_GUILESS_MAIN(TestCoachReplies)
#include "tst_coach_replies.moc"
