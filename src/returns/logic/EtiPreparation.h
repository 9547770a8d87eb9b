#pragma once

// The incentive's preparation without a widget: the posted history of each pay period becomes the
// per-period working rows (ETI_split.DB) and the calendar months' rows (ETIReport.DB) of every
// employee of the employee master, with the employee's "1Oct13" mark (Bklere9).
//
//     WindowPreparationUi ui(window);  // questions, progress label and bar, pages
//     const auto result = returns::prepareEtiData(*Formdata, returns::EtiPreparationKind::Full, ui);
//     if (result.outcome == returns::EtiPreparationOutcome::Failed) error(result.message);
//
// Every command asks its questions before it writes, and writes its tables as one unit of work: an
// error leaves every table as it was. The month ranges of the working state (data::etiState) are
// set when the table step that computes them is stored.

#include "returns/logic/EtiEmployeeMonths.h"

#include <QDate>
#include <QList>
#include <QString>

class TFormdata;

namespace returns {

// What the window does for a preparation.
class EtiPreparationUi
{
public:
    virtual ~EtiPreparationUi() = default;
    virtual bool confirm(const QString &question) = 0; // Yes/No; true for Yes
    // The progress caption and bar shown, the bar at 0 of `employees`; messages let through.
    virtual void beginStage(const QString &caption, int employees) = 0;
    // The bar one step on; `label`, when not empty, in place of the caption.
    virtual void step(const QString &label) = 0;
    virtual void endStage() = 0; // caption and bar hidden; messages let through
    virtual void letMessagesThrough() = 0;
    virtual void showAccountSetup() = 0; // the page the passes run on
};

enum class EtiPreparationKind
{
    Full,    // "Prepare ETI data": the table reset, EarlierMonths, the 1Oct13 mark
    January, // the hidden "January": the incremental tables, EMonth in place of EarlierMonths
};

enum class EtiPreparationOutcome
{
    Declined, // the first question answered No: nothing changed
    Failed,   // message shown by the caller; nothing changed
    Done,
};

struct EtiPreparationResult
{
    EtiPreparationOutcome outcome = EtiPreparationOutcome::Done;
    QString message; // for Failed
};

// The message of an incremental table step out of step with the pay periods.
QString etiTablesOutOfStepText();

// The hours of a pay period from the paid posted pay sheets' sums of Hoev1 (days) and UreGewerk
// (hours): 0 when a day has no hours, else the hours when not 0, else the days times the hours
// of a day.
double periodHours(double sumDays, double sumHours, double deeltal);
// The same over BSTAAT1 of the payroll folder: the employee's records of the period whose Betaal
// is exactly "Betaal", each value taken to four decimals.
double periodHoursWorked(const QString &payrollFolder, int employee, int period, double deeltal);

// Whole months of a length of service from `from` to `to`: Int(days / 365.25 * 12 + 1).
int serviceMonths(const QDate &from, const QDate &to);

// The start date that counts for a month ending on `perEndDate`: walking an employee's records
// back from the last, the first whose start (empty: the zero date) is on or before it; none: the
// first record's start; no records: empty. EarlierMonths: over the records before the one found,
// those ended on or after 1 October 2013 add serviceMonths from the later of their start and that
// day to their end.
struct EtiStartDate
{
    QDate start; // null: empty
    int earlierMonths = 0;
};
EtiStartDate etiStartDate(const QList<EmploymentPeriod> &records, const QDate &perEndDate);

// The "1Oct13" mark: the first record's start lies after 1 October 2013.
bool startsAfterOctober2013(const QList<EmploymentPeriod> &records);

// "Reset" (BitBtn4): Yes/No "Create new working tables?", then every employee's per-period rows
// made anew from PERIODES and twelve monthly rows with their month's pay periods.
EtiPreparationResult resetEtiTables(TFormdata &dm, EtiPreparationUi &ui);

// "Button7": Yes/No "Preparing tables for ETI Calculation?", then rows appended for the pay
// periods after each employee's last and the monthly rows renumbered 1, 2 ... with their ranges.
// A row out of step with PERIODES, or more than twelve monthly rows: Failed with
// etiTablesOutOfStepText(), nothing written.
EtiPreparationResult prepareEtiTables(TFormdata &dm, EtiPreparationUi &ui);

// "Prepare ETI data" (Full) and "January": the first question, the table step's question (No
// keeps both tables as they are), then the passes over the history. The window's page changes,
// the summary and the closing message are the caller's.
EtiPreparationResult prepareEtiData(TFormdata &dm, EtiPreparationKind kind, EtiPreparationUi &ui);

} // namespace returns
