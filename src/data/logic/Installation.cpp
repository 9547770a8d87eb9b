/*
 * Sets up an installation on disk: tables first, then marker files, then the text files of the
 * program folder. installTableSet walks these three lists, tests each target for existence and
 * enters it in the result as created or kept. Since present items are skipped, a run that stopped
 * on an exception can be repeated and makes only what is still absent. Tables go through the given
 * TableStore; markers and text files are written here by writeWhole.
 */
#include "data/logic/Installation.h"
#include "data/logic/InstallationSettings.h"
#include "data/logic/InstalledFiles.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace data {

namespace {

using platform::core::joinPath;

bool sameFolder(const QString &a, const QString &b)
{
    // canonicalFilePath resolves links and dots but is empty for a path that does not exist; the
    // comparison of cleaned absolute paths below covers that case.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

QList<TableRow> rowsFor(const TableDef &tableDef, const InstallationOptions &options)
{
    QList<TableRow> rows = initialRows(tableDef.layout.fileName);
    if (tableDef.layout.fileName.compare(QStringLiteral("WAGWOORD.DB"), Qt::CaseInsensitive) == 0) {
        TableRow user{{QStringLiteral("Gebruiker"), DefaultUserName},
                      {QStringLiteral("Toegang"), DefaultUserLevel}};
        // Without a hash the password field is left out of the row rather than set to an empty
        // text.
        if (!options.defaultPasswordHash.isEmpty())
            user.append({PasswordHashField, options.defaultPasswordHash});
        rows.append(user);
    }
    return rows;
}

void writeWhole(const QString &path, const QByteArray &contents)
{
    // QSaveFile writes to a temporary file and commit puts it in place, so a failure leaves no
    // partial file under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::core::IoError::fromFile(file);
    // QSaveFile remembers a failed write and makes commit return false, so the result is tested
    // once, there.
    file.write(contents);
    if (!file.commit())
        throw platform::core::IoError::fromFile(file);
}

void writeMarker(const QString &path, const QString &name)
{
    writeWhole(path, "Korvel Lone data version marker " + name.toLatin1() + "\r\n");
}

} // namespace

QStringList installationFolders(const TableDef &tableDef, const QString &homeFolder,
                                const QString &programFolder)
{
    if (tableDef.origin == TableOrigin::OnDemand)
        return {};
    QStringList folders;
    if (tableDef.folder == TableFolder::Program)
        folders << programFolder;
    else
        folders << homeFolder; // payroll tables have their templates there
    // When both folders are the same place, a second entry would only name the same table twice.
    if (tableDef.alsoInProgramFolder && !sameFolder(homeFolder, programFolder))
        folders << programFolder;
    return folders;
}

InstallationResult installTableSet(TableStore &store, const InstallationOptions &options)
{
    InstallationResult result;
    // Both folders are made before sameFolder compares them, as only existing paths have a
    // canonical form.
    for (const QString &folder : {options.homeFolder, options.programFolder}) {
        if (!QDir().mkpath(folder))
            throw platform::core::IoError(QStringLiteral("cannot create the folder"), folder);
    }
    for (const TableDef &tableDef : tableSet()) {
        for (const QString &folder :
             installationFolders(tableDef, options.homeFolder, options.programFolder)) {
            const QString path = joinPath(folder, tableDef.layout.fileName);
            if (store.tableExists(folder, tableDef.layout.fileName)) {
                result.kept << path;
                continue;
            }
            store.createTable(folder, tableDef.layout, rowsFor(tableDef, options));
            result.created << path;
        }
    }
    for (const QString &marker : markerMasters()) {
        const QString existing = platform::core::findEntryNoCase(options.homeFolder, marker);
        if (!existing.isEmpty()) {
            result.kept << existing;
            continue;
        }
        const QString path = joinPath(options.homeFolder, marker);
        // The part before the first dot goes into the marker's text: a file "AB.CD" would be
        // marked "AB".
        writeMarker(path, marker.section(QLatin1Char('.'), 0, 0));
        result.created << path;
    }
    for (const InstalledFile &file : programFolderFiles()) {
        const QString existing = platform::core::findEntryNoCase(options.programFolder, file.name);
        if (!existing.isEmpty()) {
            result.kept << existing;
            continue;
        }
        const QString path = joinPath(options.programFolder, file.name);
        writeWhole(path, file.contents);
        result.created << path;
    }
    return result;
}

QString defaultInitialPassword(const QString &programFolder)
{
    // installTableSet does not read this setting; it takes a finished hash in its options.
    const platform::ini::IniFile settings(joinPath(programFolder, InstallationSettingsFile));
    return settings.readString(QStringLiteral("WAGWOORD"), QStringLiteral("AANVANGSWAGWOORD"),
                               QStringLiteral("Kyv"));
}

} // namespace data
