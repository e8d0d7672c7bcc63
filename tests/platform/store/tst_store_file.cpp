/*
 * Puts real files into temporary folders and checks how SqliteStore opens, upgrades and sets them
 * aside. Damaged cases mostly start from a store that was really written, whose bytes are then
 * spoiled, put back on disk and handed to the constructor. A refusal arrives as a StoreFileError,
 * and its cause separates a damaged file from one that is merely unusable. File bytes are read
 * again afterwards, because leaving the user's file untouched matters as much as the error.
 */
#include "platform/store/sqlite_store.h"
#include "platform/store/store_file_error.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Cause = StoreFileError::Cause;

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
// Where the difference matters, the tests ask QFile::exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Old content is dropped first, so writing half of a store over the whole one leaves just the
// half. QFile's destructor flushes and closes on return. A failed QVERIFY leaves this helper, not
// the test that called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Version 3 is the reference point: tests take one away for an earlier program or file and add one
// for a later program.
Schema notesSchema() {
    TableDef notes;
    notes.name = u"notes"_s;
    notes.columns = {ColumnDef{u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity, {}, {}},
                     ColumnDef{u"body"_s, ColumnType::Text, false, DefaultKind::None, {}, {}}};
    notes.primaryKey = {u"id"_s};
    TableDef tags = notes;
    tags.name = u"tags"_s;
    Schema schema;
    schema.version = 3;
    schema.tables = {notes, tags};
    return schema;
}

// A store of some pages: rows enough that its tables spread beyond the first page.
QByteArray realStore(const QString& path) {
    {
        // The inner block destroys the store before the file is read, so the bytes are taken with
        // no store object still open on them.
        SqliteStore store({path, notesSchema(), false});
        store.runBlocking([](StoreConnection& c) {
            // 400 bodies of 100 letters come to 40000 bytes, nearly ten pages of 4096, which keeps
            // the file above the eight pages the cut-short case demands.
            for (int i = 0; i < 400; ++i)
                c.exec(u"INSERT INTO notes (body) VALUES (?)"_s, {QString(100, QChar(u'a' + i % 26))});
            c.exec(u"INSERT INTO tags (body) VALUES ('one')"_s);
        });
    }
    return readAll(path);
}

enum class Damage { Empty, Garbage, GarbageHeader, CutShort, GarbagePages };
} // namespace

Q_DECLARE_METATYPE(Damage)

// The store file as a user's disk can leave it: every damaged one is refused with its path and
// cause before any screen reads it, never replaced by a fresh store.
class TestStoreFile : public QObject {
    Q_OBJECT

private slots:
    void damagedFileIsRefused_data() {
        QTest::addColumn<Damage>("damage");
        // A fragment to be found somewhere in the error's reason, not its full wording.
        QTest::addColumn<QString>("reason");
        QTest::addRow("empty") << Damage::Empty << u"the file is empty"_s;
        QTest::addRow("garbage") << Damage::Garbage << u"not a database"_s;
        QTest::addRow("garbage header") << Damage::GarbageHeader << u"not a database"_s;
        QTest::addRow("cut short") << Damage::CutShort << u"cut short"_s;
        QTest::addRow("garbage pages") << Damage::GarbagePages << u"malformed"_s;
    }

    void damagedFileIsRefused() {
        QFETCH(Damage, damage);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tallyrow.sqlite3"_s);
        QByteArray bytes;
        switch (damage) {
        // The bytes stay empty, but writeAll still creates the file, so this is a file of zero
        // length and not a missing one.
        case Damage::Empty:
            break;
        case Damage::Garbage:
            bytes = QByteArray("this is not a database, only some text").repeated(200);
            break;
        case Damage::GarbageHeader:
            // SQLite's signature is these 15 characters and a zero byte. QByteArray leaves out the
            // literal's terminator, so the sixteenth byte is 0xff and the signature misses by one
            // byte.
            bytes = QByteArray("SQLite format 3").append(QByteArray(8192, '\xff'));
            break;
        case Damage::CutShort:
            bytes = realStore(path);
            // Half of this is at least 16384 bytes, so the header survives whole and still speaks
            // of a longer file.
            QVERIFY(bytes.size() >= 8 * 4096);
            bytes.truncate(bytes.size() / 2);
            break;
        case Damage::GarbagePages:
            // The length does not change, so the file's size gives nothing away. The pattern
            // varies with the position: byte 4096 becomes 0xa5 and byte 4097 becomes 0xa4.
            bytes = realStore(path);
            // The first page (the header and the table list) survives; the tables do not.
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(0xa5 ^ (i & 0xff));
            break;
        }
        writeAll(path, bytes);

        try {
            SqliteStore store({path, notesSchema(), true});
            QFAIL("a damaged store was opened");
        } catch (const StoreFileError& error) {
            QCOMPARE(error.cause(), Cause::Damaged);
            QCOMPARE(error.path(), path);
            QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
        }
        // Left exactly as it was.
        QCOMPARE(readAll(path), bytes);
    }

    void folderThatCannotBeWrittenIsUnusable() {
        // Permission bits do not stop root, so the store would be made and the test would fail for
        // no fault of the store.
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"data"_s);
        QVERIFY(QDir().mkpath(folder));
        // Read and execute let the folder be listed and entered, but nothing can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        try {
            SqliteStore store({folder + u"/tallyrow.sqlite3"_s, notesSchema(), true});
            QFAIL("a store was made in a read-only folder");
        } catch (const StoreFileError& error) {
            QCOMPARE(error.cause(), Cause::Unusable);
            QVERIFY(!error.reason().isEmpty());
        }
        // Deleting entries inside a folder needs write permission, so it is given back before
        // QTemporaryDir clears up.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    }

    void newerVersionIsUnusableNotDamaged() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tallyrow.sqlite3"_s);
        { SqliteStore store({path, notesSchema(), true}); }
        Schema older = notesSchema();
        older.version -= 1;
        try {
            SqliteStore store({path, older, true});
            QFAIL("a newer version's store was opened");
        } catch (const StoreFileError& error) {
            QCOMPARE(error.cause(), Cause::Unusable);
            QVERIFY(error.reason().contains(u"newer version"_s));
        }
    }

    // An earlier version's file is told from its header and brought up to date ahead of the
    // opening; a file that is not an earlier store is left to the opening to judge.
    void upgradeAheadOfTheOpening() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tallyrow.sqlite3"_s);
        QVERIFY(!SqliteStore::needsUpgrade(path, notesSchema())); // no file yet
        Schema older = notesSchema();
        older.version -= 1;
        older.tables.removeLast(); // the newer version adds the tags
        { SqliteStore store({path, older, true}); }
        // The file says 2 and the schema 3, so an upgrade is due. Against the schema it was
        // written with, the next check finds none.
        QVERIFY(SqliteStore::needsUpgrade(path, notesSchema()));
        QVERIFY(!SqliteStore::needsUpgrade(path, older));

        SqliteStore::upgrade(path, notesSchema());
        QVERIFY(!SqliteStore::needsUpgrade(path, notesSchema()));
        SqliteStore store({path, notesSchema(), false});
        store.runBlocking([](StoreConnection& c) {
            QCOMPARE(c.query(u"PRAGMA user_version"_s).value(0).value(0).toInt(), 3);
            // A count of 0 also proves that the table exists, since the query would fail without
            // it.
            QCOMPARE(c.query(u"SELECT count(*) FROM tags"_s).value(0).value(0).toInt(), 0);
        });
    }

    void upgradeLeavesOtherFilesAlone() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tallyrow.sqlite3"_s);
        const QString garbage = dir.filePath(u"garbage.sqlite3"_s);
        writeAll(garbage, QByteArray(4096, 'x'));
        QVERIFY(!SqliteStore::needsUpgrade(garbage, notesSchema()));
        // A store cut short: nothing is written to it, and nothing escapes.
        const QByteArray whole = realStore(path);
        Schema newer = notesSchema();
        newer.version += 1;
        writeAll(path, whole.left(whole.size() / 2));
        // The half kept the header with its version 3, below the 4 asked for, so an upgrade looks
        // due although the rest of the file is gone.
        QVERIFY(SqliteStore::needsUpgrade(path, newer));
        SqliteStore::upgrade(path, newer);
        QCOMPARE(readAll(path), whole.left(whole.size() / 2));
    }

    // Kept aside with its journal, under a name beside it; an earlier kept file is never
    // overwritten.
    void setAsideKeepsEveryFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tallyrow.sqlite3"_s);
        // Both calls get this same moment, which forces the second name to clash with the first.
        const QDateTime now(QDate(2026, 12, 19), QTime(13, 5, 9), Qt::UTC);
        writeAll(path, "first");
        writeAll(path + u"-wal"_s, "first wal");
        const QString first = SqliteStore::setAside(path, now);
        QCOMPARE(first, path + u".damaged-20261219-130509"_s);
        QCOMPARE(readAll(first), QByteArray("first"));
        // SQLite looks for a journal under the database's name plus -wal, so the suffix has to
        // follow the new name for the two to stay a pair.
        QCOMPARE(readAll(first + u"-wal"_s), QByteArray("first wal"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + u"-wal"_s));

        writeAll(path, "second");
        const QString second = SqliteStore::setAside(path, now);
        // The plain name is taken by the first kept file, so a counter starting at 2 is added.
        QCOMPARE(second, path + u".damaged-20261219-130509-2"_s);
        QCOMPARE(readAll(second), QByteArray("second"));
        QCOMPARE(readAll(first), QByteArray("first"));

        // A fresh store then starts where the old one was.
        SqliteStore fresh({path, notesSchema(), true});
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_store_file.moc"
