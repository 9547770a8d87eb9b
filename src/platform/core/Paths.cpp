/*
 * Keeps the home and program folders of the process behind one mutex, and answers path questions
 * by looking at the disk. programFolder returns the folder set by hand if there is one, else a
 * decision made once by programFolderFor, which falls back on the home folder when the
 * executable's own cannot be used. findEntryNoCase matches a name part by part, and entryPath adds
 * a fallback for names not found. sameFileSystem also accepts paths that do not exist yet, by
 * comparing their nearest existing ancestors.
 */
#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform::core {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

// Guards the folder values in the public functions, which return copies made under the lock. It is
// not recursive: code holding it must not call homeFolder() or the others that take it.
QMutex folderMutex;

QString startFolder()
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return withoutTrailingSeparator(error ? QDir::currentPath() : QString::fromStdString(path.string()));
}

// Taken while the program starts, before anything changes the current directory.
QString &homeFolderValue()
{
    static QString value = startFolder();
    return value;
}
// Forces the static above to be set during start-up. Without this line it would be set at the
// first call, when the current directory may have changed.
[[maybe_unused]] const QString &startUpHome = homeFolderValue();

QString &programFolderOverride()
{
    static QString value;
    return value;
}

QString &programFolderDecided()
{
    static QString value;
    return value;
}

QString executableFolder()
{
    // applicationDirPath needs the application object; before that exists, Linux gives the same
    // folder through the link to the running executable.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return QString::fromStdString(exe.parent_path().string());
#endif
    return QString();
}

QString existingAncestor(const QString &path)
{
    // Cleaned first, because a trailing slash would make the path its own parent's child: the
    // parent of "/a/b/" would come out as "/a/b". With only /data present, "/data/new/x.txt"
    // climbs to "/data".
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // A root is its own parent, so the climb stops there even when it does not exist.
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

QString withoutTrailingSeparator(const QString &folder)
{
    QString result = folder;
    // The size test keeps "/" whole.
    while (result.size() > 1 && isSeparator(result.back())) {
        const QString shorter = result.left(result.size() - 1);
        if (shorter.endsWith(QLatin1Char(':')))
            break; // "C:/" is a root
        result = shorter;
    }
    return result;
}

QString joinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (name.isEmpty())
        return dir;
    if (isSeparator(dir.back()))
        return dir + name;
    return dir + QDir::separator() + name;
}

QString findEntryNoCase(const QString &dir, const QString &name)
{
    QString current = dir.isEmpty() ? QStringLiteral(".") : dir;
    const QStringList parts = QString(name)
                                  .replace(QDir::separator(), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString &part : parts) {
        const QString exact = joinPath(current, part);
        // An exact match saves listing the folder and wins over entries that differ in case.
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QDir folder(current);
        // Sorted by name, so that among several entries differing only in case the choice does not
        // depend on the disk's order.
        QStringList entries = folder.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString found;
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return QString();
        current = joinPath(current, found);
    }
    // Takes off the "." put in for an empty dir, so a relative name comes back relative.
    return dir.isEmpty() && current.startsWith(QStringLiteral("./")) ? current.mid(2) : current;
}

QString entryPath(const QString &dir, const QString &name)
{
    const QString found = findEntryNoCase(dir, name);
    // A name not found comes back as given, ready for a file still to be made.
    return found.isEmpty() ? joinPath(dir, name) : found;
}

QString homeFolder()
{
    QMutexLocker lock(&folderMutex);
    return homeFolderValue();
}

void setHomeFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    homeFolderValue() = withoutTrailingSeparator(folder);
}

QString programFolder()
{
    QMutexLocker lock(&folderMutex);
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (programFolderDecided().isEmpty()) {
        // programFolderFor may call homeFolder, which takes the same mutex, so keeping the lock
        // here would deadlock.
        lock.unlock();
        const QString decided = programFolderFor(executableFolder());
        lock.relock();
        // The decision stays for the rest of the run: a later setHomeFolder does not alter a
        // program folder already decided.
        programFolderDecided() = decided;
    }
    return programFolderDecided();
}

QString programFolderFor(const QString &executableFolder)
{
    const QString exe = withoutTrailingSeparator(executableFolder);
    const QFileInfo info(exe);
    return !exe.isEmpty() && info.isDir() && info.isWritable() ? exe : homeFolder();
}

void setProgramFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    // An empty text removes the override, and programFolder goes back to its own decision.
    programFolderOverride() = withoutTrailingSeparator(folder);
}

QString programFolderSetting()
{
    QMutexLocker lock(&folderMutex);
    return programFolderOverride();
}

bool sameFileSystem(const QString &a, const QString &b)
{
    const QString first = existingAncestor(a);
    const QString second = existingAncestor(b);
#ifdef Q_OS_UNIX
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // A path that cannot be examined counts as being on another file system.
    if (::stat(QFile::encodeName(first).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(second).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
#else
    const QStorageInfo sa(first);
    const QStorageInfo sb(second);
    return sa.isValid() && sb.isValid() && sa.rootPath() == sb.rootPath() && sa.device() == sb.device();
#endif
}

} // namespace platform::core
