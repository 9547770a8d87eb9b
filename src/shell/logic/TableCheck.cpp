/*
 * Lists the tables of a folder, checks one by a trial write and a verification of its files, and
 * rebuilds one from its own records. A check gathers its problems as texts, while a rebuild
 * reports failure by throwing. The rebuild first copies the table and its companions aside, then
 * fills a hidden new table from that copy and renames it over the original as its last step. The
 * functions share no open table: each opens what it needs by folder and name and closes it again.
 */
#include "shell/logic/TableCheck.h"

#include "data/logic/BlockCopy.h"

#include "platform/core/Paths.h"
#include "platform/db/BatchMove.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace db = platform::db;
using platform::core::entryPath;
using platform::core::findEntryNoCase;

namespace {

// The original engine's companions of a table, in the order they are copied aside.
const QStringList kCompanionExtensions = {
    QStringLiteral(".px"),  QStringLiteral(".xg0"), QStringLiteral(".xg1"),
    QStringLiteral(".xg2"), QStringLiteral(".yg0"), QStringLiteral(".yg1"),
    QStringLiteral(".yg2"), QStringLiteral(".val"), QStringLiteral(".mb")};

// Cuts at the last dot: "Firma.DB" gives "Firma" and "a.b.db" gives "a.b". A name whose only dot
// comes first is kept whole, so the result is not empty for it.
QString baseNameOf(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// The write test, rolled back whatever happens: the records and counters stay as they were.
void writeTest(const QString &folder, const QString &fileName)
{
    db::Table table(folder, fileName);
    table.open();
    {
        // The inner block ends the transaction before the table is closed. Appending, posting and
        // deleting try both adding and removing a record; an error from them becomes a problem
        // text in checkTable.
        db::Transaction unit(folder, {fileName});
        table.append();
        table.post();
        table.deleteRecord();
        unit.rollback();
    }
    table.close();
}

// The rebuild counts both the copy and the hidden table with this. Its table is closed before
// returning, so it does not stay open on a file that is about to be renamed.
int recordCountOf(const QString &folder, const QString &fileName)
{
    db::Table table(folder, fileName);
    table.open();
    const int count = table.recordCount();
    table.close();
    return count;
}

} // namespace

QStringList checkableTables(const QString &folder)
{
    QStringList tables;
    // Hidden and system files are asked for too, so a table with such an attribute is still
    // listed.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : entries) {
        const QString name = info.fileName();
        // The suffix is compared without regard to case. A rebuild's work table, such as
        // ".Firma.DB.rebuilding", already fails this test by its suffix, and REBUILD.DB is left
        // out because it is the copy a rebuild sets aside.
        if (info.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0 ||
            name.startsWith(QLatin1Char('.')) || name.toUpper() == QLatin1String("REBUILD.DB"))
            continue;
        tables << name;
    }
    return tables;
}

TableCheckResult checkTable(const QString &folder, const QString &fileName)
{
    TableCheckResult result;
    // The two checks have separate handlers, so a failed write test does not keep the files from
    // being verified and the result can hold problems of both. An empty list means neither found
    // one.
    try {
        writeTest(folder, fileName);
    } catch (const std::exception &e) {
        result.problems << QString::fromUtf8(e.what());
    }
    try {
        result.problems << db::TableFiles::verify(folder, fileName);
    } catch (const std::exception &e) {
        result.problems << QString::fromUtf8(e.what());
    }
    return result;
}

QString tableInUseText()
{
    return QStringLiteral(
        "This table is in use on another workstation. Close the payroll there and try again.");
}

void rebuildTable(const QString &tablePath, const RebuildProgress &progress)
{
    const QFileInfo given(tablePath);
    const QString folder = given.absolutePath();
    const QString found = findEntryNoCase(folder, given.fileName());
    if (found.isEmpty())
        throw db::DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder)),
                          given.fileName(), QString(), QStringLiteral("rebuild"));
    // From here on the name is spelled as on disk: given "firma.db" for a file "Firma.DB", the
    // rebuilt table is again "Firma.DB".
    const QString name = QFileInfo(found).fileName();
    // Replacing the file under another workstation's connection would lose what it writes later.
    if (db::TableFiles::isInUseByAnother(folder, name))
        throw RebuildRefused(tableInUseText().toStdString());

    // 1. The copy aside, before the table is touched.
    db::TableFiles::copy(folder, name, folder, kRebuildTable);
    const QString base = baseNameOf(name);
    for (const QString &extension : kCompanionExtensions) {
        // A companion that does not exist is skipped. For "Firma.DB" the file "Firma.px" is copied
        // to "Rebuild.px".
        const QString companion = findEntryNoCase(folder, base + extension);
        if (!companion.isEmpty())
            data::CopyFileByBlocks(companion, entryPath(folder, QStringLiteral("Rebuild") + extension));
    }

    // 2 to 5 on a hidden table; the table itself changes only by the rename at the end.
    const QString hidden = QLatin1Char('.') + name + QStringLiteral(".rebuilding");
    try {
        // The new table takes the layout of the original with just the file name changed.
        // Replacing is allowed because a hidden table may remain from an earlier rebuild whose
        // clean-up failed.
        db::TableLayout layout = db::TableFiles::readLayout(folder, name);
        layout.fileName = hidden;
        db::TableFiles::create(folder, layout, /*replace=*/true);

        // Counted before the move, as the total for the progress display and as the figure the
        // result is checked against. Both progress callbacks may be left unset.
        const int records = recordCountOf(folder, kRebuildTable);
        if (progress.start)
            progress.start(records);
        db::BatchMove::append(folder, kRebuildTable, folder, hidden, [&](int done) {
            if (progress.step)
                progress.step(done);
        });

        // Counted afresh from the hidden table: if 98 of 100 records arrived, the error is thrown
        // before the rename and the original stays in place.
        const int rebuilt = recordCountOf(folder, hidden);
        if (rebuilt != records)
            throw db::DbError(
                QStringLiteral("The rebuilt table holds %1 records, the copy %2; the table is left "
                               "as it was")
                    .arg(rebuilt)
                    .arg(records),
                name, QString(), QStringLiteral("rebuild"));
        // A number once given (to records deleted since) is not given again.
        db::TableFiles::keepCounters(folder, kRebuildTable, folder, hidden);
        // Must stay last, after the count check and the counters, since it is the step that
        // replaces the original.
        db::TableFiles::rename(folder, hidden, name);
    } catch (...) {
        // An error while removing the hidden table is swallowed here so that it does not take the
        // place of the one that stopped the rebuild, which is thrown on below.
        try {
            db::TableFiles::remove(folder, hidden);
        } catch (const std::exception &) {
            // The hidden table is replaced by the next rebuild of this table.
        }
        throw;
    }
}

} // namespace shell
