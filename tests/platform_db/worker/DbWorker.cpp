// Another workstation on the same folder, driven by the multi-process tests:
//   platform_db_worker append <folder> <table> <first> <count>   posts KlokNr first..first+count-1
//   platform_db_worker hold <folder> <table> <ms>                holds a write transaction for ms
//       (a record KlokNr = -1, or Nommer = -1 in a table without KlokNr, or No = -1 in one without
//       either, or Departement = "-1" in one keyed by it, or Nr = -1 in one without any of them)
//   platform_db_worker edit <folder> <table> <klok> <bv>          sets BV of the record KlokNr = klok
//   platform_db_worker delete <folder> <table> <klok>             deletes the record KlokNr = klok
//   platform_db_worker open <folder> <table> <ms>                 keeps the table open for ms
//   platform_db_worker layout <folder> <table>                    reads the table's layout
//   platform_db_worker verify <folder> <table>                    verifies the table: its problems on
//       stderr, exit code 1 when there are any
//   platform_db_worker cross <folder> <read> <post> <rounds>      each round reads the first record of
//       <read>, says "read", waits for a line on its input, posts KlokNr = round to <post>, says "posted"
//   platform_db_worker spill <folder> <table>                     rewrites every record in a transaction
//       whose pages reach the file before the commit, says "ready" and waits to be killed
//   platform_db_worker units <folder> <table> <table2> <table3>   unit after unit, appends KlokNr = the
//       unit's number to all three in one transaction, until it is killed
//   platform_db_worker wide-hold <folder> <table> <ms>            runs a change across many tables whose
//       first step, on <table>, says "ready" and takes ms: the folder is held for it meanwhile
//   platform_db_worker crash-commit <folder> <table> <table2>     posts to both in one transaction and
//       dies by SIGKILL at the commit point: the super-journal is about to go, both journals name it
// Prints "ready" once its table is open and its lock (if any) is taken. DB_WORKER_LOCK_WAIT in the
// environment sets the lock wait (ms).
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/db/WideChange.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <sqlite3.h>

using namespace platform::db;

namespace {

sqlite3_vfs *gBase = nullptr;

// The default file system of SQLite, except that deleting a super-journal kills the process.
int deleteOrDie(sqlite3_vfs *, const char *name, int syncDir)
{
    if (std::strstr(name, "-mj"))
        std::raise(SIGKILL);
    return gBase->xDelete(gBase, name, syncDir);
}

void dieAtCommitPoint()
{
    static sqlite3_vfs shim;
    gBase = sqlite3_vfs_find(nullptr);
    shim = *gBase;
    shim.zName = "die-at-commit-point";
    shim.xDelete = deleteOrDie;
    sqlite3_vfs_register(&shim, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    const QString cmd = a[1], folder = a[2], table = a[3];
    auto say = [](const char *what) {
        std::puts(what);
        std::fflush(stdout);
    };
    auto ready = [&] { say("ready"); };
    if (qEnvironmentVariableIsSet("DB_WORKER_LOCK_WAIT"))
        Database::setLockWait(qEnvironmentVariableIntValue("DB_WORKER_LOCK_WAIT"));
    try {
        if (cmd == "layout") {
            TableFiles::readLayout(folder, table);
            return 0;
        }
        if (cmd == "verify") {
            const QStringList problems = TableFiles::verify(folder, table);
            for (const QString &p : problems)
                std::fprintf(stderr, "%s\n", p.toUtf8().constData());
            return problems.isEmpty() ? 0 : 1;
        }
        if (cmd == "spill") {
            sqlite3 *db = nullptr;
            if (sqlite3_open(TableFiles::find(folder, table).toUtf8().constData(), &db) != SQLITE_OK)
                return 1;
            sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE records SET BV = BV + 1", nullptr, nullptr,
                         nullptr);
            ready();
            QThread::sleep(60);
            return 0;
        }
        if (cmd == "units" && a.size() == 6) {
            const QStringList tables = a.mid(3, 3);
            std::vector<std::unique_ptr<Table>> open;
            for (const QString &name : tables) {
                open.push_back(std::make_unique<Table>(folder, name));
                open.back()->open();
            }
            ready();
            for (int unit = 1;; ++unit) {
                Transaction tx(folder, tables);
                for (auto &t : open) {
                    t->append();
                    t->fieldByName("KlokNr").setAsInteger(unit);
                    t->post();
                }
                tx.commit();
                QCoreApplication::processEvents();
            }
        }
        if (cmd == "wide-hold" && a.size() == 5) {
            const int ms = a[4].toInt();
            registerWideChange(QStringLiteral("hold"), [=](const QString &, const QJsonObject &) {
                std::vector<WideStep> steps;
                steps.push_back({QStringLiteral("hold"), {table}, [=] {
                                     ready();
                                     QThread::msleep(ms);
                                 }});
                steps.push_back({QStringLiteral("done"), {table}, [] {}});
                return steps;
            });
            runWideChange(folder, QStringLiteral("hold"), {});
            return 0;
        }
        if (cmd == "crash-commit") {
            dieAtCommitPoint();
            Table t1(folder, table), t2(folder, a[4]);
            t1.open();
            t2.open();
            Transaction tx(folder, {table, a[4]});
            for (Table *t : {&t1, &t2}) {
                t->append();
                t->fieldByName("KlokNr").setAsInteger(99);
                t->post();
            }
            tx.commit();
            return 3; // the commit point should not have been passed
        }
        Table t(folder, table);
        t.open();
        if (cmd == "append") {
            const int first = a[4].toInt(), count = a[5].toInt();
            ready();
            for (int i = 0; i < count; ++i) {
                t.append();
                t.fieldByName("KlokNr").setAsInteger(first + i);
                t.post();
                QCoreApplication::processEvents();
            }
        } else if (cmd == "hold") {
            Transaction tx(folder, {table});
            t.append();
            const char *key = t.findField("KlokNr")        ? "KlokNr"
                              : t.findField("Nommer")      ? "Nommer"
                              : t.findField("No")          ? "No"
                              : t.findField("Departement") ? "Departement"
                                                           : "Nr";
            t.fieldByName(key).setValue(-1);
            t.post();
            ready();
            QThread::msleep(a[4].toUInt());
            if (!t.locate({QString::fromLatin1(key)}, {-1}))
                return 3;
            t.deleteRecord();
            tx.commit();
        } else if (cmd == "edit" || cmd == "delete") {
            if (!t.locate({"KlokNr"}, {a[4].toInt()}))
                return 3;
            if (cmd == "edit") {
                t.edit();
                t.fieldByName("BV").setAsFloat(a[5].toDouble());
                t.post();
            } else {
                t.deleteRecord();
            }
            ready();
        } else if (cmd == "open") {
            QCoreApplication::processEvents(); // ends the read, as an idle screen would
            ready();
            QThread::msleep(a[4].toUInt());
        } else if (cmd == "cross") {
            Table post(folder, a[4]);
            post.open();
            QCoreApplication::processEvents();
            char line[16];
            for (int round = 1; round <= a[5].toInt(); ++round) {
                t.first();
                t.fieldByName("KlokNr").asInteger();
                say("read");
                if (!std::fgets(line, sizeof line, stdin))
                    return 4;
                post.append();
                post.fieldByName("KlokNr").setAsInteger(round);
                post.post();
                say("posted");
                QCoreApplication::processEvents();
            }
        } else {
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
