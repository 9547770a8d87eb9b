/*
 * Fills a new table in a staging subfolder through the table engine, then moves it into the target
 * folder, so the move comes only after every row is posted.
 */
#include "data/logic/EngineTableStore.h"

#include "platform/core/IoError.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>

namespace db = platform::db;

namespace data {

bool EngineTableStore::tableExists(const QString &folder, const QString &fileName)
{
    return db::TableFiles::exists(folder, fileName);
}

void EngineTableStore::createTable(const QString &folder, const db::TableLayout &layout,
                                   const QList<TableRow> &rows)
{
    const QString staging = QDir(folder).filePath(QStringLiteral(".korvel-install"));
    if (!QDir().mkpath(staging))
        throw platform::core::IoError(QStringLiteral("cannot create the folder"), staging);
    db::TableFiles::create(staging, layout, true);
    {
        // The inner block ends the Table's life before the move, so this object no longer refers
        // to the staged files.
        db::Table table(staging, layout.fileName);
        table.open();
        for (const TableRow &row : rows) {
            table.append();
            // Only the fields named in the row are set; the others stay as append left them.
            for (const auto &[name, value] : row)
                table.fieldByName(name).setValue(value);
            table.post();
        }
        table.close();
    }
    db::TableFiles::move(staging, layout.fileName, folder);
    QDir().rmdir(staging); // only when empty
}

} // namespace data
