#include "platform/ai/default_generative_client.h"

#include "platform/ai/gemini_client.h"
#include "platform/device/configuration.h"

#include <exception>
#include <memory>

GenerativeClient& defaultGenerativeClient() {
    static const std::unique_ptr<GeminiClient> client = [] {
        GeminiClient::Settings settings;
        try {
            settings = GeminiClient::settingsFrom(Configuration::load());
        } catch (const std::exception&) {
            // No configuration to read: the coach answers locally and reports the service missing.
        }
        return std::make_unique<GeminiClient>(settings);
    }();
    return *client;
}
