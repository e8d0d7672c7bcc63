/*
 * Converts the Latin-1 constants from buildinfo.h to a QString per call.
 */
#include "platform/device/package_info.h"

#include "buildinfo.h"

QString PackageInfo::version() {
    return QString::fromLatin1(buildinfo::version);
}

QString PackageInfo::buildNumber() {
    return QString::fromLatin1(buildinfo::buildNumber);
}
