#pragma once

#include "data/logic/TableSet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace data {

// The table files the installation step works on. The table engine provides the real one.
class TableStore
{
public:
    virtual ~TableStore() = default;
    // True when folder holds a table of this file name, found without regard to case.
    virtual bool tableExists(const QString &folder, const QString &fileName) = 0;
    // Creates the table with its rows so that it appears whole or not at all; throws on failure.
    virtual void createTable(const QString &folder, const platform::db::TableLayout &layout,
                             const QList<TableRow> &rows) = 0;
};

struct InstallationResult
{
    QStringList created; // paths of the tables and marker files made
    QStringList kept;    // paths of those that were present and left alone
};

struct InstallationOptions
{
    QString homeFolder;
    QString programFolder; // may equal the home folder
    // The protected form of the default initial password for the default user of WAGWOORD;
    // empty leaves that row's password unset.
    QString defaultPasswordHash;
};

// Makes, in the home folder, the template table set a new payroll copies, the structure
// templates of the upgrades, the home folder's own tables and the data-version marker masters,
// and in the program folder the program folder's own tables, each with its initial rows, and
// its own text files (InstalledFiles.h). A table or file already present is left as it is.
// Throws on the first failure.
InstallationResult installTableSet(TableStore &store, const InstallationOptions &options);

// The folders a table is made in by installation (none for a table made on demand).
QStringList installationFolders(const TableDef &tableDef, const QString &homeFolder,
                                const QString &programFolder);

// The initial password given to the default user, an installation setting: key
// AANVANGSWAGWOORD of section WAGWOORD in "KorvelLone.ini" of the program folder, "Kyv" when unset.
QString defaultInitialPassword(const QString &programFolder);

} // namespace data
