/*
 * Ties the folder's exclusive gate to an object's lifetime.
 */
#include "platform/db/FolderLock.h"

#include "platform/db/Database.h"
#include "platform/db/detail/FolderGate.h"

namespace platform::db {

FolderLock::FolderLock(const QString &folder) : FolderLock(folder, Database::lockWait()) {}

FolderLock::FolderLock(const QString &folder, int waitMs) : folder_(detail::FolderGate::folderKey(folder))
{
    detail::FolderGate::install();
    // If this throws, the destructor does not run, so a failed wait releases nothing.
    detail::FolderGate::acquireExclusive(folder_, waitMs);
}

FolderLock::~FolderLock()
{
    detail::FolderGate::releaseExclusive(folder_);
}

} // namespace platform::db
