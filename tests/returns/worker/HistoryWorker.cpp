// Another workstation writing a payroll's history, driven by the tests:
//   returns_history_worker <folder> <ms> <periode> <klok> <rekening> <kode> <debiet> <beskrywing>
//       appends the row to TRSAKSIE.DB in a unit of work, prints "ready", holds the unit for ms and
//       commits it.
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 9)
        return 2;
    const QString folder = a[1], history = QStringLiteral("TRSAKSIE.DB");
    platform::db::Table t(folder, history);
    t.open();
    platform::db::Transaction unit(folder, {history});
    t.append();
    t.fieldByName(QStringLiteral("Periode")).setAsInteger(a[3].toInt());
    t.fieldByName(QStringLiteral("Klok")).setAsInteger(a[4].toInt());
    t.fieldByName(QStringLiteral("Rekening")).setAsInteger(a[5].toInt());
    t.fieldByName(QStringLiteral("Kode")).setAsString(a[6]);
    t.fieldByName(QStringLiteral("Debiet")).setAsFloat(a[7].toDouble());
    t.fieldByName(QStringLiteral("Beskrywing")).setAsString(a[8]);
    t.post();
    std::puts("ready");
    std::fflush(stdout);
    QThread::msleep(a[2].toUInt());
    unit.commit();
    return 0;
}
