#pragma once

struct PushMessage;

// Push messages that arrive while the application is not in the foreground: the handler only
// writes the message to the debug log and touches no state of the application.
void firebaseMessagingBackgroundHandler(const PushMessage& message);

using BackgroundPushHandler = void (*)(const PushMessage& message);
// The handler registered at start-up (none before).
void registerBackgroundPushHandler(BackgroundPushHandler handler);
BackgroundPushHandler backgroundPushHandler();
