#pragma once

#include "platform/ai/generative_client.h"

#include <chrono>
#include <memory>

#include <QString>
#include <QUrl>

class Configuration;
class QNetworkAccessManager;

// The generative-language service over HTTPS. Its address, model path and key are installation
// values ("ai_host", "ai_model_path", "ai_key" in the configuration); the key travels in the
// x-goog-api-key header, never in the address, a log line or an error text.
class GeminiClient final : public GenerativeClient {
public:
    struct Settings {
        // "https://host" (a bare host means https); a test gives its loopback "http://127.0.0.1:port".
        QString host;
        // The model's path on the host, "/v1beta/models/<model>:generateContent".
        QString modelPath;
        QString key;
        std::chrono::milliseconds timeout{60000};
    };

    explicit GeminiClient(Settings settings);
    ~GeminiClient() override;

    // The installation's settings; missing values leave the client not configured.
    static Settings settingsFrom(const Configuration& config);

    bool isConfigured() const;
    QCoro::Task<QString> generate(QString prompt) override;

    static inline const QString notConfiguredMessage = QStringLiteral("AI service is not configured");
    static inline const QString timeoutMessage = QStringLiteral("AI service did not answer in time");
    static inline const QString unreachableMessage = QStringLiteral("AI service could not be reached");
    static inline const QString noTextMessage = QStringLiteral("AI service answered without a text");

private:
    QUrl endpoint() const;

    Settings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
