/*
 * Exercises BucketStorage, which keeps uploaded objects as files in buckets below one root folder,
 * against a real temporary folder. Each test row gets new storage from init(), so no row sees
 * another's files. Writes go through write() with a caller and options built by the helpers, and
 * are checked by reading the file back, through info() or through the address from publicUrl().
 * Refusals are compared by the code of the BackendError, which errorCode() turns into a string,
 * with an empty one standing for success.
 */
#include "client/backend_error.h"
#include "platform/store/bucket_storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The same signed-in user each time; only the admin flag differs, so a different outcome between
// two calls can come from that flag alone.
Caller userCaller(bool admin) {
    Caller caller;
    caller.role = Caller::Role::User;
    caller.userId = u"00000000-0000-4000-8000-000000000001"_s;
    caller.email = u"someone@example.com"_s;
    caller.emailVerified = true;
    caller.isAdmin = admin;
    return caller;
}

FileOptions options(bool upsert, const QString& contentType = u"image/png"_s) {
    FileOptions result;
    result.cacheControl = u"3600"_s;
    result.upsert = upsert;
    result.contentType = contentType;
    return result;
}

// An empty result means the call went through. Only BackendError is caught; any other exception
// passes on and fails the test.
QString errorCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const BackendError& error) {
        return error.code();
    }
    return {};
}

// Goes the way a reader of the address would: QUrl parses it and toLocalFile undoes the percent
// encoding. A file that cannot be opened gives empty bytes, so the tests compare with content that
// is not empty.
QByteArray readUrl(const QString& url) {
    QFile file(QUrl(url).toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestBucketStorage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, which is why a.png
    // can be written without upsert time after time.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The first flag gives a bucket public addresses, the second reserves writing for admins
        // and the service role. The three buckets differ in just these points.
        m_storage = std::make_unique<BucketStorage>(m_dir->filePath(u"storage"_s),
                                                    QList<BucketDef>{{u"supplier-logos"_s, true, true},
                                                                     {u"open"_s, true, false},
                                                                     {u"private"_s, false, false}});
    }

    // A link planted in a bucket leads neither the file nor the folders made for it out of it.
    void aPlantedLinkLeadsNowhere_data() {
        // Two depths, because a write may have to create folders first: the second row would catch
        // folders made behind the link even if the file itself were refused later.
        QTest::addColumn<QString>("name");
        QTest::addRow("file behind the link") << u"link/logo.png"_s;
        QTest::addRow("new folders behind the link") << u"link/new/deeper/logo.png"_s;
    }

    void aPlantedLinkLeadsNowhere() {
        QFETCH(QString, name);
        const QString outside = m_dir->filePath(u"outside"_s);
        QVERIFY(QDir().mkpath(outside));
        // Linking works only if the bucket's folder is already there, so this also relies on the
        // storage having created it before any write.
        QVERIFY(QFile::link(outside, m_dir->filePath(u"storage/supplier-logos/link"_s)));
        try {
            m_storage->write(userCaller(true), true, u"supplier-logos"_s, name, "png", options(true));
            QFAIL("the write went through the link");
        } catch (const BackendError&) {
        }
        // A refusal alone is not enough: nothing may have been left in the outside folder before
        // the error was raised.
        QVERIFY(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void objectNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addRow("plain") << u"a.png"_s << true;
        QTest::addRow("in a folder") << u"dir/a.png"_s << true;
        QTest::addRow("logo name") << u"supplier_12_1767225600000.jpg"_s << true;
        QTest::addRow("deeper") << u"x/y/z.jpg"_s << true;
        QTest::addRow("spaces and accents") << u"logo café 2.png"_s << true;
        // Two dots are refused only as a whole segment; inside a longer name they are ordinary
        // characters.
        QTest::addRow("dots inside a segment") << u"a..b.png"_s << true;
        QTest::addRow("parent") << u"../x"_s << false;
        QTest::addRow("parent in the middle") << u"a/../b"_s << false;
        QTest::addRow("parent alone") << u".."_s << false;
        QTest::addRow("current folder") << u"a/./b"_s << false;
        QTest::addRow("absolute") << u"/abs"_s << false;
        QTest::addRow("empty segment") << u"a//b"_s << false;
        QTest::addRow("trailing slash") << u"a/"_s << false;
        QTest::addRow("empty") << QString() << false;
        QTest::addRow("backslash") << u"a\\b"_s << false;
        QTest::addRow("backslash parent") << u"..\\x"_s << false;
        QTest::addRow("nul") << (u"a"_s + QChar(u'\0') + u"b"_s) << false;
        QTest::addRow("newline") << u"a\nb.png"_s << false;
        QTest::addRow("tab") << u"a\tb.png"_s << false;
        QTest::addRow("delete character") << (u"a"_s + QChar(0x7f)) << false;
        // Common file systems allow 255 bytes for one name, and this one has 256.
        QTest::addRow("segment too long") << QString(256, u'x') << false;
    }

    // The rule and the write agree: a valid name is stored inside its bucket, any other is refused
    // before anything touches the disk.
    void objectNames() {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(BucketStorage::isValidObjectName(name), valid);

        // The first byte is not valid UTF-8, so content that passed through a text conversion
        // would come back changed.
        const QByteArray bytes = "\x89PNG bytes";
        const QString code = errorCode([&] {
            m_storage->write(userCaller(true), true, u"supplier-logos"_s, name, bytes, options(false));
        });
        if (valid) {
            QCOMPARE(code, QString());
            const QString path = m_storage->objectPath(u"supplier-logos"_s, name);
            // The slash after the bucket's name matters: without it a sibling folder such as
            // supplier-logos2 would pass as well.
            QVERIFY(path.startsWith(m_storage->root() + u"/supplier-logos/"_s));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        } else {
            QCOMPARE(code, u"InvalidKey"_s);
            // The address is refused for the same names as the write, so the two cannot disagree
            // about what an object may be called.
            QCOMPARE(errorCode([&] { m_storage->publicUrl(u"supplier-logos"_s, name); }), u"InvalidKey"_s);
        }
    }

    void uploadAndReadBackThroughTheAddress() {
        const QByteArray bytes = QByteArray(2048, '\x7f') + "end";
        const QString stored = m_storage->write(userCaller(true), true, u"supplier-logos"_s,
                                                u"logos/supplier_1.png"_s, bytes, options(true));
        // The result is the object's name within its bucket, not a path on the disk.
        QCOMPARE(stored, u"logos/supplier_1.png"_s);

        const QString url = m_storage->publicUrl(u"supplier-logos"_s, u"logos/supplier_1.png"_s);
        QVERIFY(url.startsWith(u"file://"_s));
        QVERIFY(QUrl(url).isLocalFile());
        QCOMPARE(readUrl(url), bytes);

        // A name that needs encoding still gives an address that leads back to the file.
        m_storage->write(userCaller(true), true, u"supplier-logos"_s, u"with space#1.png"_s, "x",
                         options(false));
        // Left unencoded, the # would start the URL's fragment, and readUrl would look for a file
        // named "with space".
        QCOMPARE(readUrl(m_storage->publicUrl(u"supplier-logos"_s, u"with space#1.png"_s)), QByteArray("x"));
    }

    void overwrite_data() {
        QTest::addColumn<bool>("upsert");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("kept without upsert") << false << u"409"_s << QByteArray("first");
        QTest::addRow("replaced with upsert") << true << QString() << QByteArray("second");
    }

    // The second write differs from the first in both content and type, so the test can tell
    // whether file and metadata were replaced together or both left alone.
    void overwrite() {
        QFETCH(bool, upsert);
        QFETCH(QString, code);
        QFETCH(QByteArray, content);
        m_storage->write(userCaller(true), true, u"supplier-logos"_s, u"a.png"_s, "first", options(false));
        QCOMPARE(errorCode([&] {
                     m_storage->write(userCaller(true), true, u"supplier-logos"_s, u"a.png"_s, "second",
                                      options(upsert, u"image/jpeg"_s));
                 }),
                 code);
        QCOMPARE(readUrl(m_storage->publicUrl(u"supplier-logos"_s, u"a.png"_s)), content);
        QCOMPARE(m_storage->info(u"supplier-logos"_s, u"a.png"_s)->contentType,
                 upsert ? u"image/jpeg"_s : u"image/png"_s);
    }

    void contentTypeAndCacheControlKept() {
        FileOptions jpeg = options(false, u"image/jpeg"_s);
        jpeg.cacheControl = u"60"_s;
        m_storage->write(userCaller(true), true, u"supplier-logos"_s, u"b.jpg"_s, "jpeg", jpeg);
        // The second object is named as metadata stored beside b.jpg might be. If the two shared a
        // place, one would overwrite the other and the types below would be wrong.
        m_storage->write(userCaller(true), true, u"supplier-logos"_s, u"b.jpg.json"_s, "png", options(false));

        const std::optional<StoredObjectInfo> info = m_storage->info(u"supplier-logos"_s, u"b.jpg"_s);
        QVERIFY(info);
        QCOMPARE(info->contentType, u"image/jpeg"_s);
        QCOMPARE(info->cacheControl, u"60"_s);
        // The content is the text "jpeg", four bytes long.
        QCOMPARE(info->size, 4);
        QCOMPARE(m_storage->info(u"supplier-logos"_s, u"b.jpg.json"_s)->contentType, u"image/png"_s);
        QVERIFY(!m_storage->info(u"supplier-logos"_s, u"missing.png"_s));

        // The metadata lives outside the bucket: the folder holds only the objects.
        const QStringList files = QDir(m_storage->root() + u"/supplier-logos"_s).entryList(QDir::Files);
        // entryList sorts by name by default, so the order of the two files is fixed.
        QCOMPARE(files, (QStringList{u"b.jpg"_s, u"b.jpg.json"_s}));
    }

    void writeRights_data() {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("code");
        QTest::addRow("admin bucket, user") << u"supplier-logos"_s << u"user"_s << u"42501"_s;
        QTest::addRow("admin bucket, anonymous") << u"supplier-logos"_s << u"anonymous"_s << u"42501"_s;
        QTest::addRow("admin bucket, admin") << u"supplier-logos"_s << u"admin"_s << QString();
        QTest::addRow("admin bucket, service") << u"supplier-logos"_s << u"service"_s << QString();
        QTest::addRow("open bucket, user") << u"open"_s << u"user"_s << QString();
        QTest::addRow("open bucket, anonymous") << u"open"_s << u"anonymous"_s << u"42501"_s;
        QTest::addRow("unknown bucket") << u"nope"_s << u"admin"_s << u"404"_s;
    }

    void writeRights() {
        QFETCH(QString, bucket);
        QFETCH(QString, who);
        QFETCH(QString, code);
        // For "anonymous" none of the branches below applies, and the default Caller is used as it
        // stands.
        Caller caller;
        if (who == u"user"_s || who == u"admin"_s)
            caller = userCaller(who == u"admin"_s);
        else if (who == u"service"_s)
            caller = Caller::service();
        QCOMPARE(errorCode([&] { m_storage->write(caller, true, bucket, u"a.png"_s, "x", options(false)); }),
                 code);
        // A refused write must leave no file behind. The unknown bucket is left out, as it has no
        // folder to look in.
        if (!code.isEmpty() && code != u"404"_s)
            QVERIFY(!QFile::exists(m_storage->objectPath(bucket, u"a.png"_s)));
    }

    void privateBucketHasNoPublicAddress() {
        // Nothing has been written at this point, so the code depends on the bucket alone: 400 for
        // one that exists but is private, 404 for one that does not exist.
        QCOMPARE(errorCode([&] { m_storage->publicUrl(u"private"_s, u"a.png"_s); }), u"400"_s);
        QCOMPARE(errorCode([&] { m_storage->publicUrl(u"nope"_s, u"a.png"_s); }), u"404"_s);
    }

private:
    // Declared before the storage, so it is destroyed after it and the folder outlives the object
    // working in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BucketStorage> m_storage;
};

QTEST_GUILESS_MAIN(TestBucketStorage)
#include "tst_bucket_storage.moc"
