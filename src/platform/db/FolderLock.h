#pragma once

#include <QString>

namespace platform::db {

// Exclusive use of a folder of tables by this process, for a change across more tables than one
// Transaction holds (WideChange.h). A stack object; FolderBusy when it cannot be had in time.
//
//   FolderLock lock(payrollFolder); // waits up to Database::lockWait()
//
// How the folder lock works. A folder has a lock file "folder-lock" beside its tables, with POSIX
// byte-range locks like the tables' own "<table>-lock" files. The opening of the folder
// (resumeWideChanges) makes it, and so does a wide change; folders where neither happens (the
// home folder, a staging folder) have none and no gate. A process that was inside a unit of work
// when the file was first made counts it from its next unit on.
// - Byte 0 is the gate. Whenever SQLite takes a lock on a table file of the folder, for any read
//   or write of any connection (table objects, transactions, queries, copies), the process holds
//   the gate shared, and lets it go when it holds no SQLite lock on a file of the folder any more.
//   The engine puts this under SQLite as its file layer, so nothing above it can forget it. The
//   gate is held for the length of a unit of work, not while tables are merely open: between
//   units an idle workstation holds nothing.
// - A wide change holds the gate exclusive from its first step to its last. It waits for the
//   units of other processes under way to end; meanwhile it holds byte 1, which keeps new ones
//   from starting, so a flow of short reads cannot keep it out. While it holds the gate, every
//   read or write of another process on the folder waits up to that process's lock wait and then
//   fails with FolderBusy naming the folder: it never sees the change half done. Another wide
//   change waits likewise and fails with FolderBusy.
// - A process that dies holding the gate loses it with its locks, and a change it left half done
//   must stay hidden until it is completed. So a wide change marks the lock file (one byte of
//   length, synced) before its first commit and unmarks it after its last; a process that finds
//   the mark when it takes the gate is refused with FolderBusy ("not finished") until the next
//   opening of the folder completes the change (resumeWideChanges). The process that set the
//   mark is not refused: after a step failed with an error, it goes on and is told so.
// Within one process the locks are counted per folder: POSIX locks belong to the process.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder);
    FolderLock(const QString &folder, int waitMs);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    const QString &folder() const { return folder_; } // canonical path

private:
    QString folder_;
};

} // namespace platform::db
