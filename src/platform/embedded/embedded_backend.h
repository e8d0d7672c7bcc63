#pragma once

#include "client/backend.h"
#include "platform/auth/local_auth.h"
#include "platform/store/bucket_storage.h"
#include "platform/store/schema.h"
#include "platform/store/store_functions.h"

#include <memory>

#include <QString>

class SqliteStore;
class ChangeHub;

// The default backend: the embedded store in the data folder, its accounts, change events and
// buckets, all in this process. Writes of another program on the same file reach the channels as a
// notice without rows (see ChangeHub::publishOutsideChange).
class EmbeddedBackend : public Backend {
public:
    struct Options {
        QString dataDir;
        Schema schema;
        QList<BucketDef> buckets;
        // Off, with `serviceRole`, only for fixtures that read across users.
        bool enforcePolicies = true;
        bool serviceRole = false;
        LocalAuth::Options auth;
        // How often, while a change channel is open, the store file is asked whether another
        // program wrote to it; 0 for never (then only checkOutsideChanges() asks).
        int outsideChangePollMs = 1000;
    };

    explicit EmbeddedBackend(Options options);
    ~EmbeddedBackend() override;

    QCoro::Task<QueryResult> execute(Query query) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override;
    Auth& auth() override;
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override;
    void unsubscribeChanges(quint64 id) override;
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes, FileOptions options) override;
    QString publicUrl(const QString& bucket, const QString& path) const override;

    // Asks the store file whether another connection (another program on the same file) has
    // committed since the last look; if so, every channel of all events hears of it. True then.
    QCoro::Task<bool> checkOutsideChanges();

    SqliteStore& store();
    // The named functions rpc() runs; later features define theirs here.
    StoreFunctions& functions();
    BucketStorage& buckets();
    LocalAuth& localAuth();
    QString storePath() const;
    // The store file of the data folder `dataDir`.
    static QString storePathIn(const QString& dataDir) {
        return dataDir + QStringLiteral("/tallyrow.sqlite3");
    }

private:
    struct Private;
    std::unique_ptr<Private> d;
};
