/*
 * Starts a private PostgreSQL cluster, loads the generated migration into it and drives it through
 * psql child processes, comparing what they print. initTestCase() must come first: it finds the
 * programs, starts the server and inserts the fixture that later cases count on. rules() runs each
 * statement as one user in a transaction that is rolled back, so the fixture stays as it was.
 * concurrentCalls() has to commit from two live sessions and deletes its rows afterwards. The last
 * slot sends the same rows and the same call to the embedded store and to the server and compares
 * the two JSON answers.
 */
#include "platform/store/app_schema.h"
#include "platform/store/postgres_migration.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The generated migration on a throwaway PostgreSQL server: it applies cleanly and its row rules
// refuse what the embedded store refuses. Skipped where no PostgreSQL server programs are installed.
// The server listens only on a socket in a temporary folder.
class TestPostgresRls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rules_data();
    void rules();
    void concurrentCalls_data();
    void concurrentCalls();
    void homeDashboardMatchesEmbeddedStore();

private:
    // What a finished program left behind. The exit code is -1 when the program crashed, so a
    // crash never looks like success; out is trimmed for exact comparison, while err is kept as
    // printed.
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Takes a bare program name, which prepare() looks up in m_bin, feeds it the input and waits
    // for it to end.
    Result run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    // A psql session left running, reading its script as it is written.
    void startPsql(QProcess& process);
    // Shared by run() and startPsql(), so both start programs under the same account.
    void prepare(QProcess& process, const QString& program, const QStringList& arguments);
    QStringList psqlArguments() const;
    // Adds the connection options itself; the caller says where the script comes from, a file or
    // standard input.
    Result psql(const QStringList& arguments, const QByteArray& input = {});
    // Runs a script fed on standard input.
    Result sql(const QString& text) { return psql({u"-f"_s, u"-"_s}, text.toUtf8()); }

    // The folder of the server programs, without a closing slash. It is empty until initTestCase()
    // finds one.
    QString m_bin;
    // Holds the cluster, the socket, the server log and the migration text. It is removed with
    // this object, after cleanupTestCase() has stopped the server that uses it.
    QTemporaryDir m_dir;
    // Has to be settled before initdb runs: the account that creates the cluster's files must also
    // be the one that starts the server.
    bool m_asPostgres = false;
    // Stays false when the run is skipped or the start fails, and then there is no server for
    // cleanupTestCase() to stop.
    bool m_started = false;
};

namespace {
// A owns most of the fixture, including workspace 1, and B has little more than workspace 2, so B
// serves as the outsider. The administrator is marked by is_admin; the host holds no such mark and
// gets its right from the app_settings e-mail.
const QString kA = u"a6e1c5d2-0000-4000-8000-00000000000a"_s;
const QString kB = u"a6e1c5d2-0000-4000-8000-00000000000b"_s;
const QString kAdmin = u"a6e1c5d2-0000-4000-8000-0000000000ad"_s;
const QString kHost = u"a6e1c5d2-0000-4000-8000-0000000000ca"_s;
// A fixed key for a goal, so a statement can insert the goal and then name it without reading the
// key back.
const QString kBike = u"c0000000-0000-4000-8000-000000000001"_s;

// What a hosted project has before any migration: its roles, auth.uid() and the default rights
// that every new table in public gives to them.
const QString kHostedBasics = uR"(
create role anon nologin;
create role authenticated nologin;
create schema auth;
create table auth.users (id uuid primary key, email text, email_confirmed_at timestamptz);
create function auth.uid() returns uuid language sql stable as
  $$ select nullif(current_setting('request.jwt.claim.sub', true), '')::uuid $$;
grant usage on schema auth, public to anon, authenticated;
alter default privileges in schema public grant all on tables to anon, authenticated;
alter default privileges in schema public grant all on sequences to anon, authenticated;
)"_s;

// The insert order fixes the generated keys that the cases use: workspace 1 is A's and 2 is B's,
// and A's receipt and product and the host's challenge each have key 1. The host's account e-mail
// has capitals and outer spaces while the setting has neither, so the host's accepted challenge
// shows that the two are compared trimmed and without regard to case.
QString fixture() {
    return uR"(
insert into auth.users values ('%1', 'a@example.com', now()), ('%2', 'b@example.com', now()),
  ('%3', 'admin@example.com', now()), ('%4', ' Host@Example.com ', now());
insert into public.app_settings values ('community_admin_email', 'host@example.com');
insert into public.users (id, name, email, is_admin) values ('%1', 'A', 'a@example.com', false),
  ('%2', 'B', 'b@example.com', false), ('%3', 'Admin', 'admin@example.com', true),
  ('%4', 'Host', 'host@example.com', false);
insert into public.workspaces (user_id, name, type) values ('%1', 'Personal', 'personal'),
  ('%2', 'Personal', 'personal');
insert into public.records (user_id, workspace_id, type, amount) values ('%1', 1, 'sale', 10);
insert into public.receipts (user_id, customer_name, total, date) values ('%1', 'Zawadi', 5, now());
insert into public.challenges (user_id, title, target_amount, duration_days) values ('%4', 'Save', 100, 7);
insert into public.challenge_participants (challenge_id, user_id) values (1, '%2');
insert into public.feed (user_id, content) values ('%1', 'Hello');
insert into public.products (user_id, name, barcode) values ('%1', 'Milk', 'QVR-000009');
insert into public.finance_news (label, is_active) values ('Shown', true), ('Hidden', false);
)"_s.arg(kA, kB, kAdmin, kHost);
}

// Runs `statement` as a signed-in user of the hosted project, in a transaction that is rolled back.
QString as(const QString& user, const QString& statement) {
    // "set local" ends with the transaction, so neither role nor user outlives it. An empty user
    // keeps the role but makes auth.uid() null, which is how the cases without a session are made.
    // When the statement fails, psql stops before the rollback line, and the closing connection
    // undoes the work instead.
    return u"begin;\nset local role authenticated;\nset local request.jwt.claim.sub = '"_s + user +
           u"';\n"_s + statement + u";\nrollback;\n"_s;
}
} // namespace

TestPostgresRls::Result TestPostgresRls::run(const QString& program, const QStringList& arguments,
                                             const QByteArray& input) {
    QProcess process;
    prepare(process, program, arguments);
    process.start();
    // The input is only queued here; closing the channel lets it drain and then signals end of
    // file, without which a psql reading standard input would go on waiting.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return Result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                  QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(process.readAllStandardError())};
}

void TestPostgresRls::prepare(QProcess& process, const QString& program, const QStringList& arguments) {
    // The "--" ends runuser's own options, so that the -D or -U meant for the PostgreSQL program
    // is not taken by runuser.
    if (m_asPostgres) {
        process.setProgram(u"runuser"_s);
        process.setArguments(QStringList{u"-u"_s, u"postgres"_s, u"--"_s, m_bin + u'/' + program} +
                             arguments);
    } else {
        process.setProgram(m_bin + u'/' + program);
        process.setArguments(arguments);
    }
}

QStringList TestPostgresRls::psqlArguments() const {
    // -X ignores a personal psqlrc, and -q, -A and -t leave nothing but bare values in the output,
    // so a count prints as "1". ON_ERROR_STOP turns the first failing statement into a non-zero
    // exit; otherwise psql would carry on with the script and could exit with 0. The host is a
    // folder, which psql takes as the place of a Unix socket.
    return {u"-X"_s, u"-q"_s,      u"-A"_s, u"-t"_s,       u"-v"_s, u"ON_ERROR_STOP=1"_s,
            u"-h"_s, m_dir.path(), u"-U"_s, u"postgres"_s, u"-d"_s, u"postgres"_s,
            u"-f"_s, u"-"_s};
}

// Returns without waiting. The caller owns the process and must close its input, since this psql
// runs until it reaches end of file.
void TestPostgresRls::startPsql(QProcess& process) {
    prepare(process, u"psql"_s, psqlArguments());
    process.start();
}

TestPostgresRls::Result TestPostgresRls::psql(const QStringList& arguments, const QByteArray& input) {
    // The options match psqlArguments() up to the final -f, which comes from the caller: sql()
    // passes standard input, and initTestCase() the migration's file name.
    return run(u"psql"_s,
               QStringList{u"-X"_s, u"-q"_s, u"-A"_s, u"-t"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s,
                           m_dir.path(), u"-U"_s, u"postgres"_s, u"-d"_s, u"postgres"_s} +
                   arguments,
               input);
}

void TestPostgresRls::initTestCase() {
    // This layout keeps each major version in a folder of its own that is normally not on the
    // PATH, so it is searched first.
    QStringList candidates = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folder names are compared as text in descending order, so 17 is tried before 16 and the
    // first with a pg_ctl is taken.
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (const QString& version : candidates)
        if (QFileInfo::exists(u"/usr/lib/postgresql/"_s + version + u"/bin/pg_ctl"_s)) {
            m_bin = u"/usr/lib/postgresql/"_s + version + u"/bin"_s;
            break;
        }
    if (m_bin.isEmpty()) {
        // On other systems pg_ctl may be a link on the PATH. The link is followed to the real
        // file, because initdb and psql are looked for beside it, and the last path section is cut
        // off: /opt/pg/bin/pg_ctl gives /opt/pg/bin.
        const QString pgCtl = QStandardPaths::findExecutable(u"pg_ctl"_s);
        if (!pgCtl.isEmpty())
            m_bin = QFileInfo(pgCtl).canonicalFilePath().section(u'/', 0, -2);
    }
    // Both remaining programs are checked now, before anything is created. A skip in
    // initTestCase() skips the other slots too, so a machine without PostgreSQL reports no
    // failure.
    if (m_bin.isEmpty() || !QFileInfo::exists(m_bin + u"/initdb"_s) || !QFileInfo::exists(m_bin + u"/psql"_s))
        QSKIP("No PostgreSQL server programs are installed.");
    QVERIFY(m_dir.isValid());
    // The server refuses to run as root; it then runs as the postgres account.
    if (geteuid() == 0) {
        const passwd* account = getpwnam("postgres");
        // Two things are needed to leave root: an account to change to and the runuser program
        // that changes to it. Lacking either is a property of the machine, so it skips instead of
        // failing.
        if (!account || QStandardPaths::findExecutable(u"runuser"_s).isEmpty())
            QSKIP("Running as root without a postgres account to run the server.");
        // The temporary folder was made by root for its owner alone, so the postgres account could
        // not create the cluster or the socket in it until it owns it.
        QVERIFY(::chown(QFile::encodeName(m_dir.path()).constData(), account->pw_uid, account->pw_gid) == 0);
        m_asPostgres = true;
    }
    // The cluster gets a folder of its own, apart from the socket, log and script in m_dir;
    // cleanupTestCase() builds the same path to stop it.
    const QString data = m_dir.filePath(u"data"_s);
    // With "trust" the server asks for no password, so the psql calls need none, and -U names the
    // superuser they connect as.
    Result r =
        run(u"initdb"_s, {u"-D"_s, data, u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s, u"-E"_s, u"UTF8"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // -w waits until the server accepts connections; without it the first script could arrive too
    // early. The empty listen_addresses turns TCP off and -k puts the socket in m_dir, where psql
    // looks for it. The UTC zone fixes how times print, as in the expected "2026-03-03
    // 12:00:00+00".
    r = run(u"pg_ctl"_s, {u"-D"_s, data, u"-w"_s, u"-l"_s, m_dir.filePath(u"server.log"_s), u"-o"_s,
                          u"-c listen_addresses='' -c timezone=UTC -k "_s + m_dir.path(), u"start"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    // Set before the scripts below, so that the server is still stopped if one of them fails.
    m_started = true;

    // This must precede the migration: "alter default privileges" reaches only tables created
    // afterwards, and the migration has to hold up against those broad default rights.
    r = sql(kHostedBasics);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The migration goes through a file, so psql's errors name a line in it.
    QFile file(m_dir.filePath(u"migration.sql"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(postgresMigration(appSchema()).toUtf8());
    file.close();
    // When the slots run as root the file belongs to root, while psql runs as postgres and could
    // not read it without this right. The file was closed first so that its whole text is on disk.
    file.setPermissions(file.permissions() | QFileDevice::ReadOther);
    r = psql({u"-f"_s, file.fileName()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Inserted as the superuser, whom row rules do not bind; that is how one script can write rows
    // for four different people.
    r = sql(fixture());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TestPostgresRls::cleanupTestCase() {
    // The immediate mode neither waits for clients nor writes the data out in good order, which
    // costs nothing because the cluster is deleted next.
    if (m_started)
        run(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-m"_s, u"immediate"_s, u"stop"_s});
}

// Each case is a user, the SQL that user sends, and what must come back. The setup rows a case
// needs are part of its own statement, since nothing survives from the case before.
void TestPostgresRls::rules_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("statement");
    // The printed result, or a piece of the error text.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("fails");
    // The two texts tell apart which gate refused. This one appears when a new row breaks a
    // table's row rule; "permission denied" means that the right to the table, column or function
    // was never granted.
    const QString rls = u"row-level security"_s;
    const QString denied = u"permission denied"_s;
    QTest::newRow("own records") << kA << u"select count(*) from records"_s << u"1"_s << false;
    // Reading other people's rows is no error: the row rule filters them out and the count is 0.
    QTest::newRow("others' records") << kB << u"select count(*) from records"_s << u"0"_s << false;
    // The user_id is B's own, so the owner check passes; the row is refused because workspace 1
    // belongs to A. The next case differs only in naming B's workspace 2.
    QTest::newRow("record in another's workspace")
        << kB
        << u"insert into records (user_id, workspace_id, type, amount) values ('%1', 1, 'sale', 1)"_s.arg(kB)
        << rls << true;
    QTest::newRow("record in the own workspace")
        << kB
        << u"insert into records (user_id, workspace_id, type, amount) values ('%1', 2, 'sale', 1)"_s.arg(kB)
        << QString() << false;
    QTest::newRow("record in another's name")
        << kB
        << u"insert into records (user_id, workspace_id, type, amount) values ('%1', 2, 'sale', 1)"_s.arg(kA)
        << rls << true;
    // The update has no where clause, yet it finds no row that B may change. It succeeds and
    // "returning" prints nothing, and so does the delete of another's post below.
    QTest::newRow("update of others' records")
        << kB << u"update records set amount = 0 returning id"_s << QString() << false;
    QTest::newRow("line on another's receipt")
        << kB << u"insert into receipt_items (receipt_id, name, quantity, price) values (1, 'Soap', 1, 2)"_s
        << rls << true;
    // Refused by the column right, before any row is looked at, though the row is the caller's
    // own. Changing the name of the same row is allowed in the next case.
    QTest::newRow("self promotion") << kA << u"update users set is_admin = true where id = '%1'"_s.arg(kA)
                                    << denied << true;
    QTest::newRow("own name") << kA
                              << u"update users set name = 'Alice' where id = '%1' returning name"_s.arg(kA)
                              << u"Alice"_s << false;
    // In users B sees one row, the own one; the four people of the fixture are visible through
    // public_profiles, in the next case.
    QTest::newRow("others' private columns") << kB << u"select count(*) from users"_s << u"1"_s << false;
    QTest::newRow("public profiles") << kB << u"select count(*) from public_profiles"_s << u"4"_s << false;
    QTest::newRow("administrator reads every user")
        << kAdmin << u"select count(*) from users"_s << u"4"_s << false;
    QTest::newRow("others' post") << kB << u"select count(*) from feed"_s << u"1"_s << false;
    QTest::newRow("delete of others' post") << kB << u"delete from feed returning id"_s << QString() << false;
    QTest::newRow("challenge by a user")
        << kA
        << u"insert into challenges (user_id, title, target_amount, duration_days) values ('%1', 'x', 1, 1)"_s
               .arg(kA)
        << rls << true;
    // The host's is_admin is false, so this right comes from the e-mail named in app_settings and
    // not from the administrator's mark.
    QTest::newRow("challenge by the community administrator")
        << kHost
        << u"insert into challenges (user_id, title, target_amount, duration_days) values ('%1', 'x', 1, 1)"_s
               .arg(kHost)
        << QString() << false;
    // The fixture made B a participant of challenge 1. A is none, so the same amount of 5 from A
    // is refused further down, as is B's contribution of 0.
    QTest::newRow("contribution by a member")
        << kB
        << u"insert into challenge_updates (challenge_id, user_id, amount) values (1, '%1', 5)"_s.arg(kB)
        << QString() << false;
    QTest::newRow("zero contribution")
        << kB
        << u"insert into challenge_updates (challenge_id, user_id, amount) values (1, '%1', 0)"_s.arg(kB)
        << rls << true;
    QTest::newRow("contribution by a stranger")
        << kA
        << u"insert into challenge_updates (challenge_id, user_id, amount) values (1, '%1', 5)"_s.arg(kA)
        << rls << true;
    QTest::newRow("self follow")
        << kA << u"insert into followers (follower_id, following_id) values ('%1', '%1')"_s.arg(kA) << rls
        << true;
    // The fixture has one shown and one hidden entry: a user counts 1, and the administrator in
    // the next case counts 2.
    QTest::newRow("active content") << kA << u"select count(*) from finance_news"_s << u"1"_s << false;
    QTest::newRow("all content for administrators")
        << kAdmin << u"select count(*) from finance_news"_s << u"2"_s << false;
    QTest::newRow("content by a user")
        << kA << u"insert into finance_news (label) values ('x')"_s << rls << true;
    QTest::newRow("content by an administrator")
        << kAdmin << u"insert into finance_news (label) values ('x')"_s << QString() << false;
    // The barcodes are passed as SQL literals with their quotes, so that a case can also pass a
    // bare null.
    const auto twoProducts = [](const QString& first, const QString& second) {
        return u"insert into products (user_id, name, barcode) values ('%1', 'Soap', %2), ('%1', 'Tea', %3)"_s
            .arg(kA, first, second);
    };
    QTest::newRow("same barcode twice")
        << kA << twoProducts(u"'QVR-000001'"_s, u"'QVR-000001'"_s) << u"duplicate key value"_s << true;
    // Products without a barcode do not collide, whether it is null here or an empty text in the
    // next case. Other barcodes are unique per user and compared exactly, so a change of case
    // makes a different one.
    QTest::newRow("two products without a barcode")
        << kA << twoProducts(u"null"_s, u"null"_s) << QString() << false;
    QTest::newRow("two empty barcodes") << kA << twoProducts(u"''"_s, u"''"_s) << QString() << false;
    QTest::newRow("barcodes differing in case")
        << kA << twoProducts(u"'qvr-000001'"_s, u"'QVR-000001'"_s) << QString() << false;
    const QString milkCode =
        u"insert into products (user_id, name, barcode) values ('%1', 'Juice', 'QVR-000009')"_s;
    // The fixture's Milk already has this barcode under A, so A cannot use it twice, while B can,
    // in the case after this one.
    QTest::newRow("own barcode again") << kA << milkCode.arg(kA) << u"duplicate key value"_s << true;
    QTest::newRow("another user's barcode") << kB << milkCode.arg(kB) << QString() << false;
    // Texts are held to the store's limits, spaces past one cut off.
    QTest::newRow("note past its limit")
        << kA
        << u"insert into records (user_id, workspace_id, type, amount, note) values ('%1', 1, 'sale', 1, "
           "repeat('n', 20001))"_s.arg(kA)
        << u"value too long for type character varying(20000)"_s << true;
    QTest::newRow("note at its limit")
        << kA
        << u"insert into records (user_id, workspace_id, type, amount, note) values ('%1', 1, 'sale', 1, "
           "repeat('n', 20000)) returning char_length(note)"_s.arg(kA)
        << u"20000"_s << false;
    // 498 letters and 5 spaces make 503 characters. PostgreSQL cuts spaces past a varchar's limit
    // without an error, which leaves the 498 letters and 2 spaces, 500 in all. A letter past a
    // limit is an error instead, as the note of 20001 shows.
    QTest::newRow("spaces past a name's limit")
        << kA
        << u"update users set name = repeat('a', 498) || '     ' where id = '%1' returning char_length(name)"_s
               .arg(kA)
        << u"500"_s << false;
    // The table is closed to users by its rights, so the result is an error and not a count of 0.
    QTest::newRow("settings are private") << kA << u"select count(*) from app_settings"_s << denied << true;

    // The named store functions answer over the caller's own rows, as the embedded store's do.
    const QString totals = u"select public.records_totals('{\"workspace_id\": 1}') -> 'sale' ->> 'cents'"_s;
    // The fixture's one sale of 10 in workspace 1 gives 1000 cents. B asks about the same
    // workspace in the next case and gets 0, not an error.
    QTest::newRow("own totals") << kA << totals << u"1000"_s << false;
    QTest::newRow("others' totals") << kB << totals << u"0"_s << false;
    QTest::newRow("totals without a session") << QString() << totals << denied << true;
    const QString sellers =
        u"insert into records (user_id, workspace_id, type, item_name, amount) values ('%1', 1, 'sale', ' "
        u"Tea', "
        "2.5), ('%1', 1, 'sale', E'Tea\\t', 1.005), ('%1', 1, 'sale', 'Jam', 3.5), ('%1', 1, 'sale', '  ', "
        "9);\n"
        "select public.records_report(jsonb_build_object('workspace_id', 1, 'bounds', jsonb_build_array("
        "now() - interval '1 day', now() + interval '1 day')))"_s.arg(kA);
    // " Tea" and "Tea" with a tab count as one name: 2.50 and 1.005, which counts as 1.01, make
    // 351 cents, just ahead of Jam's 350. The blank name is left out of the ranking, or its 900
    // cents would lead.
    QTest::newRow("report ranks trimmed names")
        << kA << sellers + u" -> 'revenue' -> 0 ->> 'cents'"_s << u"351"_s << false;
    QTest::newRow("report counts units")
        << kA << sellers + u" -> 'volume' -> 0 ->> 'item_name'"_s << u"Tea"_s << false;
    // The period's sum, unlike the ranking, includes the sales without a name: 10 from the fixture
    // plus 2.50, 1.01, 3.50 and 9 make 26.01.
    QTest::newRow("report months") << kA << sellers + u" -> 'months' -> 0 ->> 'cents'"_s << u"2601"_s
                                   << false;
    QTest::newRow("report needs bounds")
        << kA << u"select public.records_report('{\"workspace_id\": 1, \"bounds\": []}')"_s
        << u"needs at least two times"_s << true;
    const QString out = u"select jsonb_array_length(public.stock_alerts('{\"list\": \"out\"}'))"_s;
    // The fixture's Milk was inserted without a stock quantity and counts as out of stock.
    QTest::newRow("own alerts") << kA << out << u"1"_s << false;
    QTest::newRow("others' alerts") << kB << out << u"0"_s << false;
    QTest::newRow("unknown alert list")
        << kA << u"select public.stock_alerts('{\"list\": \"soon\"}')"_s << u"is none of"_s << true;
    const QString outPage =
        u"select public.stock_alerts('{\"list\": \"out\", \"limit\": 1, \"offset\": %1}')"_s;
    // Offset 1 lies past a list of one. The total still says 1 because it counts the whole list,
    // while the rows of the same page, in the next case, are empty.
    QTest::newRow("alert page counts the whole list")
        << kA << outPage.arg(1) + u" ->> 'total'"_s << u"1"_s << false;
    QTest::newRow("alert page past the end")
        << kA << u"select jsonb_array_length(("_s + outPage.arg(1) + u") -> 'rows')"_s << u"0"_s << false;
    QTest::newRow("alert page limit checked")
        << kA << u"select public.stock_alerts('{\"list\": \"out\", \"limit\": 0}')"_s << u"from 1 to 1000"_s
        << true;
    const QString dashboard =
        u"select public.stock_dashboard(jsonb_build_object('start', now() - interval '1 day', 'end', now()))"_s;
    // Milk has never been sold, which makes it the one unsold product.
    QTest::newRow("dashboard counts") << kA << dashboard + u" ->> 'unsold'"_s << u"1"_s << false;
    QTest::newRow("dashboard of others") << kB << dashboard + u" ->> 'products'"_s << u"0"_s << false;
    const QString saveTea = u"select public.save_product('{\"product\": {\"name\": \"Tea\"}, "
                            "\"category_name\": \"%1\"}') ->> 'category_id';\n"_s;
    // The first call creates the category from the trimmed " Dairy ", and the second finds it
    // again although it is typed in capitals; both print the same key, and one category is stored.
    // The expected key 1 depends on no other case creating a category, because a rollback does not
    // wind a sequence back.
    QTest::newRow("a typed category once")
        << kA << saveTea.arg(u" Dairy "_s) + saveTea.arg(u"DAIRY"_s) + u"select id || name from categories"_s
        << u"1\n1\n1Dairy"_s << false;
    // B names the key of A's Milk and is told that there is no such product, so the answer does
    // not reveal that the key is taken.
    QTest::newRow("another's product")
        << kB << u"select public.save_product('{\"id\": 1, \"product\": {\"name\": \"x\"}}')"_s
        << u"No such product."_s << true;
    QTest::newRow("own product renamed")
        << kA
        << u"select public.save_product('{\"id\": 1, \"product\": {\"name\": \"Oat milk\"}}') ->> 'id';\n"
           "select name from products"_s
        << u"1\nOat milk"_s << false;

    // The checkout's sale and the sales screens' reads. Tea (id 2) has 5 in stock.
    // Rows written by the project itself, before the case runs as its user.
    const auto asOwner = [](const QString& rows) -> QString {
        // Needed where the signed-in user is B but the rows are A's: B's role could not insert
        // them. The role changes inside the same transaction, the claim keeps naming B, and the
        // following call runs under B's rights again.
        return u"reset role;\n"_s + rows + u"set local role authenticated;\n"_s;
    };
    // The new product's key is kept in a setting that lasts as long as the transaction. It is set
    // with "perform" inside a do block, because a plain select would print a line into the output
    // that the case compares.
    const QString tea =
        u"insert into products (user_id, name, stock_quantity, buying_price) values ('%1', "
        "'Tea', 5, 1);\n"
        "do $$ begin perform set_config('test.tea', (select max(id)::text from products where name = "
        "'Tea'), true); end $$;\n"_s.arg(kA);
    // Ids come from sequences that rolled-back cases moved on, so rows are named.
    const auto sale = [](int quantity) {
        // The second argument of current_setting() makes a missing setting null instead of an
        // error. The case without a session never creates Tea, and must fail for want of rights
        // and not for want of the setting.
        return u"select jsonb_array_length(public.complete_sale(jsonb_build_object('at', "
               "'2026-03-03T12:00:00Z', 'discount_percent', 10, 'items', "
               "jsonb_build_array(jsonb_build_object("
               "'product_id', current_setting('test.tea', true)::bigint, 'quantity', %1, "
               "'unit_price', "
               "4, 'name', 'Tea')))))"_s.arg(quantity);
    };
    // Two at 4 make 8, less 10 percent is 7.2. The stock falls from 5 to 3 and its movement is
    // written as -2, and the product's updated_at takes the time passed as "at", not the server's
    // clock. The leading 1 is the number of items in the answer.
    QTest::newRow("sale lowers stock and writes its rows")
        << kA
        << tea + sale(2) +
               u";\nselect stock_quantity || ' ' || updated_at from products where name = 'Tea';\n"
               "select quantity || ' ' || total_amount::float8 from sales;\n"
               "select quantity || ' ' || notes from stock_movements"_s
        << u"1\n3 2026-03-03 12:00:00+00\n2 7.2\n-2 Sold 2 x Tea"_s << false;
    // Six are asked for and five are there, so the sale is refused, and the message names the
    // product and both numbers.
    QTest::newRow("sale past the stock")
        << kA << tea + sale(6) << u"Insufficient stock for \"Tea\": requested 6, only 5 available."_s << true;
    // The product exists but B cannot see it, so the sale fails like one of a key that is not
    // there.
    QTest::newRow("sale of another's product")
        << kB << asOwner(tea) + sale(1) << u"Cannot coerce the result to a single JSON object"_s << true;
    QTest::newRow("sale without a session") << QString() << sale(1) << denied << true;
    // Three sales of one instant, one of them of a product since deleted, and an older one.
    const QString sales =
        tea +
        u"insert into products (user_id, name, stock_quantity, buying_price) values ('%1', 'Gone', 1, 1);\n"
        "insert into sales (product_id, user_id, quantity, total_amount, created_at) select p.id, '%1', "
        "q, 4 * q, t::timestamptz from (values ('Tea', 1, '2026-03-03T12:00:00Z'), ('Gone', 2, "
        "'2026-03-03T12:00:00Z'), ('Tea', 3, '2026-03-03T12:00:00Z'), ('Tea', 4, '2026-03-01T12:00:00Z')) "
        "v(n, q, t) join products p on p.name = v.n order by q;\n"
        "delete from products where name = 'Gone';\n"_s.arg(kA);
    // Joins each sale's quantity and product name into one short word, with "-" for a product that
    // is gone, so that a single string shows a page's rows and their order.
    const QString page =
        u"select string_agg((e ->> 'quantity') || coalesce(e -> 'products' ->> 'name', '-'), ' ')"
        " from jsonb_array_elements(public.sales_history_page(jsonb_build_object("
        "'order', 'created_at', 'offset', %1, 'limit', %2))) e"_s;
    // The sales are inserted by rising quantity, so their keys rise from 1 to 4 in step. The three
    // of one instant come back by falling key as 3, 2, 1, and the older sale of 4 follows. The
    // deleted product leaves its sale behind, without a name.
    QTest::newRow("history newest first, ties by id")
        << kA << sales + page.arg(0).arg(10) << u"3Tea 2- 1Tea 4Tea"_s << false;
    // Offset 1 and limit 2 cut through the three equal times. Without the key as a tie-breaker,
    // neighbouring pages could repeat or lose a row.
    QTest::newRow("history page inside a tie") << kA << sales + page.arg(1).arg(2) << u"2- 1Tea"_s << false;
    QTest::newRow("history of others") << kB << asOwner(sales) + page.arg(0).arg(10) << QString() << false;
    // Tea sold 8 in the period with 5 in stock: no fast seller, one reorder suggestion.
    const QString selling =
        u"select (x -> 'fast' ->> 'total') || ' ' || (x -> 'reorder' ->> 'total') || ' ' ||"
        " coalesce(x -> 'reorder' -> 'rows' -> 0 ->> 'units', '-') from (select "
        "public.stock_alerts(jsonb_build_object("
        "'list', 'sellers', 'limit', %1, 'since', '2026-02-28T00:00:00Z')) x) q"_s;
    // The sales of 1, 3 and 4 make the 8 units. The 2 of the deleted product do not show up in
    // either list.
    QTest::newRow("fast and reorder pages together") << kA << sales + selling.arg(10) << u"0 1 8"_s << false;
    QTest::newRow("fast and reorder pages of others")
        << kB << asOwner(sales) + selling.arg(10) << u"0 0 -"_s << false;
    QTest::newRow("fast and reorder pages need a limit")
        << kA
        << u"select public.stock_alerts('{\"list\": \"sellers\", \"since\": \"2026-02-28T00:00:00Z\"}')"_s
        << u"needs a \"limit\""_s << true;
    // The order names a column, and a name cannot be bound as a value, so it is held against the
    // columns the history offers; any other text is an error.
    QTest::newRow("history order is one of its columns")
        << kA
        << u"select public.sales_history_page('{\"order\": \"id; drop\", \"offset\": 0, \"limit\": 1}')"_s
        << u"is not a column of the history"_s << true;
    // The day's sales of 1, 2 and 3 are 6 items at 4 each, 24 in revenue. Tea's 4 items earn 4 - 1
    // each, which is 12; the deleted product's buying price is lost with it, so its 2 items count
    // in full as 8, and the profit is 20.
    QTest::newRow("history sums keep a gone product's sale")
        << kA
        << sales +
               u"select public.sales_history_stats(jsonb_build_object('today_start', '2026-03-03T00:00:00Z', "
               "'today_end', '2026-03-04T00:00:00Z', 'week_after', '2026-02-24T00:00:00Z', 'month_after', "
               "'2026-02-01T00:00:00Z')) -> 'today'"_s
        << u"{\"items\": 6, \"profit\": 20.00, \"revenue\": 24.00}"_s << false;
    // Four bounds make three periods between neighbours. The first holds the sale of 4, worth 16
    // with a profit of 12. The second starts and ends at the same moment and is reported as zeros,
    // not left out. The third holds the sales of 1 and 3 and drops the deleted product's 2.
    QTest::newRow("series counts live products only")
        << kA
        << sales + u"select public.sales_series(jsonb_build_object('bounds', jsonb_build_array("
                   "'2026-03-01T00:00:00Z', '2026-03-02T00:00:00Z', '2026-03-02T00:00:00Z', "
                   "'2026-03-04T00:00:00Z')))"_s
        << u"[{\"sales\": 1, \"units\": 4, \"profit\": 12.00, \"revenue\": 16.00}, {\"sales\": 0, \"units\": "
           u"0, "
           "\"profit\": 0, \"revenue\": 0}, {\"sales\": 2, \"units\": 4, \"profit\": 12.00, \"revenue\": 16.00}]"_s
        << false;
    // Equal neighbours are allowed, as the case above shows, but a bound earlier than the one
    // before it is an error.
    QTest::newRow("series bounds in order")
        << kA
        << u"select public.sales_series('{\"bounds\": [\"2026-03-02T00:00:00Z\", \"2026-03-01T00:00:00Z\"]}')"_s
        << u"are not ISO 8601 times in order"_s << true;
    // The product's key is removed from the answer before it is compared, since it depends on how
    // far earlier cases moved the sequence. Tea's 1 + 3 + 4 units at 4 make 32.
    QTest::newRow("best sellers of live products")
        << kA << sales + u"select public.sales_best_sellers('{}') #- '{0,product_id}'"_s
        << u"[{\"name\": \"Tea\", \"units\": 8, \"revenue\": 32.00}]"_s << false;
    QTest::newRow("best sellers of others")
        << kB << asOwner(sales) + u"select public.sales_best_sellers('{}')"_s << u"[]"_s << false;

    // The planner's functions. Rows of A's workspace 1, written by A before the call.
    const QString budget =
        u"select public.budget_create('{\"workspace_id\": %1, \"name\": \"March\", \"start_date\": "
        "\"2026-03-01\", \"end_date\": \"2026-03-31\", \"income\": 1000, \"needs_amount\": 500, "
        "\"wants_amount\": 300, \"savings_amount\": 200, \"core_amount\": 0, \"growth_amount\": 0}')"_s;
    // The second select reads the stored row: a new budget starts with nothing spent.
    QTest::newRow("budget created")
        << kA
        << budget.arg(1) +
               u" ->> 'status';\nselect name || ' ' || income || ' ' || needs_spent from budgets"_s
        << u"active\nMarch 1000 0"_s << false;
    // Both calls run in one transaction, so the second already sees the first one's budget. The
    // same clash between two sessions is tried in concurrentCalls().
    QTest::newRow("second active budget")
        << kA << budget.arg(1) + u";\n"_s + budget.arg(1) << u"active budget exists"_s << true;
    // The claim is switched to A for the first budget and back to B for the second, within one
    // transaction. A's active budget does not stand in the way of B's. The "is not null" shortens
    // the first answer to a plain t.
    QTest::newRow("budget beside another user's")
        << kB
        << u"set local request.jwt.claim.sub = '%1';\n"_s.arg(kA) + budget.arg(1) +
               u" is not null;\nset local request.jwt.claim.sub = '%1';\n"_s.arg(kB) + budget.arg(2) +
               u" ->> 'status'"_s
        << u"t\nactive"_s << false;
    QTest::newRow("budget in another's workspace") << kB << budget.arg(1) << rls << true;
    QTest::newRow("budget without a session") << QString() << budget.arg(1) << denied << true;
    const QString spentRows =
        u"insert into records (user_id, workspace_id, type, amount, budget_id, budget_group) values "
        "('%1', 1, 'expense', 10.005, '%2', 'Needs'), ('%1', 1, 'expense', 2.5, '%2', 'needs'), "
        "('%1', 1, 'expense', 3, '%2', 'WANTS'), ('%1', 1, 'expense', 4, '%2', 'other'), "
        "('%1', 1, 'expense', 6, '%3', 'needs');\n"_s.arg(kA, u"b0000000-0000-4000-8000-000000000001"_s,
                                                          u"b0000000-0000-4000-8000-000000000002"_s);
    const QString spent = u"select string_agg((e ->> 'group') || (e ->> 'cents'), ' ') from "
                          "jsonb_array_elements(public.budget_spent('{\"workspace_id\": 1, \"budget_ids\": "
                          "[\"b0000000-0000-4000-8000-000000000001\", \"not a uuid\"]}')) e"_s;
    // The needs add up across spellings of the group: 10.005 counts as 10.01, and with 2.5 that
    // makes 1251 cents. "WANTS" gives 300, the group "other" is dropped, and the 6 belong to a
    // budget that was not asked for. An id that is no uuid matches nothing.
    QTest::newRow("budget spent per bucket") << kA << spentRows + spent << u"needs1251 wants300"_s << false;
    QTest::newRow("budget spent of others") << kB << asOwner(spentRows) + spent << QString() << false;
    // A text that is no uuid was tolerated above, but an id of another JSON type is an error.
    QTest::newRow("budget id not text")
        << kA << u"select public.budget_spent('{\"workspace_id\": 1, \"budget_ids\": [1]}')"_s
        << u"a budget id is not text"_s << true;
    QTest::newRow("budget spent without a session") << QString() << spent << denied << true;

    const QString bike =
        u"insert into goals (id, user_id, workspace_id, title, target_amount, current_amount) "
        "values ('%1', '%2', 1, 'Bike', 100, 99.9);\n"_s.arg(kBike, kA);
    const QString addToBike =
        u"select public.goal_add_money(jsonb_build_object('id', '%1'::text, 'amount', %2))"_s.arg(kBike);
    // 99.9 and 0.1 make exactly 100, and reaching the target is enough to complete the goal.
    QTest::newRow("goal reaches its target")
        << kA << bike + addToBike.arg(u"0.1"_s) + u" ->> 'status';\nselect current_amount from goals"_s
        << u"completed\n100.00"_s << false;
    // The amount may be negative: the goal goes down to 99.7 and stays active.
    QTest::newRow("goal below its target")
        << kA << bike + addToBike.arg(u"-0.2"_s) + u" ->> 'status'"_s << u"active"_s << false;
    QTest::newRow("another's goal") << kB << asOwner(bike) + addToBike.arg(1)
                                    << u"Cannot coerce the result to a single JSON object"_s << true;
    // The amount goes into the SQL as it is written, which lets this case send a JSON text where
    // the others send a number.
    QTest::newRow("goal amount not a number")
        << kA << bike + addToBike.arg(u"'ten'::text"_s) << u"\"amount\" is not an amount"_s << true;
    QTest::newRow("goal without a session") << QString() << addToBike.arg(1) << denied << true;

    const QString billRows =
        u"insert into bills (user_id, workspace_id, name, amount, status, due_date) values "
        "('%1', 1, 'Rent', 10, 'pending', '2026-03-14'), ('%1', 1, 'Power', 5, 'pending', '2026-03-15'), "
        "('%1', 1, 'Open', 2, null, null), ('%1', 1, 'Paid', 7, 'paid', '2026-03-20'), "
        "('%1', 1, 'Later', 1.005, 'pending', '2026-04-01'), ('%1', 1, 'Lent', 3, 'lent', '2026-03-10');\n"_s
            .arg(kA);
    const QString billSums =
        u"select (s ->> 'pending_cents') || ' ' || (s ->> 'overdue_cents') || ' ' || (s ->> "
        "'this_month_cents') || ' ' || (s ->> 'bill_count') from public.bills_summary('{\"workspace_id\": 1, \"today\": \"2026-03-15\"}') s"_s;
    // On 15 March, Rent, due the day before, is overdue with 1000 cents. Power, due that very day,
    // is still pending, with Open, which has neither status nor date, and Later: 5 + 2 + 1.01 is
    // 801 cents. The month's sum takes the bills due in March whatever their status, 10 + 5 + 7 +
    // 3 = 25. The count covers all six.
    QTest::newRow("bill sums") << kA << billRows + billSums << u"801 1000 2500 6"_s << false;
    QTest::newRow("bill sums of others") << kB << asOwner(billRows) + billSums << u"0 0 0 0"_s << false;
    QTest::newRow("bill sums need a day")
        << kA << u"select public.bills_summary('{\"workspace_id\": 1, \"today\": \"15/03/2026\"}')"_s
        << u"is not a yyyy-MM-dd date"_s << true;
    QTest::newRow("bill sums without a session") << QString() << billSums << denied << true;

    const QString goalRows =
        u"insert into goals (user_id, workspace_id, title, target_amount, current_amount, status, "
        u"created_at) "
        "values ('%1', 1, 'Bike', 3, 1, 'active', '2026-01-01'), ('%1', 1, 'Car', 100, 100, 'active', "
        "'2026-01-02'), ('%1', 1, 'Trip', 0, 10, 'active', '2026-01-03'), ('%1', 1, 'Old', 50, 0, "
        "'completed', '2026-01-04');\n"_s.arg(kA);
    // The targets 3, 100, 0 and 50 add up to 153. Progress is a third for Bike, 1 for Car and 0
    // for Old; Trip has a target of 0 and counts as 0, so nothing is divided by it. The average is
    // 1.333 over 4. Completed goes by status here, so Car, full but still active, is not counted.
    QTest::newRow("goal summary")
        << kA << goalRows + u"select public.planning_goals_summary('{\"workspace_id\": 1}')"_s
        << u"{\"total\": 4, \"completed\": 1, \"target_cents\": 15300, \"average_progress\": 0.3333333333333333}"_s
        << false;
    QTest::newRow("goal summary of others")
        << kB << asOwner(goalRows) + u"select public.planning_goals_summary('{\"workspace_id\": 2}')"_s
        << u"{\"total\": 0, \"completed\": 0, \"target_cents\": 0, \"average_progress\": 0}"_s << false;
    // The goals screen's pages: open goals first, each part newest first, equal times by the key.
    const QString pagedGoals =
        u"insert into goals (id, user_id, workspace_id, title, target_amount, status, created_at) values "
        "('c0000000-0000-4000-8000-000000000001', '%1', 1, 'A', 1, 'active', '2026-01-01'), "
        "('c0000000-0000-4000-8000-000000000002', '%1', 1, 'B', 1, 'active', '2026-01-01'), "
        "('c0000000-0000-4000-8000-000000000003', '%1', 1, 'C', 1, 'completed', '2026-01-03'), "
        "('c0000000-0000-4000-8000-000000000004', '%1', 1, 'D', 1, null, '2026-01-02');\n"_s.arg(kA);
    const QString goalsPage =
        u"select string_agg(e ->> 'title', '') from jsonb_array_elements(public.goals_page("
        "'{\"workspace_id\": 1, \"offset\": %1, \"limit\": %2}')) e"_s;
    // D has no status and counts as open, and being the newest open goal it leads. A and B share a
    // time, and the higher key, B, comes first. C is completed and so ends up last, on the second
    // page, although it is the newest of all.
    QTest::newRow("goals page") << kA << pagedGoals + goalsPage.arg(0).arg(2) << u"DB"_s << false;
    QTest::newRow("goals next page") << kA << pagedGoals + goalsPage.arg(2).arg(2) << u"AC"_s << false;
    QTest::newRow("goals page of others")
        << kB << asOwner(pagedGoals) + goalsPage.arg(0).arg(9) << QString() << false;
    QTest::newRow("goals page too long")
        << kA << goalsPage.arg(0).arg(501) << u"\"limit\" is not a whole number"_s << true;
    QTest::newRow("goals page without a session") << QString() << goalsPage.arg(0).arg(2) << denied << true;
    QTest::newRow("goal summary without a session")
        << QString() << u"select public.planning_goals_summary('{\"workspace_id\": 1}')"_s << denied << true;

    // The tasks list in pages: equal keys are ordered by the key, so pages join exactly.
    const QString taskPageRows =
        u"insert into tasks (id, user_id, workspace_id, title, due_date, is_completed, created_at) values "
        "('00000000-0000-0000-0000-000000000003', '%1', 1, 'C', '2026-03-01', false, '2026-01-01'), "
        "('00000000-0000-0000-0000-000000000001', '%1', 1, 'G', '2026-03-01', false, '2026-01-01'), "
        "('00000000-0000-0000-0000-000000000002', '%1', 1, 'H', '2026-03-01', false, '2026-01-01'), "
        "(gen_random_uuid(), '%1', 1, 'A', '2026-03-02', false, '2026-01-01'), "
        "(gen_random_uuid(), '%1', 1, 'B', null, false, '2026-01-02'), "
        "(gen_random_uuid(), '%1', 1, 'D', null, false, '2026-01-03'), "
        "(gen_random_uuid(), '%1', 1, 'E', '2026-01-01', true, '2026-01-09'), "
        "(gen_random_uuid(), '%1', 1, 'F', null, null, '2026-01-05');\n"_s.arg(kA);
    // The position "n" of each element keeps the page's own order when the titles are joined. The
    // flag and the two counts follow it, so one line describes a page.
    const QString taskPage =
        u"select (select string_agg(e ->> 'title', ',' order by n) from jsonb_array_elements(p -> 'tasks') "
        "with ordinality x(e, n)) || ' ' || (p ->> 'has_more') || ' ' || (p ->> 'open') || ' ' || "
        "(p ->> 'completed') from public.tasks_page('{\"workspace_id\": %1, \"from\": %2, \"count\": 3}') p"_s;
    // G, H and C agree in due date and creation time and go by rising key. A is due later; F, D
    // and B have no due date and come newest first; E is completed and last despite the earliest
    // date. F's null completion counts as open, hence 7 open and 1 completed on each page.
    QTest::newRow("task pages") << kA
                                << taskPageRows + taskPage.arg(1).arg(0) + u";\n"_s + taskPage.arg(1).arg(3) +
                                       u";\n"_s + taskPage.arg(1).arg(6)
                                << u"G,H,C true 7 1\nA,F,D true 7 1\nB,E false 7 1"_s << false;
    // "from" and "count" are left out and the call still works, so both have defaults.
    QTest::newRow("task pages of others")
        << kB << asOwner(taskPageRows) + u"select public.tasks_page('{\"workspace_id\": 1}')"_s
        << u"{\"open\": 0, \"tasks\": [], \"has_more\": false, \"completed\": 0}"_s << false;
    QTest::newRow("task page count out of range")
        << kA << u"select public.tasks_page('{\"workspace_id\": 1, \"count\": 0}')"_s
        << u"tasks_page: \"count\" is out of range"_s << true;
    QTest::newRow("task page without a session")
        << QString() << u"select public.tasks_page('{\"workspace_id\": 1}')"_s << denied << true;

    // The coach's summaries.
    const QString moneyRows =
        u"insert into records (user_id, workspace_id, type, item_name, category, amount, created_at) values "
        "('%1', 1, 'sale', ' ', 'Food', 3, '2001-01-01'), ('%1', 1, 'sale', 'Tea', null, 2, '2001-01-02'), "
        "('%1', 1, 'expense', null, E'\\t', 4, '2001-01-03'), ('%1', 1, 'investment', null, 'Bonds', 5, "
        "'2001-01-04'), ('%1', 1, 'sale', 'Tea', 'Food', 1, '2001-01-05'), ('%1', 1, 'sale', 'Old', null, 9, "
        "'1999-01-01'), ('%1', 1, 'loan', 'x', 'y', 9, '2001-01-06');\n"_s.arg(kA);
    const QString money =
        u"select string_agg((e ->> 'type') || ':' || (e ->> 'label') || ':' || (e ->> "
        "'cents'), ' ') from jsonb_array_elements(public.coach_money('{\"workspace_id\": 1, "
        "\"from\": \"2000-01-01T00:00:00Z\"}')) e"_s;
    // A label is the item name, then the category, then a stock word, and blank or tab-only texts
    // count as missing. So the first sale is Food, Tea gathers 2 + 1, the expense is
    // Uncategorized, and the fixture's nameless sale of 10 is Sales. The loan is left out, and so
    // is the sale of 1999, before "from". The groups follow their earliest row.
    QTest::newRow("coach money by label")
        << kA << moneyRows + money
        << u"sale:Food:300 sale:Tea:300 expense:Uncategorized:400 investment:Bonds:500 sale:Sales:1000"_s
        << false;
    QTest::newRow("coach money of others") << kB << asOwner(moneyRows) + money << QString() << false;
    QTest::newRow("coach money needs a time")
        << kA << u"select public.coach_money('{\"workspace_id\": 1, \"from\": \"soon\"}')"_s
        << u"coach_money: \"from\" is not an ISO 8601 time"_s << true;
    QTest::newRow("coach money without a session") << QString() << money << denied << true;
    const QString coachBills =
        u"select (s ->> 'count') || ' ' || (s ->> 'cents') || ' ' || (s -> 'overdue' ->> 'count') || ' ' || "
        "(s -> 'overdue' -> 'rows')::text || ' ' || (s -> 'due_soon')::text from public.coach_bills("
        "'{\"workspace_id\": 1, \"today\": \"2026-03-15\", \"horizon\": \"2026-03-22\"}') s"_s;
    // The total covers all six bills whatever their status: 10 + 5 + 2 + 7 + 1.01 + 3 is 2801
    // cents. Only Rent is overdue, because the bill with status "lent" does not count as unpaid.
    // Between today and the horizon lie Power and the paid bill, and the paid one is left out.
    QTest::newRow("coach bills")
        << kA << billRows + coachBills
        << u"6 2801 1 [{\"name\": \"Rent\", \"cents\": 1000, \"due_date\": \"2026-03-14\"}] {\"rows\": "
           "[{\"name\": \"Power\", \"cents\": 500, \"due_date\": \"2026-03-15\"}], \"count\": 1}"_s
        << false;
    QTest::newRow("coach bills of others")
        << kB << asOwner(billRows) + coachBills << u"0 0 0 [] {\"rows\": [], \"count\": 0}"_s << false;
    // The horizon is a date and not a number of days, so 7 is refused.
    QTest::newRow("coach bills need a horizon")
        << kA
        << u"select public.coach_bills('{\"workspace_id\": 1, \"today\": \"2026-03-15\", \"horizon\": 7}')"_s
        << u"coach_bills: \"horizon\" is not a date"_s << true;
    QTest::newRow("coach bills without a session") << QString() << coachBills << denied << true;
    const QString coachGoals =
        u"select (s ->> 'count') || ' ' || (s ->> 'completed') || ' ' || (s ->> 'progress_tenths') || ' ' || "
        "(select string_agg((e ->> 'title') || ':' || (e ->> 'tenths'), ',') from jsonb_array_elements(s -> "
        "'open') e) || ' ' || (select string_agg(e ->> 'title', ',') from jsonb_array_elements(s -> 'done') "
        "e) "
        "from public.coach_goals('{\"workspace_id\": 1}') s"_s;
    // Unlike the goal summary above, a goal that has reached its target is done here whatever its
    // status, so Car joins Old and the completed count is 2. Progress is in tenths of a percent,
    // 333 for Bike and 1000 for Car, and the total 1333 is their sum, not their average.
    QTest::newRow("coach goals") << kA << goalRows + coachGoals << u"4 2 1333 Bike:333,Trip:0 Car,Old"_s
                                 << false;
    QTest::newRow("coach goals of others")
        << kB << asOwner(goalRows) + u"select public.coach_goals('{\"workspace_id\": 1}')"_s
        << u"{\"done\": [], \"open\": [], \"count\": 0, \"completed\": 0, \"progress_tenths\": 0}"_s << false;
    QTest::newRow("coach goals without a session") << QString() << coachGoals << denied << true;
    const QString taskRows =
        u"insert into tasks (user_id, workspace_id, title, is_completed, created_at) values "
        "('%1', 1, 'Call', false, '2026-01-01'), ('%1', 1, 'Pay', true, '2026-01-02'), "
        "('%1', 1, 'Buy', null, '2026-01-03');\n"_s.arg(kA);
    const QString coachTasks = u"select public.coach_tasks('{\"workspace_id\": 1}')"_s;
    // A null completion counts as pending, and the pending titles come oldest first.
    QTest::newRow("coach tasks")
        << kA << taskRows + coachTasks
        << u"{\"count\": 3, \"completed\": 1, \"pending_titles\": [\"Call\", \"Buy\"]}"_s << false;
    QTest::newRow("coach tasks of others")
        << kB << asOwner(taskRows) + coachTasks
        << u"{\"count\": 0, \"completed\": 0, \"pending_titles\": []}"_s << false;
    QTest::newRow("coach tasks without a session") << QString() << coachTasks << denied << true;

    // A receipt and its lines in one call.
    const QString receipt =
        u"select public.issue_receipt('{\"customer_name\": \"Juma\", \"date\": \"2026-03-03T12:00:00Z\", "
        "\"payment_method\": \"cash\", \"items\": [%1]}') is not null"_s;
    // The price 1.005 is rounded to 1.01 before it is multiplied, so two Soap are 2.02 and the
    // total with Tea is 5.02; rounding after multiplying would give 5.01. The receipt is stored
    // under the caller's id, which the call itself does not pass.
    QTest::newRow("receipt with its lines")
        << kA
        << receipt.arg(u"{\"name\": \"Soap\", \"quantity\": 2, \"price\": 1.005}, {\"name\": \"Tea\", "
                       "\"quantity\": 1, \"price\": 3}"_s) +
               u";\nselect r.user_id || ' ' || r.total || ' ' || string_agg(i.name || i.quantity || '@' || "
               "i.price, ' ' order by i.id) from receipts r join receipt_items i on i.receipt_id = r.id "
               "group by r.id"_s
        << u"t\n"_s + kA + u" 5.02 Soap2@1.01 Tea1@3.00"_s << false;
    QTest::newRow("receipt line of no item")
        << kA << receipt.arg(u"{\"name\": \"Soap\", \"quantity\": 0, \"price\": 1}"_s)
        << u"a whole quantity of at least 1"_s << true;
    QTest::newRow("receipt without lines") << kA << receipt.arg(QString()) << u"at least one line"_s << true;
    QTest::newRow("receipt without a session")
        << QString() << receipt.arg(u"{\"name\": \"Soap\", \"quantity\": 1, \"price\": 1}"_s) << denied
        << true;

    // The home tab's call; the counts are laid over the bounds. A's workspace 1 holds the fixture's sale of
    // 10, made now.
    const QString homeRows =
        u"insert into goals (user_id, workspace_id, title, target_amount, status, created_at) values "
        "('%1', 1, 'Bike', 5, 'active', '2026-01-01'), ('%1', 1, 'Old', 5, 'completed', '2026-01-02'), "
        "('%1', 1, 'Trip', 5, null, '2026-01-03');\n"
        "insert into tasks (user_id, workspace_id, title, is_completed, due_date, created_at) values "
        "('%1', 1, 'Call', false, '2026-03-02', '2026-01-01'), ('%1', 1, 'Pay', true, '2026-03-01', "
        "'2026-01-02'), ('%1', 1, 'Buy', null, null, '2026-01-03'), ('%1', 1, 'Ring', false, '2026-03-01', "
        "'2026-01-04');\n"_s.arg(kA);
    // The text given is merged over the other arguments with "||", where the right side wins for a
    // key found in both. That is how a case can also replace one of the times, as the one with
    // "sales_to" does.
    const auto home = [](const QString& counts) {
        return u"select coalesce(d ->> 'name', '-') || ' ' || (d -> 'records' -> 'sale' ->> 'cents') || ' ' "
               u"|| "
               "jsonb_array_length(d -> 'recent') || ' ' || coalesce((select string_agg(e ->> 'title', ',') "
               "from jsonb_array_elements(d -> 'goals') e), '-') || ' ' || coalesce((select "
               "string_agg(e ->> 'title', ',') from jsonb_array_elements(d -> 'tasks') e), '-') || ' ' || "
               "(d -> 'sales')::text from public.home_dashboard(jsonb_build_object('workspace_id', 1, "
               "'records_from', now() - interval '1 day', 'records_to', now() + interval '1 day', "
               "'sales_from', now() - interval '1 day', 'sales_to', now() + interval '1 day') || '%1') d"_s
                   .arg(counts);
    };
    const QString allCounts = u"{\"recent\": 5, \"goals\": 3, \"tasks\": 3}"_s;
    const QString sumsOfNoSales = u" {\"items\": 0, \"profit\": 0, \"revenue\": 0}"_s;
    // The open goals come newest first, Trip before Bike, without the completed Old. The tasks go
    // by due date, Ring before Call, and Buy without a date comes last; Pay is done and missing.
    QTest::newRow("home dashboard") << kA << homeRows + home(allCounts)
                                    << u"A 1000 1 Trip,Bike Ring,Call,Buy"_s + sumsOfNoSales << false;
    // The counts shorten the three lists only: with no recent rows asked for, the sum of the sales
    // is still 1000.
    QTest::newRow("home dashboard previews their counts")
        << kA << homeRows + home(u"{\"recent\": 0, \"goals\": 1, \"tasks\": 2}"_s)
        << u"A 1000 0 Trip Ring,Call"_s + sumsOfNoSales << false;
    // B gets the own name, but nothing from A's workspace: sums of 0 and empty lists, not an
    // error.
    QTest::newRow("home dashboard of another's workspace")
        << kB << asOwner(homeRows) + home(allCounts) << u"B 0 0 - -"_s + sumsOfNoSales << false;
    QTest::newRow("home dashboard without a session") << QString() << home(allCounts) << denied << true;
    QTest::newRow("home dashboard count past its limit")
        << kA << home(u"{\"recent\": 51, \"goals\": 3, \"tasks\": 3}"_s)
        << u"home_dashboard: \"recent\" is not a whole number from 0 to 50"_s << true;
    QTest::newRow("home dashboard count not whole")
        << kA << home(u"{\"recent\": 5, \"goals\": 1.5, \"tasks\": 3}"_s)
        << u"home_dashboard: \"goals\" is not a whole number from 0 to 50"_s << true;
    QTest::newRow("home dashboard time not a text")
        << kA << home(u"{\"recent\": 5, \"goals\": 3, \"tasks\": 3, \"sales_to\": 7}"_s)
        << u"home_dashboard: \"sales_to\" is not an ISO 8601 time"_s << true;
    QTest::newRow("home dashboard without a workspace")
        << kA << u"select public.home_dashboard('{\"recent\": 1, \"goals\": 1, \"tasks\": 1}')"_s
        << u"home_dashboard: \"workspace_id\" is not a number"_s << true;
}

void TestPostgresRls::rules() {
    QFETCH(QString, user);
    QFETCH(QString, statement);
    QFETCH(QString, output);
    QFETCH(bool, fails);
    // Each case is rolled back, so the cases do not see each other.
    const Result r = sql(as(user, statement));
    // The exit code alone would let a typing error in the SQL pass for a refusal, so the expected
    // text must be in the error as well. A case that succeeds has to match the whole output.
    if (fails) {
        QVERIFY2(r.exitCode != 0, qPrintable(r.out));
        QVERIFY2(r.err.contains(output), qPrintable(r.err));
    } else {
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, output);
    }
}

void TestPostgresRls::concurrentCalls_data() {
    // Each case has rows to commit beforehand, the call that both sessions make, the outcome of
    // the second call, a query for the state both leave behind, and the statement that clears it.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("call");
    // What the second call prints, or a piece of its error text.
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("cleanup");
    // Under a check that ignored the open transaction, both calls would find no active budget and
    // both would create one. The second has to wait and then fail, which leaves a count of 1.
    QTest::newRow("two budgets at once")
        << QString()
        << u"select public.budget_create('{\"workspace_id\": 1, \"start_date\": \"2026-03-01\", "
           u"\"end_date\": "
           "\"2026-03-31\", \"income\": 10}') ->> 'status'"_s
        << u"active budget exists"_s << true << u"select count(*) from budgets where status = 'active'"_s
        << u"1"_s << u"delete from budgets"_s;
    // 80 plus 10 twice is 100, which also completes the goal. If the second call worked from the
    // amount it saw before waiting, one addition would be lost and the goal would stand at 90.
    QTest::newRow("two additions to a goal at once")
        << u"insert into goals (id, user_id, workspace_id, title, target_amount, current_amount) values "
           "('%1', '%2', 1, 'Bike', 100, 80)"_s.arg(kBike, kA)
        << u"select public.goal_add_money(jsonb_build_object('id', '%1'::text, 'amount', 10)) ->> "
           "'current_amount'"_s.arg(kBike)
        << u"100.00"_s << false << u"select current_amount || ' ' || status from goals"_s
        << u"100.00 completed"_s << u"delete from goals"_s;
}

void TestPostgresRls::concurrentCalls() {
    QFETCH(QString, rows);
    QFETCH(QString, call);
    QFETCH(QString, second);
    QFETCH(bool, secondFails);
    QFETCH(QString, check);
    QFETCH(QString, checked);
    QFETCH(QString, cleanup);
    // These rows are really committed, because two separate sessions have to see them.
    if (!rows.isEmpty())
        QVERIFY2(sql(rows + u";\n"_s).exitCode == 0, qPrintable(rows));
    // Both sessions sign in as A. The transaction is left open at the end of this text, so each
    // script decides when to commit.
    const QString signIn =
        u"begin;\nset local role authenticated;\nset local request.jwt.claim.sub = '%1';\n"_s.arg(kA);
    // Asks the server, over a connection of its own, whether exactly one session has this name and
    // is in this state. The name is how a session under test is recognised.
    const auto sessionIs = [this](const QString& name, const QString& condition) {
        return sql(u"select count(*) from pg_stat_activity where application_name = '"_s + name +
                   u"' and "_s + condition)
                   .out == u"1"_s;
    };

    // Each session ends, and the committed rows go, whatever the outcome; the first ending lets a
    // second that waits on it end too.
    QProcess first;
    QProcess other;
    // Guards run in reverse order of declaration: the first session is ended, then the second, and
    // only then are the rows deleted, when no lock is left to wait for. Both processes are
    // declared before the guards and so still exist at that point.
    const auto removeRows = qScopeGuard([&] { sql(cleanup + u";\n"_s); });
    const auto endOther = qScopeGuard([&] { other.waitForFinished(120000); });
    const auto endFirst = qScopeGuard([&] {
        // If a check fails before the commit, end of file makes this psql quit, and the server
        // rolls its open transaction back and releases the locks.
        first.closeWriteChannel();
        first.waitForFinished(120000);
    });

    // The first call is made and its transaction left open.
    startPsql(first);
    QVERIFY(first.waitForStarted());
    // The name is changed after the call and for the whole session, so seeing it proves that the
    // call has returned. The commit is held back on purpose.
    first.write(
        (signIn + call + u";\nselect set_config('application_name', 'first done', false);\n"_s).toUtf8());
    // "idle in transaction" means that the session waits for more input with its locks still held.
    // The macro also runs the event loop between its tries, which is what sends the queued script
    // to psql.
    QTRY_VERIFY_WITH_TIMEOUT(sessionIs(u"first done"_s, u"state = 'idle in transaction'"_s), 30000);

    // The second waits for the first to end.
    startPsql(other);
    QVERIFY(other.waitForStarted());
    // The name is set before the transaction begins, so the session can be found while its call is
    // stuck. The script is complete, commit included, and needs nothing more from here.
    other.write((u"set application_name = 'second';\n"_s + signIn + call + u";\ncommit;\n"_s).toUtf8());
    other.closeWriteChannel();
    // The heart of the case: the second call has to be seen waiting for a lock. Without this check
    // the two calls might simply run one after the other and show nothing about concurrency.
    QTRY_VERIFY_WITH_TIMEOUT(sessionIs(u"second"_s, u"wait_event_type = 'Lock'"_s), 30000);

    // Committing releases the lock; the second call goes on and now meets the first one's result.
    first.write("commit;\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(other.waitForFinished(120000));
    const QString out = QString::fromUtf8(other.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(other.readAllStandardError());
    // Read once both sessions have ended and before the checks, since a failing check leaves the
    // slot and the guards then delete the rows.
    const Result after = sql(check + u";\n"_s);
    QCOMPARE(first.exitCode(), 0);
    if (secondFails) {
        QVERIFY2(other.exitCode() != 0, qPrintable(out));
        QVERIFY2(err.contains(second), qPrintable(err));
    } else {
        QVERIFY2(other.exitCode() == 0, qPrintable(err));
        QCOMPARE(out, second);
    }
    QCOMPARE(after.out, checked);
}

namespace {
// Numbers by value (numeric 7.50 and the embedded store's 7.5 are one amount), everything else
// exactly, arrays in order. Sets `why` to the path of the first difference.
bool sameJson(const QJsonValue& expected, const QJsonValue& actual, const QString& path, QString* why) {
    // A branch that finds no match falls through to the message at the end, which names the path
    // reached so far. When a nested call fails, "why" is already filled in with the deeper path,
    // so the caller just returns.
    if (expected.isDouble() && actual.isDouble()) {
        if (expected.toDouble() == actual.toDouble())
            return true;
    } else if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        // keys() comes back sorted, so the order of the keys in the text does not matter. A key
        // that one side lacks is reported as a difference of the whole object.
        if (e.keys() == a.keys()) {
            for (auto it = e.begin(); it != e.end(); ++it)
                if (!sameJson(it.value(), a.value(it.key()), path + u'.' + it.key(), why))
                    return false;
            return true;
        }
    } else if (expected.isArray() && actual.isArray()) {
        const QJsonArray e = expected.toArray();
        const QJsonArray a = actual.toArray();
        // Arrays of different length are reported as a whole and not compared element by element,
        // so no index runs past the shorter one.
        if (e.size() == a.size()) {
            for (qsizetype i = 0; i < e.size(); ++i)
                if (!sameJson(e.at(i), a.at(i), path + u'[' + QString::number(i) + u']', why))
                    return false;
            return true;
        }
    } else if (expected == actual) {
        return true;
    }
    *why = path + u": "_s +
           QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)) + u" vs "_s +
           QString::fromUtf8(QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact));
    return false;
}

QString jsonText(const QJsonValue& value) {
    // A QJsonDocument holds only an array or an object, so the value is wrapped in an array and
    // the two brackets are cut off again: [5] becomes 5.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// Rows written through the client to the embedded store and as the project's owner to PostgreSQL:
// each row names its columns and keys, so both stores hold the same values.
QString insertRows(const QString& table, const QJsonArray& rows) {
    // The columns come from the first row, so the list must not be empty and the rows must share
    // one set of keys; a key that appears only later would be dropped without an error. The three
    // texts are put in by one arg() call, so a percent sign inside the JSON is not taken for a
    // placeholder.
    const QStringList columns = rows.first().toObject().keys();
    return u"insert into public.%1 (%2) select %2 from jsonb_populate_recordset(null::public.%1, $rows$%3$rows$);\n"_s
        .arg(table, columns.join(u", "_s), jsonText(rows));
}
} // namespace

// One user's rows in both stores, and one call of each: the hosted answer is the embedded one.
void TestPostgresRls::homeDashboardMatchesEmbeddedStore() {
    TestBackend embedded;
    // The embedded store hands out the id, and the server's rows are then written under the same
    // one, so both answers are about one user.
    const QString uid = embedded.signUp(u"home@example.com"_s, u"secret-123"_s, u"Amani"_s);
    QVERIFY(!uid.isEmpty());
    // Takes its values as a copy and adds the owner, so the rows below do not have to repeat it.
    const auto row = [&uid](QJsonObject values) {
        values.insert(u"user_id"_s, uid);
        return values;
    };
    // Keys are written out and not left to each store's own counter, so that records and sales
    // refer to the same workspace and product on both sides.
    constexpr qint64 kShop = 500;
    constexpr qint64 kTea = 900;
    // The order matters: workspaces come before the rows that name them and the product before its
    // sales, because both stores are filled from the front of this list.
    const QList<std::pair<QString, QJsonArray>> tables{
        {u"workspaces"_s,
         {row({{u"id"_s, kShop}, {u"name"_s, u"Shop"_s}, {u"type"_s, u"business"_s}}),
          row({{u"id"_s, kShop + 1}, {u"name"_s, u"Home"_s}, {u"type"_s, u"personal"_s}})}},
        {u"records"_s,
         [&] {
             // Five in the day (one a loan, which no sum counts), one the day before, one in the
             // other workspace; amounts with cents that a double would blur.
             QJsonArray rows;
             // Two rows sit one second before a midnight, one just inside the day asked for and
             // one just before it. One time has a fraction of a second, which the two stores must
             // also treat alike.
             const QList<std::tuple<const char*, qint64, const char*, double, const char*>> values{
                 {"d0000000-0000-4000-8000-000000000001", kShop, "sale", 10.1, "2026-03-03T08:00:00+00:00"},
                 {"d0000000-0000-4000-8000-000000000002", kShop, "expense", 0.7,
                  "2026-03-03T09:30:00.25+00:00"},
                 {"d0000000-0000-4000-8000-000000000003", kShop, "sale", 20.2, "2026-03-03T11:00:00+00:00"},
                 {"d0000000-0000-4000-8000-000000000004", kShop, "loan", 99, "2026-03-03T12:00:00+00:00"},
                 {"d0000000-0000-4000-8000-000000000005", kShop, "expense", 1.005,
                  "2026-03-03T23:59:59+00:00"},
                 {"d0000000-0000-4000-8000-000000000006", kShop, "sale", 5, "2026-03-02T23:59:59+00:00"},
                 {"d0000000-0000-4000-8000-000000000007", kShop + 1, "sale", 7, "2026-03-03T10:00:00+00:00"}};
             // The empty category is written as an explicit null, so that each row has the same
             // keys, as insertRows() needs.
             for (const auto& [id, workspace, type, amount, at] : values)
                 rows.append(row({{u"id"_s, QString::fromLatin1(id)},
                                  {u"workspace_id"_s, workspace},
                                  {u"type"_s, QString::fromLatin1(type)},
                                  {u"item_name"_s, u"Tea"_s},
                                  {u"category"_s, QJsonValue()},
                                  {u"amount"_s, amount},
                                  {u"note"_s, u"note"_s},
                                  {u"created_at"_s, QString::fromLatin1(at)}}));
             return rows;
         }()},
        {u"products"_s,
         {row(
             {{u"id"_s, kTea}, {u"name"_s, u"Tea"_s}, {u"stock_quantity"_s, 9}, {u"buying_price"_s, 1.25}})}},
        {u"sales"_s,
         {row({{u"id"_s, 900},
               {u"product_id"_s, kTea},
               {u"quantity"_s, 2},
               {u"total_amount"_s, 7.3},
               {u"created_at"_s, u"2026-03-03T10:00:00+00:00"_s}}),
          row({{u"id"_s, 901},
               {u"product_id"_s, kTea},
               {u"quantity"_s, 1},
               {u"total_amount"_s, 3.65},
               {u"created_at"_s, u"2026-03-03T15:00:00+00:00"_s}}),
          row({{u"id"_s, 902},
               {u"product_id"_s, kTea},
               {u"quantity"_s, 4},
               {u"total_amount"_s, 14.6},
               {u"created_at"_s, u"2026-03-01T15:00:00+00:00"_s}})}},
        {u"goals"_s,
         [&] {
             QJsonArray rows;
             // Old is the newest but completed. Of the four open goals, Car, Trip, Boat and Bike
             // from newest to oldest, the call asks for three, so Bike is cut off; Trip shows that
             // a goal without a status still counts as open.
             const QList<std::tuple<const char*, const char*, QJsonValue, const char*>> values{
                 {"e0000000-0000-4000-8000-000000000001", "Bike", u"active"_s, "2026-01-01T00:00:00+00:00"},
                 {"e0000000-0000-4000-8000-000000000002", "Old", u"completed"_s, "2026-01-05T00:00:00+00:00"},
                 {"e0000000-0000-4000-8000-000000000003", "Trip", QJsonValue(), "2026-01-03T00:00:00+00:00"},
                 {"e0000000-0000-4000-8000-000000000004", "Car", u"active"_s, "2026-01-04T00:00:00+00:00"},
                 {"e0000000-0000-4000-8000-000000000005", "Boat", u"active"_s, "2026-01-02T00:00:00+00:00"}};
             for (const auto& [id, title, status, at] : values)
                 rows.append(row({{u"id"_s, QString::fromLatin1(id)},
                                  {u"workspace_id"_s, kShop},
                                  {u"title"_s, QString::fromLatin1(title)},
                                  {u"target_amount"_s, 100.5},
                                  {u"current_amount"_s, 0.1},
                                  {u"deadline"_s, u"2026-06-30"_s},
                                  {u"status"_s, status},
                                  {u"created_at"_s, QString::fromLatin1(at)}}));
             return rows;
         }()},
        {u"tasks"_s, [&] {
             QJsonArray rows;
             // Ship is due before Call, and Pay is done. Ring and Buy have no due date and compete
             // for the third and last place, so both stores have to settle that choice in the same
             // way.
             const QList<std::tuple<const char*, const char*, QJsonValue, QJsonValue, const char*>> values{
                 {"f0000000-0000-4000-8000-000000000001", "Call", false, u"2026-03-05T09:00:00+00:00"_s,
                  "2026-01-01T00:00:00+00:00"},
                 {"f0000000-0000-4000-8000-000000000002", "Pay", true, u"2026-03-01T09:00:00+00:00"_s,
                  "2026-01-02T00:00:00+00:00"},
                 {"f0000000-0000-4000-8000-000000000003", "Buy", QJsonValue(), QJsonValue(),
                  "2026-01-03T00:00:00+00:00"},
                 {"f0000000-0000-4000-8000-000000000004", "Ring", false, QJsonValue(),
                  "2026-01-04T00:00:00+00:00"},
                 {"f0000000-0000-4000-8000-000000000005", "Ship", false, u"2026-03-04T09:00:00+00:00"_s,
                  "2026-01-05T00:00:00+00:00"}};
             for (const auto& [id, title, done, due, at] : values)
                 rows.append(row({{u"id"_s, QString::fromLatin1(id)},
                                  {u"workspace_id"_s, kShop},
                                  {u"title"_s, QString::fromLatin1(title)},
                                  {u"description"_s, QJsonValue()},
                                  {u"is_completed"_s, done},
                                  {u"due_date"_s, due},
                                  {u"created_at"_s, QString::fromLatin1(at)}}));
             return rows;
         }()}};

    // The server has no sign-up, so the account and its profile are written by hand with the name
    // used above. These rows are inserted as the superuser at the head of the transaction that
    // later switches to the user's role and is rolled back, so the fixture's counts do not change.
    QString owner =
        u"insert into auth.users values ('%1', 'home@example.com', now());\n"
        "insert into public.users (id, name, email) values ('%1', 'Amani', 'home@example.com');\n"_s.arg(uid);
    for (const auto& [table, rows] : tables) {
        // Goes through the client as the signed-in user, so the embedded store's own rules apply
        // to these rows; the server's copy is only collected here and sent later in a single
        // script.
        await(embedded.client().from(table).insert(rows).execute());
        owner += insertRows(table, rows);
    }

    // The day runs from one midnight to the next. It holds the sales of 2 and 1 units, 7.30 + 3.65
    // = 10.95, while the sale of 4 two days earlier falls outside.
    const QJsonObject params{{u"workspace_id"_s, kShop},
                             {u"records_from"_s, u"2026-03-03T00:00:00+00:00"_s},
                             {u"records_to"_s, u"2026-03-04T00:00:00+00:00"_s},
                             {u"sales_from"_s, u"2026-03-03T00:00:00+00:00"_s},
                             {u"sales_to"_s, u"2026-03-04T00:00:00+00:00"_s},
                             {u"recent"_s, 5},
                             {u"goals"_s, 3},
                             {u"tasks"_s, 3}};
    const QJsonValue expected = await(embedded.client().rpc(u"home_dashboard"_s, params));
    // Timestamps come back in the session's zone; the embedded store writes them in UTC.
    const Result r =
        sql(u"begin;\n"_s + owner + u"set local role authenticated;\nset local request.jwt.claim.sub = '"_s +
            uid + u"';\nset local timezone = 'UTC';\nselect public.home_dashboard($p$"_s + jsonText(params) +
            u"$p$);\nrollback;\n"_s);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QJsonParseError error;
    // The script's only printed line should be the answer. If it is not a JSON object, the check
    // below shows both the parser's message and the raw text.
    const QJsonDocument answer = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QVERIFY2(answer.isObject(), qPrintable(error.errorString() + u": "_s + r.out));
    QString why;
    QVERIFY2(sameJson(expected, answer.object(), u"answer"_s, &why), qPrintable(why));
    // The rows are what the previews are for; an empty pair of answers would match as well.
    QCOMPARE(expected[u"recent"_s].toArray().size(), 5);
    // Car is the newest open goal, since Old, created a day later, is completed; Ship has the
    // earliest due date among the open tasks.
    QCOMPARE(expected[u"goals"_s][0][u"title"_s].toString(), u"Car"_s);
    QCOMPARE(expected[u"tasks"_s][0][u"title"_s].toString(), u"Ship"_s);
}

// No window system is needed: a QCoreApplication is enough for the child processes and for the
// event loop that QTRY_VERIFY_WITH_TIMEOUT runs.
QTEST_GUILESS_MAIN(TestPostgresRls)
#include "tst_postgres_rls.moc"
