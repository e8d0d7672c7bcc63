/*
 * Replays recorded calls from a JSON case file and compares the embedded store's answers with the
 * recorded ones. conformance_data() makes one row per case; conformance() loads the fixture into a
 * new TestStore, turns the case into a QueryBuilder with build(), runs it and compares either the
 * error code or the data and count. A case may also name a follow-up query, which reads the same
 * store afterwards to show what the call left behind. The cases share no store, so their order
 * does not matter.
 */
#include "client/backend_error.h"
#include "store_fixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

// Every case of the conformance file, run through the client API on a fresh embedded store and
// compared with what PostgREST over PostgreSQL 15 answered (see the file's README).
class TestConformance : public QObject {
    Q_OBJECT

private:
    // A filter is an array of column, operator and value, such as ["total", "gt", 5]. For "not"
    // the value is itself an array of the inner operator and its value, and "or" passes only its
    // text on, without the column. An unknown operator marks the test as failed but does not stop
    // the loop.
    static void applyFilters(QueryBuilder& builder, const QJsonArray& filters) {
        for (const QJsonValue& filterValue : filters) {
            const QJsonArray filter = filterValue.toArray();
            const QString column = filter.at(0).toString();
            const QString op = filter.at(1).toString();
            const QJsonValue value = filter.at(2);
            if (op == u"eq"_s)
                builder.eq(column, value);
            else if (op == u"neq"_s)
                builder.neq(column, value);
            else if (op == u"gt"_s)
                builder.gt(column, value);
            else if (op == u"gte"_s)
                builder.gte(column, value);
            else if (op == u"lt"_s)
                builder.lt(column, value);
            else if (op == u"lte"_s)
                builder.lte(column, value);
            else if (op == u"like"_s)
                builder.like(column, value.toString());
            else if (op == u"ilike"_s)
                builder.ilike(column, value.toString());
            else if (op == u"in"_s)
                builder.in(column, value.toArray());
            else if (op == u"is"_s)
                builder.is(column, value);
            else if (op == u"not"_s)
                builder.notFilter(column, value.toArray().at(0).toString(), value.toArray().at(1));
            else if (op == u"or"_s)
                builder.orFilter(value.toString());
            else
                QTest::qFail(qPrintable(u"unknown operator in the case file: "_s + op), __FILE__, __LINE__);
        }
    }

    static void applyOrder(QueryBuilder& builder, const QJsonArray& order) {
        for (const QJsonValue& termValue : order) {
            const QJsonObject term = termValue.toObject();
            // A missing "ascending" counts as false, so a term that names only its column sorts in
            // descending order.
            builder.order(term.value(u"column"_s).toString(), term.value(u"ascending"_s).toBool(false),
                          term.value(u"nullsFirst"_s).toBool(false));
        }
    }

    // The call exactly as the README spells it out.
    static QueryBuilder build(TestStore& store, const QJsonObject& c) {
        // A key the case leaves out mostly reads as an empty value and adds nothing to the
        // builder. Where an empty value would mean something, contains() is asked first: a limit
        // that is not given must not turn into limit 0.
        QueryBuilder builder = store.from(c.value(u"table"_s).toString());
        const QString operation = c.value(u"operation"_s).toString();
        const QJsonValue body = c.value(u"body"_s);
        if (operation == u"select"_s)
            builder.select(c.value(u"select"_s).toString());
        else if (operation == u"insert"_s)
            builder.insert(body.toArray());
        else if (operation == u"update"_s)
            builder.update(body.toObject());
        else if (operation == u"upsert"_s)
            builder.upsert(body.toArray(), c.value(u"onConflict"_s).toString());
        else if (operation == u"delete"_s)
            builder.remove();
        applyFilters(builder, c.value(u"filters"_s).toArray());
        // On a write, select asks for the written rows to be returned. It is added only if the
        // case has one, since a write with and without it gives different results.
        if (operation != u"select"_s && c.contains(u"select"_s))
            builder.select(c.value(u"select"_s).toString());
        applyOrder(builder, c.value(u"order"_s).toArray());
        if (c.contains(u"limit"_s))
            builder.limit(c.value(u"limit"_s).toInteger());
        if (c.contains(u"range"_s)) {
            const QJsonArray range = c.value(u"range"_s).toArray();
            builder.range(range.at(0).toInteger(), range.at(1).toInteger());
        }
        if (c.value(u"count"_s).toString() == u"exact"_s)
            builder.countExact();
        if (c.value(u"single"_s).toBool())
            builder.single();
        if (c.value(u"maybeSingle"_s).toBool())
            builder.maybeSingle();
        return builder;
    }

    // QJsonDocument holds only an array or an object at its top level, so the value is wrapped in
    // an array; the number 5 prints as [5].
    static QString text(const QJsonValue& value) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    }

private slots:
    void initTestCase() {
        const QJsonObject& document = CaseFile::document();
        // Guards against a case file that was cut short or not read: without cases there would be
        // no rows to fail. Adding or removing a case means changing this number.
        QCOMPARE(document.value(u"cases"_s).toArray().size(), 79);
    }

    void conformance_data() {
        QTest::addColumn<QJsonObject>("testCase");
        for (const QJsonValue& value : CaseFile::document().value(u"cases"_s).toArray()) {
            const QJsonObject c = value.toObject();
            // The row carries the case's id, so a failure can be found in the file and a single
            // case can be run by name.
            QTest::newRow(qPrintable(c.value(u"id"_s).toString())) << c;
        }
    }

    void conformance() {
        QFETCH(QJsonObject, testCase);
        const QJsonObject fixture = CaseFile::document().value(u"fixture"_s).toObject();
        // Built anew for each case, because many of them change rows. The caller is not set here,
        // so the queries run as the service role, TestStore's default.
        TestStore store(CaseFile::schema(fixture));
        CaseFile::loadRows(store, fixture);

        const QJsonObject expected = testCase.value(u"expected"_s).toObject();
        // Stays empty if the call throws, which is how the checks below tell an error from an
        // answer with no rows.
        std::optional<QueryResult> result;
        QString errorCode, errorMessage;
        try {
            result = TestStore::run(build(store, testCase));
        } catch (const BackendError& error) {
            errorCode = error.code();
            errorMessage = error.message() + u" / "_s + error.details();
        }

        if (expected.contains(u"error"_s)) {
            const QString code = expected.value(u"error"_s).toObject().value(u"code"_s).toString();
            if (result)
                QFAIL(qPrintable(u"expected error "_s + code + u", got data "_s + text(result->data)));
            // Only the code has to match. The message and details are kept for the failure text of
            // a case that expected data.
            QCOMPARE(errorCode, code);
        } else {
            if (!result)
                QFAIL(qPrintable(u"unexpected error "_s + errorCode + u": "_s + errorMessage));
            QString why;
            if (!CaseFile::sameJson(expected.value(u"data"_s), result->data,
                                    testCase.value(u"ordered"_s).toBool(), &why))
                QFAIL(qPrintable(why));
            if (expected.contains(u"count"_s)) {
                QVERIFY(result->count.has_value());
                QCOMPARE(*result->count, expected.value(u"count"_s).toInteger());
            }
        }

        // Runs after an expected error too, so a case can show that a refused write changed
        // nothing.
        if (testCase.contains(u"after"_s)) {
            const QJsonObject after = testCase.value(u"after"_s).toObject();
            QueryBuilder follow = store.from(after.value(u"table"_s).toString());
            follow.select(after.value(u"select"_s).toString());
            applyFilters(follow, after.value(u"filters"_s).toArray());
            applyOrder(follow, after.value(u"order"_s).toArray());
            const QueryResult left = TestStore::run(follow);
            QString why;
            // The follow-up rows are compared in order whatever the case's own "ordered" says, so
            // a follow-up with several rows needs an "order" that settles their sequence.
            if (!CaseFile::sameJson(expected.value(u"after"_s), left.data, true, &why))
                QFAIL(qPrintable(u"after: "_s + why));
        }
    }
};

QTEST_GUILESS_MAIN(TestConformance)
#include "tst_conformance.moc"
