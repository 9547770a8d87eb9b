#pragma once

// The hours-worked and sick-leave reports of the report criteria dialog: the paid history
// (BSTAAT1 rows whose Betaal is exactly "Betaal") summed per employee over a range of periods,
// listed per employee of the master, or stored in the current pay sheet as the days worked.
//
//   const auto rows = reports::hoursWorked(folder, {first, last}, periods);
//   const Document doc = reports::hoursWorkedReport(heading, rows);
//   reports::storeSickLeaveDays(dm, periods, progress); // the pay-sheet rows Table16 presents
//   const Document sick = reports::sickLeaveReport(heading, reports::sickLeaveRows(dm.Table16));

#include "reports/logic/AccountSummary.h"
#include "reports/logic/ReportCriteria.h"

#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QString>

#include <map>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace reports {

// The sums of a paid history: Hoev1, Hoev2, Hoev3 and UreGewerk.
struct PaidHours
{
    double hoev1 = 0, hoev2 = 0, hoev3 = 0, ureGewerk = 0;
    bool operator==(const PaidHours &) const = default;
};

// Per employee (Nommer), his BSTAAT1 rows with Betaal exactly "Betaal" (letter case counting) in
// the periods: one grouped query. Employees without such a row are absent.
std::map<int, PaidHours> paidHoursPerEmployee(const QString &folder, PeriodRange periods);

// A row per AANSTEL employee numbered first to last, in number order, his name (Van &
// voorletters) cut to 50, with his paid sums (0 without any).
struct HoursRow
{
    int nommer = 0;
    QString naam;
    PaidHours hours;
};
std::vector<HoursRow> hoursWorked(const QString &folder, int firstEmployee, int lastEmployee,
                                  PeriodRange periods);

// Every pay-sheet record the data module's BSTAAT object (Table16) presents, walked from its
// first: TotHoev1 = his paid Hoev1 over the periods (0 without any), posted record by record in
// one unit of work, so an error leaves every record as it was.
void storeSickLeaveDays(TFormdata &dm, PeriodRange periods, const SummaryProgress &progress = {});

// The pay-sheet records a dataset over BSTAAT presents, from its first, with the days worked
// and the sick leave its calculated fields give.
struct SickLeaveRow
{
    int nommer = 0;
    QString naam;
    double days = 0, leave = 0, taken = 0, balance = 0; // TotHoev1, SickCalc, SV, SickBal
};
std::vector<SickLeaveRow> sickLeaveRows(platform::db::Dataset &paySheet);

struct HoursHeading
{
    QString company; // FirmaNaam
    QString payroll; // StelselNaam
    PeriodRange periods;
    ReportDates dates;
};

// "NUMBER OF HOURS WORKED", A4 portrait with 10 mm margins: the rows with hours worked, and
// their sums.
platform::report::Report hoursWorkedLayout();
platform::report::Document
hoursWorkedReport(const HoursHeading &heading, const std::vector<HoursRow> &rows,
                  const platform::report::PageSetup &page = hoursWorkedLayout().page,
                  const platform::report::RunOptions &options = {});

// "SPECIAL SICK LEAVE REPORT : SICK LEAVE ALLOCATED", A4 portrait with 10 mm margins: every row.
platform::report::Report sickLeaveLayout();
platform::report::Document sickLeaveReport(const HoursHeading &heading, const std::vector<SickLeaveRow> &rows,
                                           const platform::report::PageSetup &page = sickLeaveLayout().page,
                                           const platform::report::RunOptions &options = {});

} // namespace reports
