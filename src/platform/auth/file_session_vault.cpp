#include "platform/auth/file_session_vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcSessionFile, "tallyrow.auth.vault")

namespace {
// A stored session is a few hundred bytes; anything far larger is not ours.
constexpr qint64 maxFileSize = 64 * 1024;
} // namespace

FileSessionVault::FileSessionVault(QString path)
    : m_path(std::move(path)) {}

QCoro::Task<std::optional<AuthSession>> FileSessionVault::load() {
    co_return loadNow();
}

QCoro::Task<bool> FileSessionVault::save(AuthSession session) {
    co_return saveNow(session);
}

QCoro::Task<void> FileSessionVault::clear() {
    clearNow();
    co_return;
}

std::optional<AuthSession> FileSessionVault::loadNow() const {
    QFile file(m_path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize) {
        qCWarning(lcSessionFile) << "the session file could not be read";
        return std::nullopt;
    }
    std::optional<AuthSession> session = decode(file.readAll());
    if (!session)
        qCWarning(lcSessionFile) << "the session file holds no usable session";
    return session;
}

bool FileSessionVault::saveNow(const AuthSession& session) const {
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only before the first byte: a file that replaces an older one must not inherit a wider
    // mode, and the umask alone could leave it readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray data = encode(session);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcSessionFile) << "the session file could not be written";
        return false;
    }
    return true;
}

void FileSessionVault::clearNow() const {
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        qCWarning(lcSessionFile) << "the session file could not be removed";
}
