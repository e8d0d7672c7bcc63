/*
 * Keeps uploaded objects as plain files, one folder per bucket under a root, with a small JSON
 * file of metadata for each in a separate tree. Object names become paths through objectPath(),
 * which checks bucket and name before the disk is touched. write() then checks rights, existing
 * files and links before it stores the bytes and, after them, the metadata. info() reads both
 * back, and publicUrl() turns the path into a file URL for public buckets.
 */
#include "platform/store/bucket_storage.h"

#include "client/backend_error.h"
#include "platform/device/owner_only.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Longest name of one path segment most file systems take, in bytes.
constexpr qsizetype maxSegmentBytes = 255;
// Counted in UTF-16 units over the whole name, whereas the segment limit counts UTF-8 bytes.
constexpr qsizetype maxNameLength = 1024;

// Object metadata lives outside the bucket folders; bucket names never start with a dot.
const QString metadataFolder = u".objects"_s;

// A bucket name becomes a folder directly under the root, so it may hold no separator. Refusing a
// leading dot also keeps it from meeting the metadata folder.
bool isValidBucketName(const QString& name) {
    if (name.isEmpty() || name.size() > 63 || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        if (!plain)
            return false;
    }
    return name != u".."_s;
}

[[noreturn]] void throwInvalidName() {
    throw BackendError(u"InvalidKey"_s, u"Invalid object name"_s);
}

// The added slash makes this a test of whole segments: "/data/docs2" starts with "/data/docs" but
// is not inside it. Both paths must already be clean, since ".." is not resolved here.
bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

// QSaveFile writes to a temporary file and renames it on commit(), so a failure leaves an earlier
// file at the path as it was. Permissions are narrowed before the first byte is written. The error
// text is set only when this returns false.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Uploaded files are the owner's alone, as everything in the data folder.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// The root is made absolute and clean once, because later checks compare paths as text. Each
// folder has to exist before its access is restricted, hence mkpath() first. A bad bucket name
// throws, so no storage object comes into being with it.
BucketStorage::BucketStorage(QString root, QList<BucketDef> buckets)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
    , m_buckets(std::move(buckets)) {
    for (const BucketDef& def : std::as_const(m_buckets)) {
        if (!isValidBucketName(def.name))
            throw BackendError(u"InvalidBucketName"_s, u"Invalid bucket name: "_s + def.name);
        QDir().mkpath(m_root + u'/' + def.name);
        QDir().mkpath(m_root + u'/' + metadataFolder + u'/' + def.name);
        OwnerOnly::restrict(m_root + u'/' + def.name);
        OwnerOnly::restrict(m_root + u'/' + metadataFolder + u'/' + def.name);
    }
    OwnerOnly::restrict(m_root + u'/' + metadataFolder);
    OwnerOnly::restrict(m_root);
}

// Accepts relative names with forward slashes, such as "a/b.png"; "/a", "a//b", "a/" and "../b"
// are refused.
bool BucketStorage::isValidObjectName(const QString& name) {
    if (name.isEmpty() || name.size() > maxNameLength || QDir::isAbsolutePath(name))
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c.isNull() || c.category() == QChar::Other_Control)
            return false;
    }
    // A leading, trailing or doubled slash shows up here as an empty segment. Length is measured
    // in UTF-8: 200 letters "é" take 400 bytes and are too long for one segment.
    for (const QStringView segment : QStringView(name).split(u'/')) {
        if (segment.isEmpty() || segment == u"." || segment == u".." ||
            segment.toUtf8().size() > maxSegmentBytes)
            return false;
    }
    return true;
}

// The reference points into the storage's own list and lives no longer than it does.
const BucketDef& BucketStorage::bucket(const QString& name) const {
    for (const BucketDef& def : m_buckets)
        if (def.name == name)
            return def;
    throw BackendError(u"404"_s, u"Bucket not found"_s);
}

// Works on text alone and does not follow links; write() checks those itself.
QString BucketStorage::objectPath(const QString& bucketName, const QString& name) const {
    const BucketDef& def = bucket(bucketName);
    if (!isValidObjectName(name))
        throwInvalidName();
    const QString folder = m_root + u'/' + def.name;
    const QString path = QDir::cleanPath(folder + u'/' + name);
    // The name rules already keep it inside; this guards against a rule that misses a form.
    if (!isInside(path, folder) || path == folder)
        throwInvalidName();
    return path;
}

// Does not check its arguments, so callers validate bucket and name first. The digest has 64 hex
// digits whatever the name's length, so even the longest object name fits in one segment.
QString BucketStorage::metadataPath(const QString& bucketName, const QString& name) const {
    // One flat file per object, named by a digest, so no object name can collide with another's.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_root + u'/' + metadataFolder + u'/' + bucketName + u'/' + QString::fromLatin1(digest) +
           u".json"_s;
}

// With enforce false only the rights checks are skipped; the rules for names, existing files and
// links still hold. Returns the name as given.
QString BucketStorage::write(const Caller& caller, bool enforce, const QString& bucketName,
                             const QString& name, const QByteArray& bytes, const FileOptions& options) {
    const BucketDef& def = bucket(bucketName);
    const QString path = objectPath(bucketName, name);
    if (enforce && !caller.isService()) {
        if (!caller.isSignedIn())
            throw BackendError(u"42501"_s, u"Sign in to store files"_s);
        if (def.adminWriteOnly && !caller.isAdmin)
            throw BackendError(u"42501"_s, u"Only administrators may store files in this bucket"_s);
    }

    // Upsert lets a file be replaced but never a folder: with "a/b.png" stored, writing an object
    // named "a" fails either way.
    const QFileInfo existing(path);
    if (existing.exists() && !options.upsert)
        throw BackendError(u"409"_s, u"The resource already exists"_s);
    if (existing.isDir())
        throw BackendError(u"409"_s, u"The resource already exists"_s, u"a folder has that name"_s);

    const QString parent = existing.absolutePath();
    // A link planted inside the bucket must not lead the write, nor the folders made for it,
    // elsewhere: the nearest folder that exists is checked before anything is created, the
    // parent again after.
    const QString realFolder = QFileInfo(m_root + u'/' + def.name).canonicalFilePath();
    // Climbs to the first folder present: for "x/y/f.txt" in an empty bucket it goes from x/y to x
    // to the bucket folder. The link test stops at a dangling link, which exists() reports as
    // absent; its canonical path is empty, so the check below refuses it.
    QString nearest = parent;
    while (!QFileInfo(nearest).exists() && !QFileInfo(nearest).isSymLink() && nearest != m_root)
        nearest = QFileInfo(nearest).absolutePath();
    if (!isInside(QFileInfo(nearest).canonicalFilePath(), realFolder))
        throwInvalidName();
    if (!QDir().mkpath(parent))
        throw BackendError(u"500"_s, u"The file could not be stored"_s, u"could not create its folder"_s);
    if (!isInside(QFileInfo(parent).canonicalFilePath(), realFolder))
        throwInvalidName();
    OwnerOnly::restrict(parent);

    QString error;
    // Bytes go before metadata, so no metadata is written for an object whose content failed to
    // store.
    if (!writeWhole(path, bytes, &error))
        throw BackendError(u"500"_s, u"The file could not be stored"_s, error);

    const QJsonObject metadata{
        {u"name"_s, name},
        {u"contentType"_s, options.contentType},
        {u"cacheControl"_s, options.cacheControl},
        {u"size"_s, qint64(bytes.size())},
        {u"updatedAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
    };
    if (!writeWhole(metadataPath(def.name, name), QJsonDocument(metadata).toJson(QJsonDocument::Compact),
                    &error))
        throw BackendError(u"500"_s, u"The file could not be stored"_s, error);
    return name;
}

// Does not look whether the object exists; a valid name in a public bucket is enough.
QString BucketStorage::publicUrl(const QString& bucketName, const QString& name) const {
    if (!bucket(bucketName).isPublic)
        throw BackendError(u"400"_s, u"The bucket is not public"_s);
    return QUrl::fromLocalFile(objectPath(bucketName, name)).toString(QUrl::FullyEncoded);
}

// A missing object or a folder of that name gives nullopt, while an unknown bucket or invalid name
// throws.
std::optional<StoredObjectInfo> BucketStorage::info(const QString& bucketName, const QString& name) const {
    const QString path = objectPath(bucketName, name);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(metadataPath(bucketName, name));
    StoredObjectInfo result;
    // The size comes from the file itself, not from the copy in the metadata.
    result.size = QFileInfo(path).size();
    // Metadata is optional: without its file the object is still reported, with both text fields
    // left at their defaults. Unparsable JSON reads as an empty object and gives empty strings.
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject metadata = QJsonDocument::fromJson(file.readAll()).object();
        result.contentType = metadata.value(u"contentType"_s).toString();
        result.cacheControl = metadata.value(u"cacheControl"_s).toString();
    }
    return result;
}
