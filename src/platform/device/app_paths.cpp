/*
 * Builds the paths of the installation's files from the environment and the home folder, afresh at
 * each call and without creating anything. asset() looks below configDir() first and falls back to
 * the Qt resources.
 */
#include "platform/device/app_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
const QString kFolder = u"quenvar-tallyrow"_s;

// An unset, empty or relative variable is ignored in favour of the home folder. "/srv/conf/" gives
// "/srv/conf/quenvar-tallyrow", as cleanPath() merges the doubled slash.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome) {
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u'/' + fallbackBelowHome;
    return QDir::cleanPath(base + u'/' + kFolder);
}
} // namespace

QString AppPaths::configDir() {
    return xdgFolder("XDG_CONFIG_HOME", u".config"_s);
}

QString AppPaths::dataDir() {
    return xdgFolder("XDG_DATA_HOME", u".local/share"_s);
}

QString AppPaths::asset(const QString& relativePath) {
    // Only plain relative names: an override never reaches outside the configuration folder.
    const QString clean = QDir::cleanPath(relativePath);
    // The check needs the cleaned path: "assets/../../x" has become "../x" by now and is refused
    // with an empty string.
    if (clean.startsWith(u"../"_s) || clean == u".."_s || QDir::isAbsolutePath(clean))
        return {};
    // The override of ".env" sits directly in the configuration folder, while the shipped copy is
    // below assets.
    const QString shippedName = clean == u".env"_s ? u"assets/.env"_s : clean;
    const QString overridePath = configDir() + u'/' + clean;
    if (QFileInfo(overridePath).isFile())
        return overridePath;
    return u":/"_s + shippedName;
}

QString AppPaths::folderDigest(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // then stands in, with links left unresolved.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    // 16 hex digits are the first 8 bytes of the hash.
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}
