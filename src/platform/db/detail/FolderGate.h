#pragma once

#include <QString>

#include <optional>

namespace platform::db::detail {

// The folder gate behind FolderLock (see FolderLock.h for the design). Every SQLite lock a
// process takes on a table file holds its folder's gate shared; a wide change holds it
// exclusive. POSIX record locks belong to the process, so every lock of the gate file goes
// through here, counted per folder.
namespace FolderGate {

inline constexpr const char *kLockFile = "folder-lock";

// Makes the gate the default SQLite file layer of the process (once; before any connection).
void install();

enum class Refusal
{
    Held,       // another process holds the folder for a wide change
    InUse,      // another process is reading or writing it (only an exclusive request meets this)
    Unfinished, // a wide change was left unfinished and is not completed yet
};

// Makes the folder's lock file when it has none: from then on the gate holds there.
void prepare(const QString &folder);

// Exclusive use for this process, counted; waits up to waitMs, then FolderBusy.
void acquireExclusive(const QString &folder, int waitMs);
void releaseExclusive(const QString &folder);

// The mark of a wide change under way, kept while its plan may stand in the journal: set (and
// synced) before its first commit, cleared after its last. A process that finds it set when
// it takes the gate is refused until the change is completed; the process that set it is not.
void setUnfinished(const QString &folder, bool on);
bool unfinished(const QString &folder);

// The folder whose gate refused this thread's last lock request, when no grant came since;
// reading it clears it. Lets an SQLite "busy" be told as the folder's.
struct Refused
{
    QString folder;
    Refusal reason;
};
std::optional<Refused> takeRefusal();

QString busyText(const QString &folder, Refusal reason, int waitedMs);

// The canonical form a folder is known by here.
QString folderKey(const QString &folder);

} // namespace FolderGate

} // namespace platform::db::detail
