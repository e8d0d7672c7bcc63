#pragma once

#include <QString>

// The data folder holds every user's records and password hashes: it is the owner's alone
// (folders 0700, files 0600), whatever the process umask says.
namespace OwnerOnly {

// Creates `folder` (and its parents) when missing, then makes it and everything below it the
// owner's alone. Links are left as they are: they may point out of the folder. A folder that is
// the owner's alone already is not walked again.
void secureFolder(const QString& folder);

// Creates `path` empty and owner-only when it does not exist yet (so that SQLite, which gives its
// WAL files the mode of the store, or a log, starts owner-only), and makes it owner-only.
void prepareFile(const QString& path);

// Makes an existing file or folder the owner's alone: others lose every right, the owner keeps
// the rights it has (a read-only folder stays read-only).
void restrict(const QString& path);

} // namespace OwnerOnly
