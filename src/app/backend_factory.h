#pragma once

#include "platform/device/configuration.h"

#include <memory>

class Client;

// Creates the backend client that `.env` selects: the embedded store in the data folder.
// Throws std::runtime_error for a configuration this build cannot serve.
std::unique_ptr<Client> createClient(const Configuration& config, const QString& dataDir);
