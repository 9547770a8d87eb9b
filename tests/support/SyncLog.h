#pragma once

#include <QStringList>

namespace testsupport {

// The files and folders this process syncs (fsync) while a log is alive, each named as it was
// called when synced: a file synced before its folder was renamed shows its old path. A test
// program that uses it links support/SyncLog.cpp, which stands in for the C library's fsync.
class SyncLog
{
public:
    SyncLog();
    ~SyncLog();
    SyncLog(const SyncLog &) = delete;
    SyncLog &operator=(const SyncLog &) = delete;

    QStringList paths() const;
    // The position of path's last sync, or -1.
    qsizetype lastSyncOf(const QString &path) const { return paths().lastIndexOf(path); }
};

} // namespace testsupport
