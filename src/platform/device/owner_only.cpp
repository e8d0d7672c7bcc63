#include "platform/device/owner_only.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnly {

namespace {
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;
} // namespace

void restrict(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.exists())
        return;
    // Others lose every right; the owner keeps what it has, so a folder the user made read-only
    // stays so.
    const QFileDevice::Permissions wanted = info.permissions() & (info.isDir() ? kFolder : kFile);
    if (wanted != info.permissions())
        QFile::setPermissions(path, wanted);
}

void secureFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QFileInfo top(folder);
    // A folder that already shuts others out was secured by an earlier start, and what was made in
    // it since was made owner-only; others cannot pass through it to anything below. Only a folder
    // left open (by an earlier build, or by hand) is walked: a shop's thousands of stored files
    // would otherwise cost every start a quarter of a second.
    if (!top.isSymLink() && !(top.permissions() & kOthers))
        return;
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
