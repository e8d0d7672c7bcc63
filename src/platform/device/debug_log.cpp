#include "platform/device/debug_log.h"

#include "platform/device/owner_only.h"

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

struct LogState {
    QMutex mutex;
    QFile file;
    QtMessageHandler previousHandler = nullptr;
    bool handlerInstalled = false;
};

// Q_GLOBAL_STATIC answers nullptr after destruction, so a message sent from a late global
// destructor cannot touch a dead mutex.
Q_GLOBAL_STATIC(LogState, logState)

// Set while this thread writes, so a warning raised by the write itself (QFile, rename) goes to
// stderr alone instead of locking the mutex again.
thread_local bool insideWrite = false;

// Key names that hold secrets: the word itself or a name ending in it (api_key, x-api-key,
// newPassword, client_secret, user_pin, refresh_token), optionally a stored hash of it.
const QString secretKey =
    uR"((?<![A-Za-z0-9_.\-])([A-Za-z0-9_.\-]*?(?:password|passwd|passphrase|token|apikey|api_key|secret|authorization|key|pin)(?:_?hash)?))"_s;

const QRegularExpression& keyValuePattern() {
    // key=value, key: value, "key": "value", \"key\":\"value\" (JSON inside a string) and
    // URL query parameters. An authorization scheme word (Bearer, Basic) is masked with its value.
    static const QRegularExpression pattern(
        secretKey +
            uR"((\\?["']?\s*[:=]\s*)(?:\\"(?:(?!\\").)*\\"|"(?:[^"\\]|\\.)*"|'[^']*'|(?:(?:bearer|basic|token|digest)\s+)?[^\s&#,;"'<>(){}\[\]]+))"_s,
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& bearerPattern() {
    static const QRegularExpression pattern(uR"(\b(bearer|basic)\s+[A-Za-z0-9._~+/=\-]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& jwtPattern() {
    // A token that travels without a key name still has the shape of a signed web token.
    static const QRegularExpression pattern(uR"(\beyJ[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]*)"_s);
    return pattern;
}

const QRegularExpression& urlPasswordPattern() {
    static const QRegularExpression pattern(uR"((://[^/\s:@]+:)[^/\s@]+@)"_s);
    return pattern;
}

QString levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return u"debug"_s;
    case QtInfoMsg:
        return u"info"_s;
    case QtWarningMsg:
        return u"warning"_s;
    case QtCriticalMsg:
        return u"critical"_s;
    case QtFatalMsg:
        return u"fatal"_s;
    }
    return u"debug"_s;
}

void rotateIfFull(LogState& state) {
    if (!state.file.isOpen() || state.file.size() < DebugLog::maxFileSize)
        return;
    const QString path = state.file.fileName();
    const QString previous = path + u".1"_s;
    state.file.close();
    QFile::remove(previous);
    QFile::rename(path, previous);
    state.file.setFileName(path);
    OwnerOnly::prepareFile(path);
    state.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QString line = levelName(type) + u": "_s + message;
    if (context.category && qstrcmp(context.category, "default") != 0)
        line = QString::fromUtf8(context.category) + u" "_s + line;
    // Qt aborts by itself after a fatal message has been handled.
    DebugLog::write(line);
}

} // namespace

bool DebugLog::install(const QString& logFilePath) {
    LogState* state = logState();
    if (!state)
        return false;
    const QMutexLocker lock(&state->mutex);
    if (state->file.isOpen())
        state->file.close();
    OwnerOnly::prepareFile(logFilePath);
    state->file.setFileName(logFilePath);
    const bool opened = state->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    if (!state->handlerInstalled) {
        state->previousHandler = qInstallMessageHandler(messageHandler);
        state->handlerInstalled = true;
    }
    return opened;
}

void DebugLog::uninstall() {
    LogState* state = logState();
    if (!state)
        return;
    const QMutexLocker lock(&state->mutex);
    if (state->handlerInstalled) {
        qInstallMessageHandler(state->previousHandler);
        state->previousHandler = nullptr;
        state->handlerInstalled = false;
    }
    state->file.close();
}

void DebugLog::write(const QString& line) {
    QString text = redactSecrets(line);
    text.replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u" "_s + text + u"\n"_s).toUtf8();

    LogState* state = logState();
    if (!state || insideWrite) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return;
    }
    insideWrite = true;
    {
        const QMutexLocker lock(&state->mutex);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        if (state->file.isOpen()) {
            rotateIfFull(*state);
            state->file.write(bytes);
            state->file.flush();
        }
    }
    insideWrite = false;
}

QString DebugLog::redactSecrets(const QString& text) {
    QString out = text;
    out.replace(keyValuePattern(), u"\\1\\2***"_s);
    out.replace(bearerPattern(), u"\\1 ***"_s);
    out.replace(jwtPattern(), u"***"_s);
    out.replace(urlPasswordPattern(), u"\\1***@"_s);
    return out;
}
