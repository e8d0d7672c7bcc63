#include "platform/store/app_schema.h"
#include "platform/store/postgres_migration.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

private:
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    Result psql(const QStringList& arguments, const QByteArray& input = {});
    // Runs a script fed on standard input.
    Result sql(const QString& text) { return psql({u"-f"_s, u"-"_s}, text.toUtf8()); }

    QString m_bin;
    QTemporaryDir m_dir;
    bool m_asPostgres = false;
    bool m_started = false;
};

namespace {
const QString kA = u"a6e1c5d2-0000-4000-8000-00000000000a"_s;
const QString kB = u"a6e1c5d2-0000-4000-8000-00000000000b"_s;
const QString kAdmin = u"a6e1c5d2-0000-4000-8000-0000000000ad"_s;
const QString kHost = u"a6e1c5d2-0000-4000-8000-0000000000ca"_s;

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
    return u"begin;\nset local role authenticated;\nset local request.jwt.claim.sub = '"_s + user +
           u"';\n"_s + statement + u";\nrollback;\n"_s;
}
} // namespace

TestPostgresRls::Result TestPostgresRls::run(const QString& program, const QStringList& arguments,
                                             const QByteArray& input) {
    QProcess process;
    if (m_asPostgres) {
        process.setProgram(u"runuser"_s);
        process.setArguments(QStringList{u"-u"_s, u"postgres"_s, u"--"_s, m_bin + u'/' + program} +
                             arguments);
    } else {
        process.setProgram(m_bin + u'/' + program);
        process.setArguments(arguments);
    }
    process.start();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return Result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                  QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(process.readAllStandardError())};
}

TestPostgresRls::Result TestPostgresRls::psql(const QStringList& arguments, const QByteArray& input) {
    return run(u"psql"_s,
               QStringList{u"-X"_s, u"-q"_s, u"-A"_s, u"-t"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s,
                           m_dir.path(), u"-U"_s, u"postgres"_s, u"-d"_s, u"postgres"_s} +
                   arguments,
               input);
}

void TestPostgresRls::initTestCase() {
    QStringList candidates = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (const QString& version : candidates)
        if (QFileInfo::exists(u"/usr/lib/postgresql/"_s + version + u"/bin/pg_ctl"_s)) {
            m_bin = u"/usr/lib/postgresql/"_s + version + u"/bin"_s;
            break;
        }
    if (m_bin.isEmpty()) {
        const QString pgCtl = QStandardPaths::findExecutable(u"pg_ctl"_s);
        if (!pgCtl.isEmpty())
            m_bin = QFileInfo(pgCtl).canonicalFilePath().section(u'/', 0, -2);
    }
    if (m_bin.isEmpty() || !QFileInfo::exists(m_bin + u"/initdb"_s) || !QFileInfo::exists(m_bin + u"/psql"_s))
        QSKIP("No PostgreSQL server programs are installed.");
    QVERIFY(m_dir.isValid());
    // The server refuses to run as root; it then runs as the postgres account.
    if (geteuid() == 0) {
        const passwd* account = getpwnam("postgres");
        if (!account || QStandardPaths::findExecutable(u"runuser"_s).isEmpty())
            QSKIP("Running as root without a postgres account to run the server.");
        QVERIFY(::chown(QFile::encodeName(m_dir.path()).constData(), account->pw_uid, account->pw_gid) == 0);
        m_asPostgres = true;
    }
    const QString data = m_dir.filePath(u"data"_s);
    Result r =
        run(u"initdb"_s, {u"-D"_s, data, u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s, u"-E"_s, u"UTF8"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = run(u"pg_ctl"_s, {u"-D"_s, data, u"-w"_s, u"-l"_s, m_dir.filePath(u"server.log"_s), u"-o"_s,
                          u"-c listen_addresses='' -k "_s + m_dir.path(), u"start"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    m_started = true;

    r = sql(kHostedBasics);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile file(m_dir.filePath(u"migration.sql"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(postgresMigration(appSchema()).toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ReadOther);
    r = psql({u"-f"_s, file.fileName()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = sql(fixture());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TestPostgresRls::cleanupTestCase() {
    if (m_started)
        run(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-m"_s, u"immediate"_s, u"stop"_s});
}

void TestPostgresRls::rules_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("statement");
    // The printed result, or a piece of the error text.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("fails");
    const QString rls = u"row-level security"_s;
    const QString denied = u"permission denied"_s;
    QTest::newRow("own records") << kA << u"select count(*) from records"_s << u"1"_s << false;
    QTest::newRow("others' records") << kB << u"select count(*) from records"_s << u"0"_s << false;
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
    QTest::newRow("update of others' records")
        << kB << u"update records set amount = 0 returning id"_s << QString() << false;
    QTest::newRow("line on another's receipt")
        << kB << u"insert into receipt_items (receipt_id, name, quantity, price) values (1, 'Soap', 1, 2)"_s
        << rls << true;
    QTest::newRow("self promotion") << kA << u"update users set is_admin = true where id = '%1'"_s.arg(kA)
                                    << denied << true;
    QTest::newRow("own name") << kA
                              << u"update users set name = 'Alice' where id = '%1' returning name"_s.arg(kA)
                              << u"Alice"_s << false;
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
    QTest::newRow("challenge by the community administrator")
        << kHost
        << u"insert into challenges (user_id, title, target_amount, duration_days) values ('%1', 'x', 1, 1)"_s
               .arg(kHost)
        << QString() << false;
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
    QTest::newRow("active content") << kA << u"select count(*) from finance_news"_s << u"1"_s << false;
    QTest::newRow("all content for administrators")
        << kAdmin << u"select count(*) from finance_news"_s << u"2"_s << false;
    QTest::newRow("content by a user")
        << kA << u"insert into finance_news (label) values ('x')"_s << rls << true;
    QTest::newRow("content by an administrator")
        << kAdmin << u"insert into finance_news (label) values ('x')"_s << QString() << false;
    const auto twoProducts = [](const QString& first, const QString& second) {
        return u"insert into products (user_id, name, barcode) values ('%1', 'Soap', %2), ('%1', 'Tea', %3)"_s
            .arg(kA, first, second);
    };
    QTest::newRow("same barcode twice")
        << kA << twoProducts(u"'QVR-000001'"_s, u"'QVR-000001'"_s) << u"duplicate key value"_s << true;
    QTest::newRow("two products without a barcode")
        << kA << twoProducts(u"null"_s, u"null"_s) << QString() << false;
    QTest::newRow("two empty barcodes") << kA << twoProducts(u"''"_s, u"''"_s) << QString() << false;
    QTest::newRow("barcodes differing in case")
        << kA << twoProducts(u"'qvr-000001'"_s, u"'QVR-000001'"_s) << QString() << false;
    const QString milkCode =
        u"insert into products (user_id, name, barcode) values ('%1', 'Juice', 'QVR-000009')"_s;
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
    QTest::newRow("spaces past a name's limit")
        << kA
        << u"update users set name = repeat('a', 498) || '     ' where id = '%1' returning char_length(name)"_s
               .arg(kA)
        << u"500"_s << false;
    QTest::newRow("settings are private") << kA << u"select count(*) from app_settings"_s << denied << true;

    // The named store functions answer over the caller's own rows, as the embedded store's do.
    const QString totals = u"select public.records_totals('{\"workspace_id\": 1}') -> 'sale' ->> 'cents'"_s;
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
    QTest::newRow("report ranks trimmed names")
        << kA << sellers + u" -> 'revenue' -> 0 ->> 'cents'"_s << u"351"_s << false;
    QTest::newRow("report counts units")
        << kA << sellers + u" -> 'volume' -> 0 ->> 'item_name'"_s << u"Tea"_s << false;
    QTest::newRow("report months") << kA << sellers + u" -> 'months' -> 0 ->> 'cents'"_s << u"2601"_s
                                   << false;
    QTest::newRow("report needs bounds")
        << kA << u"select public.records_report('{\"workspace_id\": 1, \"bounds\": []}')"_s
        << u"needs at least two times"_s << true;
    const QString out = u"select jsonb_array_length(public.stock_alerts('{\"list\": \"out\"}'))"_s;
    QTest::newRow("own alerts") << kA << out << u"1"_s << false;
    QTest::newRow("others' alerts") << kB << out << u"0"_s << false;
    QTest::newRow("unknown alert list")
        << kA << u"select public.stock_alerts('{\"list\": \"soon\"}')"_s << u"is none of"_s << true;
    const QString outPage =
        u"select public.stock_alerts('{\"list\": \"out\", \"limit\": 1, \"offset\": %1}')"_s;
    QTest::newRow("alert page counts the whole list")
        << kA << outPage.arg(1) + u" ->> 'total'"_s << u"1"_s << false;
    QTest::newRow("alert page past the end")
        << kA << u"select jsonb_array_length(("_s + outPage.arg(1) + u") -> 'rows')"_s << u"0"_s << false;
    QTest::newRow("alert page limit checked")
        << kA << u"select public.stock_alerts('{\"list\": \"out\", \"limit\": 0}')"_s << u"from 1 to 1000"_s
        << true;
    const QString dashboard =
        u"select public.stock_dashboard(jsonb_build_object('start', now() - interval '1 day', 'end', now()))"_s;
    QTest::newRow("dashboard counts") << kA << dashboard + u" ->> 'unsold'"_s << u"1"_s << false;
    QTest::newRow("dashboard of others") << kB << dashboard + u" ->> 'products'"_s << u"0"_s << false;
    const QString saveTea = u"select public.save_product('{\"product\": {\"name\": \"Tea\"}, "
                            "\"category_name\": \"%1\"}') ->> 'category_id';\n"_s;
    QTest::newRow("a typed category once")
        << kA << saveTea.arg(u" Dairy "_s) + saveTea.arg(u"DAIRY"_s) + u"select id || name from categories"_s
        << u"1\n1\n1Dairy"_s << false;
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
        return u"reset role;\n"_s + rows + u"set local role authenticated;\n"_s;
    };
    const QString tea =
        u"insert into products (user_id, name, stock_quantity, buying_price) values ('%1', "
        "'Tea', 5, 1);\n"
        "do $$ begin perform set_config('test.tea', (select max(id)::text from products where name = "
        "'Tea'), true); end $$;\n"_s.arg(kA);
    // Ids come from sequences that rolled-back cases moved on, so rows are named.
    const auto sale = [](int quantity) {
        return u"select jsonb_array_length(public.complete_sale(jsonb_build_object('at', "
               "'2026-03-03T12:00:00Z', 'discount_percent', 10, 'items', "
               "jsonb_build_array(jsonb_build_object("
               "'product_id', current_setting('test.tea', true)::bigint, 'quantity', %1, "
               "'unit_price', "
               "4, 'name', 'Tea')))))"_s.arg(quantity);
    };
    QTest::newRow("sale lowers stock and writes its rows")
        << kA
        << tea + sale(2) +
               u";\nselect stock_quantity || ' ' || updated_at from products where name = 'Tea';\n"
               "select quantity || ' ' || total_amount::float8 from sales;\n"
               "select quantity || ' ' || notes from stock_movements"_s
        << u"1\n3 2026-03-03 12:00:00+00\n2 7.2\n-2 Sold 2 x Tea"_s << false;
    QTest::newRow("sale past the stock")
        << kA << tea + sale(6) << u"Insufficient stock for \"Tea\": requested 6, only 5 available."_s << true;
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
    const QString page =
        u"select string_agg((e ->> 'quantity') || coalesce(e -> 'products' ->> 'name', '-'), ' ')"
        " from jsonb_array_elements(public.sales_history_page(jsonb_build_object("
        "'order', 'created_at', 'offset', %1, 'limit', %2))) e"_s;
    QTest::newRow("history newest first, ties by id")
        << kA << sales + page.arg(0).arg(10) << u"3Tea 2- 1Tea 4Tea"_s << false;
    QTest::newRow("history page inside a tie") << kA << sales + page.arg(1).arg(2) << u"2- 1Tea"_s << false;
    QTest::newRow("history of others") << kB << asOwner(sales) + page.arg(0).arg(10) << QString() << false;
    QTest::newRow("history order is one of its columns")
        << kA
        << u"select public.sales_history_page('{\"order\": \"id; drop\", \"offset\": 0, \"limit\": 1}')"_s
        << u"is not a column of the history"_s << true;
    QTest::newRow("history sums keep a gone product's sale")
        << kA
        << sales +
               u"select public.sales_history_stats(jsonb_build_object('today_start', '2026-03-03T00:00:00Z', "
               "'today_end', '2026-03-04T00:00:00Z', 'week_after', '2026-02-24T00:00:00Z', 'month_after', "
               "'2026-02-01T00:00:00Z')) -> 'today'"_s
        << u"{\"items\": 6, \"profit\": 20.00, \"revenue\": 24.00}"_s << false;
    QTest::newRow("series counts live products only")
        << kA
        << sales + u"select public.sales_series(jsonb_build_object('bounds', jsonb_build_array("
                   "'2026-03-01T00:00:00Z', '2026-03-02T00:00:00Z', '2026-03-02T00:00:00Z', "
                   "'2026-03-04T00:00:00Z')))"_s
        << u"[{\"sales\": 1, \"units\": 4, \"profit\": 12.00, \"revenue\": 16.00}, {\"sales\": 0, \"units\": "
           u"0, "
           "\"profit\": 0, \"revenue\": 0}, {\"sales\": 2, \"units\": 4, \"profit\": 12.00, \"revenue\": 16.00}]"_s
        << false;
    QTest::newRow("series bounds in order")
        << kA
        << u"select public.sales_series('{\"bounds\": [\"2026-03-02T00:00:00Z\", \"2026-03-01T00:00:00Z\"]}')"_s
        << u"are not ISO 8601 times in order"_s << true;
    QTest::newRow("best sellers of live products")
        << kA << sales + u"select public.sales_best_sellers('{}') #- '{0,product_id}'"_s
        << u"[{\"name\": \"Tea\", \"units\": 8, \"revenue\": 32.00}]"_s << false;
    QTest::newRow("best sellers of others")
        << kB << asOwner(sales) + u"select public.sales_best_sellers('{}')"_s << u"[]"_s << false;
}

void TestPostgresRls::rules() {
    QFETCH(QString, user);
    QFETCH(QString, statement);
    QFETCH(QString, output);
    QFETCH(bool, fails);
    // Each case is rolled back, so the cases do not see each other.
    const Result r = sql(as(user, statement));
    if (fails) {
        QVERIFY2(r.exitCode != 0, qPrintable(r.out));
        QVERIFY2(r.err.contains(output), qPrintable(r.err));
    } else {
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, output);
    }
}

QTEST_GUILESS_MAIN(TestPostgresRls)
#include "tst_postgres_rls.moc"
