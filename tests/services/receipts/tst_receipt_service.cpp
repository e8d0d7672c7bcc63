/*
 * Runs receipts through the whole path: the service issues them, SQLite keeps them, and the
 * repository or a page of the service reads them back. `init` builds a new backend, registers the
 * receipt functions and signs up a user, so each test starts signed in and without receipts. Tests
 * of a refused line or method also read the store afterwards, because a receipt and its lines must
 * be kept together or not at all. Amounts are checked after rounding to cents, which happens line
 * by line before the total is made.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/receipts/receipt_repository.h"
#include "services/receipts/receipt_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The caller names the exception type and T is deduced from the task. An exception of another type
// is not caught here and fails the test. A task that succeeds returns "(no failure)", which
// matches none of the expected messages, so a success cannot pass for a failure.
template <class Error, class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        // A QCoro task cannot be copied, so it has to be moved into the wait.
        await(std::move(task));
    } catch (const Error& error) {
        return error.message();
    }
    return u"(no failure)"_s;
}

// Issues as whoever is signed in at that moment and catches nothing, so a refusal ends the calling
// test.
ReceiptPayload issue(const QString& customer, QList<ReceiptItem> items, const QString& method = u"cash"_s) {
    return await(ReceiptService().createReceipt(u"Corner Shop"_s, customer, std::move(items), method));
}

QStringList namesOf(const PaginatedReceipts& page) {
    QStringList names;
    for (const ReceiptRecord& row : page.rows)
        names << row.customerName();
    // Sorting drops the page order, so callers compare which names are present and not where they
    // stand. Their expected lists must be in QString's plain order too.
    names.sort();
    return names;
}

} // namespace

class TestReceiptService : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_backend = std::make_unique<TestBackend>();
        // The functions are registered on this backend instance and vanish with it, so each new
        // one needs them again.
        registerReceiptFunctions(m_backend->backend().functions());
        m_alice = m_backend->signUp(u"alice@example.com"_s);
    }
    // Qt Test calls this after a failed test as well. It destroys the old backend before `init`
    // builds the next, so two never exist side by side.
    void cleanup() { m_backend.reset(); }

    void issuesAndReadsBackInIssueOrder() {
        // One second of slack on either side keeps a stored time of coarser precision, or the time
        // the call takes, from breaking the bounds below.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // Neither the names nor the prices are in ascending or descending order, so lines that
        // came back sorted by one of them, and not in issue order, would fail.
        const ReceiptPayload payload =
            issue(u"Asha"_s,
                  {ReceiptItem(u"Zeta tea"_s, 2, 1.5), ReceiptItem(u"Alpha rice"_s, 1, 19.999),
                   ReceiptItem(u"Mid salt"_s, 3, 0.004)},
                  u"upi"_s);
        QVERIFY(payload.id > 0);
        QCOMPARE(payload.companyName, std::optional<QString>(u"Corner Shop"_s));

        const ReceiptModel receipt = await(ReceiptRepository(m_backend->client()).fetchReceipt(payload.id));
        QCOMPARE(receipt.id(), payload.id);
        QCOMPARE(receipt.customerName(), u"Asha"_s);
        QCOMPARE(receipt.paymentLabel(), u"UPI"_s);
        // 2 × 1.50 + 20.00 + 3 × 0.00, from the prices rounded to cents first.
        QCOMPARE(receipt.total(), 23.0);
        QCOMPARE(receipt.items().size(), 3);
        QCOMPARE(receipt.items().at(0).name(), u"Zeta tea"_s);
        QCOMPARE(receipt.items().at(1).name(), u"Alpha rice"_s);
        QCOMPARE(receipt.items().at(1).price(), 20.0);
        QCOMPARE(receipt.items().at(2).name(), u"Mid salt"_s);
        QCOMPARE(receipt.items().at(2).price(), 0.0);
        QCOMPARE(receipt.items().at(2).quantity(), 3);
        QCOMPARE(receipt.companyName(), std::optional<QString>(u"Corner Shop"_s));
        QCOMPARE(receipt.date().timeSpec(), Qt::LocalTime);
        QVERIFY(receipt.date() >= before);
        QVERIFY(receipt.date() <= QDateTime::currentDateTime().addSecs(1));
    }

    // The issuer is kept with the receipt; a blank one is none, as receipts issued before it was kept.
    void keepsTheIssuer_data() {
        QTest::addColumn<std::optional<QString>>("company");
        QTest::addColumn<std::optional<QString>>("kept");
        QTest::newRow("a company") << std::optional<QString>(u"Test Shop GmbH"_s)
                                   << std::optional<QString>(u"Test Shop GmbH"_s);
        // Blanks around the name are cut off for storage. Three blanks leave nothing, so that
        // receipt reads back without a company, just like one issued with none.
        QTest::newRow("blanks around")
            << std::optional<QString>(u"  Test Shop GmbH "_s) << std::optional<QString>(u"Test Shop GmbH"_s);
        QTest::newRow("blank") << std::optional<QString>(u"   "_s) << std::optional<QString>();
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
    }
    void keepsTheIssuer() {
        QFETCH(std::optional<QString>, company);
        QFETCH(std::optional<QString>, kept);
        const ReceiptPayload payload = await(
            ReceiptService().createReceipt(company, u"Asha"_s, {ReceiptItem(u"Tea"_s, 1, 2.0)}, u"cash"_s));
        // The payload hands the company back exactly as passed, blanks included; the cleaned value
        // shows up only when the receipt is read from the store.
        QCOMPARE(payload.companyName, company);
        const ReceiptModel receipt = await(ReceiptRepository(m_backend->client()).fetchReceipt(payload.id));
        QCOMPARE(receipt.companyName(), kept);
    }

    void totalMatchesTheStoredLines_data() {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("total");
        // Each line rounds to 0.00 before the sum, so the total is 0. Adding first would give
        // 0.008 and show 0.01, a total that the stored lines do not explain.
        QTest::newRow("two tiny lines") << QList<double>{0.004, 0.004} << 0.0;
        QTest::newRow("rounding up and down") << QList<double>{19.999, 0.004} << 20.0;
        // 1.01 + 2.68 = 3.69, whereas the raw prices add up to 3.68.
        QTest::newRow("decimal half") << QList<double>{1.005, 2.675} << 3.69;
        QTest::newRow("cents add exactly") << QList<double>{0.1, 0.2} << 0.3;
    }
    void totalMatchesTheStoredLines() {
        QFETCH(QList<double>, prices);
        QFETCH(double, total);
        QList<ReceiptItem> items;
        for (double price : prices)
            items << ReceiptItem(u"line"_s, 1, price);
        const ReceiptModel receipt =
            await(ReceiptRepository(m_backend->client()).fetchReceipt(issue(u"Bo"_s, items).id));
        QCOMPARE(receipt.total(), total);
        double sum = 0;
        for (const ReceiptItemModel& line : receipt.items())
            sum += line.price() * line.quantity();
        // The sum of doubles can be off by a tiny fraction, so both sides are turned into whole
        // cents before they are compared.
        QCOMPARE(qRound64(sum * 100), qRound64(total * 100));
    }

    void aFailingLineLeavesNoReceipt_data() {
        QTest::addColumn<QJsonObject>("badLine");
        QTest::newRow("name missing")
            << QJsonObject{{u"name"_s, QJsonValue::Null}, {u"quantity"_s, 1}, {u"price"_s, 3}};
        QTest::newRow("quantity zero")
            << QJsonObject{{u"name"_s, u"b"_s}, {u"quantity"_s, 0}, {u"price"_s, 3}};
        QTest::newRow("quantity fractional")
            << QJsonObject{{u"name"_s, u"b"_s}, {u"quantity"_s, 1.5}, {u"price"_s, 3}};
        QTest::newRow("negative price")
            << QJsonObject{{u"name"_s, u"b"_s}, {u"quantity"_s, 1}, {u"price"_s, -0.5}};
        // Totals beyond what whole cents can count are refused, not wrapped around.
        QTest::newRow("line total too large")
            << QJsonObject{{u"name"_s, u"b"_s}, {u"quantity"_s, 9.0e15}, {u"price"_s, 1.0e6}};
        // 1e18 makes 1e20 cents, beyond the 9.2e18 or so that a signed 64-bit number holds, so the
        // price alone is too large. In the row above the price is just 1e8 cents and fits; the
        // quantity of 9e15 takes the product to 9e23.
        QTest::newRow("price too large")
            << QJsonObject{{u"name"_s, u"b"_s}, {u"quantity"_s, 1}, {u"price"_s, 1.0e18}};
    }
    void aFailingLineLeavesNoReceipt() {
        QFETCH(QJsonObject, badLine);
        // A good receipt goes in first, so the checks below can tell undoing the broken one from
        // losing everything.
        issue(u"Kept"_s, {ReceiptItem(u"ok"_s, 1, 1.0)});
        // Calls the store function directly, so a null name or a quantity of 1.5 arrives as raw
        // JSON without passing through ReceiptItem. The bad line follows a good one: a function
        // that wrote line by line without undoing would leave the first behind.
        const QJsonObject params{
            {u"customer_name"_s, u"Broken"_s},
            {u"date"_s, u"2025-03-05T10:00:00.000"_s},
            {u"payment_method"_s, u"cash"_s},
            {u"items"_s,
             QJsonArray{QJsonObject{{u"name"_s, u"fine"_s}, {u"quantity"_s, 1}, {u"price"_s, 2}}, badLine}}};
        QVERIFY_THROWS_EXCEPTION(BackendError, await(supabase().rpc(u"issue_receipt"_s, params)));

        const PaginatedReceipts page = await(ReceiptService(m_backend->client()).getReceipts(0));
        QCOMPARE(namesOf(page), QStringList{u"Kept"_s});
        // The page above lists headers, so a line left without its header would not show there.
        // Counting the lines themselves finds it: one, from the kept receipt.
        const QJsonArray lines =
            await(supabase().from(u"receipt_items"_s).select(u"name"_s).execute()).toArray();
        QCOMPARE(lines.size(), 1);
    }

    void aFailingLineFailsTheIssueAsADatabaseError() {
        const QString message = failureOf<ReceiptServiceException>(
            ReceiptService(m_backend->client())
                .createReceipt(std::nullopt, u"Chen"_s,
                               {ReceiptItem(u"ok"_s, 1, 1.0), ReceiptItem(u"none"_s, 0, 1.0)}, u"cash"_s));
        // Only the prefix is fixed; what follows comes from the database and is printed if the
        // check fails.
        QVERIFY2(message.startsWith(u"Database error: "_s), qPrintable(message));
        QCOMPARE(await(ReceiptService(m_backend->client()).getReceipts(0)).rows.size(), 0);
    }

    void aFailedIssueIsADatabaseError() {
        // "cheque" is not a method the receipts table takes, so the header insert is refused.
        const QString message = failureOf<ReceiptServiceException>(
            ReceiptService(m_backend->client())
                .createReceipt(std::nullopt, u"Chen"_s, {ReceiptItem(u"x"_s, 1, 1.0)}, u"cheque"_s));
        QVERIFY2(message.startsWith(u"Database error: "_s), qPrintable(message));
        QCOMPARE(await(ReceiptService(m_backend->client()).getReceipts(0)).rows.size(), 0);
    }

    // Issuing names the missing sign-in, while both reads give a general text. None of them starts
    // with "Database error: ", the prefix that callers get when the store itself refuses.
    void signedOutCallsFail() {
        m_backend->signOut();
        QCOMPARE(failureOf<ReceiptServiceException>(
                     ReceiptService(m_backend->client())
                         .createReceipt(std::nullopt, u"A"_s, {ReceiptItem(u"x"_s, 1, 1)}, u"cash"_s)),
                 u"Not authenticated."_s);
        QCOMPARE(failureOf<ReceiptServiceException>(ReceiptService(m_backend->client()).getReceipts(0)),
                 u"Could not load receipts."_s);
        QCOMPARE(failureOf<ReceiptFetchException>(ReceiptRepository(m_backend->client()).fetchReceipt(1)),
                 u"Could not load receipt. Please try again."_s);
    }

    void searchMatchesPlainText_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Written in the order that `namesOf` sorts by: a blank comes before %, the backslash
        // before the underscore, the underscore before x, and É after the ASCII letters.
        const QStringList everyone{u"100 Fresh"_s, u"100% Fresh"_s, u"a\\b"_s,
                                   u"a_b"_s,       u"axb"_s,        u"École"_s};
        QTest::newRow("no search") << QString() << everyone;
        QTest::newRow("blanks are no search") << u"   "_s << everyone;
        QTest::newRow("percent is a percent") << u"%"_s << QStringList{u"100% Fresh"_s};
        // The search is trimmed, then taken literally. An unescaped underscore would match any
        // character and bring in "axb" and "a\b" as well.
        QTest::newRow("underscore is an underscore") << u" a_b "_s << QStringList{u"a_b"_s};
        QTest::newRow("backslash is a backslash") << u"\\"_s << QStringList{u"a\\b"_s};
        // SQLite's own LIKE folds case for ASCII letters alone, so this row needs a comparison
        // that also knows É and é as one letter.
        QTest::newRow("case-insensitive beyond ASCII") << u"éCO"_s << QStringList{u"École"_s};
        QTest::newRow("part of the name") << u"fresh"_s << QStringList{u"100 Fresh"_s, u"100% Fresh"_s};
    }
    void searchMatchesPlainText() {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        for (const QString& name :
             {u"100 Fresh"_s, u"100% Fresh"_s, u"a_b"_s, u"axb"_s, u"a\\b"_s, u"École"_s})
            issue(name, {ReceiptItem(u"x"_s, 1, 1.0)});
        const PaginatedReceipts page = await(ReceiptService(m_backend->client()).getReceipts(0, search));
        QCOMPARE(namesOf(page), expected);
        QVERIFY(!page.hasMore);
    }

    void pagesOfTwenty() {
        for (int i = 0; i < 20; ++i)
            issue(u"Buyer %1"_s.arg(i), {ReceiptItem(u"x"_s, 1, 1.0)});
        const PaginatedReceipts first = await(ReceiptService(m_backend->client()).getReceipts(0));
        QCOMPARE(first.rows.size(), 20);
        // A full page reports more even though nothing follows: with exactly 20 receipts the
        // caller learns of the end from the empty second page.
        QVERIFY(first.hasMore);
        const PaginatedReceipts second = await(ReceiptService(m_backend->client()).getReceipts(20));
        QCOMPARE(second.rows.size(), 0);
        QVERIFY(!second.hasMore);

        // The newest receipt comes first, so the 21st pushes the oldest onto the second page. The
        // argument of `getReceipts` is a row offset, not a page number: 20 skips twenty rows and
        // leaves one.
        issue(u"Buyer 20"_s, {ReceiptItem(u"x"_s, 1, 1.0)});
        const PaginatedReceipts newest = await(ReceiptService(m_backend->client()).getReceipts(0));
        QCOMPARE(newest.rows.first().customerName(), u"Buyer 20"_s);
        const PaginatedReceipts rest = await(ReceiptService(m_backend->client()).getReceipts(20));
        QCOMPARE(rest.rows.size(), 1);
        QVERIFY(!rest.hasMore);
    }

    void anotherUsersReceiptCannotBeRead() {
        const qint64 alicesId = issue(u"Private"_s, {ReceiptItem(u"x"_s, 1, 1.0)}).id;
        // Signing up also switches the session, so from here on the calls are made as the second
        // user. The id was taken before that.
        m_backend->signUp(u"bob@example.com"_s);
        const QString message =
            failureOf<ReceiptFetchException>(ReceiptRepository(m_backend->client()).fetchReceipt(alicesId));
        // Someone else's receipt fails with the same kind of message as the unknown id in
        // noSuchReceiptIsADatabaseError.
        QVERIFY2(message.startsWith(u"Database error: "_s), qPrintable(message));
        QCOMPARE(await(ReceiptService(m_backend->client()).getReceipts(0)).rows.size(), 0);
    }

    void aReceiptWithoutLinesStillReads() {
        // Only an operator could leave one behind now; the view still shows it.
        const qint64 id = issue(u"Legacy"_s, {ReceiptItem(u"x"_s, 1, 4.0)}).id;
        // Goes to the store's connection directly and deletes the lines but not the header.
        m_backend->backend().store().runBlocking([id](StoreConnection& connection) {
            connection.exec(u"DELETE FROM receipt_items WHERE receipt_id = ?"_s, {id});
        });
        const ReceiptModel receipt = await(ReceiptRepository(m_backend->client()).fetchReceipt(id));
        QVERIFY(receipt.items().isEmpty());
        // The total is kept in the header, so it survives the loss of the lines; adding up the
        // lines would give 0.
        QCOMPARE(receipt.total(), 4.0);
    }

    void noSuchReceiptIsADatabaseError() {
        const QString message =
            failureOf<ReceiptFetchException>(ReceiptRepository(m_backend->client()).fetchReceipt(999));
        QVERIFY2(message.startsWith(u"Database error: "_s), qPrintable(message));
    }

private:
    // Owns the server side and the client that the tests borrow, so a client must not be used
    // after `cleanup`.
    std::unique_ptr<TestBackend> m_backend;
    QString m_alice;
};

QTEST_GUILESS_MAIN(TestReceiptService)
#include "tst_receipt_service.moc"
