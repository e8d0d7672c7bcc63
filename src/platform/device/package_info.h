#pragma once

#include <QString>

// The version and build number this binary was built with.
class PackageInfo {
public:
    // The release version, e.g. "0.1.0".
    static QString version();
    // The build number given to CMake (TALLYROW_BUILD_NUMBER).
    static QString buildNumber();
};
