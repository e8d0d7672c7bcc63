#pragma once

#include <QString>

// Where the installation's files live: configuration and asset overrides, and the data folder
// with the embedded store, uploaded files, the session and the log.
namespace AppPaths {
// $XDG_CONFIG_HOME/quenvar-tallyrow (default ~/.config/quenvar-tallyrow).
QString configDir();
// $XDG_DATA_HOME/quenvar-tallyrow (default ~/.local/share/quenvar-tallyrow).
QString dataDir();
// An asset by its path below the asset folder ("assets/lang/en.json", ".env"): the override in the
// configuration folder when there is one, else the copy shipped in the binary.
QString asset(const QString& relativePath);
// A short name for a folder, the same however its path is spelt (links, "..", a trailing slash),
// also before the folder exists: what is kept per data folder outside it is named by it.
QString folderDigest(const QString& folder);
} // namespace AppPaths
