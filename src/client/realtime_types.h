#pragma once

#include "client/query.h"

#include <functional>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

enum class ChangeEvent { Insert, Update, Delete, All };

struct ChangePayload {
    ChangeEvent event = ChangeEvent::Insert;
    QString table;
    // The row after an insert or update.
    QJsonObject newRecord;
    // The row before an update or delete (at least its primary key).
    QJsonObject oldRecord;
    QDateTime commitTimestamp;
};

struct ChangeSubscriptionSpec {
    QString table;
    ChangeEvent event = ChangeEvent::All;
    // Only `eq` filters are supported by change channels.
    std::optional<Filter> filter;
};

using ChangeCallback = std::function<void(const ChangePayload&)>;

struct FileOptions {
    QString cacheControl = QStringLiteral("3600");
    bool upsert = false;
    QString contentType = QStringLiteral("application/octet-stream");
};
