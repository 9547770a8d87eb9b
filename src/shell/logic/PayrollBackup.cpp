#include "shell/logic/PayrollBackup.h"

#include "shell/logic/OpenPayroll.h"

#include "platform/archive/Archive.h"
#include "platform/core/IoError.h"
#include "platform/db/ConsistentCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace shell {

void writePayrollArchive(const QString &payrollFolder, const QString &archivePath)
{
    const QFileInfo info(payrollFolder);
    if (!info.isDir())
        throw platform::core::IoError(QStringLiteral("The payroll folder does not exist"), payrollFolder);
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    const QDir root(archiveRootOf(folder));

    const QFileInfo target(archivePath);
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral(".tables-XXXXXX"));
    if (!staging.isValid())
        throw platform::core::IoError(staging.errorString(), target.absolutePath());

    std::vector<platform::archive::Source> sources;
    QSet<QString> staged;
    {
        platform::db::Snapshot snapshot(folder, platform::db::tableFilesIn(folder));
        for (const QString &table : snapshot.tables()) {
            const QString copy = QDir(staging.path()).filePath(table);
            snapshot.copyTo(table, copy);
            const QString path = QDir(folder).filePath(table);
            sources.push_back({root.relativeFilePath(path), copy, QFileInfo(path).lastModified()});
            staged.insert(table);
        }
    }

    if (root.absolutePath() != folder)
        sources.push_back({root.relativeFilePath(folder), QString(), info.lastModified()});
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink())
            continue;
        const QString name = root.relativeFilePath(entry.absoluteFilePath());
        if (entry.isDir())
            sources.push_back({name, QString(), entry.lastModified()});
        else if (entry.isFile() && !platform::db::isEngineWorkFile(entry.fileName()) &&
                 !(entry.absolutePath() == folder && staged.contains(entry.fileName())))
            sources.push_back({name, entry.absoluteFilePath(), QDateTime()});
    }
    std::sort(sources.begin(), sources.end(),
              [](const platform::archive::Source &a, const platform::archive::Source &b) {
                  return a.name < b.name;
              });
    platform::archive::createArchive(archivePath, sources);
}

} // namespace shell
