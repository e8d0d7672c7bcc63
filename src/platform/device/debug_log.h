#pragma once

#include <QString>

// The debug log: one line per event to stderr and to a file in the data folder. The file rotates
// past about 1 MB, keeping one previous file next to it with ".1" appended. Every line passes
// through redactSecrets() first. Safe to call from any thread.
class DebugLog {
public:
    // The size past which the file is moved to "<file>.1" and started again.
    static constexpr qint64 maxFileSize = 1024 * 1024;

    // Starts writing to `logFilePath` (folders are created) and routes qDebug/qWarning/... here.
    static bool install(const QString& logFilePath);
    // Stops writing to the file and gives Qt messages back to the previous handler.
    static void uninstall();
    // Writes one event line, redacted, with a timestamp; line breaks inside are escaped.
    static void write(const QString& line);

    // Masks the values of passwords, tokens, keys, PINs and secrets in a text.
    static QString redactSecrets(const QString& text);
};
