#include "LeaveFixture.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const char *const kDays[] = {"BV", "OV", "SV", "MV", "ASV"};

} // namespace

void LeaveFileTest::openLeaveFile(int current)
{
    dm->Table34.open();
    dm->Table4.open();
    openPaySheet(current);
    dm->Table34.refresh();
}

void LeaveFileTest::resetPayroll()
{
    dm->closeAll();
    data::paySheetState.PaySheetOpen = false;
    for (const char *t : {"AANSTEL.DB", "BSTAAT.DB", "LEAVE.DB"})
        platform::db::TableFiles::empty(payroll, text(t));
}

void LeaveFileTest::addLeave(int employee, const QDate &begin, const QDate &end, double earned,
                             const QList<double> &days, const QString &reason)
{
    Values v{{text("KlokNr"), employee},
             {text("BDatum"), begin},
             {text("EDatum"), end},
             {text("Inkrement"), earned},
             {text("VerlofRede"), reason}};
    for (qsizetype i = 0; i < days.size(); ++i)
        v.append({text(kDays[i]), days[i]});
    addRow(text("LEAVE.DB"), v);
}

void LeaveFileTest::addTwoEmployeesWithRows()
{
    for (const int n : {1, 2}) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        addPaySheet(n);
    }
    setCompany({{text("BPerDatum"), QDate(2024, 3, 1)}, {text("EPerDatum"), QDate(2024, 3, 31)}});
    addLeave(1, QDate(2024, 2, 25), QDate(2024, 3, 5), 2.5, {1, 0, 2}, text("Oorvleuel"));
    addLeave(1, QDate(2024, 3, 1), QDate(2024, 3, 15), 1.5, {2, 1}, text("Maart 1"));
    addLeave(1, QDate(2024, 3, 16), QDate(2024, 3, 31), 2.5, {0, 0, 0, 0.5, 0.25}, text("Maart 2"));
}

QList<QVariantList> LeaveFileTest::leaveRows(int employee)
{
    platform::db::Table t(payroll, text("LEAVE.DB"));
    t.open();
    QList<QVariantList> rows;
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldByName(text("KlokNr")).asInteger() != employee)
            continue;
        QVariantList row{t.fieldByName(text("BDatum")).value(), t.fieldByName(text("EDatum")).value(),
                         t.fieldByName(text("Inkrement")).asFloat()};
        for (const char *f : kDays)
            row << t.fieldByName(text(f)).asFloat();
        row << t.fieldByName(text("VerlofRede")).asString();
        rows << row;
    }
    return rows;
}

QVariantList LeaveFileTest::masterTotals(int employee)
{
    QVariantList totals;
    for (const char *f : {"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"})
        totals << valueOf(text("AANSTEL.DB"), text("Nommer"), employee, text(f)).toDouble();
    return totals;
}

QString LeaveFileTest::holderProgram()
{
    return QDir(testsupport::binDir()).filePath(text("platform_db_worker"));
}
