// Another workstation on the same folder, driven by the multi-process tests:
//   platform_db_worker append <folder> <table> <first> <count>   posts KlokNr first..first+count-1
//   platform_db_worker hold <folder> <table> <ms>                holds a write transaction for ms
//   platform_db_worker edit <folder> <table> <klok> <bv>          sets BV of the record KlokNr = klok
//   platform_db_worker delete <folder> <table> <klok>             deletes the record KlokNr = klok
//   platform_db_worker open <folder> <table> <ms>                 keeps the table open for ms
// Prints "ready" once its table is open and its lock (if any) is taken.
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace platform::db;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    const QString cmd = a[1], folder = a[2], table = a[3];
    auto ready = [] {
        std::puts("ready");
        std::fflush(stdout);
    };
    try {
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
            t.fieldByName("KlokNr").setAsInteger(-1);
            t.post();
            ready();
            QThread::msleep(a[4].toUInt());
            t.first();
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
        } else {
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
