/*
 * Checks that chained calls on the client's builder add up to the right query value, and that
 * awaiting the builder hands that value to the backend. Most cases end the chain with query() and
 * compare the fields, so nothing is executed. The last case awaits the builder instead, and the
 * recording backend keeps the query and answers with a row made from it. One data-driven case
 * covers the quoting of filter text separately.
 */
#include "client/client.h"

#include <QJsonArray>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
// Records the query it is handed; the builder is what is under test here, not a store.
class RecordingBackend : public Backend {
public:
    // Overwritten by each execute(), so it holds the latest query; a test reads it after the
    // awaited call has ended.
    Query last;
    QCoro::Task<QueryResult> execute(Query query) override {
        last = query;
        QueryResult result;
        // Echoing the table name lets a caller see that its rows came from this very query: a
        // query on "records" answers [{"table": "records"}].
        result.data = QJsonArray{QJsonObject{{u"table"_s, query.table}}};
        co_return result;
    }
    QCoro::Task<QJsonValue> rpc(QString, QJsonObject) override { co_return QJsonValue(); }
    // A reference has to be returned and there is no account service to refer to, so reaching this
    // call ends in an error.
    Auth& auth() override { throw BackendError(u"auth"_s, u"none"_s); }
    quint64 subscribeChanges(ChangeSubscriptionSpec, QObject*, ChangeCallback) override { return 0; }
    void unsubscribeChanges(quint64) override {}
    QCoro::Task<QString> upload(QString, QString path, QByteArray, FileOptions) override { co_return path; }
    QString publicUrl(const QString&, const QString&) const override { return {}; }
};

QCoro::Task<QJsonValue> awaitBuilder(Client& client) {
    // The form every service uses: co_await on the builder itself.
    const QJsonValue rows = co_await client.from(u"records"_s).select(u"*"_s).eq(u"user_id"_s, u"u1"_s);
    co_return rows;
}
} // namespace

class TestQueryBuilder : public QObject {
    Q_OBJECT

private slots:
    void quotesFilterValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::addRow("plain") << u"milk"_s << u"\"milk\""_s;
        QTest::addRow("comma and dot") << u"a,b.c"_s << u"\"a,b.c\""_s;
        QTest::addRow("parentheses") << u"(12 col.)"_s << u"\"(12 col.)\""_s;
        // Inner quotes get a backslash and the whole text is then wrapped in quotes. The next row
        // shows that a backslash is itself doubled, so 100\% becomes "100\\%".
        QTest::addRow("quote") << u"say \"hi\""_s << u"\"say \\\"hi\\\"\""_s;
        QTest::addRow("backslash") << u"100\\%"_s << u"\"100\\\\%\""_s;
    }
    void quotesFilterValues() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(quoteFilterValue(text), quoted);
    }

    void buildsTheQueryValue() {
        Client client(std::make_unique<RecordingBackend>());
        const Query q = client.from(u"sales"_s)
                            .select(u"total_amount, products!inner(user_id)"_s)
                            .eq(u"products.user_id"_s, u"u1"_s)
                            .gte(u"created_at"_s, u"2026-01-01T00:00:00"_s)
                            .notFilter(u"item_name"_s, u"is"_s, QJsonValue::Null)
                            .orFilter(u"name.ilike.\"%a%\""_s)
                            .order(u"created_at"_s)
                            .order(u"id"_s, true, true)
                            .range(20, 39)
                            .query();
        QCOMPARE(q.table, u"sales"_s);
        QCOMPARE(q.method, QueryMethod::Select);
        // eq, gte, notFilter and orFilter each add one entry in call order, which is why the
        // checks below can address them by index 0 to 3.
        QCOMPARE(q.filters.size(), 4);
        QCOMPARE(q.filters.at(0).column, u"products.user_id"_s);
        QVERIFY(q.filters.at(2).negated);
        QCOMPARE(q.filters.at(2).op, FilterOp::Is);
        QCOMPARE(q.filters.at(3).op, FilterOp::Or);
        QCOMPARE(q.order.at(0), (OrderTerm{u"created_at"_s, false, false}));
        QCOMPARE(q.order.at(1), (OrderTerm{u"id"_s, true, true}));
        QCOMPARE(*q.rangeFrom, 20);
        QCOMPARE(*q.rangeTo, 39);
    }

    void writesAskForReturnedRowsOnlyWhenSelected() {
        Client client(std::make_unique<RecordingBackend>());
        // An insert alone leaves returning false; adding select() to the same chain turns it on
        // and sets the columns.
        QVERIFY(!client.from(u"t"_s).insert(QJsonObject{{u"a"_s, 1}}).query().returning);
        const Query q = client.from(u"t"_s).insert(QJsonObject{{u"a"_s, 1}}).select(u"id"_s).single().query();
        QVERIFY(q.returning);
        QCOMPARE(q.select, u"id"_s);
        QCOMPARE(q.cardinality, Cardinality::Single);
    }

    void upsertSplitsConflictColumns() {
        Client client(std::make_unique<RecordingBackend>());
        const Query q = client.from(u"workspaces"_s).upsert(QJsonArray{}, u"user_id, type"_s).query();
        QCOMPARE(q.method, QueryMethod::Upsert);
        // The text is split at the comma and the blank after it is dropped, so "user_id, type"
        // gives two clean names.
        QCOMPARE(q.onConflict, (QStringList{u"user_id"_s, u"type"_s}));
    }

    void unknownNegatedOperatorIsRefused() {
        Client client(std::make_unique<RecordingBackend>());
        // The exception comes while the chain is being built, without query() or co_await.
        QVERIFY_THROWS_EXCEPTION(BackendError, client.from(u"t"_s).notFilter(u"a"_s, u"drop"_s, 1));
    }

    void coAwaitOnTheBuilderRunsIt() {
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, because the unique_ptr is empty afterwards. The pointer is good
        // only while the client keeps the backend.
        RecordingBackend* recorder = backend.get();
        Client client(std::move(backend));
        const QJsonValue rows = QCoro::waitFor(awaitBuilder(client));
        QCOMPARE(rows.toArray().first()[u"table"_s].toString(), u"records"_s);
        QCOMPARE(recorder->last.filters.first().value.toString(), u"u1"_s);
    }
};

QTEST_GUILESS_MAIN(TestQueryBuilder)
#include "tst_query_builder.moc"
