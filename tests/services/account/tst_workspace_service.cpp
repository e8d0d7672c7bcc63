/*
 * Checks how backend rows become Workspace objects and how a list of those is reduced to one
 * personal and one business id. The parsing and id slots are data driven: a _data slot fills a
 * table and its namesake runs once per table row against static functions, without a backend. The
 * remaining slots each start their own TestBackend, sign users up or leave them signed out, and
 * wait on the asynchronous calls with await. Expected failures are compared by exact message text,
 * except for bad columns, where the exception type is what counts.
 */
#include "client/client.h"
#include "services/auth_services.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a row that parses as it stands, so a test can spoil one column and know that column
// caused the result. The id is a raw QJsonValue because the tests pass text, null and booleans
// through it.
QJsonObject row(const QJsonValue& id, const QString& type) {
    return QJsonObject{{u"id"_s, id},
                       {u"user_id"_s, u"u-1"_s},
                       {u"name"_s, type == u"personal"_s ? u"Personal"_s : u"Business"_s},
                       {u"type"_s, type},
                       {u"created_at"_s, u"2024-05-01T10:00:00+00:00"_s}};
}

// Turns a thrown failure into its message so that it can be compared as a string. A call that does
// not throw gives an empty string, which then fails the comparison with the expected text.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class TestWorkspaceService : public QObject {
    Q_OBJECT

private slots:
    void idIsReadLeniently_data();
    void idIsReadLeniently();
    void textColumnsAreRequired_data();
    void textColumnsAreRequired();
    void parseTimestamp_data();
    void parseTimestamp();
    void unreadableTimestampsGiveNow_data();
    void unreadableTimestampsGiveNow();
    void workspaceIds_data();
    void workspaceIds();

    void readsTheSignedInUsersWorkspaces();
    void signedOutFailsBeforeAnyRequest();
    void brandNewUserHasNoWorkspacesYet();
};

void TestWorkspaceService::idIsReadLeniently_data() {
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << QJsonValue(7) << qint64(7);
    QTest::newRow("zero fraction") << QJsonValue(7.0) << qint64(7);
    // The fraction is cut towards zero, not rounded: 7.9 gives 7, and -7.9 below gives -7, where
    // rounding down would give -8.
    QTest::newRow("fraction cut") << QJsonValue(7.9) << qint64(7);
    QTest::newRow("negative fraction cut") << QJsonValue(-7.9) << qint64(-7);
    QTest::newRow("text of a digit") << QJsonValue(u"7"_s) << qint64(7);
    // This is 2^53 + 1, the first positive integer a double cannot hold. Reading the id through a
    // double would give 9007199254740992 and fail here.
    QTest::newRow("big integer") << QJsonValue(qint64(9007199254740993)) << qint64(9007199254740993);
    QTest::newRow("text with blanks") << QJsonValue(u" 42 "_s) << qint64(42);
    QTest::newRow("text of no integer") << QJsonValue(u"x"_s) << qint64(0);
    // Text is stricter than a number: 7.9 as a number is cut to 7, but "7.5" as text is no integer
    // and gives 0.
    QTest::newRow("text of a decimal") << QJsonValue(u"7.5"_s) << qint64(0);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    QTest::newRow("boolean") << QJsonValue(true) << qint64(0);
    // A double this large does not fit in qint64, and converting it directly would be undefined
    // behaviour in C++, so the expected result is the same 0 as for other unusable ids.
    QTest::newRow("past the integer range") << QJsonValue(1e300) << qint64(0);
}

void TestWorkspaceService::idIsReadLeniently() {
    QFETCH(QJsonValue, id);
    QFETCH(qint64, expected);
    QJsonObject r = row(id, u"business"_s);
    // Undefined stands for a column absent from the row, which is a different case from a column
    // present with null.
    if (id.isUndefined())
        r.remove(u"id"_s);
    const Workspace workspace = WorkspaceService::_fromMap(r);
    QCOMPARE(workspace.id(), expected);
    QCOMPARE(workspace.type(), u"business"_s);
}

void TestWorkspaceService::textColumnsAreRequired_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("null name") << u"name"_s << QJsonValue(QJsonValue::Null);
    QTest::newRow("missing name") << u"name"_s << QJsonValue(QJsonValue::Undefined);
    // A number is not turned into text: unlike the id, the text columns get no lenient reading.
    QTest::newRow("numeric user id") << u"user_id"_s << QJsonValue(12);
    QTest::newRow("null type") << u"type"_s << QJsonValue(QJsonValue::Null);
}

void TestWorkspaceService::textColumnsAreRequired() {
    QFETCH(QString, column);
    QFETCH(QJsonValue, value);
    QJsonObject r = row(1, u"personal"_s);
    if (value.isUndefined())
        r.remove(column);
    else
        r.insert(column, value);
    QVERIFY_THROWS_EXCEPTION(WorkspaceException, WorkspaceService::_fromMap(r));
}

void TestWorkspaceService::parseTimestamp_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QDateTime>("expected");
    // The rows below all describe this instant, the last one 123 ms later. Text without a zone
    // must be taken as UTC; taking it as local time would shift the result on machines outside
    // UTC.
    const QDateTime tenUtc(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    QTest::newRow("blank separated, no zone: UTC") << QJsonValue(u"2024-05-01 10:00:00"_s) << tenUtc;
    QTest::newRow("blanks around") << QJsonValue(u"  2024-05-01 10:00:00  "_s) << tenUtc;
    QTest::newRow("T, no zone: UTC") << QJsonValue(u"2024-05-01T10:00:00"_s) << tenUtc;
    QTest::newRow("Z") << QJsonValue(u"2024-05-01T10:00:00Z"_s) << tenUtc;
    // The offset has to be applied, not dropped: 13:00 at +03:00 is 10:00 UTC, and 05:00 at -05:00
    // in the next row is 10:00 UTC as well.
    QTest::newRow("positive offset kept") << QJsonValue(u"2024-05-01T13:00:00+03:00"_s) << tenUtc;
    QTest::newRow("negative offset kept") << QJsonValue(u"2024-05-01T05:00:00-05:00"_s) << tenUtc;
    // QDateTime holds milliseconds, so .123456 is expected as 123 ms with the remaining digits
    // cut.
    QTest::newRow("microseconds and offset")
        << QJsonValue(u"2024-05-01 10:00:00.123456+00:00"_s) << tenUtc.addMSecs(123);
}

void TestWorkspaceService::parseTimestamp() {
    QFETCH(QJsonValue, value);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = WorkspaceService::_parseTimestamp(value);
    // QDateTime equality compares instants and ignores how they are expressed, so the conversion
    // to local time needs a check of its own.
    QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
    QCOMPARE(parsed.toUTC(), expected);
}

void TestWorkspaceService::unreadableTimestampsGiveNow_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("no date") << QJsonValue(u"yesterday"_s);
    // A bare number is not read as a count of seconds; it falls back to the current time like the
    // other rows.
    QTest::newRow("number") << QJsonValue(1714557600);
    QTest::newRow("empty") << QJsonValue(u""_s);
}

void TestWorkspaceService::unreadableTimestampsGiveNow() {
    QFETCH(QJsonValue, value);
    // The fallback time cannot be known in advance, so it is bracketed by clock readings taken
    // just before and just after the call.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime parsed = WorkspaceService::_parseTimestamp(value);
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(parsed.isValid());
    QVERIFY(parsed >= before && parsed <= after);
}

void TestWorkspaceService::workspaceIds_data() {
    QTest::addColumn<QList<Workspace>>("workspaces");
    QTest::addColumn<qint64>("personal");
    QTest::addColumn<qint64>("business");
    QTest::addColumn<QString>("failure");
    QTest::newRow("both") << QList<Workspace>{{3, u"personal"_s}, {4, u"business"_s}} << qint64(3)
                          << qint64(4) << QString();
    QTest::newRow("order does not matter")
        << QList<Workspace>{{4, u"business"_s}, {3, u"personal"_s}} << qint64(3) << qint64(4) << QString();
    // Ids 3 and 9 are both personal and 9 comes later in the list, so 9 replaces 3. List position
    // decides, not the size of the id.
    QTest::newRow("two personal: the later wins")
        << QList<Workspace>{{3, u"personal"_s}, {4, u"business"_s}, {9, u"personal"_s}} << qint64(9)
        << qint64(4) << QString();
    QTest::newRow("other types ignored")
        << QList<Workspace>{{1, u"team"_s}, {3, u"personal"_s}, {4, u"business"_s}} << qint64(3) << qint64(4)
        << QString();
    // In the failing rows the two zero ids are fillers: the test returns after comparing the
    // message.
    QTest::newRow("only business") << QList<Workspace>{{4, u"business"_s}} << qint64(0) << qint64(0)
                                   << u"Exception: Personal workspace not found."_s;
    QTest::newRow("only personal") << QList<Workspace>{{3, u"personal"_s}} << qint64(0) << qint64(0)
                                   << u"Exception: Business workspace not found."_s;
    // With both types absent, the message shows that personal is checked before business.
    QTest::newRow("neither: personal first")
        << QList<Workspace>{} << qint64(0) << qint64(0) << u"Exception: Personal workspace not found."_s;
}

void TestWorkspaceService::workspaceIds() {
    QFETCH(QList<Workspace>, workspaces);
    QFETCH(qint64, personal);
    QFETCH(qint64, business);
    QFETCH(QString, failure);
    if (!failure.isEmpty()) {
        QCOMPARE(failureOf([&] { WorkspaceService::getWorkspaceIds(workspaces); }), failure);
        return;
    }
    const QMap<QString, qint64> ids = WorkspaceService::getWorkspaceIds(workspaces);
    // QMap returns its keys sorted, so business comes first. Comparing the full key list also
    // proves that a type such as team adds no entry.
    QCOMPARE(ids.keys(), (QStringList{u"business"_s, u"personal"_s}));
    QCOMPARE(ids.value(u"personal"_s), personal);
    QCOMPARE(ids.value(u"business"_s), business);
}

void TestWorkspaceService::readsTheSignedInUsersWorkspaces() {
    TestBackend test;
    const QString other = test.signUp(u"neema@example.com"_s);
    // The first user gets workspaces too, so the count of 2 further down would fail if rows of
    // another user leaked into the result.
    await(Auth_Services().ensureWorkspaces());
    test.signOut();
    test.signUp(u"juma@example.com"_s);
    await(Auth_Services().ensureWorkspaces());

    // Oldest first, whatever the ids say.
    const QString uid = supabase().auth().currentSession()->user.id;
    // Filtering on both user and type limits the change to one workspace of the signed-in user.
    // The update must be awaited so that the new time is stored before the list is read.
    const auto setCreated = [&](const QString& type, const QString& time) {
        await(supabase()
                  .from(u"workspaces"_s)
                  .update(QJsonObject{{u"created_at"_s, time}})
                  .eq(u"user_id"_s, uid)
                  .eq(u"type"_s, type)
                  .execute());
    };
    // The personal workspace is made one day younger than the business one, so business must come
    // first in the list.
    setCreated(u"personal"_s, u"2024-05-02T08:00:00+00:00"_s);
    setCreated(u"business"_s, u"2024-05-01T08:00:00+00:00"_s);
    const QList<Workspace> workspaces = await(WorkspaceService(test.client()).getWorkspaces());
    QCOMPARE(workspaces.size(), 2);
    QCOMPARE(workspaces.at(0).type(), u"business"_s);
    QCOMPARE(workspaces.at(1).type(), u"personal"_s);
    QVERIFY(workspaces.at(0).id() > 0);

    const QMap<QString, qint64> ids = WorkspaceService::getWorkspaceIds(workspaces);
    QCOMPARE(ids.value(u"business"_s), workspaces.at(0).id());
    QCOMPARE(ids.value(u"personal"_s), workspaces.at(1).id());
    Q_UNUSED(other);
}

void TestWorkspaceService::signedOutFailsBeforeAnyRequest() {
    TestBackend test;
    // The failure of the asynchronous call surfaces when it is awaited, so the await has to sit
    // inside the lambda. The direct _uid call below must give the same message.
    QCOMPARE(failureOf([&] { await(WorkspaceService(test.client()).getWorkspaces()); }),
             u"Exception: User not authenticated"_s);
    QCOMPARE(failureOf([&] { WorkspaceService(test.client())._uid(); }),
             u"Exception: User not authenticated"_s);
}

void TestWorkspaceService::brandNewUserHasNoWorkspacesYet() {
    TestBackend test;
    test.signUp(u"juma@example.com"_s);
    // Without ensureWorkspaces after sign-up there are no rows. Reading them is not an error and
    // gives an empty list; the failure comes from getWorkspaceIds.
    const QList<Workspace> workspaces = await(WorkspaceService(test.client()).getWorkspaces());
    QVERIFY(workspaces.isEmpty());
    QCOMPARE(failureOf([&] { WorkspaceService::getWorkspaceIds(workspaces); }),
             u"Exception: Personal workspace not found."_s);
}

// The tests need an application object for asynchronous work but no GUI. The moc include that
// follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkspaceService)
#include "tst_workspace_service.moc"
