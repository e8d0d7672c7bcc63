#pragma once

#include "client/realtime_types.h"
#include "platform/store/caller.h"

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

struct BucketDef {
    QString name;
    // Objects are read without credentials.
    bool isPublic = true;
    // Until the suppliers' owner is in the data, only administrators write objects.
    bool adminWriteOnly = true;
};

// What is kept next to a stored object.
struct StoredObjectInfo {
    QString contentType;
    QString cacheControl;
    qint64 size = 0;
};

// File storage of the embedded store: each bucket is a folder `<root>/<bucket>/`, each object a
// file in it, written whole or not at all. Object names are checked so that no name reaches
// outside its bucket. Writes run on the store's worker thread (they are serialised there).
class BucketStorage {
public:
    // Creates the bucket folders. Throws BackendError for a bucket name that is not a plain word.
    BucketStorage(QString root, QList<BucketDef> buckets);

    // Whether `name` stays inside its bucket: not empty, relative, no empty, "." or ".." segment,
    // no backslash, NUL or control character.
    static bool isValidObjectName(const QString& name);

    // Stores `bytes` as `name` in `bucket` for `caller` and returns the name. With `enforce`, an
    // administrator-only bucket takes writes from administrators only and every bucket needs a
    // signed-in caller. Throws BackendError: "InvalidKey", "404" unknown bucket, "409" existing
    // object without upsert, "42501" refused, "500" the file could not be written.
    QString write(const Caller& caller, bool enforce, const QString& bucket, const QString& name,
                  const QByteArray& bytes, const FileOptions& options);

    // The object's `file://` address. Throws BackendError for an unknown or private bucket or a
    // bad name.
    QString publicUrl(const QString& bucket, const QString& name) const;
    // The object's content type and cache control, or none when it is not stored.
    std::optional<StoredObjectInfo> info(const QString& bucket, const QString& name) const;
    // Where the object's file lives. Throws like publicUrl(), except for private buckets.
    QString objectPath(const QString& bucket, const QString& name) const;

    const QString& root() const { return m_root; }

private:
    const BucketDef& bucket(const QString& name) const;
    QString metadataPath(const QString& bucket, const QString& name) const;

    QString m_root;
    QList<BucketDef> m_buckets;
};
