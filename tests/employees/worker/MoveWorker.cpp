// A workstation moving an employee number, killed by the tests:
//   employees_move_worker <folder> <from> <to> <table>
// moves from -> to and kills itself with SIGKILL when the move reaches the table (inside its
// step, before that step's commit). Exits 1 on an error, 0 when the table was never reached.
#include "employees/logic/NumberMoves.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return 2;
    employees::registerNumberMoves();
    const QString killAt = a[4];
    try {
        employees::changeEmployeeNumberEverywhere(a[1], {{{a[2].toInt(), a[3].toInt()}}},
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
