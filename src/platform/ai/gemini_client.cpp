/*
 * Sends one prompt as a JSON POST and digs the model's text out of the JSON answer. generate()
 * first checks the settings, then builds the request, waits for the reply and sorts the outcome:
 * no HTTP status, a status other than 200, an answer without text, or the text. Each failure
 * leaves as a GenerativeError.
 */
#include "platform/ai/gemini_client.h"

#include "platform/device/configuration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

using namespace Qt::StringLiterals;

GeminiClient::GeminiClient(Settings settings)
    : m_settings(std::move(settings))
    , m_network(std::make_unique<QNetworkAccessManager>()) {}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the full type to delete it.
GeminiClient::~GeminiClient() = default;

GeminiClient::Settings GeminiClient::settingsFrom(const Configuration& config) {
    Settings settings;
    // Trimming makes a value of blanks count as missing in isConfigured(). The timeout is not read
    // from the configuration and keeps its default.
    settings.host = config.value(u"ai_host"_s).trimmed();
    settings.modelPath = config.value(u"ai_model_path"_s).trimmed();
    settings.key = config.value(u"ai_key"_s).trimmed();
    return settings;
}

bool GeminiClient::isConfigured() const {
    return !m_settings.host.isEmpty() && !m_settings.modelPath.isEmpty() && !m_settings.key.isEmpty() &&
           endpoint().isValid();
}

QUrl GeminiClient::endpoint() const {
    QString host = m_settings.host;
    if (!host.contains(u"://"_s))
        host = u"https://"_s + host;
    while (host.endsWith(u'/'))
        host.chop(1);
    QString path = m_settings.modelPath;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    QUrl url(host + path, QUrl::StrictMode);
    // An empty QUrl is invalid, so another scheme, such as "ftp", makes isConfigured() false and
    // generate() fails without a request.
    if (url.scheme() != u"https"_s && url.scheme() != u"http"_s)
        return {};
    return url;
}

QCoro::Task<QString> GeminiClient::generate(QString prompt) {
    // Without a service there is nothing to ask: fail before any request.
    if (!isConfigured())
        throw GenerativeError(notConfiguredMessage);
    QNetworkRequest request(endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setRawHeader("x-goog-api-key", m_settings.key.toUtf8());
    request.setTransferTimeout(int(m_settings.timeout.count()));
    const QJsonObject body{
        {u"contents"_s, QJsonArray{QJsonObject{{u"parts"_s, QJsonArray{QJsonObject{{u"text"_s, prompt}}}}}}},
        {u"generationConfig"_s, QJsonObject{{u"temperature"_s, 0.7},
                                            {u"maxOutputTokens"_s, 500},
                                            {u"responseMimeType"_s, u"application/json"_s}}}};
    QNetworkReply* reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Deletes the reply on every way out, including the throws below.
    std::unique_ptr<QNetworkReply> owned(reply);
    // -1 sets no limit on this wait; the transfer timeout set on the request ends a stalled one by
    // aborting the reply.
    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));

    // Kept as a QVariant because an invalid one means that no HTTP answer arrived, which is told
    // apart from a bad status.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray answer = reply->readAll();
    // Error texts are built from the status and the body only: Qt's own error string repeats the
    // address of the request.
    if (!status.isValid()) {
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError)
            throw GenerativeError(timeoutMessage);
        throw GenerativeError(unreachableMessage);
    }
    if (status.toInt() != 200)
        throw GenerativeError(u"Gemini API error "_s + QString::number(status.toInt()) + u": "_s +
                              QString::fromUtf8(answer));
    // No step needs its own check: a missing key, a wrong type or an index past the end yields an
    // empty or undefined value that falls through to the end. With {"candidates":[]}, at(0) is
    // undefined and so is the final value; a body that is not JSON ends the same way.
    const QJsonValue text = QJsonDocument::fromJson(answer)
                                .object()
                                .value(u"candidates"_s)
                                .toArray()
                                .at(0)
                                .toObject()
                                .value(u"content"_s)
                                .toObject()
                                .value(u"parts"_s)
                                .toArray()
                                .at(0)
                                .toObject()
                                .value(u"text"_s);
    // An empty string is still a string and is returned as it is.
    if (!text.isString())
        throw GenerativeError(noTextMessage);
    co_return text.toString();
}
