/*
 * Checks how a typed question is turned into an intent name, and how amounts and percentages are
 * written as text. Slots ending in _data fill a table, and the slot of the same name without that
 * ending then runs once for each row. The phrase cases run from plain wording to near misses,
 * while the later ones tie the suggested questions to the same matcher. The number cases pin down
 * rounding, signs and decimals, because other coach texts are built from such figures.
 */
#include "services/coach/coach_intents.h"
#include "services/coach/coach_number_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCoachIntents : public QObject {
    Q_OBJECT

private slots:
    // Each phrase yields two rows, one exactly as listed and one as a user might type it, so a
    // fault in the clean-up shows apart from a fault in the phrase list.
    void everyPhraseGivesItsIntent_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("intent");
        const QList<QPair<QString, QStringList>> table{
            {u"analyze"_s, {u"analyze my business"_s}},
            {u"profit"_s, {u"am i making profit"_s, u"am i profitable"_s}},
            {u"expenses"_s, {u"how can i reduce expenses"_s, u"reduce expenses"_s, u"reduce my expenses"_s}},
            {u"top_expenses"_s, {u"top expenses"_s, u"top 3 expenses"_s, u"biggest expenses"_s}},
            {u"expense_breakdown"_s,
             {u"expense breakdown"_s, u"spending breakdown"_s, u"where am i spending"_s,
              u"where is my money going"_s}},
            {u"bills"_s, {u"which bills should i pay first"_s, u"bills to pay"_s}},
            {u"overdue_bills"_s, {u"overdue bills"_s, u"do i have overdue bills"_s}},
            {u"upcoming_bills"_s, {u"upcoming bills"_s, u"bills due soon"_s, u"what bills are due"_s}},
            {u"goals"_s, {u"show my goals"_s, u"my goals"_s, u"goals progress"_s, u"how are my goals"_s}},
            {u"completed_goals"_s, {u"completed goals"_s, u"goals completed"_s}},
            {u"tasks"_s, {u"task summary"_s, u"my tasks"_s, u"pending tasks"_s, u"what tasks do i have"_s}},
            {u"cash_flow"_s,
             {u"cash flow"_s, u"cash flow status"_s, u"my cash flow"_s, u"income vs expenses"_s,
              u"income and expenses"_s}},
            {u"income"_s,
             {u"my income"_s, u"show income"_s, u"income breakdown"_s, u"how much did i earn"_s,
              u"what did i earn"_s}},
            {u"profit_margin"_s,
             {u"profit margin"_s, u"what is my profit margin"_s, u"net profit"_s,
              u"what is my net profit"_s}},
            {u"investments"_s,
             {u"my investments"_s, u"show investments"_s, u"investment breakdown"_s,
              u"how much did i invest"_s, u"total investments"_s}},
        };
        int phrases = 0;
        for (const auto& [intent, list] : table) {
            for (const QString& phrase : list) {
                ++phrases;
                // The phrase is passed as an argument to "%s", so a percent sign in a later phrase
                // could not be read as a format.
                QTest::addRow("%s", qPrintable(phrase)) << phrase << intent;
                // As a user types it: capitals, punctuation and an emoji.
                QString typed = phrase;
                // Needs a phrase of at least one character. "my goals" becomes "  My goals? 🤔", so
                // the matcher has to cope with leading blanks, a capital, a question mark and an
                // emoji at once.
                typed[0] = typed[0].toUpper();
                QTest::addRow("%s typed", qPrintable(phrase)) << u"  "_s + typed + u"? 🤔"_s << intent;
            }
        }
        // Guards the table itself: a phrase dropped by accident would otherwise just mean fewer
        // rows, and the run would still pass. Adding or removing a phrase means changing this
        // number too.
        QCOMPARE(phrases, 49);
    }
    void everyPhraseGivesItsIntent() {
        QFETCH(QString, question);
        QFETCH(QString, intent);
        QCOMPARE(CoachIntents::matchIntent(question), std::optional<QString>(intent));
    }

    // These rows show that matching works in both directions: a question may hold a phrase, or a
    // phrase may hold the question. When several phrases fit, the earlier intent is expected, so
    // the order of intents is part of the behaviour.
    void nearMissesAndEdges_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("intent"); // empty: none, the question goes to the remote model
        QTest::addRow("quick question with emoji") << u"Am I profitable? 💰"_s << u"profit"_s;
        QTest::addRow("earlier phrase wins") << u"Cash flow status 💵"_s << u"cash_flow"_s;
        QTest::addRow("a word inside a phrase") << u"profit"_s << u"profit"_s;
        QTest::addRow("net profit is the margin") << u"net profit"_s << u"profit_margin"_s;
        QTest::addRow("income breakdown") << u"income breakdown"_s << u"income"_s;
        QTest::addRow("longer question holding a phrase")
            << u"Tell me: what are my top expenses this month?"_s << u"top_expenses"_s;
        QTest::addRow("remote question") << u"How do I grow my revenue?"_s << QString();
        // The question is shorter than the phrase "overdue bills" and lies inside it, which is
        // enough for a match. The misspelt "analyse" in the next row is no such part, so it finds
        // nothing.
        QTest::addRow("almost a phrase") << u"overdue bill"_s << u"overdue_bills"_s;
        QTest::addRow("misspelt phrase") << u"analyse my business"_s << QString();
        // Once the emojis are removed no characters remain, and an empty text is contained in any
        // phrase, so the first intent, analyze, is expected.
        QTest::addRow("emoji only") << u"🤔🤔"_s << u"analyze"_s;
        // The letter occurs in "analyze my business", so even one character is enough to pick an
        // intent.
        QTest::addRow("single letter") << u"z"_s << u"analyze"_s;
        // Removing the non-Latin letters leaves the one blank between the words, and a single
        // blank occurs in "analyze my business". Three words leave two blanks in a row, which no
        // phrase contains, so the next row expects no intent.
        QTest::addRow("two non-Latin words") << u"مرحبا صديقي"_s << u"analyze"_s;
        QTest::addRow("three non-Latin words") << u"कैसे हो आप"_s << QString();
        QTest::addRow("accents go") << u"Où est mon argent?"_s << QString();
    }
    void nearMissesAndEdges() {
        QFETCH(QString, question);
        QFETCH(QString, intent);
        // A text column cannot hold an absent value, so the empty text is turned into nullopt
        // here. An optional holding an empty text would not equal nullopt.
        const std::optional<QString> expected =
            intent.isEmpty() ? std::nullopt : std::optional<QString>(intent);
        QCOMPARE(CoachIntents::matchIntent(question), expected);
    }

    // The outer blanks are trimmed before the unwanted characters are removed. The blank in front
    // of the emoji is an inner one at that moment, so it survives as a trailing blank.
    void normaliseKeepsBlanksTheRemovalLeaves() {
        QCOMPARE(CoachIntents::normalise(u"  Am I profitable? 💰 "_s), u"am i profitable "_s);
        // The underscore, the digit and the tab stay as they are, and just the exclamation mark
        // goes.
        QCOMPARE(CoachIntents::normalise(u"top_3\texpenses!"_s), u"top_3\texpenses"_s);
    }

    void suggestedQuestionsMatchAsTheyPromise() {
        const QStringList defaults = CoachIntents::defaultQuickQuestions();
        const QStringList intents{u"analyze"_s,   u"profit"_s,        u"expense_breakdown"_s,
                                  u"cash_flow"_s, u"overdue_bills"_s, u"goals"_s};
        // Stops the test on a size mismatch, so the loop below cannot read past the end of
        // intents. The two lists are paired by position, so reordering the default questions means
        // reordering the intents here.
        QCOMPARE(defaults.size(), intents.size());
        for (qsizetype i = 0; i < defaults.size(); ++i)
            QCOMPARE(CoachIntents::matchIntent(defaults.at(i)), std::optional<QString>(intents.at(i)));
        // The instant flag of a group is a promise that its questions are answered locally. It is
        // checked both ways: a question in an instant group must match, and one in another group
        // must not.
        for (const CoachQuestionGroup& group : CoachIntents::categorizedQuestions()) {
            for (const QString& question : group.questions)
                QVERIFY2(CoachIntents::matchIntent(question).has_value() == group.instant,
                         qPrintable(question));
        }
    }

    void numberTexts_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("money") << u"money"_s << 400.0 << u"$400.00"_s;
        QTest::addRow("money cents") << u"money"_s << 1234.5 << u"$1234.50"_s;
        // The minus sign comes after the currency symbol, since the symbol is simply put in front
        // of the formatted number.
        QTest::addRow("money negative") << u"money"_s << -50.0 << u"$-50.00"_s;
        QTest::addRow("money no grouping") << u"money"_s << 1234567.891 << u"$1234567.89"_s;
        QTest::addRow("money zero") << u"money"_s << 0.0 << u"$0.00"_s;
        // Rounds to zero at two decimals, and the sign must go with it, so "$-0.00" is not
        // accepted.
        QTest::addRow("money tiny negative") << u"money"_s << -0.001 << u"$0.00"_s;
        // 0.25 is held exactly in binary, so this is a true tie: rounding away from zero gives
        // 0.3, where rounding to even would give 0.2.
        QTest::addRow("tenth half away") << u"one"_s << 0.25 << u"0.3"_s;
        // The nearest double to 0.15 lies slightly below it, so this is not a tie and 0.1 is
        // right. Scaling by ten before rounding could wrongly turn it into 0.2.
        QTest::addRow("tenth below half") << u"one"_s << 0.15 << u"0.1"_s;
        QTest::addRow("tenth whole") << u"one"_s << 40.0 << u"40.0"_s;
        QTest::addRow("tenth carry") << u"one"_s << 99.96 << u"100.0"_s;
        QTest::addRow("tenth negative half") << u"one"_s << -0.25 << u"-0.3"_s;
        QTest::addRow("percent half") << u"whole"_s << 12.5 << u"13"_s;
        QTest::addRow("percent third") << u"whole"_s << 100.0 / 3 << u"33"_s;
        QTest::addRow("percent two thirds") << u"whole"_s << 200.0 / 3 << u"67"_s;
        QTest::addRow("percent carry") << u"whole"_s << 99.5 << u"100"_s;
        // The plain form keeps the digits the value needs but shows at least one decimal: 15
        // becomes "15.0", while 2500.55 keeps both of its decimals.
        QTest::addRow("plain whole") << u"plain"_s << 15.0 << u"15.0"_s;
        QTest::addRow("plain tenth") << u"plain"_s << 0.1 << u"0.1"_s;
        QTest::addRow("plain cents") << u"plain"_s << 2500.55 << u"2500.55"_s;
    }
    void numberTexts() {
        QFETCH(QString, form);
        QFETCH(double, value);
        QFETCH(QString, text);
        if (form == u"money"_s)
            QCOMPARE(CoachNumberText::money(u"$"_s, value), text);
        else if (form == u"one"_s)
            QCOMPARE(CoachNumberText::oneDecimal(value), text);
        else if (form == u"whole"_s)
            QCOMPARE(CoachNumberText::wholePercent(value), text);
        else
            QCOMPARE(CoachNumberText::plainAmount(value), text);
    }

    // A total of zero or less gives a bare "0" without a decimal, which also avoids a division by
    // zero. An ordinary share has one decimal: 1 of 3 is 33.3.
    void percentOfATotal() {
        QCOMPARE(CoachNumberText::percentOf(1, 3), u"33.3"_s);
        QCOMPARE(CoachNumberText::percentOf(5, 0), u"0"_s);
        QCOMPARE(CoachNumberText::percentOf(5, -1), u"0"_s);
    }
};

QTEST_GUILESS_MAIN(TestCoachIntents)
#include "tst_coach_intents.moc"
