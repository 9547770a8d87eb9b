// Another workstation that dies writing a payroll table, for the year-end tests:
//   yearend_worker crash <folder> <table> <field> <value>  appends one record with the field set
//       to the value and dies (SIGKILL) in its commit, when the table file is written and only
//       the removal of its rollback journal is left
#include "platform/db/Table.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The default file system of SQLite, but the removal of a rollback journal (the moment a
// write becomes final) kills the process first.
sqlite3_vfs gCrashing;
int (*gDelete)(sqlite3_vfs *, const char *, int) = nullptr;

int deleteOrDie(sqlite3_vfs *vfs, const char *name, int syncFolder)
{
    const std::size_t n = std::strlen(name);
    if (n > 8 && std::strcmp(name + n - 8, "-journal") == 0)
        std::raise(SIGKILL);
    return gDelete(vfs, name, syncFolder);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6 || a[1] != QLatin1String("crash"))
        return 2;
    try {
        gCrashing = *sqlite3_vfs_find(nullptr);
        gCrashing.zName = "crash-at-commit";
        gDelete = gCrashing.xDelete;
        gCrashing.xDelete = deleteOrDie;
        sqlite3_vfs_register(&gCrashing, 1);
        platform::db::Table t(a[2], a[3]);
        t.open();
        t.append();
        t.fieldByName(a[4]).setAsString(a[5]);
        t.post();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 4; // the commit should not have come back
}
