#include "platform/device/owner_only.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnly {

namespace {
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;
} // namespace

void restrict(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.exists())
        return;
    // Others lose every right; the owner keeps what it has, so a folder the user made read-only
    // stays so.
    QFile::setPermissions(path, info.permissions() & (info.isDir() ? kFolder : kFile));
}

void secureFolder(const QString& folder) {
    QDir().mkpath(folder);
    restrict(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        restrict(it.next());
}

void prepareFile(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(parent)) {
        QDir().mkpath(parent);
        restrict(parent);
    }
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
        file.close();
    restrict(path);
}

} // namespace OwnerOnly
