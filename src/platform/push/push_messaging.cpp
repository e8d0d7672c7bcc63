/*
 * Derives text and identifiers from push messages and spells out authorization states for the log.
 */
#include "platform/push/push_messaging.h"

#include <QHash>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString PushMessage::dataText() const {
    // QJsonObject keeps its keys sorted, so equal data gives equal text whatever order it was
    // filled in, and hashValue() relies on that.
    return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
}

int PushMessage::hashValue() const {
    size_t seed = qHash(messageId);
    if (notification) {
        // A missing title or body hashes like an empty one, while a missing notification skips
        // this step.
        seed =
            qHashMulti(seed, notification->title.value_or(QString()), notification->body.value_or(QString()));
    }
    seed = qHashMulti(seed, dataText());
    // A positive int, as notification identifiers are.
    return int(seed & 0x7fffffff);
}

QString pushAuthorizationText(PushAuthorization status) {
    switch (status) {
    case PushAuthorization::Authorized:
        return u"AuthorizationStatus.authorized"_s;
    case PushAuthorization::Denied:
        return u"AuthorizationStatus.denied"_s;
    case PushAuthorization::Provisional:
        return u"AuthorizationStatus.provisional"_s;
    case PushAuthorization::NotDetermined:
        break;
    }
    return u"AuthorizationStatus.notDetermined"_s;
}
