/*
 * Checks, without opening a database, what a PolicyEngine built over appSchema() decides about
 * callers, rows and columns. A slot ending in _data fills a table of cases, and Qt Test runs the
 * slot of the same name once per case, reading the values back with QFETCH. The engine answers in
 * two ways and both are compared: it returns SQL fragments whose text and bound values travel
 * apart, or it throws a BackendError, which errorCode() turns into a string. Signed-in callers
 * here carry the id kA, while kB is somebody else.
 */
#include "client/backend_error.h"
#include "platform/store/app_schema.h"
#include "platform/store/policy_engine.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// What the policy engine decides from a table's declaration alone: who hears a change, which
// written values are refused before any SQL runs, and the shape of the conditions it hands out.
class TestPolicyEngine : public QObject {
    Q_OBJECT

private slots:
    void canReceive_data();
    void canReceive();
    void audience_data();
    void audience();
    void refusedFromValues_data();
    void refusedFromValues();
    void conditionsBindCallerData();
    void serviceAndAnonymous();
    void usersColumnMask_data();
    void usersColumnMask();
    void parentOwner();
};

namespace {
const QString kA = u"a6e1c5d2-0000-4000-8000-00000000000a"_s;
const QString kB = u"a6e1c5d2-0000-4000-8000-00000000000b"_s;

// The values are given by position, and the last three are all bool, so a flag that moves in
// Caller would still compile here and change what the cases mean.
Caller user(const QString& id, bool admin = false, bool communityAdmin = false) {
    return Caller{Caller::Role::User, id, id + u"@example.com"_s, true, admin, communityAdmin};
}

// The name must exist in the schema: Q_ASSERT stops a misspelt one only in builds with assertions
// on. The result refers to the schema's own entry and is not a copy.
const TableDef& table(const QString& name) {
    const TableDef* t = appSchema().table(name);
    Q_ASSERT(t);
    return *t;
}

// The code of the BackendError `fn` throws, or empty.
template <class F>
QString errorCode(F fn) {
    // Only BackendError is turned into a code. Another exception passes through and fails the
    // case, so a crash in the engine cannot pass for a refusal.
    try {
        fn();
    } catch (const BackendError& e) {
        return e.code();
    }
    return {};
}
} // namespace

void TestPolicyEngine::canReceive_data() {
    // Kind and role travel as plain ints and are cast back to their enums in canReceive().
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("expected");
    // This local hides the helper function user() for the rest of the slot; the rows need only the
    // role's number.
    const int user = int(Caller::Role::User);
    QTest::newRow("everyone, signed in")
        << int(Audience::Kind::Everyone) << QString() << user << false << true;
    // Everyone means everyone signed in: the same audience that reached a user in the row above
    // does not reach an anonymous subscriber.
    QTest::newRow("everyone, anonymous")
        << int(Audience::Kind::Everyone) << QString() << int(Caller::Role::Anonymous) << false << false;
    QTest::newRow("owner, the owner") << int(Audience::Kind::Owner) << kA << user << false << true;
    QTest::newRow("owner, someone else") << int(Audience::Kind::Owner) << kB << user << false << false;
    // Being an administrator does not widen an Owner audience. The owner is kB, the subscriber kA,
    // and the admin flag changes nothing.
    QTest::newRow("owner, an administrator") << int(Audience::Kind::Owner) << kB << user << true << false;
    QTest::newRow("admins, a user") << int(Audience::Kind::Admins) << QString() << user << false << false;
    QTest::newRow("admins, an administrator")
        << int(Audience::Kind::Admins) << QString() << user << true << true;
    // The admin flag is set here, so the case shows that Nobody shuts out administrators too; the
    // service in the next row still hears the change.
    QTest::newRow("nobody") << int(Audience::Kind::Nobody) << QString() << user << true << false;
    QTest::newRow("service hears all")
        << int(Audience::Kind::Nobody) << QString() << int(Caller::Role::Service) << false << true;
}

void TestPolicyEngine::canReceive() {
    QFETCH(int, kind);
    QFETCH(QString, owner);
    QFETCH(int, role);
    QFETCH(bool, admin);
    QFETCH(bool, expected);
    // Only a user gets the id kA; the anonymous and service subscribers have none. "owner, the
    // owner" therefore matches kA with kA, and "owner, someone else" compares kB with kA.
    Caller subscriber{
        Caller::Role(role), role == int(Caller::Role::User) ? kA : QString(), {}, true, admin, false};
    // canReceive() is called on the class, without an engine: the audience already holds all that
    // the schema had to say.
    QCOMPARE(PolicyEngine::canReceive(Audience{Audience::Kind(kind), owner}, subscriber), expected);
}

void TestPolicyEngine::audience_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QJsonObject>("row");
    // The owner of the parent row, looked up beforehand and handed in, because the engine runs no
    // query itself. Empty stands for no owner found.
    QTest::addColumn<QString>("parentOwner");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("owner");
    QTest::newRow("record") << u"records"_s << QJsonObject{{u"user_id"_s, kA}} << QString()
                            << int(Audience::Kind::Owner) << kA;
    // The line carries only its receipt's key, so the owner kB can come from nowhere but the
    // parent owner passed in.
    QTest::newRow("receipt line") << u"receipt_items"_s << QJsonObject{{u"receipt_id"_s, 4}} << kB
                                  << int(Audience::Kind::Owner) << kB;
    // The same row without a parent owner is announced to nobody, not to everyone: an unknown
    // owner closes the audience.
    QTest::newRow("orphan line") << u"receipt_items"_s << QJsonObject{{u"receipt_id"_s, 4}} << QString()
                                 << int(Audience::Kind::Nobody) << QString();
    // In users the row's own key is its owner; there is no separate user_id to read.
    QTest::newRow("profile") << u"users"_s << QJsonObject{{u"id"_s, kA}} << QString()
                             << int(Audience::Kind::Owner) << kA;
    // A post has a user_id, yet it goes to everyone and the owner stays empty. Having an owner
    // column does not by itself make a table private.
    QTest::newRow("post") << u"feed"_s << QJsonObject{{u"user_id"_s, kA}} << QString()
                          << int(Audience::Kind::Everyone) << QString();
    QTest::newRow("supplier") << u"market_suppliers"_s << QJsonObject{{u"id"_s, 1}} << QString()
                              << int(Audience::Kind::Everyone) << QString();
    // For loans the audience depends on the row: is_active true reaches everyone, and false, in
    // the next case, only administrators.
    QTest::newRow("active loan") << u"finance_loans"_s << QJsonObject{{u"is_active"_s, true}} << QString()
                                 << int(Audience::Kind::Everyone) << QString();
    QTest::newRow("hidden loan") << u"finance_loans"_s << QJsonObject{{u"is_active"_s, false}} << QString()
                                 << int(Audience::Kind::Admins) << QString();
    // An active rule still goes to administrators alone, unlike an active loan, so is_active opens
    // a row only where the table's declaration says so.
    QTest::newRow("rule") << u"rules"_s << QJsonObject{{u"is_active"_s, true}} << QString()
                          << int(Audience::Kind::Admins) << QString();
}

void TestPolicyEngine::audience() {
    QFETCH(QString, table);
    QFETCH(QJsonObject, row);
    QFETCH(QString, parentOwner);
    QFETCH(int, kind);
    QFETCH(QString, owner);
    const PolicyEngine engine(appSchema());
    // The leading :: is needed because the fetched QString named table hides the helper function
    // of that name.
    const Audience audience = engine.audience(::table(table), row, parentOwner);
    QCOMPARE(int(audience.kind), kind);
    QCOMPARE(audience.ownerId, owner);
}

void TestPolicyEngine::refusedFromValues_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("method");
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("communityAdmin");
    QTest::addColumn<bool>("refused");
    const int insert = int(QueryMethod::Insert);
    const int update = int(QueryMethod::Update);
    const int upsert = int(QueryMethod::Upsert);
    // A complete row that is accepted as it stands. The cases below change one thing in it, so a
    // refusal can be traced to that change. Its workspace 1 is not looked up here; rowChecks()
    // returns that lookup as a fragment.
    const QJsonObject record{
        {u"user_id"_s, kA}, {u"workspace_id"_s, 1}, {u"type"_s, u"sale"_s}, {u"amount"_s, 5}};
    QTest::newRow("own record") << u"records"_s << insert << record << false << false << false;
    QJsonObject other = record;
    other[u"user_id"_s] = kB;
    QTest::newRow("record for another user") << u"records"_s << insert << other << false << false << true;
    // A missing owner is refused; the engine does not fill in the caller's id.
    QJsonObject ownerless = record;
    ownerless.remove(u"user_id"_s);
    QTest::newRow("record without owner") << u"records"_s << insert << ownerless << false << false << true;
    // Refused from the new value alone: the engine has not seen the stored row, but kB can never
    // be right for the caller kA.
    QTest::newRow("update giving a record away")
        << u"records"_s << update << QJsonObject{{u"user_id"_s, kB}} << false << false << true;
    // A column left out of an update counts as unchanged, so the missing user_id that sank the
    // insert above does no harm here.
    QTest::newRow("update of a note")
        << u"records"_s << update << QJsonObject{{u"note"_s, u"x"_s}} << false << false << false;
    QTest::newRow("receipt update") << u"receipts"_s << update << QJsonObject{{u"total"_s, 1}} << false
                                    << false << true;
    QTest::newRow("own category") << u"categories"_s << insert << QJsonObject{{u"user_id"_s, kA}} << false
                                  << false << false;
    QTest::newRow("supplier for another user")
        << u"suppliers"_s << insert << QJsonObject{{u"user_id"_s, kB}} << false << false << true;
    QTest::newRow("category rename") << u"categories"_s << update << QJsonObject{{u"name"_s, u"x"_s}} << false
                                     << false << true;
    // The caller's own row and an upsert, as in the accepted case after it, so is_admin is what
    // causes the refusal.
    QTest::newRow("self promotion") << u"users"_s << upsert
                                    << QJsonObject{{u"id"_s, kA}, {u"is_admin"_s, true}} << false << false
                                    << true;
    QTest::newRow("own profile") << u"users"_s << upsert
                                 << QJsonObject{{u"id"_s, kA}, {u"language"_s, u"en"_s}} << false << false
                                 << false;
    // The admin flag is set: even an administrator may not write the e-mail column through this
    // path.
    QTest::newRow("e-mail change") << u"users"_s << update << QJsonObject{{u"email"_s, u"x@example.com"_s}}
                                   << true << false << true;
    // Both ids belong to the caller, so an ownership check alone would pass this row. The refusal
    // comes from comparing its two columns with each other.
    QTest::newRow("self follow") << u"followers"_s << insert
                                 << QJsonObject{{u"follower_id"_s, kA}, {u"following_id"_s, kA}} << false
                                 << false << true;
    QTest::newRow("zero contribution")
        << u"challenge_updates"_s << insert
        << QJsonObject{{u"challenge_id"_s, 1}, {u"user_id"_s, kA}, {u"amount"_s, 0}} << false << false
        << true;
    // An amount sent as text is read as a number before it is compared: "2.5" is above zero and
    // passes, where the number 0 above does not.
    QTest::newRow("text amount above zero")
        << u"challenge_updates"_s << insert
        << QJsonObject{{u"challenge_id"_s, 1}, {u"user_id"_s, kA}, {u"amount"_s, u"2.5"_s}} << false << false
        << false;
    const QJsonObject challenge{
        {u"user_id"_s, kA}, {u"title"_s, u"Save"_s}, {u"target_amount"_s, 100}, {u"duration_days"_s, 7}};
    QTest::newRow("challenge by a user") << u"challenges"_s << insert << challenge << false << false << true;
    // The two flags are separate rights. With admin set and communityAdmin clear the challenge is
    // refused; with the values swapped, in the next case, it is accepted.
    QTest::newRow("challenge by an administrator")
        << u"challenges"_s << insert << challenge << true << false << true;
    QTest::newRow("challenge by the community administrator")
        << u"challenges"_s << insert << challenge << false << true << false;
    QTest::newRow("news by a user") << u"business_news"_s << insert << QJsonObject{{u"title"_s, u"t"_s}}
                                    << false << false << true;
    QTest::newRow("news by an administrator")
        << u"business_news"_s << insert << QJsonObject{{u"title"_s, u"t"_s}} << true << false << false;
    // The line names no receipt, so there is no parent whose owner could be checked, and it is
    // refused at once.
    QTest::newRow("line without receipt")
        << u"receipt_items"_s << insert << QJsonObject{{u"name"_s, u"Soap"_s}} << false << false << true;
}

void TestPolicyEngine::refusedFromValues() {
    QFETCH(QString, table);
    QFETCH(int, method);
    QFETCH(QJsonObject, row);
    QFETCH(bool, admin);
    QFETCH(bool, communityAdmin);
    QFETCH(bool, refused);
    const PolicyEngine engine(appSchema());
    // The fragments that rowChecks() returns are dropped, since only a throw counts here. An
    // accepted case may still fail later, when its lookups are run against stored rows.
    const QString code = errorCode(
        [&] { engine.rowChecks(::table(table), QueryMethod(method), row, user(kA, admin, communityAdmin)); });
    // 42501 is PostgreSQL's SQLSTATE for insufficient privilege. An accepted row must give an
    // empty code, so an error with another code fails both kinds of case.
    QCOMPARE(code, refused ? u"42501"_s : QString());
}

void TestPolicyEngine::conditionsBindCallerData() {
    const PolicyEngine engine(appSchema());
    const Caller a = user(kA);
    // The alias is chosen by the caller and put before the column, so the condition fits a query
    // that joins several tables.
    const SqlFragment owned = engine.readCondition(table(u"records"_s), u"t0"_s, a);
    QCOMPARE(owned.sql, u"t0.\"user_id\" = ?"_s);
    QCOMPARE(owned.binds, QVariantList{kA});
    // Receipt lines are never deleted by a client.
    QCOMPARE(
        errorCode([&] { engine.writeCondition(table(u"receipt_items"_s), QueryMethod::Delete, u"t0"_s, a); }),
        u"42501"_s);
    // A receipt line has no owner column; its condition reaches the owner through receipts, tied
    // to the line by t1's receipt_id.
    const SqlFragment line = engine.readCondition(table(u"receipt_items"_s), u"t1"_s, a);
    QVERIFY(line.sql.contains(u"\"receipts\""_s));
    QVERIFY(line.sql.contains(u"t1.\"receipt_id\""_s));
    // The caller's id never enters the text.
    QVERIFY(!line.sql.contains(kA));
    QCOMPARE(line.binds, QVariantList{kA});
    // A reference probe looks up the named row with its owner.
    const QList<SqlFragment> probes = engine.rowChecks(
        table(u"records"_s), QueryMethod::Insert,
        QJsonObject{
            {u"user_id"_s, kA}, {u"workspace_id"_s, u"7"_s}, {u"type"_s, u"sale"_s}, {u"amount"_s, 1}},
        a);
    // One lookup, for the workspace. The owner needs none, because user_id is compared with the
    // caller directly.
    QCOMPARE(probes.size(), 1);
    QVERIFY(probes.first().sql.contains(u"\"workspaces\""_s));
    // The text "7" has become a number, and the binds stand in the order of their placeholders,
    // key first and caller second. The extra parentheses keep the macro from splitting the list at
    // its comma.
    QCOMPARE(probes.first().binds, (QVariantList{qint64(7), kA}));
}

void TestPolicyEngine::serviceAndAnonymous() {
    const PolicyEngine engine(appSchema());
    // A default-constructed Caller is the anonymous one, so a caller nobody filled in has the
    // fewest rights.
    const Caller anonymous;
    // The loop covers the whole schema, so a table added later is held to the same two rules
    // without a new case.
    for (const TableDef& t : appSchema().tables) {
        // An empty condition means no restriction. For the anonymous caller "0 = 1" matches no
        // row, so a read comes back empty, while writes throw.
        QVERIFY(engine.readCondition(t, u"t0"_s, Caller::service()).isEmpty());
        QVERIFY(engine.rowChecks(t, QueryMethod::Insert, {}, Caller::service()).isEmpty());
        QCOMPARE(engine.readCondition(t, u"t0"_s, anonymous).sql, u"0 = 1"_s);
        QCOMPARE(errorCode([&] { engine.rowChecks(t, QueryMethod::Insert, {}, anonymous); }), u"42501"_s);
        QCOMPARE(errorCode([&] { engine.writeCondition(t, QueryMethod::Update, u"t0"_s, anonymous); }),
                 u"42501"_s);
    }
}

void TestPolicyEngine::usersColumnMask_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("masked");
    QTest::newRow("name for a user") << u"name"_s << false << false;
    QTest::newRow("country for a user") << u"country"_s << false << false;
    QTest::newRow("email for a user") << u"email"_s << false << true;
    QTest::newRow("currency for a user") << u"currency_code"_s << false << true;
    QTest::newRow("email for an administrator") << u"email"_s << true << false;
    QTest::newRow("is_admin for an administrator") << u"is_admin"_s << true << false;
    // The admin flag opens email and is_admin but not currency_code, which stays readable to its
    // owner alone.
    QTest::newRow("currency for an administrator") << u"currency_code"_s << true << true;
}

void TestPolicyEngine::usersColumnMask() {
    QFETCH(QString, column);
    QFETCH(bool, admin);
    QFETCH(bool, masked);
    const PolicyEngine engine(appSchema());
    const TableDef& users = table(u"users"_s);
    // The column pointer is dereferenced unchecked, so each name in the data table must be a
    // column of users.
    const SqlFragment expression =
        engine.columnExpression(users, *users.column(column), u"t0"_s, user(kA, admin));
    const QString plain = u"t0.\""_s + column + u'"';
    // The CASE has no ELSE, so on other people's rows the column reads as NULL while the row
    // itself stays in the result.
    if (masked) {
        QCOMPARE(expression.sql, u"CASE WHEN t0.\"id\" = ? THEN "_s + plain + u" END"_s);
        QCOMPARE(expression.binds, QVariantList{kA});
    } else {
        QCOMPARE(expression.sql, plain);
    }
}

void TestPolicyEngine::parentOwner() {
    const PolicyEngine engine(appSchema());
    QCOMPARE(engine.parentColumn(table(u"stock_movements"_s)), u"product_id"_s);
    // The single placeholder takes the value found in parentColumn(), here product_id, and the
    // answer is the parent owner that audience() expects.
    QCOMPARE(engine.parentOwnerQuery(table(u"stock_movements"_s)),
             u"SELECT p0.\"user_id\" FROM \"products\" p0 WHERE p0.\"id\" = ?"_s);
    QCOMPARE(engine.parentOwnerQuery(table(u"receipt_items"_s)),
             u"SELECT p0.\"user_id\" FROM \"receipts\" p0 WHERE p0.\"id\" = ?"_s);
    // A record holds its owner itself, so there is no parent to ask and the query is empty.
    QVERIFY(engine.parentOwnerQuery(table(u"records"_s)).isEmpty());
}

// Runs the slots under a QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPolicyEngine)
#include "tst_policy_engine.moc"
