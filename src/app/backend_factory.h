#pragma once

#include "platform/device/configuration.h"
#include "platform/verification/outbox_email_verifier.h"

#include <memory>

class Client;

// Creates the backend client that `.env` selects: the embedded store in the data folder.
// Throws std::runtime_error for a configuration this build cannot serve.
std::unique_ptr<Client> createClient(const Configuration& config, const QString& dataDir);

// The mail-verification stand-in's options for `dataDir`: an address is "already in use" when an
// account of the process-wide client's embedded store has it, and a verified sign-up becomes an
// account of that store.
OutboxEmailVerifier::Options emailVerifierOptions(const QString& dataDir, const QString& scheme);
