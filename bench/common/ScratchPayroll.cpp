/*
 * Builds throwaway payroll folders from the installed template tables and writes rows into them
 * through the table engine. The table set has to be installed in the home folder, by ScratchHome
 * or installHome, before newPayroll can copy from it, and setFirst and fill then work on the
 * copied tables. These two each open a table object of their own, so the files in the folder carry
 * the data from one call to the next.
 */
#include "ScratchPayroll.h"

#include "data/logic/EngineTableStore.h"
#include "data/logic/Installation.h"
#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace bench {

void installHome(const QString &home)
{
    data::EngineTableStore store;
    data::installTableSet(store, {home, home, {}});
}

ScratchHome::ScratchHome(const char *name)
    : dir_(platform::core::joinPath(QDir::currentPath(),
                                    QString::fromLatin1(name) + QStringLiteral("-XXXXXX")))
{
    // Returning here leaves the program folder unset and no tables installed, so callers test
    // isValid() before anything else.
    if (!dir_.isValid()) {
        std::fprintf(stderr, "cannot make a folder under the current directory\n");
        return;
    }
    platform::core::setProgramFolder(dir_.path());
    installHome(dir_.path());
}

void newPayroll(const QString &home, const QString &folder, Markers markers)
{
    QDir().mkpath(folder);
    for (const QString &table : data::templateCopyOrder())
        platform::db::TableFiles::copy(home, table + QStringLiteral(".DB"), folder);
    if (markers == Markers::Copied)
        for (const QString &marker : data::markersCopiedToNewPayroll())
            QFile::copy(platform::core::entryPath(home, marker), platform::core::joinPath(folder, marker));
}

void setFirst(const QString &folder, const QString &table,
              const std::function<void(platform::db::Table &)> &set)
{
    platform::db::Table t(folder, table);
    t.open();
    t.first();
    if (t.isEmpty())
        t.append();
    else
        t.edit();
    set(t);
    t.post();
}

void fill(const QString &folder, const QString &table, qint64 count,
          const std::function<void(platform::db::Table &, qint64)> &set)
{
    platform::db::Table t(folder, table);
    t.open();
    platform::db::Transaction tx(folder, {table});
    for (qint64 i = 0; i < count; ++i) {
        t.append();
        set(t, i);
        t.post();
    }
    tx.commit();
}

} // namespace bench
