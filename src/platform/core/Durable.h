#pragma once

#include <QString>

// Making written files survive a power cut: a file's data and a folder's entries reach the
// disk only when synced. A file is synced before it is renamed into place, and the folder
// after, so that a listed folder never holds empty or missing files.
namespace platform::core {

// Flushes the file's data to the disk; IoError when that fails.
void syncFile(const QString &path);

// Flushes the folder's entries (names made, renamed or removed in it); IoError when that
// fails. A file system that cannot sync folders is passed over.
void syncFolder(const QString &path);

// Every file and folder below folder, then folder itself. Links are not followed.
void syncTree(const QString &folder);

} // namespace platform::core
