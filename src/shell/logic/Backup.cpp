#include "shell/logic/Backup.h"

#include "shell/logic/OpenPayroll.h"
#include "shell/logic/PayrollBackup.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"
#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/net/NetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

namespace shell {

using platform::core::joinPath;

namespace {

QString generationName(const QString &payrollName, int generation)
{
    return generation == 0 ? payrollName + QStringLiteral(".ZIP")
                           : QStringLiteral("%1_%2.ZIP").arg(payrollName).arg(generation);
}

void renameGeneration(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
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
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        roots << root;
    }
    return roots;
}

std::vector<ArchiveFile> listBackupArchives(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        throw platform::core::IoError(QStringLiteral("The folder cannot be read"), folder);
    std::vector<ArchiveFile> files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (info.fileName().endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive))
            files.push_back({info.fileName(), info.lastModified()});
    return files;
}

void moveGenerationsUp(const QString &folder, const QString &payrollName)
{
    auto path = [&](int generation) {
        return platform::core::entryPath(folder, generationName(payrollName, generation));
    };
    int last = -1; // the run is generations 0 .. last
    while (last < kBackupGenerations - 1 && QFileInfo::exists(path(last + 1)))
        ++last;
    if (last < 0)
        return;
    if (last == kBackupGenerations - 1) {
        if (QFileInfo::exists(path(kBackupGenerations)) && !QFile::remove(path(kBackupGenerations)))
            throw GenerationError(QStringLiteral("The oldest backup could not be deleted"),
                                  path(kBackupGenerations));
    }
    for (int generation = last; generation >= 0; --generation)
        renameGeneration(path(generation), joinPath(folder, generationName(payrollName, generation + 1)));
}

QString backupPayroll(const QString &homeFolder, const QString &programFolder, const QString &payrollName,
                      const QString &drive)
{
    const QString folder = drive.isEmpty() ? programFolder : drive;
    const QString archive =
        QFileInfo(platform::core::entryPath(folder, generationName(payrollName, 0))).absoluteFilePath();
    // Made whole under a name of its own before any generation moves.
    const QString partial =
        joinPath(folder, QStringLiteral(".") + payrollName + QStringLiteral(".ZIP.partial"));
    try {
        writePayrollArchive(joinPath(homeFolder, payrollName), partial);
        if (drive.isEmpty())
            moveGenerationsUp(folder, payrollName);
        if (QFileInfo::exists(archive) && !QFile::remove(archive))
            throw platform::core::IoError(QStringLiteral("The old backup could not be replaced"), archive);
        if (!QFile::rename(partial, archive))
            throw platform::core::IoError(QStringLiteral("The backup could not be put in place"), archive);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    writeSendData(programFolder, archive);
    return archive;
}

void writeSendData(const QString &folder, const QString &archivePath)
{
    QSaveFile file(platform::core::entryPath(folder, SendDataFile));
    if (!file.open(QIODevice::WriteOnly))
        throw platform::core::IoError(file.errorString(), file.fileName());
    file.write(platform::core::toWindows1252(QStringLiteral("ZIP") + QDir::toNativeSeparators(archivePath) +
                                             QStringLiteral("\r\n")));
    if (!file.commit())
        throw platform::core::IoError(file.errorString(), file.fileName());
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
