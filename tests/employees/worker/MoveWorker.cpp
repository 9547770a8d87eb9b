// Another workstation during an employee-number move, driven by the tests:
//   employees_move_worker move <folder> <from> <to> <table>
//       moves from -> to and kills itself with SIGKILL when the move reaches the table (inside
//       its step, before that step's commit); exits 0 when the table was never reached
//   employees_move_worker hold <folder> <table> <field> <ms>
//       holds a write transaction on the table for ms (a row whose field is -1, removed again);
//       prints "ready" once it holds it
// Exits 1 on an error.
#include "employees/logic/NumberMoves.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6)
        return 2;
    try {
        if (a[1] == QStringLiteral("hold")) {
            platform::db::Transaction tx(a[2], {a[3]});
            platform::db::Table t(a[2], a[3]);
            t.open();
            t.append();
            t.fieldByName(a[4]).setAsInteger(-1);
            t.post();
            std::puts("ready");
            std::fflush(stdout);
            QThread::msleep(a[5].toUInt());
            t.setFilter(platform::db::where(a[4]) == -1);
            t.setFiltered(true);
            for (t.first(); !t.eof();)
                t.deleteRecord();
            tx.commit();
            return 0;
        }
        employees::registerNumberMoves();
        const QString killAt = a[5];
        employees::changeEmployeeNumberEverywhere(a[2], {{{a[3].toInt(), a[4].toInt()}}},
                                                  [&](const employees::EmployeeTable &t, int, int, int) {
                                                      if (t.table.compare(killAt, Qt::CaseInsensitive) == 0)
                                                          std::raise(SIGKILL);
                                                  });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
