#pragma once

// The leave file's work over the open pay sheet: the employee master's leave totals, deleting and
// consolidating leave rows (LEAVE), paying out the leave balance onto an earning line, and the
// rows of the leave reports. The pay sheet's tables are open and linked: the employee master
// (Table12) follows the pay sheet (Table16) and the leave rows (Table34) follow the master.

#include "platform/db/Filter.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TFormdata;

namespace employees {

// Earned leave and the five kinds taken, as summed over leave rows.
struct LeaveTotals
{
    double inkrement = 0, bv = 0, ov = 0, sv = 0, mv = 0, asv = 0;
    bool operator==(const LeaveTotals &) const = default;
};

// Both ends included; a row counts when it lies wholly inside.
struct LeaveDates
{
    QDate begin, end;
};

// The company record's (FIRMA) period dates, BPerDatum and EPerDatum.
LeaveDates periodDates(TFormdata &dm);
// Saves a pending edit of the company record.
void postCompany(TFormdata &dm);

// The current employee's rows summed, all of them or those inside the dates.
LeaveTotals leaveTotals(TFormdata &dm, const std::optional<LeaveDates> &inside = std::nullopt);

// For every pay-sheet record: the employee master's Verlofopgehoop, BV, OV, SV, MV and ASV :=
// the totals of the employee's rows, all of them or only those inside the dates. The pay sheet
// stays on its record.
void storeLeaveTotals(TFormdata &dm, const std::optional<LeaveDates> &inside = std::nullopt);

// Every leave row of the current employee, as one unit.
void deleteCurrentLeave(TFormdata &dm);
// Every leave row of every employee, as one unit; TableInUse, and nothing deleted, while
// another workstation has the table open.
void deleteAllLeave(TFormdata &dm);

// For every pay-sheet record with Nommer in BKlok..EKlok: the employee's rows inside the period
// dates replaced by one row of their totals, dated with the period and given the reason (also
// when none lay inside). One unit.
void consolidateLeave(TFormdata &dm, const QString &reason);

// The pay-group range of the payout from VERWERK.INI [BETAALGROEP] in the folder.
struct PayGroupRange
{
    int begin = -9999, end = 9999;
};
PayGroupRange readPayGroupRange(const QString &folder);

// The factor typed, with the regional decimal separator ("." is accepted too).
std::optional<double> readFactor(const QString &text);

// The payout onto earning line 4 to 10: every pay-sheet record inside the company's work-group
// and employee ranges and the pay groups, and marked "Betaal", with Verlofbal above 0 gets the
// line's Hoev := Verlofbal, Tarief := Tarief1 x factor, Beskr := "Verlof/Leave" and a leave row
// of BV := Verlofbal over the period; every such record is saved. One unit. The number of
// employees paid out.
int payOutLeave(TFormdata &dm, int line, double factor, const PayGroupRange &groups);

// One line of the leave summary report.
struct LeaveSummaryRow
{
    int number = 0;
    QString name;
    LeaveTotals totals;
    double available = 0; // the master's Beskikb
};

// The pay-sheet records that pass the filter, first to last, with their masters' totals; the
// pay sheet stays on its record and its own filter is restored.
QList<LeaveSummaryRow> leaveSummary(TFormdata &dm, const platform::db::Filter &which);

// One leave row of the detail report.
struct LeaveRow
{
    QDate begin, end;
    LeaveTotals days;
    QString reason;
};
struct LeaveDetail
{
    LeaveSummaryRow employee;
    QList<LeaveRow> rows;
};
QList<LeaveDetail> leaveDetail(TFormdata &dm, const platform::db::Filter &which);

// The pay sheet restricted to one work group, or to the company's BKlok..EKlok.
platform::db::Filter workGroupFilter(const QString &group);
platform::db::Filter employeeRangeFilter(TFormdata &dm);

} // namespace employees
