// Another workstation on a payroll folder of UNIT1.DB, UNIT2.DB and UNIT3.DB, for the backup
// and restore tests:
//   backup_worker units <folder> <count> <ms> <seed>  commits <count> units of work, one every
//       <ms>: each appends the same records (Teller = the unit's number, 1 to 4 records of
//       seeded text) to all three tables in one Transaction
//   backup_worker crash <folder> <seed>  one unit over the three tables that dies (SIGKILL) in
//       its commit, when every table is written and only the super-journal's removal is left
//   backup_worker open <folder> <table> <ms>  keeps the table open for ms
//   backup_worker backup <home> <program> <payroll> wizard|auto  backs the payroll up as the wizard
//       does (<payroll>.ZIP and its generations in <program>) or as the opening of a payroll does
//       (<payroll>_autobk_<n>.zip), for the tests that kill it half-way
// Prints "ready" once its tables are open (once it starts the backup).
#include "shell/logic/Backup.h"
#include "shell/logic/OpenPayroll.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace platform::db;

namespace {

const QStringList kTables{"UNIT1.DB", "UNIT2.DB", "UNIT3.DB"};

void ready()
{
    std::puts("ready");
    std::fflush(stdout);
}

QString text(QRandomGenerator &rng)
{
    QString s;
    const int n = 20 + int(rng.bounded(200));
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + char16_t(rng.bounded(26)));
    return s;
}

void append(Table &t, int teller, const QString &tekst)
{
    t.append();
    t.fieldByName("Teller").setAsInteger(teller);
    t.fieldByName("Tekst").setAsString(tekst);
    t.post();
}

// The default file system of SQLite, but the removal of a super-journal (the moment a unit
// of work over several files becomes final) kills the process first.
sqlite3_vfs gCrashing;
int (*gDelete)(sqlite3_vfs *, const char *, int) = nullptr;

int deleteOrDie(sqlite3_vfs *vfs, const char *name, int syncFolder)
{
    if (std::strstr(name, "-mj"))
        std::raise(SIGKILL);
    return gDelete(vfs, name, syncFolder);
}

void dieBeforeTheCommitIsFinal()
{
    gCrashing = *sqlite3_vfs_find(nullptr);
    gCrashing.zName = "crash-at-commit";
    gDelete = gCrashing.xDelete;
    gCrashing.xDelete = deleteOrDie;
    sqlite3_vfs_register(&gCrashing, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString cmd = a[1], folder = a[2];
    try {
        if (cmd == "units" && a.size() == 6) {
            const int count = a[3].toInt(), ms = a[4].toInt();
            QRandomGenerator rng(a[5].toUInt());
            std::vector<std::unique_ptr<Table>> tables;
            for (const QString &name : kTables) {
                tables.push_back(std::make_unique<Table>(folder, name));
                tables.back()->open();
            }
            QCoreApplication::processEvents();
            ready();
            for (int unit = 1; unit <= count; ++unit) {
                QStringList records;
                for (int r = 1 + int(rng.bounded(4)); r > 0; --r)
                    records << text(rng);
                Transaction tx(folder, kTables);
                for (auto &t : tables)
                    for (const QString &tekst : records)
                        append(*t, unit, tekst);
                tx.commit();
                QCoreApplication::processEvents();
                QThread::msleep(ms);
            }
        } else if (cmd == "crash" && a.size() == 4) {
            QRandomGenerator rng(a[3].toUInt());
            dieBeforeTheCommitIsFinal();
            std::vector<std::unique_ptr<Table>> tables;
            for (const QString &name : kTables) {
                tables.push_back(std::make_unique<Table>(folder, name));
                tables.back()->open();
            }
            ready();
            Transaction tx(folder, kTables);
            for (auto &t : tables) {
                // Old pages change and new ones are added, so each journal holds much.
                for (t->first(); !t->eof();) {
                    t->deleteRecord();
                    if (!t->eof())
                        t->next();
                }
                for (int r = 0; r < 40; ++r)
                    append(*t, 1000 + r, text(rng));
            }
            tx.commit();
            return 4; // the commit should not have come back
        } else if (cmd == "backup" && a.size() == 6) {
            ready();
            if (a[5] == "wizard") {
                shell::backupPayroll(a[2], a[3], a[4], QString());
            } else {
                const shell::AutoBackupResult r = shell::runAutoBackup(a[2], a[3], a[4]);
                if (!r.written)
                    throw std::runtime_error(r.error.toStdString());
            }
        } else if (cmd == "open" && a.size() == 5) {
            Table t(folder, a[3]);
            t.open();
            QCoreApplication::processEvents(); // ends the read, as an idle screen would
            ready();
            QThread::msleep(a[4].toUInt());
        } else {
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
