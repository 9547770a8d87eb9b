#pragma once

#include <QString>
#include <QStringList>

namespace platform::core {

// A hidden folder for work under way (the copies of a backup's tables, the archive being
// written), held by the process that made it through a lock on the file ".held" inside it.
// The lock goes with the process, however it ends, so a folder that no live process holds is
// a leftover of one that was killed: removeAbandonedWorkFolders removes it.
//
//   platform::core::removeAbandonedWorkFolders(programFolder, u"backup"_s);
//   platform::core::WorkFolder work(programFolder, u"backup"_s); // programFolder/.backup-XXXXXX
//   ... write into work.path() ...
//   // the folder goes with everything in it when work goes
class WorkFolder
{
public:
    // Makes and holds "<parent>/.<kind>-XXXXXX". Throws IoError when it cannot.
    WorkFolder(const QString &parent, const QString &kind);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    QString path() const { return path_; }
    QString filePath(const QString &name) const;

private:
    QString path_;
    int fd_ = -1;
};

// Removes, with all they hold, the folders "<parent>/.<kind>-*" that are work folders (they
// hold ".held", or nothing at all) that no live process holds. Folders held, and anything
// else of such a name, stay. Returns the names removed.
QStringList removeAbandonedWorkFolders(const QString &parent, const QString &kind);

} // namespace platform::core
