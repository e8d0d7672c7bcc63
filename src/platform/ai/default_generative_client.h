#pragma once

class GenerativeClient;

// The process-wide generative-language client, built at its first use from the installation's
// configuration; without the service's settings every call fails at once, without a request.
GenerativeClient& defaultGenerativeClient();
