#pragma once

#include <QString>

namespace platform::core {

// dir and name joined with the platform separator (none added when dir already ends in one).
QString joinPath(const QString &dir, const QString &name);

// The full path of the existing entry of dir whose name equals name without regard to letter
// case (an exact match first), or an empty text when there is none. name may hold several
// components separated by "/"; each is looked up in turn.
QString findEntryNoCase(const QString &dir, const QString &name);

// The existing entry as findEntryNoCase finds it, or else dir joined with name as spelt, for
// creating it.
QString entryPath(const QString &dir, const QString &name);

// The home folder: the current directory when the program started, without a trailing
// separator ("/" stays "/"). setHomeFolder normalises the same way.
QString homeFolder();
void setHomeFolder(const QString &folder);

// The program folder: the executable's folder when it is writable, otherwise the home folder;
// decided at the first call. setProgramFolder fixes it (tests); an empty text undoes that.
// programFolderSetting is the folder so fixed, or empty.
QString programFolder();
void setProgramFolder(const QString &folder);
QString programFolderSetting();

// The program folder for an executable in executableFolder: that folder when it is a writable
// folder, otherwise the home folder.
QString programFolderFor(const QString &executableFolder);

// A folder path without a trailing separator; a root stays as it is.
QString withoutTrailingSeparator(const QString &folder);

// True when both paths lie on one file system (so a rename between them works). A path that
// does not exist yet counts by its nearest existing parent.
bool sameFileSystem(const QString &a, const QString &b);

} // namespace platform::core
