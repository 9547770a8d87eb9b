/*
 * Builds, rotates, restores and mails payroll archives, and lists the folders, volumes and
 * archives to choose from. A backup makes its archive whole first, then moves the older
 * generations up, puts the new one in place and only then keeps the renames; an exception before
 * that point lets GenerationMove undo them. A restore takes the payroll's name from the archive's
 * content, not from its file name. Failures are thrown, while a missing mail method comes back as
 * a value.
 */
#include "shell/logic/Backup.h"

#include "shell/logic/OpenPayroll.h"
#include "shell/logic/PayrollBackup.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"
#include "data/logic/SendData.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/net/NetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace shell {

using platform::core::joinPath;

namespace {

// Generation 0 is the newest and carries no number: for payroll ABC, 0 gives ABC.ZIP and 3 gives
// ABC_3.ZIP.
QString generationName(const QString &payrollName, int generation)
{
    return generation == 0 ? payrollName + QStringLiteral(".ZIP")
                           : QStringLiteral("%1_%2.ZIP").arg(payrollName).arg(generation);
}

// A rename onto a free name, never over a file.
bool renameFree(const QString &from, const QString &to)
{
    // exists() follows links and is false for a dangling one, so the link itself is tested too;
    // rename() would otherwise replace it.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void renameGeneration(const QString &from, const QString &to)
{
    if (!renameFree(from, to))
        throw GenerationError(
            QStringLiteral("The backup could not be renamed to ") + QFileInfo(to).fileName(), from);
}

} // namespace

QStringList listPayrollFolders(const QString &folder)
{
    QStringList names;
    const QStringList entries =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries)
        if (!name.contains(QLatin1Char('.')))
            names << name;
    return names;
}

QStringList writableVolumes()
{
    static const QStringList pseudo{QStringLiteral("tmpfs"),   QStringLiteral("proc"),
                                    QStringLiteral("sysfs"),   QStringLiteral("devtmpfs"),
                                    QStringLiteral("overlay"), QStringLiteral("squashfs")};
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly() ||
            pseudo.contains(QString::fromLatin1(volume.fileSystemType())))
            continue;
        QString root = volume.rootPath();
        // "/" stays as it is, "/mnt/disk" becomes "/mnt/disk/".
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        roots << root;
    }
    return roots;
}

std::vector<ArchiveFile> listBackupArchives(const QString &folder)
{
    const QDir dir(folder);
    // Without this test an unreadable folder would give an empty list and look like one without
    // backups.
    if (!dir.exists() || !dir.isReadable())
        throw platform::core::IoError(QStringLiteral("The folder cannot be read"), folder);
    std::vector<ArchiveFile> files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (info.fileName().endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive))
            files.push_back({info.fileName(), info.lastModified()});
    return files;
}

GenerationMove::GenerationMove(const QString &folder, const QString &payrollName, const QString &asideFolder)
{
    auto path = [&](int generation) {
        return platform::core::entryPath(folder, generationName(payrollName, generation));
    };
    int last = -1; // the run is generations 0 .. last
    // Stops at the first gap or at 7. With NAME, NAME_1 and NAME_3 on disk, last ends at 1, so
    // NAME_1 can move to the free NAME_2 and NAME_3 is left alone.
    while (last < kBackupGenerations - 1 && QFileInfo::exists(path(last + 1)))
        ++last;
    if (last < 0)
        return;
    try {
        // Only a full run needs slot 8 emptied; a shorter one ended because slot last + 1 was
        // free. The oldest file is renamed, not deleted, so that putBack() can still return it.
        if (last == kBackupGenerations - 1 && QFileInfo::exists(path(kBackupGenerations))) {
            const QString oldest = path(kBackupGenerations);
            const QString aside = joinPath(asideFolder, QFileInfo(oldest).fileName());
            if (!QFileInfo(oldest).isFile() || !renameFree(oldest, aside))
                throw GenerationError(QStringLiteral("The oldest backup could not be deleted"), oldest);
            moved_.emplace_back(oldest, aside);
        }
        // From the highest down, so each target is free when its turn comes: with last = 2 the
        // moves are 2 to 3, 1 to 2, 0 to 1. A move is recorded only after it succeeded, so the
        // undo touches nothing else.
        for (int generation = last; generation >= 0; --generation) {
            const QString to = joinPath(folder, generationName(payrollName, generation + 1));
            renameGeneration(path(generation), to);
            moved_.emplace_back(path(generation), to);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the moves made so
        // far are undone here.
        putBack();
        throw;
    }
}

GenerationMove::~GenerationMove()
{
    if (!kept_)
        putBack();
}

// Runs during a destructor or a catch block, so a rename that fails is passed over and the
// remaining ones are still tried. Clearing the list makes a second call do nothing.
void GenerationMove::putBack() noexcept
{
    // The last made first, so each name is free again when its file comes back.
    for (auto it = moved_.crbegin(); it != moved_.crend(); ++it)
        renameFree(it->second, it->first);
    moved_.clear();
}

QString backupPayroll(const QString &homeFolder, const QString &programFolder, const QString &payrollName,
                      const QString &drive)
{
    const QString folder = drive.isEmpty() ? programFolder : drive;
    // Absolute, because this path is also recorded and returned, and must not depend on the
    // current directory.
    const QString archive =
        QFileInfo(platform::core::entryPath(folder, generationName(payrollName, 0))).absoluteFilePath();
    // Whole before any generation moves; the generations move back when it cannot be put in place.
    PayrollArchive made(joinPath(homeFolder, payrollName), archive);
    // Declared after made, so it is destroyed first: the oldest archive gets back out of the work
    // folder before that folder goes. With a drive given it stays empty and no generation moves.
    std::optional<GenerationMove> moved;
    if (drive.isEmpty())
        moved.emplace(folder, payrollName, made.workFolder());
    made.place();
    // Only after place() returned; had it thrown, the older generations would have to take their
    // names back.
    if (moved)
        moved->keep();
    // Comes last, so the recorded path names an archive that is already in place.
    data::writeSendData(programFolder, data::SendDataBackup, archive);
    return archive;
}

QString restoreArchive(const QString &archivePath, const QString &homeFolder)
{
    const std::optional<ArchivedPayroll> payroll = archivedPayroll(archivePath);
    if (!payroll)
        throw platform::core::IoError(
            QFileInfo(archivePath).fileName() + QStringLiteral(" holds no payroll backup."), archivePath);
    restorePayrollBackup(archivePath, homeFolder, payroll->name, payroll->folder);
    return payroll->name;
}

SupportMail sendBackupToSupport(const QString &programFolder, const QString &archivePath,
                                const QString &sender, const QString &description)
{
    const data::MailSettings settings =
        data::readMailSettings(programFolder, data::setupMailDefaults(programFolder));
    // Tested before the archive, so an installation without a mail method answers NoMethod even
    // when the file is missing.
    if (settings.method != data::MailMethodGmail && settings.method != data::MailMethodCustom)
        return SupportMail::NoMethod;
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile())
        throw platform::net::NetError(QStringLiteral("The backup to send does not exist: ") + archivePath);
    platform::net::MailMessage message;
    message.to = {settings.supportAddress};
    message.subject = QStringLiteral("Backup Support");
    message.body = sender + QStringLiteral(" : ") + description;
    message.attachments = {archivePath};
    platform::net::SmtpClient(data::mailAccount(settings, programFolder)).send(message);
    return SupportMail::Sent;
}

TutorialLinks readTutorialLinks(const QString &programFolder)
{
    const platform::ini::IniFile ini(joinPath(programFolder, data::InstallationSettingsFile));
    return {ini.readString(QStringLiteral("Links"), QStringLiteral("BackupTutorial")),
            ini.readString(QStringLiteral("Links"), QStringLiteral("AutoBackupTutorial"))};
}

} // namespace shell
