/*
 * Runs queries through the query executor on stores built from two kinds of schema, one written
 * here and one read from the conformance fixture, and compares rows, error codes and change
 * records with expected ones. Most cases assemble a query with QueryBuilder, pass it to
 * TestStore::run and reduce the answer with ids, compact or errorOf. initTestCase fills two shared
 * stores: the notes of m_own, whose ids follow the order of noteBodies, and the fixture rows of
 * m_cases. Several cases that write, or that need ids counted from 1, build a store of their own.
 * main sets the time zone before anything else, because the expected timestamps are worked out for
 * it.
 */
#include "client/backend_error.h"
#include "platform/store/app_schema.h"
#include "platform/store/query_executor.h"
#include "store_fixture.h"

#include <limits>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// Makes Query known to Qt's meta-type system, through which the Query columns of
// unknownNamesRejected and changeEvents travel from the data table to QFETCH.
Q_DECLARE_METATYPE(Query)

// What the app needs of the query layer beyond the conformance cases: user text that stays text in
// patterns and `or` terms, names checked against the schema, typed values both ways, offset-less
// times read in the device's zone, and change events that follow the transaction.
class TestQueryExecutor : public QObject {
    Q_OBJECT

private:
    // Left at its defaults, this describes a nullable column without a default value. The id
    // columns pass false and Identity instead, so an insert may leave the id out and still get
    // one.
    static ColumnDef column(const QString& name, ColumnType type, bool nullable = true,
                            DefaultKind kind = DefaultKind::None, const QJsonValue& value = {}) {
        ColumnDef c;
        c.name = name;
        c.type = type;
        c.nullable = nullable;
        c.defaultKind = kind;
        c.defaultValue = value;
        return c;
    }

    // Notes hold user text; kinds hold one column of every type.
    static Schema ownSchema() {
        TableDef notes;
        notes.name = u"notes"_s;
        // The inserts in this file never send a note id. The Identity default numbers the rows
        // from 1 in insertion order, and the expected id lists are written on that basis.
        notes.columns = {column(u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity),
                         column(u"body"_s, ColumnType::Text)};
        notes.primaryKey = {u"id"_s};

        TableDef kinds;
        kinds.name = u"kinds"_s;
        // Apart from id and made, the columns are nullable, so a row can set one typed column and
        // leave the rest out, as typedValues does. The made column is not nullable, but its Now
        // default fills it when the insert says nothing.
        kinds.columns = {column(u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity),
                         column(u"i"_s, ColumnType::Integer),
                         column(u"big"_s, ColumnType::BigInt),
                         column(u"n"_s, ColumnType::Numeric),
                         column(u"b"_s, ColumnType::Boolean),
                         column(u"d"_s, ColumnType::Date),
                         column(u"ts"_s, ColumnType::Timestamptz),
                         column(u"t"_s, ColumnType::Text),
                         column(u"j"_s, ColumnType::Json),
                         column(u"made"_s, ColumnType::Timestamptz, false, DefaultKind::Now)};
        kinds.primaryKey = {u"id"_s};

        TableDef limited;
        limited.name = u"limited"_s;
        // The limit is set after the call because column() has no parameter for it. textLimits
        // picks its values around this 5, and the expected error message repeats the number.
        ColumnDef code = column(u"code"_s, ColumnType::Text);
        code.maxLength = 5;
        limited.columns = {column(u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity), code};
        limited.primaryKey = {u"id"_s};
        return Schema{1, {notes, kinds, limited}};
    }

    // The order is part of the data: a body at index i becomes the note with id i + 1, and "plain"
    // at index 14 is written out as id 15 further down, so new bodies belong at the end. Many
    // entries sit beside a near twin that a mishandled character would also match, such as
    // "snake_case name" (3) and "snakeXcase name" (4) for an underscore taken as a wildcard.
    static const QStringList& noteBodies() {
        static const QStringList bodies = {u"100% cotton"_s,
                                           u"100 percent"_s,
                                           u"snake_case name"_s,
                                           u"snakeXcase name"_s,
                                           u"it's here"_s,
                                           u"its here"_s,
                                           u"say \"hi\""_s,
                                           u"say hi"_s,
                                           u"a,b"_s,
                                           u"a b"_s,
                                           u"(x)"_s,
                                           u"x"_s,
                                           u"back\\slash"_s,
                                           u"backslash"_s,
                                           u"plain"_s,
                                           u"Çağrı"_s,
                                           u"ÇAĞRI"_s,
                                           u"x),body.eq.plain"_s};
        return bodies;
    }

    // Puts a backslash before each percent sign, underscore and backslash, so 100% becomes 100\%
    // and matches only itself. The backslash has to be in the list too: left alone, the one in k\s
    // would escape the s and the pattern would look for "ks".
    static QString escapeLike(const QString& text) {
        QString out;
        for (QChar c : text) {
            if (c == u'%' || c == u'_' || c == u'\\')
                out += u'\\';
            out += c;
        }
        return out;
    }

    // Sorts the ids so that a comparison does not depend on the order in which rows come back.
    // Data that is null or not an array gives an empty list, and a row without an id counts as 0.
    static QList<qint64> ids(const QJsonValue& rows) {
        QList<qint64> out;
        for (const QJsonValue& row : rows.toArray())
            out << row.toObject().value(u"id"_s).toInteger();
        std::sort(out.begin(), out.end());
        return out;
    }

    // A QJsonDocument holds an array or an object at its top, not a bare scalar, so the value is
    // wrapped in an array and the two brackets are cut off again: 12 is written as [12] and
    // returned as 12. Text keeps its quotes, which tells "7.5" from 7.5.
    static QString compact(const QJsonValue& value) {
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(text.mid(1, text.size() - 2));
    }

    // Returns the code of the BackendError the query raises, or an empty string when it succeeds.
    // An exception of another type passes through and is not mistaken for an expected failure.
    static QString errorOf(const QueryBuilder& builder) {
        try {
            TestStore::run(builder);
        } catch (const BackendError& error) {
            return error.code();
        }
        return {};
    }

    // Shared by several cases. Its notes must stay as initTestCase loads them, since expected ids
    // are positions in noteBodies. Its kinds table grows as cases insert into it, so nothing may
    // count on fixed ids or row counts there.
    std::unique_ptr<TestStore> m_own;
    // Holds the fixture rows for cases that read them or expect their writes to be refused. Cases
    // whose writes succeed load the fixture into a store of their own.
    std::unique_ptr<TestStore> m_cases;

private slots:
    // QTest calls this once before the other test functions and runs none of them if it fails. The
    // offset expected below is 5 * 3600 + 1800 = 19800 seconds, or +05:30, so a zone that did not
    // take effect stops the run here instead of showing up as wrong timestamps later.
    void initTestCase() {
        // main() set the zone before anything read the time.
        QCOMPARE(QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime).offsetFromUtc(), 5 * 3600 + 1800);
        m_own = std::make_unique<TestStore>(ownSchema());
        QJsonArray notes;
        // All bodies go into one insert in list order, which is what gives them ids 1 to 18.
        for (const QString& body : noteBodies())
            notes.append(QJsonObject{{u"body"_s, body}});
        TestStore::run(m_own->from(u"notes"_s).insert(notes));

        // The fixture object holds the schema as well as the rows. The store must be built from
        // the schema before loadRows has tables to fill.
        const QJsonObject fixture = CaseFile::document().value(u"fixture"_s).toObject();
        m_cases = std::make_unique<TestStore>(CaseFile::schema(fixture));
        CaseFile::loadRows(*m_cases, fixture);
    }

    void cleanupTestCase() {
        m_own.reset();
        m_cases.reset();
    }

    // ---- user text in patterns and `or` terms ---------------------------------------------------

    void userTextStaysText_data() {
        // The text is the only column and also the row's name. What it should find is not listed
        // here: the test works that out from noteBodies, so a new text needs no expected ids, only
        // a name not used before.
        QTest::addColumn<QString>("text");
        for (const QString& text :
             {u"%"_s, u"_"_s, u"'"_s, u"\""_s, u","_s, u"("_s, u")"_s, u"\\"_s, u"100%"_s, u"e_c"_s,
              u"\"hi\""_s, u"a,b"_s, u"(x)"_s, u"k\\s"_s, u"x),body.eq.plain"_s, u"\",body.neq.\""_s,
              u"),or(id.gt.0"_s, u"çağrı"_s, u"ÇAĞ"_s})
            QTest::addRow("%s", qPrintable(text)) << text;
    }

    void userTextStaysText() {
        // Works out the expected ids in C++ and compares them with what like, ilike, eq and in
        // find for the same text. For "e_c" the first list is {3}; an underscore that still worked
        // as a wildcard would add 4.
        QFETCH(QString, text);
        QList<qint64> containing, containingFolded, equal;
        for (qsizetype i = 0; i < noteBodies().size(); ++i) {
            const QString& body = noteBodies().at(i);
            if (body.contains(text))
                containing << i + 1;
            if (body.toLower().contains(text.toLower()))
                containingFolded << i + 1;
            if (body == text)
                equal << i + 1;
        }
        // The text is escaped before the outer percent signs are added. Escaping the joined
        // pattern would turn those two into literal characters as well.
        const QString pattern = u'%' + escapeLike(text) + u'%';

        QCOMPARE(ids(TestStore::run(m_own->from(u"notes"_s).select(u"id"_s).like(u"body"_s, pattern)).data),
                 containing);
        QCOMPARE(ids(TestStore::run(m_own->from(u"notes"_s).select(u"id"_s).ilike(u"body"_s, pattern)).data),
                 containingFolded);

        // Quoted terms: the text can neither add terms nor leak wildcards.
        QList<qint64> either = containingFolded;
        // A row that satisfies both terms comes back once, so an id already in the list is not
        // added again. For "a,b" note 9 contains the text and also equals it, and is expected
        // once.
        for (qint64 id : equal)
            if (!either.contains(id))
                either << id;
        std::sort(either.begin(), either.end());
        // quoteFilterValue keeps commas, parentheses and quotes inside the value. Unquoted, the
        // text x),body.eq.plain would end its own term and add one that finds note 15; quoted, it
        // finds note 18 alone.
        const QString alternatives =
            u"body.ilike."_s + quoteFilterValue(pattern) + u",body.eq."_s + quoteFilterValue(text);
        QCOMPARE(ids(TestStore::run(m_own->from(u"notes"_s).select(u"id"_s).orFilter(alternatives)).data),
                 either);

        // And the same text as an `in` element of an `or` term.
        const QString membership = u"body.in.("_s + quoteFilterValue(text) + u",\"plain\")"_s;
        QList<qint64> listed = equal;
        // 15 is the id of "plain", the fixed second element of the list. Its presence shows that
        // the list is still read past the quoted text, even for a text that equals no note.
        if (!listed.contains(15))
            listed << 15;
        std::sort(listed.begin(), listed.end());
        QCOMPARE(ids(TestStore::run(m_own->from(u"notes"_s).select(u"id"_s).orFilter(membership)).data),
                 listed);
    }

    void badPatternsAndTerms_data() {
        // Each row fills either alternatives or like and leaves the other as a null QString. The
        // test chooses its branch by whether like is null.
        QTest::addColumn<QString>("alternatives");
        QTest::addColumn<QString>("like");
        QTest::addColumn<QString>("code");
        // The pattern ends in a single backslash with nothing left to escape, which PostgreSQL
        // reports as 22025, invalid escape sequence.
        QTest::addRow("like ends with escape") << QString() << u"abc\\"_s << u"22025"_s;
        QTest::addRow("unterminated quote") << u"body.eq.\"abc"_s << QString() << u"PGRST100"_s;
        QTest::addRow("unknown operator") << u"body.match.abc"_s << QString() << u"PGRST100"_s;
        // The parenthesis closes no group. The whole text has to be refused; reading the first
        // term and dropping or accepting the remainder would change which rows the filter selects.
        QTest::addRow("stray parenthesis") << u"body.eq.a),id.eq.1"_s << QString() << u"PGRST100"_s;
        QTest::addRow("missing value dot") << u"body"_s << QString() << u"PGRST100"_s;
        QTest::addRow("empty") << u""_s << QString() << u"PGRST100"_s;
    }

    void badPatternsAndTerms() {
        QFETCH(QString, alternatives);
        QFETCH(QString, like);
        QFETCH(QString, code);
        // The builder methods change the object they are called on, so the filter can be added in
        // a separate statement and its return value ignored.
        QueryBuilder builder = m_own->from(u"notes"_s).select(u"id"_s);
        if (!like.isNull())
            builder.like(u"body"_s, like);
        else
            builder.orFilter(alternatives);
        QCOMPARE(errorOf(builder), code);
    }

    // ---- patterns and long `or` lists at the sizes a hostile request can send ------------------

    // PostgreSQL's LIKE over the tokens of a pattern (code points, '_' any one, '%' any run), by
    // dynamic programming: slow, plainly right, and only run on short texts.
    static bool referenceLike(const QString& text, const QString& pattern) {
        // Character codes from unicode() are never negative, so -1 and -2 cannot collide with one.
        // Each token comes from a single QChar, which is enough for the ASCII patterns and texts
        // this matcher is given.
        QList<int> tokens; // a code point, -1 for '_', -2 for '%'
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            // An escaped character becomes an ordinary token, and ++i steps over it so that it is
            // not read again as a wildcard: a\_ gives the tokens a and a literal underscore. A
            // backslash at the very end would be taken as a literal here, but the caller leaves
            // such patterns to the error check.
            if (c == u'\\' && i + 1 < pattern.size())
                tokens << pattern.at(++i).unicode();
            else
                tokens << (c == u'_' ? -1 : c == u'%' ? -2 : c.unicode());
        }
        // reach[j]: the pattern's first j tokens match the text read so far.
        std::vector<char> reach(size_t(tokens.size()) + 1, 0), next(reach.size(), 0);
        // No tokens match no text. This is the only starting point, and it is what ties the
        // pattern to the beginning of the text.
        reach[0] = 1;
        // Percent signs at the front may stand for nothing, so each of them is already satisfied
        // before the first character. For %%a, entries 0, 1 and 2 start as 1.
        for (qsizetype j = 0; j < tokens.size() && tokens[j] == -2; ++j)
            reach[size_t(j) + 1] = 1;
        for (const QChar c : text) {
            // Clearing next also leaves next[0] at 0: once a character has been read, the empty
            // prefix no longer matches. Without this a pattern could start in the middle of the
            // text.
            std::fill(next.begin(), next.end(), 0);
            for (size_t j = 0; j < size_t(tokens.size()); ++j) {
                const int token = tokens[qsizetype(j)];
                // A percent sign either takes in this character (reach[j + 1]) or stands for
                // nothing after the tokens before it (next[j]). The second case needs next[j] to
                // be final, so j must run upward. For the pattern a% on "ab", reading a sets
                // entries 1 and 2, then reading b keeps entry 2 through reach, and the text
                // matches.
                if (token == -2)
                    next[j + 1] = next[j + 1] || reach[j + 1] || next[j];
                else if (reach[j] && (token == -1 || token == c.unicode()))
                    next[j + 1] = 1;
            }
            reach.swap(next);
        }
        // The last entry covers the whole pattern against the whole text, so a match that stops
        // short of the end does not count. An empty pattern matches only an empty text.
        return reach.back() != 0;
    }

    // Every pattern of up to four tokens over "ab_%\" against every text of up to six "a"/"b", and
    // segments longer than one 64-bit word against texts of a few hundred characters.
    void likeMatchesAsPostgres() {
        // A store of its own, so that the row at index i of the insert has id i + 1. The expected
        // ids below are built on that.
        TestStore store(ownSchema());
        QStringList texts{QString()};
        for (int length = 1; length <= 6; ++length)
            for (int bits = 0; bits < (1 << length); ++bits) {
                // The low bits of the number spell the text, 1 for b and 0 for a, starting with
                // the lowest: length 3 with bits 1 gives "baa". Together with the empty string
                // this makes 1 + 2 + 4 + ... + 64 = 127 texts.
                QString text;
                for (int k = 0; k < length; ++k)
                    text += (bits >> k) & 1 ? u'b' : u'a';
                texts << text;
            }
        QStringList patterns{QString()};
        QStringList shorter{QString()};
        // Each round appends each of the five characters to each pattern of the previous length,
        // so shorter must hold just that last length. The totals are 1 + 5 + 25 + 125 + 625 = 781
        // patterns.
        for (int length = 1; length <= 4; ++length) {
            QStringList longer;
            for (const QString& start : std::as_const(shorter))
                for (const QChar c : u"ab_%\\"_s)
                    longer << start + c;
            patterns << longer;
            shorter = longer;
        }
        // Long segments with wildcards, over texts that nearly match them in many places.
        QRandomGenerator random(20260305);
        // The alphabet "aab" lists a twice, so a turns up about twice as often as b and long
        // stretches look alike. The generator has a fixed seed and is captured by reference, so
        // each run builds the same data, but adding or moving a call changes everything drawn
        // after it.
        auto word = [&](int length, QStringView alphabet) {
            QString out;
            for (int k = 0; k < length; ++k)
                out += alphabet.at(random.bounded(int(alphabet.size())));
            return out;
        };
        QStringList longTexts;
        for (int i = 0; i < 12; ++i)
            longTexts << word(300, u"aab");
        for (int i = 0; i < 40; ++i) {
            // The twelve texts are used in turn. A piece starts at 0 to 99 and is 70 to 149
            // characters long, so it ends by position 248, inside the 300, and is always longer
            // than 64 characters.
            const QString& source = longTexts.at(i % longTexts.size());
            // A piece of a text with some characters turned into '_', so that some patterns match.
            QString piece = source.mid(random.bounded(100), 70 + random.bounded(80));
            // Positions may repeat, so a piece gets at most 20 underscores. Each still matches the
            // character it replaced, so the piece goes on matching its source text.
            for (int k = 0; k < 20; ++k)
                piece[random.bounded(int(piece.size()))] = u'_';
            // In every third piece one position is forced to b, which can spoil the match at a
            // single place. It changes nothing where a b already stood, so the expected result is
            // left to the reference matcher.
            if (i % 3 == 0)
                piece[random.bounded(int(piece.size()))] = u'b';
            // Each piece gives two patterns, one unbroken and one with a percent sign after 65
            // characters. The first part of the split is still one character longer than a 64-bit
            // word.
            patterns << u'%' + piece + u'%' << u'%' + piece.left(65) + u'%' + piece.mid(65) + u'%';
        }
        QJsonArray rows;
        for (const QString& text : std::as_const(texts) + longTexts)
            rows.append(QJsonObject{{u"body"_s, text}});
        TestStore::run(store.from(u"notes"_s).insert(rows));

        for (const QString& pattern : std::as_const(patterns)) {
            bool endsWithEscape = false;
            // Skips the character after each backslash, so only an unpaired backslash at the end
            // sets the flag. For two backslashes i moves to 1 while the size is 2, and the pattern
            // is valid; for a single one i reaches the size, and it is not.
            for (qsizetype i = 0; i < pattern.size(); ++i)
                if (pattern.at(i) == u'\\')
                    endsWithEscape = ++i == pattern.size();
            if (endsWithEscape) {
                QCOMPARE(errorOf(store.from(u"notes"_s).select(u"id"_s).like(u"body"_s, pattern)),
                         u"22025"_s);
                continue;
            }
            QList<qint64> expected;
            // The short texts were appended before the long ones and inserted in that order, so
            // index i stands for id i + 1 in both groups.
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (referenceLike(rows.at(i)[u"body"_s].toString(), pattern))
                    expected << i + 1;
            const QJsonValue found =
                TestStore::run(store.from(u"notes"_s).select(u"id"_s).like(u"body"_s, pattern)).data;
            // One test function goes through hundreds of patterns, so the pattern is the failure
            // message; without it a mismatch could not be traced to its input.
            QVERIFY2(ids(found) == expected, qPrintable(pattern));
        }
    }

    // Patterns that made the matcher backtrack over the whole value for every character of it; each
    // still gives the right answer (a quadratic matcher takes minutes here).
    void longPatternsOverALongValue_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("folded");
        QTest::addColumn<bool>("matches");
        // The value searched later begins with 1 << 20 letters a, so these 1999 fit at a great
        // many positions but are followed by b at only one of them.
        const QString run = QString(1999, u'a');
        QString pairs, percents;
        // 999 pairs make 1998 characters in which every second one is a wildcard, so a plain
        // substring search cannot find the piece.
        for (int i = 0; i < 999; ++i)
            pairs += u"a_"_s;
        for (int i = 0; i < 1000; ++i)
            percents += u"%a"_s;
        QTest::addRow("long run before the end") << u'%' + run + u"b%"_s << false << true;
        QTest::addRow("long run never followed") << u'%' + run + u"c%"_s << false << false;
        // The pattern is upper case and the value lower case, so this row matches only through the
        // folding of ilike.
        QTest::addRow("long run folded") << u'%' + run.toUpper() + u"B%"_s << true << true;
        QTest::addRow("underscores between") << u'%' + pairs + u"b%"_s << false << true;
        QTest::addRow("underscores never followed") << u'%' + pairs + u"c%"_s << false << false;
        QTest::addRow("many percent signs") << percents + u"%b%"_s << false << true;
        QTest::addRow("many percent signs never followed") << percents + u"%c%"_s << false << false;
        // With no percent sign at either end, the first a and the last z must be the first and
        // last characters of the value. The next row starts with b, which the value does not, so
        // it must be refused however much of the remainder fits.
        QTest::addRow("anchored at both ends") << u'a' + percents + u"%b%z"_s << false << true;
        QTest::addRow("anchored start missing") << u'b' + percents + u"%z"_s << false << false;
    }

    void longPatternsOverALongValue() {
        QFETCH(QString, pattern);
        QFETCH(bool, folded);
        QFETCH(bool, matches);
        TestStore store(ownSchema());
        // About a megabyte: a run of "a", one "b", then "yz".
        const QString value = QString(1 << 20, u'a') + u"byz"_s;
        // The second note is too short for any of the patterns. It shows that the filter really
        // selects, since the expected result is note 1 or nothing.
        TestStore::run(
            store.from(u"notes"_s)
                .insert(QJsonArray{QJsonObject{{u"body"_s, value}}, QJsonObject{{u"body"_s, u"short"_s}}}));
        QueryBuilder builder = store.from(u"notes"_s).select(u"id"_s);
        if (folded)
            builder.ilike(u"body"_s, pattern);
        else
            builder.like(u"body"_s, pattern);
        QCOMPARE(ids(TestStore::run(builder).data), matches ? QList<qint64>{1} : QList<qint64>{});
    }

    // Thousands of alternatives, as a screen's "any of these" filter builds them, give their rows
    // instead of SQLite's "Expression tree is too large".
    void longAlternatives_data() {
        QTest::addColumn<QString>("alternatives");
        QTest::addColumn<QList<qint64>>("expected");
        // The terms name ids 1 to 2000 of the 2500 rows the test inserts. The list called first is
        // what the positive forms should find, and rest is what the negated ones leave, 2001 to
        // 2500.
        QStringList equal, notEqual, mixed;
        QList<qint64> first, rest;
        for (qint64 id = 1; id <= 2000; ++id) {
            equal << u"id.eq."_s + QString::number(id);
            notEqual << u"id.neq."_s + QString::number(id);
            // Odd ids are sought through the body and even ones through a list with one element,
            // so neighbouring terms differ in column and operator. The bodies must therefore keep
            // the form "note N" with N equal to the id.
            mixed << (id % 2 ? QString(u"body.eq.note "_s + QString::number(id))
                             : QString(u"id.in.("_s + QString::number(id) + u')'));
            first << id;
        }
        for (qint64 id = 2001; id <= 2500; ++id)
            rest << id;
        QTest::addRow("or of equals") << equal.join(u',') << first;
        QTest::addRow("or of values and lists") << mixed.join(u',') << first;
        QTest::addRow("and of not equals") << u"and("_s + notEqual.join(u',') + u')' << rest;
        // Refusing a row when any of the equals holds is the same as requiring every not-equals,
        // so this row expects the same ids as the one above it.
        QTest::addRow("not or of equals") << u"not.or("_s + equal.join(u',') + u')' << rest;
        // The first group gives ids 1 to 1000. The second combines id.gt.1000 with the equals for
        // 1001 to 2000, so the two together give the 2000 ids again.
        QTest::addRow("nested groups") << u"or("_s + equal.mid(0, 1000).join(u',') +
                                              u"),and(id.gt.1000,or("_s + equal.mid(1000).join(u',') + u"))"_s
                                       << first;
    }

    void longAlternatives() {
        QFETCH(QString, alternatives);
        QFETCH(QList<qint64>, expected);
        TestStore store(ownSchema());
        QJsonArray rows;
        // In a fresh store the ids count up from 1 with the loop, so the row with id 7 has the
        // body "note 7".
        for (int id = 1; id <= 2500; ++id)
            rows.append(QJsonObject{{u"body"_s, QString(u"note "_s + QString::number(id))}});
        TestStore::run(store.from(u"notes"_s).insert(rows));
        QCOMPARE(ids(TestStore::run(store.from(u"notes"_s).select(u"id"_s).orFilter(alternatives)).data),
                 expected);
    }

    // ---- names come from the schema only --------------------------------------------------------

    void unknownNamesRejected_data() {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QString>("code");
        // These builders have no store behind them. Only the Query they assemble is used, and the
        // test hands it to the executor itself.
        auto from = [](const QString& table) { return QueryBuilder(nullptr, table); };
        // A quote, a complete FROM clause and a comment marker in one name. It has to be looked up
        // as a single column name and refused with 42703, like any other name the table does not
        // have.
        const QString dangerous = u"name\" FROM users; --"_s;
        QTest::addRow("table") << from(u"nope"_s).select(u"*"_s).query() << u"42P01"_s;
        QTest::addRow("table of an insert")
            << from(u"nope"_s).insert(QJsonObject{{u"a"_s, 1}}).query() << u"42P01"_s;
        QTest::addRow("select column") << from(u"products"_s).select(u"id, nope"_s).query() << u"42703"_s;
        QTest::addRow("select injection") << from(u"products"_s).select(dangerous).query() << u"42703"_s;
        QTest::addRow("embed column")
            << from(u"products"_s).select(u"id, categories(nope)"_s).query() << u"42703"_s;
        QTest::addRow("embed relation")
            << from(u"products"_s).select(u"id, nope(name)"_s).query() << u"PGRST200"_s;
        // An embed follows a reference from a row to its parent, as products do to categories.
        // Asking in the other direction finds no relation and gives PGRST200.
        QTest::addRow("embed of a child table")
            << from(u"categories"_s).select(u"id, products(name)"_s).query() << u"PGRST200"_s;
        QTest::addRow("filter column")
            << from(u"products"_s).select(u"id"_s).eq(u"nope"_s, 1).query() << u"42703"_s;
        QTest::addRow("filter injection")
            << from(u"products"_s).select(u"id"_s).eq(dangerous, 1).query() << u"42703"_s;
        // The part before the dot names the embed and the part after it is checked against the
        // embedded table's columns, so an unknown one gives the same 42703 as a column of the main
        // table.
        QTest::addRow("embedded filter column")
            << from(u"products"_s).select(u"id, categories(name)"_s).eq(u"categories.nope"_s, 1).query()
            << u"42703"_s;
        // The path is refused because the select does not embed that relation, which is a
        // different error from an unknown column.
        QTest::addRow("filter on a relation not embedded")
            << from(u"products"_s).select(u"id"_s).eq(u"suppliers.name"_s, u"x"_s).query() << u"PGRST108"_s;
        QTest::addRow("or column")
            << from(u"products"_s).select(u"id"_s).orFilter(u"nope.eq.1,id.eq.2"_s).query() << u"42703"_s;
        QTest::addRow("order column")
            << from(u"products"_s).select(u"id"_s).order(u"nope"_s).query() << u"42703"_s;
        QTest::addRow("insert body column")
            << from(u"categories"_s)
                   .insert(QJsonObject{{u"user_id"_s, u"u"_s}, {u"name"_s, u"n"_s}, {u"nope"_s, 1}})
                   .query()
            << u"42703"_s;
        QTest::addRow("update body column")
            << from(u"products"_s).update(QJsonObject{{u"nope"_s, 1}}).eq(u"id"_s, 1).query() << u"42703"_s;
        // "nope" is no column at all, hence 42703. The row after this one uses "name", which does
        // exist but is not a unique key by itself, so an upsert cannot match rows on it and gets
        // 42P10.
        QTest::addRow("upsert conflict column")
            << from(u"workspaces"_s)
                   .upsert(QJsonObject{{u"user_id"_s, u"user-1"_s}, {u"type"_s, u"x"_s}, {u"name"_s, u"n"_s}},
                           u"nope"_s)
                   .query()
            << u"42703"_s;
        QTest::addRow("upsert conflict not a key")
            << from(u"workspaces"_s)
                   .upsert(QJsonObject{{u"user_id"_s, u"user-1"_s}, {u"type"_s, u"x"_s}, {u"name"_s, u"n"_s}},
                           u"name"_s)
                   .query()
            << u"42P10"_s;
        QTest::addRow("delete filter column")
            << from(u"products"_s).remove().eq(u"nope"_s, 1).query() << u"42703"_s;
    }

    void unknownNamesRejected() {
        QFETCH(Query, query);
        QFETCH(QString, code);
        // The data rows carry finished Query objects, so the executor is called directly on the
        // store's connection. The error is caught inside the callback and only its code handed
        // back, with an empty string meaning that the query went through.
        const QString got = m_cases->store().runBlocking([&](StoreConnection& connection) {
            try {
                QueryExecutor::execute(connection, query, Caller::service());
            } catch (const BackendError& error) {
                return error.code();
            }
            return QString();
        });
        QCOMPARE(got, code);
        // Nothing was changed on the way.
        const QueryResult count = TestStore::run(m_cases->from(u"products"_s).select(u"id"_s).countExact());
        // The fixture has 20 products. The data rows include inserts, an update and a delete, and
        // this count shows that none of the refused ones added or removed a product. The count is
        // present because countExact asked for it.
        QCOMPARE(*count.count, 20);
    }

    // ---- typed values ---------------------------------------------------------------------------

    void typedValues_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<QString>("stored"); // compact JSON, or the error code
        QTest::addRow("integer") << u"i"_s << QJsonValue(12) << u"12"_s;
        QTest::addRow("integer from decimal text") << u"i"_s << QJsonValue(u"12"_s) << u"12"_s;
        QTest::addRow("integer from padded text") << u"i"_s << QJsonValue(u" -7 "_s) << u"-7"_s;
        QTest::addRow("integer from 12.0") << u"i"_s << QJsonValue(12.0) << u"12"_s;
        // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. It is
        // sent and compared as text, so a detour through a double would show up as a last digit of
        // 2.
        QTest::addRow("bigint beyond doubles")
            << u"big"_s << QJsonValue(u"9007199254740993"_s) << u"9007199254740993"_s;
        // A fraction is refused, not rounded, whether it arrives as a number or as text, while
        // 12.0 above counts as the whole number 12.
        QTest::addRow("integer from 12.5") << u"i"_s << QJsonValue(12.5) << u"22P02"_s;
        QTest::addRow("integer from fraction text") << u"i"_s << QJsonValue(u"12.5"_s) << u"22P02"_s;
        QTest::addRow("integer from words") << u"i"_s << QJsonValue(u"twelve"_s) << u"22P02"_s;
        QTest::addRow("integer from empty text") << u"i"_s << QJsonValue(u""_s) << u"22P02"_s;
        QTest::addRow("integer from a boolean") << u"i"_s << QJsonValue(true) << u"22P02"_s;
        // Above the 32-bit limit of 2147483647. The text is a well-formed number, so the code is
        // 22003, out of range, and not 22P02.
        QTest::addRow("integer too large") << u"i"_s << QJsonValue(u"3000000000"_s) << u"22003"_s;
        QTest::addRow("bigint from NaN") << u"big"_s << QJsonValue(qQNaN()) << u"22P02"_s;
        QTest::addRow("bigint from infinity") << u"big"_s << QJsonValue(qInf()) << u"22P02"_s;
        QTest::addRow("integer from minus infinity") << u"i"_s << QJsonValue(-qInf()) << u"22P02"_s;
        QTest::addRow("numeric") << u"n"_s << QJsonValue(14.5) << u"14.5"_s;
        QTest::addRow("numeric from text") << u"n"_s << QJsonValue(u"14.50"_s) << u"14.5"_s;
        QTest::addRow("numeric from exponent") << u"n"_s << QJsonValue(u"1e3"_s) << u"1000"_s;
        QTest::addRow("numeric from words") << u"n"_s << QJsonValue(u"abc"_s) << u"22P02"_s;
        QTest::addRow("numeric with a comma") << u"n"_s << QJsonValue(u"1,5"_s) << u"22P02"_s;
        // Common number parsers accept "nan" and "inf", so the numeric column has to refuse these
        // words explicitly. JSON has no way to write either value back.
        QTest::addRow("numeric nan") << u"n"_s << QJsonValue(u"nan"_s) << u"22P02"_s;
        QTest::addRow("numeric inf") << u"n"_s << QJsonValue(u"inf"_s) << u"22P02"_s;
        QTest::addRow("boolean") << u"b"_s << QJsonValue(true) << u"true"_s;
        QTest::addRow("boolean from text") << u"b"_s << QJsonValue(u"false"_s) << u"false"_s;
        QTest::addRow("boolean from words") << u"b"_s << QJsonValue(u"maybe"_s) << u"22P02"_s;
        QTest::addRow("date") << u"d"_s << QJsonValue(u"2026-03-05"_s) << u"\"2026-03-05\""_s;
        QTest::addRow("date that does not exist") << u"d"_s << QJsonValue(u"2026-02-30"_s) << u"22007"_s;
        // Stored and returned in UTC: 12:30 at +02:00 is 10:30.
        QTest::addRow("timestamp with offset")
            << u"ts"_s << QJsonValue(u"2026-03-05T12:30:00+02:00"_s) << u"\"2026-03-05T10:30:00+00:00\""_s;
        QTest::addRow("timestamp fraction trimmed")
            << u"ts"_s << QJsonValue(u"2026-03-05T10:30:00.120Z"_s) << u"\"2026-03-05T10:30:00.12+00:00\""_s;
        QTest::addRow("timestamp microseconds") << u"ts"_s << QJsonValue(u"2026-03-05T10:30:00.000001Z"_s)
                                                << u"\"2026-03-05T10:30:00.000001+00:00\""_s;
        // Seven digits are one more than microseconds hold, so .1234567 rounds up to .123457.
        // Cutting the digit off would give .123456.
        QTest::addRow("timestamp rounded to microseconds")
            << u"ts"_s << QJsonValue(u"2026-03-05T10:30:00.1234567Z"_s)
            << u"\"2026-03-05T10:30:00.123457+00:00\""_s;
        // Half a second before the start of 1970 is a negative time. Splitting it into seconds and
        // fraction by rounding toward zero would land in the wrong second.
        QTest::addRow("timestamp before 1970")
            << u"ts"_s << QJsonValue(u"1969-12-31T23:59:59.5Z"_s) << u"\"1969-12-31T23:59:59.5+00:00\""_s;
        // Without an offset the time is read in the zone set by main, so 10:00 less 5:30 is 04:30
        // in UTC. The next row is midnight less 5:30, which falls on the day before.
        QTest::addRow("timestamp without offset is local")
            << u"ts"_s << QJsonValue(u"2026-03-05T10:00:00"_s) << u"\"2026-03-05T04:30:00+00:00\""_s;
        QTest::addRow("date alone is local midnight")
            << u"ts"_s << QJsonValue(u"2026-03-05"_s) << u"\"2026-03-04T18:30:00+00:00\""_s;
        QTest::addRow("timestamp from words") << u"ts"_s << QJsonValue(u"yesterday"_s) << u"22007"_s;
        // The date is valid as written, but 15 hours later it is already 1 January 10000 in UTC,
        // so the range check has to come after the conversion. The next row does the same at the
        // other end: 00:30 at +01:00 lies before year 1.
        QTest::addRow("timestamp past year 9999 in UTC")
            << u"ts"_s << QJsonValue(u"9999-12-31T23:59:59-15:00"_s) << u"22008"_s;
        QTest::addRow("timestamp before year 1 in UTC")
            << u"ts"_s << QJsonValue(u"0001-01-01T00:30:00+01:00"_s) << u"22008"_s;
        QTest::addRow("timestamp at the last instant")
            << u"ts"_s << QJsonValue(u"9999-12-31T23:59:59.999999Z"_s)
            << u"\"9999-12-31T23:59:59.999999+00:00\""_s;
        QTest::addRow("text from a number") << u"t"_s << QJsonValue(7.5) << u"\"7.5\""_s;
        QTest::addRow("json object") << u"j"_s << QJsonValue(QJsonObject{{u"a"_s, QJsonArray{1, u"x"_s}}})
                                     << u"{\"a\":[1,\"x\"]}"_s;
        QTest::addRow("json text") << u"j"_s << QJsonValue(u"plain"_s) << u"\"plain\""_s;
    }

    // A refused value is quoted as it was sent: NaN is "nan", never the smallest qint64.
    void nonFiniteValuesAreQuotedAsSent() {
        // Both a whole-number and a numeric column are tried, since each turns NaN away in its own
        // conversion.
        for (const QString& column : {u"big"_s, u"n"_s}) {
            try {
                TestStore::run(m_own->from(u"kinds"_s).insert(QJsonObject{{column, qQNaN()}}));
                // Reached only if the insert raised no error. QFAIL records the failure and leaves
                // the test function.
                QFAIL("NaN was stored");
            } catch (const BackendError& error) {
                QVERIFY2(error.message().contains(u"\"nan\""_s), qPrintable(error.message()));
                // 9223372036854775808 is 2 to the power 63, the size of the smallest qint64, and a
                // typical result of casting NaN to an integer. Finding it in the message would
                // mean the value was cast before it was quoted.
                QVERIFY2(!error.message().contains(u"9223372036854775808"_s), qPrintable(error.message()));
            }
        }
    }

    // An error quotes only the start of a huge input.
    void errorsQuoteAtMostAFewHundredCharacters() {
        const QString huge = QString(1 << 20, u'x');
        // The same megabyte of text comes in once as a column name in a select and once as a value
        // for an integer column, since the two are refused at different points.
        for (const QueryBuilder& builder : {m_own->from(u"kinds"_s).select(huge),
                                            m_own->from(u"kinds"_s).insert(QJsonObject{{u"i"_s, huge}})}) {
            try {
                TestStore::run(builder);
                QFAIL("the huge input was taken");
            } catch (const BackendError& error) {
                // The failure message is cut to 100 characters as well, so a broken limit does not
                // print the whole input.
                QVERIFY2(error.message().size() < 1000, qPrintable(error.message().left(100)));
                QVERIFY(error.details().size() < 1000);
                QVERIFY(QString::fromUtf8(error.what()).size() < 1000);
            }
        }
    }

    // A range to the end of qint64 reads every row instead of wrapping around to none.
    void rangeToTheLastQint64ReadsEverything() {
        // Guarantees at least three rows. The table may already hold more from other cases, so the
        // checks compare two counts with each other and not with a fixed number.
        for (int i = 0; i < 3; ++i)
            TestStore::run(m_own->from(u"kinds"_s).insert(QJsonObject{{u"i"_s, i}}));
        const QueryResult all = TestStore::run(m_own->from(u"kinds"_s).select(u"id"_s));
        // Both ends of a range are included, so 0 to the largest qint64 spans one row more than a
        // qint64 can count. Computing last - first + 1 directly would overflow.
        const QueryResult ranged = TestStore::run(
            m_own->from(u"kinds"_s).select(u"id"_s).range(0, std::numeric_limits<qint64>::max()));
        QCOMPARE(ranged.data.toArray().size(), all.data.toArray().size());
        QVERIFY(all.data.toArray().size() >= 3);
        // Starting at 1 makes the width exactly the largest qint64. One row less must come back,
        // which shows that the start still counts when the end is this large.
        const QueryResult fromOne = TestStore::run(
            m_own->from(u"kinds"_s).select(u"id"_s).range(1, std::numeric_limits<qint64>::max()));
        QCOMPARE(fromOne.data.toArray().size(), all.data.toArray().size() - 1);
    }

    void typedValues() {
        QFETCH(QString, column);
        QFETCH(QJsonValue, input);
        QFETCH(QString, stored);
        // The stored column holds either JSON or an error code, told apart by shape: five
        // characters that begin with 22. A data row whose stored JSON looked like that, such as
        // 22000, would be taken for an error, so such values have to be avoided.
        const bool fails = !stored.isEmpty() &&
                           (stored.at(0).isDigit() && stored.size() == 5 && (stored.startsWith(u"22"_s)));
        // single makes the returned data one object instead of an array, so the column can be read
        // from it directly.
        QueryBuilder insert =
            m_own->from(u"kinds"_s).insert(QJsonObject{{column, input}}).select(u"*"_s).single();
        if (fails) {
            QCOMPARE(errorOf(insert), stored);
            // The same value as a filter bound fails the same way, never a silent 0.
            QCOMPARE(errorOf(m_own->from(u"kinds"_s).select(u"id"_s).gte(column, input)), stored);
            return;
        }
        const QJsonObject row = TestStore::run(insert).data.toObject();
        QCOMPARE(compact(row.value(column)), stored);
        // The insert never sends this column, so its Now default must have filled it, and it comes
        // back in UTC like the other timestamps.
        QVERIFY(row.value(u"made"_s).toString().endsWith(u"+00:00"_s));
        // The value finds its row again through a filter of the same text.
        const QueryResult found = TestStore::run(
            m_own->from(u"kinds"_s).select(u"id"_s).eq(u"id"_s, row.value(u"id"_s)).eq(column, input));
        // The filter uses the input as it was sent, so " -7 " has to convert to -7 once more to
        // find the row. The id is part of the filter because several data rows store the same
        // value, 12 for example, in this shared table.
        QCOMPARE(ids(found.data), QList<qint64>{row.value(u"id"_s).toInteger()});
    }

    // Text is held to its column's limit as a varchar(n) holds it: characters are code points,
    // spaces past the limit are cut off, anything else there is 22001. Every way of writing checks.
    void textLimits_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // or the error code
        // Each of these five characters takes two UTF-16 units, so the string has 10 QChars but 5
        // code points and just fits. A limit measured with QString::size would refuse it.
        const QString smiles = u"😀😀😀😀😀"_s;
        for (const QString& method : {u"insert"_s, u"update"_s, u"upsert"_s}) {
            // Named so that its bytes stay alive while addRow formats the row names from them.
            const QByteArray m = method.toUtf8();
            QTest::addRow("%s at the limit", m.constData()) << method << u"abcde"_s << u"abcde"_s;
            QTest::addRow("%s one past", m.constData()) << method << u"abcdef"_s << u"22001"_s;
            QTest::addRow("%s far past", m.constData()) << method << QString(1 << 20, u'x') << u"22001"_s;
            QTest::addRow("%s surrogate pairs", m.constData()) << method << smiles << smiles;
            QTest::addRow("%s one pair past", m.constData()) << method << smiles + u"😀"_s << u"22001"_s;
            // Eight characters of which the last three are spaces past the limit, so they are cut
            // and "abc" with two spaces is stored. In the next row the characters past the limit
            // include an x, so the value is refused although its first five would fit.
            QTest::addRow("%s spaces past", m.constData()) << method << u"abc     "_s << u"abc  "_s;
            QTest::addRow("%s text after spaces", m.constData()) << method << u"abcde  x"_s << u"22001"_s;
        }
    }

    void textLimits() {
        QFETCH(QString, method);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TestStore store(ownSchema());
        // This becomes row 1, the target of the update and the upsert. After a refused write it
        // must still read "old" and be the only row.
        TestStore::run(store.from(u"limited"_s).insert(QJsonObject{{u"code"_s, u"old"_s}}));
        QueryBuilder write = store.from(u"limited"_s);
        // The insert adds a second row. The update picks row 1 by its filter, and the upsert names
        // id 1 in its body and so meets the existing row instead of adding one.
        if (method == u"insert"_s)
            write.insert(QJsonObject{{u"code"_s, value}});
        else if (method == u"update"_s)
            write.update(QJsonObject{{u"code"_s, value}}).eq(u"id"_s, 1);
        else
            write.upsert(QJsonObject{{u"id"_s, 1}, {u"code"_s, value}});
        // Asks each kind of write to return its row, so the stored text can be read from the
        // answer without a second query.
        write.select(u"code"_s).single();
        if (stored == u"22001"_s) {
            try {
                TestStore::run(write);
                QFAIL("the long value was stored");
            } catch (const BackendError& error) {
                QCOMPARE(error.code(), stored);
                QCOMPARE(error.message(), u"value too long for type character varying(5)"_s);
            }
            // Nothing changed.
            QCOMPARE(compact(TestStore::run(store.from(u"limited"_s).select(u"code"_s).order(u"id"_s)).data),
                     u"[{\"code\":\"old\"}]"_s);
            return;
        }
        QCOMPARE(TestStore::run(write).data.toObject().value(u"code"_s).toString(), stored);
        // Filter values are not limited: a long one finds nothing, as on the hosted service.
        QCOMPARE(ids(TestStore::run(
                         store.from(u"limited"_s).select(u"id"_s).eq(u"code"_s, QString(value + u"x"_s)))
                         .data),
                 QList<qint64>{});
    }

    // The application's own columns: a note is held to 20,000 characters, a name to 500.
    void appTextLimits() {
        // Built on the application's own schema, so this case fails when a limit there changes.
        // The numbers in the test have to change with it.
        TestStore store(appSchema());
        const QString user = u"a6e1c5d2-0000-4000-8000-000000000001"_s;
        TestStore::run(store.from(u"workspaces"_s)
                           .insert(QJsonObject{
                               {u"user_id"_s, user}, {u"name"_s, u"Home"_s}, {u"type"_s, u"personal"_s}}));
        // Builds the insert without running it. workspace_id is 1 because the workspace above is
        // the first row of a fresh store; the other fields are the same each time, and only the
        // column under test varies.
        auto record = [&](const QString& column, const QString& value) {
            return store.from(u"records"_s)
                .insert(QJsonObject{{u"user_id"_s, user},
                                    {u"workspace_id"_s, 1},
                                    {u"type"_s, u"sale"_s},
                                    {u"amount"_s, 1},
                                    {column, value}});
        };
        // Exactly at the limit, so both of these are accepted. The loop below goes one character
        // past each limit, and for the note also to 50 << 20 = 52,428,800 characters.
        TestStore::run(record(u"note"_s, QString(20'000, u'n')));
        TestStore::run(record(u"item_name"_s, QString(500, u'n')));
        for (const auto& [column, value, limit] : {std::tuple{u"note"_s, QString(20'001, u'n'), 20'000},
                                                   std::tuple{u"note"_s, QString(50 << 20, u'n'), 20'000},
                                                   std::tuple{u"item_name"_s, QString(501, u'n'), 500}}) {
            try {
                TestStore::run(record(column, value));
                QFAIL("the long value was stored");
            } catch (const BackendError& error) {
                QCOMPARE(error.code(), u"22001"_s);
                QCOMPARE(error.message(),
                         u"value too long for type character varying("_s + QString::number(limit) + u')');
            }
        }
        // Only the two records at the limit are left; the three refused inserts added nothing.
        QCOMPARE(*TestStore::run(store.from(u"records"_s).select(u"id"_s).countExact()).count, 2);
    }

    void localTimeBounds_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QList<qint64>>("expected"); // ids of the rows below
        // Rows: 1 at 18:29:59Z and 2 at 18:30:00Z on 2026-03-04, i.e. just before and at local midnight.
        QTest::addRow("gte date alone") << u"gte"_s << u"2026-03-05"_s << QList<qint64>{2};
        // Local midnight is 18:30:00Z on the day before, exactly the time of row 2. Together with
        // the gte row this shows that the bound itself belongs to gte and not to lt.
        QTest::addRow("lt local midnight") << u"lt"_s << u"2026-03-05T00:00:00"_s << QList<qint64>{1};
        // The Z makes the bound midnight in UTC, five and a half hours later than local midnight,
        // so both rows lie before it.
        QTest::addRow("lt utc midnight") << u"lt"_s << u"2026-03-05T00:00:00Z"_s << QList<qint64>{1, 2};
        // 23:59:59 local is 18:29:59Z, the time of row 1. The bound has a space where the others
        // have a T, and both forms must be read.
        QTest::addRow("eq local time") << u"eq"_s << u"2026-03-04 23:59:59"_s << QList<qint64>{1};
    }

    void localTimeBounds() {
        QFETCH(QString, op);
        QFETCH(QString, bound);
        QFETCH(QList<qint64>, expected);
        TestStore store(ownSchema());
        TestStore::run(store.from(u"kinds"_s)
                           .insert(QJsonArray{QJsonObject{{u"ts"_s, u"2026-03-04T18:29:59Z"_s}},
                                              QJsonObject{{u"ts"_s, u"2026-03-04T18:30:00Z"_s}}}));
        QueryBuilder builder = store.from(u"kinds"_s).select(u"id"_s);
        // Any op other than "gte" or "lt" runs as eq, so a data row with a new operator needs a
        // branch here too.
        if (op == u"gte"_s)
            builder.gte(u"ts"_s, bound);
        else if (op == u"lt"_s)
            builder.lt(u"ts"_s, bound);
        else
            builder.eq(u"ts"_s, bound);
        QCOMPARE(ids(TestStore::run(builder).data), expected);
    }

    // ---- embeds ---------------------------------------------------------------------------------

    void nestedEmbeds() {
        // An inner embed inside an outer one decides the outer embed, never the parent row.
        const QJsonValue rows =
            TestStore::run(m_cases->from(u"sales"_s)
                               .select(u"id, item:products(name, categories!inner(name))"_s)
                               .in(u"id"_s, QJsonArray{1, 6})
                               .eq(u"item.categories.name"_s, u"Boissons"_s)
                               .order(u"id"_s, true))
                .data;
        QString why;
        // The filter goes through the alias item, not the table name. Sale 6 has no item in the
        // category Boissons, so its item becomes null, yet the sale itself is still listed; an
        // inner join applied to the whole query would have dropped it.
        const QJsonArray expected{
            QJsonObject{{u"id"_s, 1},
                        {u"item"_s, QJsonObject{{u"name"_s, u"ÇAĞRI ÇAYI 500g"_s},
                                                {u"categories"_s, QJsonObject{{u"name"_s, u"Boissons"_s}}}}}},
            QJsonObject{{u"id"_s, 6}, {u"item"_s, QJsonValue::Null}}};
        QVERIFY2(CaseFile::sameJson(expected, rows, true, &why), qPrintable(why));

        // Sale 1 was found above with a product in Boissons, so asking for another category must
        // empty its products embed and leave the row in place. Here the path uses the table name,
        // since no alias is given.
        const QJsonValue other = TestStore::run(m_cases->from(u"sales"_s)
                                                    .select(u"id, products(categories!inner(name))"_s)
                                                    .eq(u"products.categories.name"_s, u"Épicerie"_s)
                                                    .eq(u"id"_s, 1))
                                     .data;
        QVERIFY2(CaseFile::sameJson(QJsonArray{QJsonObject{{u"id"_s, 1}, {u"products"_s, QJsonValue::Null}}},
                                    other, true, &why),
                 qPrintable(why));
    }

    // ---- writes and their change events ---------------------------------------------------------

    void changeEvents_data() {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("events"); // "insert 21", "update 2", "delete 1"
        QTest::addColumn<qint64>("affected");
        auto from = [](const QString& table) { return QueryBuilder(nullptr, table); };
        // Holds only the fields these inserts need and no barcode, so two copies can go in
        // together without breaking a unique key.
        const QJsonObject product{{u"user_id"_s, u"user-1"_s},
                                  {u"name"_s, u"Chai"_s},
                                  {u"buying_price"_s, 1},
                                  {u"selling_price"_s, 2}};
        // The barcode is already held by a fixture product, which makes the second row of the
        // failed batch break a unique key.
        QJsonObject duplicate = product;
        duplicate.insert(u"barcode"_s, u"8690001"_s);
        // The fixture ends at product 20, so the new rows are 21 and 22, with one event each in
        // the order they were sent.
        QTest::addRow("insert") << from(u"products"_s).insert(QJsonArray{product, product}).query()
                                << QString() << QStringList{u"insert 21"_s, u"insert 22"_s} << qint64(2);
        // Both the new value and the filter value are sent as text and have to be converted to the
        // column's type. Four products belong to category 3, and each of them needs a stock other
        // than 8 beforehand, since the test requires the old and new rows to differ.
        QTest::addRow("update") << from(u"products"_s)
                                       .update(QJsonObject{{u"stock_quantity"_s, u"8"_s}})
                                       .eq(u"category_id"_s, u"3"_s)
                                       .query()
                                << QString()
                                << QStringList{u"update 3"_s, u"update 4"_s, u"update 5"_s, u"update 15"_s}
                                << qint64(4);
        QTest::addRow("update of nothing")
            << from(u"products"_s).update(QJsonObject{{u"stock_quantity"_s, 1}}).eq(u"id"_s, 999).query()
            << QString() << QStringList{} << qint64(0);
        QTest::addRow("delete") << from(u"sales"_s).remove().lt(u"id"_s, 3).query() << QString()
                                << QStringList{u"delete 1"_s, u"delete 2"_s} << qint64(2);
        // Rows are matched on user_id and type together. The first pair is new and becomes
        // workspace 4; the second exists already as workspace 1 and is updated. The events follow
        // the order of the input, not that of the ids.
        QTest::addRow("upsert merge and insert")
            << from(u"workspaces"_s)
                   .upsert(QJsonArray{QJsonObject{{u"user_id"_s, u"user-2"_s},
                                                  {u"type"_s, u"business"_s},
                                                  {u"name"_s, u"Duka"_s}},
                                      QJsonObject{{u"user_id"_s, u"user-1"_s},
                                                  {u"type"_s, u"personal"_s},
                                                  {u"name"_s, u"Home"_s}}},
                           u"user_id,type"_s)
                   .query()
            << QString() << QStringList{u"insert 4"_s, u"update 1"_s} << qint64(2);
        // The first product is fine by itself and only the second one fails, so the empty event
        // list shows that the batch is undone as a whole and that nothing is reported for the row
        // before the failure.
        QTest::addRow("failed batch") << from(u"products"_s).insert(QJsonArray{product, duplicate}).query()
                                      << u"23505"_s << QStringList{} << qint64(0);
        // The update matches the four products of category 3, while single allows one. That is
        // known only after the rows have been changed, so the change has to be rolled back and its
        // events dropped.
        QTest::addRow("single of many rolled back") << from(u"products"_s)
                                                           .update(QJsonObject{{u"is_active"_s, false}})
                                                           .eq(u"category_id"_s, 3)
                                                           .single()
                                                           .query()
                                                    << u"PGRST116"_s << QStringList{} << qint64(0);
    }

    void changeEvents() {
        QFETCH(Query, query);
        QFETCH(QString, code);
        QFETCH(QStringList, events);
        QFETCH(qint64, affected);
        // Each data row gets a fresh copy of the fixture, since the expected ids depend on the
        // tables being untouched. clearChanges then drops whatever was recorded while loading, so
        // that only the query's own events remain.
        const QJsonObject fixture = CaseFile::document().value(u"fixture"_s).toObject();
        TestStore store(CaseFile::schema(fixture));
        CaseFile::loadRows(store, fixture);
        store.clearChanges();

        // Both outcomes come back in one pair: a result with an empty code, or an empty result
        // with the error code. The checks below can then treat success and failure alike, with 0
        // affected rows after an error.
        const auto outcome = store.store().runBlocking([&](StoreConnection& connection) {
            try {
                return std::make_pair(QueryExecutor::execute(connection, query, Caller::service()),
                                      QString());
            } catch (const BackendError& error) {
                return std::make_pair(QueryResult{}, error.code());
            }
        });
        QCOMPARE(outcome.second, code);
        QCOMPARE(outcome.first.affected, affected);

        const TableDef* table = store.store().schema().table(query.table);
        QStringList seen;
        for (const ChangeRecord& change : store.changes()) {
            QCOMPARE(change.table, query.table);
            // A deleted row has no new state, so its id and columns are read from oldRow; the
            // other two events use newRow.
            const QJsonObject& row = change.event == ChangeEvent::Delete ? change.oldRow : change.newRow;
            const QString name = change.event == ChangeEvent::Insert   ? u"insert"_s
                                 : change.event == ChangeEvent::Update ? u"update"_s
                                                                       : u"delete"_s;
            // Only the first primary key column is used for the name, so the tables in the data
            // rows need an integer key in one column.
            seen << name + u' ' + QString::number(row.value(table->primaryKey.first()).toInteger());
            // Full typed rows: every column, the old one too for updates and deletes.
            QCOMPARE(row.size(), table->columns.size());
            if (change.event != ChangeEvent::Insert)
                QCOMPARE(change.oldRow.size(), table->columns.size());
            // An update event carries both states of the row. If they were equal, the old row
            // would have been read after the change instead of before it.
            if (change.event == ChangeEvent::Update)
                QVERIFY(change.oldRow != change.newRow);
            // Requires each table used in the data rows to have a created_at column, given in UTC.
            QVERIFY(row.value(u"created_at"_s).toString().endsWith(u"+00:00"_s));
            QCOMPARE(change.audience.kind, Audience::Kind::Everyone);
        }
        // The lists are compared in order, so events in a different sequence fail the case even
        // when the set is right.
        QCOMPARE(seen, events);
    }

    void changeEventsFollowTheOuterTransaction_data() {
        QTest::addColumn<bool>("commit");
        QTest::addRow("committed") << true;
        QTest::addRow("rolled back") << false;
    }

    void changeEventsFollowTheOuterTransaction() {
        QFETCH(bool, commit);
        TestStore store(ownSchema());
        const Query insert =
            QueryBuilder(nullptr, u"notes"_s).insert(QJsonObject{{u"body"_s, u"kept?"_s}}).query();
        store.store().runBlocking([&](StoreConnection& connection) {
            // The executor runs inside this transaction, so its own work becomes final only with
            // the outer commit. Without that commit, leaving the callback destroys outer and the
            // insert is undone.
            StoreConnection::Transaction outer(connection);
            QueryExecutor::execute(connection, insert, Caller::service());
            if (commit)
                outer.commit();
        });
        // The count of changes and the count of rows must agree: one of each after a commit, none
        // of either after a rollback. An event sent as soon as the insert finished would show up
        // here in the rolled-back case.
        QCOMPARE(store.changes().size(), commit ? 1 : 0);
        const QueryResult rows = TestStore::run(store.from(u"notes"_s).select(u"body"_s));
        QCOMPARE(rows.data.toArray().size(), commit ? 1 : 0);
    }

    // The steps build on each other: the insert creates product 21, the update renames it to "K",
    // the delete returns it under that name, and the last query finds it gone. Reordering them
    // breaks the expected values.
    void returnedRowsOfWrites() {
        const QJsonObject fixture = CaseFile::document().value(u"fixture"_s).toObject();
        TestStore store(CaseFile::schema(fixture));
        CaseFile::loadRows(store, fixture);
        // An insert returns its embeds; a delete returns its rows as they were; nothing asked, nothing
        // returned.
        const QueryResult inserted = TestStore::run(store.from(u"products"_s)
                                                        .insert(QJsonObject{{u"user_id"_s, u"user-1"_s},
                                                                            {u"name"_s, u"Kahawa"_s},
                                                                            {u"category_id"_s, u"1"_s},
                                                                            {u"buying_price"_s, u"2.5"_s},
                                                                            {u"selling_price"_s, 3}})
                                                        .select(u"id, categories(name)"_s)
                                                        .single());
        // QJsonObject keeps its keys sorted, so categories comes before id although the select
        // names id first.
        QCOMPARE(compact(inserted.data), u"{\"categories\":{\"name\":\"Boissons\"},\"id\":21}"_s);
        QCOMPARE(inserted.affected, 1);
        // Without a select the data stays null, but the affected count still tells that one row
        // was changed.
        const QueryResult quiet = TestStore::run(
            store.from(u"products"_s).update(QJsonObject{{u"name"_s, u"K"_s}}).eq(u"id"_s, 21));
        QVERIFY(quiet.data.isNull());
        QCOMPARE(quiet.affected, 1);
        const QueryResult removed = TestStore::run(store.from(u"products"_s)
                                                       .remove()
                                                       .eq(u"id"_s, u"21"_s)
                                                       .select(u"name, categories(name)"_s)
                                                       .maybeSingle());
        QCOMPARE(compact(removed.data), u"{\"categories\":{\"name\":\"Boissons\"},\"name\":\"K\"}"_s);
        // maybeSingle accepts an empty result and gives null data, so a missing row is not an
        // error here.
        const QueryResult gone =
            TestStore::run(store.from(u"products"_s).select(u"id"_s).eq(u"id"_s, 21).maybeSingle());
        QVERIFY(gone.data.isNull());
    }
};

// Written out because QTEST_MAIN creates the application object itself and leaves no place ahead
// of it to set the zone.
int main(int argc, char** argv) {
    // Offset-less times are read in the device's zone; fix one with a half-hour offset and no
    // daylight saving before anything reads the time.
    qputenv("TZ", "Asia/Kolkata");
    QCoreApplication app(argc, argv);
    TestQueryExecutor test;
    // The return value is nonzero when a test fails, and passing it on makes it the exit status
    // that a test runner sees.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_query_executor.moc"
