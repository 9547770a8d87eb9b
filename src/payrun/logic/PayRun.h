#pragma once

// The pay-run calculation over the pay sheet's selected records: attendance bonus, leave
// increment, unemployment insurance with the union and formula deductions, income tax through
// the tax-table library, skills levy, rounding difference and leave balances.
//
//   payrun::RunOptions options;                 // the processing wizard's controls
//   options.paye = true;
//   Formdata->Table16.setFilter(payrun::paySheetSelection(3, 250, "A", "Z"));
//   Formdata->Table16.setFiltered(true);
//   const payrun::RunResult result = payrun::RunCalculations(*Formdata, options, bars);
//   if (!result.completed) showError(result.error); else if (!result.warning.isEmpty()) ...
//
// Every selected employee is computed in one unit of work over BSTAAT and AANSTEL: a failure
// at any employee leaves every record as it was before the run.

#include "payrun/logic/TaxTableExchange.h"

#include "platform/db/Filter.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>

class TFormdata;

namespace payrun {

// The controls of the processing wizard that the run reads, numbers as typed.
struct RunOptions
{
    // Page "Keuse": which steps run.
    bool bonus = false;              // BonusCheck "Attendance bonus calculations"
    bool leaveByHours = false;       // CheckBox1 "One hour leave for every "
    bool leaveFromEmployee = false;  // CheckBox4 "Leave earned equals Leave Increment"
    bool uifAndFormulas = false;     // WvfCheck "UIF + special functions"
    bool paye = false;               // LbsCheck "PAYE"
    bool roundingDifference = false; // AfrondCheck, ticked by the selection for "Na Onder"
    bool leaveBalances = true;       // VerlofCheck "Berekening van verlofbalanse", always ticked

    // The leave increment by hours worked.
    QString hoursPerLeaveHour = QStringLiteral("17"); // Edit3
    bool convertToDays = true;                        // CheckBox2 "Convert HOURS leave to DAYS leave"
    QString hoursPerDay = QStringLiteral("9");        // Edit1

    // Page "Bonus".
    int bonusFormula = 0;  // BonusGroup: 0 quantity x fixed amount, 1 quantity x percentage of tariff
    bool payLater = false; // LaterCheck "Bereken bonus nou, maar betaal later"
    QString minimumQuantity = QStringLiteral("1"); // HoevEdit
    QString fixedAmount = QStringLiteral("1.00");  // BedragEdit
    bool ignoreFixedAmount = false;                // CheckBox3 "Ignoreer vaste bedrag"
    QString percentage = QStringLiteral("1");      // PersentasieEdit

    // Page "Skills".
    QString skillsPercentage = QStringLiteral("1"); // Edit2
    std::array<bool, 20> skillsLines{};             // RekList: item i for pay line i + 1

    // The workstation's decimal separator, for the texts above and the tax exchange.
    QChar decimalSeparator;

    RunOptions();
};

// The seven bars of the wizard's page "Verwerk".
enum class RunBar
{
    AttendanceBonus, // ProgressBar1
    Leave,           // ProgressBar7
    Uif,             // ProgressBar3
    Paye,            // ProgressBar4
    Rounding,        // ProgressBar5
    LeaveBalances,   // ProgressBar6
    SkillsLevy,      // ProgressBar2
};

class RunProgress
{
public:
    virtual ~RunProgress() = default;
    // Every bar: minimum 0, this maximum, position 0, step 1.
    virtual void start(int maximum) = 0;
    // Once, before the first employee, so the page is painted.
    virtual void letMessagesThrough() {}
    // Advances one bar by one and repaints it.
    virtual void step(RunBar bar) = 0;
};

// Where the run's time goes, for the benchmark; nanoseconds.
struct RunTimings
{
    qint64 total = 0;
    qint64 taxExchange = 0; // inside the tax-table exchange's questions
    qint64 writing = 0;     // posts and the commit
};

struct RunResult
{
    bool completed = false;
    int employees = 0;      // computed and written
    int failedEmployee = 0; // Nommer of the employee at which the run stopped
    QString error;          // what stopped the run, naming the employee; nothing was changed

    // Notes the tax-table library gave with its answers, each with the employees concerned;
    // their results stand. warning holds them as one text to show after the run.
    struct Note
    {
        QString text;
        QList<int> employees;
    };
    QList<Note> notes;
    QString warning;
};

// The wizard's selection of pay-sheet records: paid employees within the employee-number and
// work-group ranges (work groups compare as text).
platform::db::Filter paySheetSelection(int firstEmployee, int lastEmployee, const QString &firstGroup,
                                       const QString &lastGroup);

// What the wizard's selection ticks for the selected records: "UIF + special functions" when
// one is registered for unemployment insurance or the union, "PAYE" when one is registered for
// income tax, the rounding difference when the company rounds cash down ("Na Onder").
void applySelectionDefaults(TFormdata &dm, RunOptions &options);

// The run over the records of the data module's pay sheet (Table16) as its filter leaves them.
// AANSTEL (Table12) follows the pay sheet by Nommer, linked for the run when it is not, and
// LEAVE (Table34) follows AANSTEL. Each employee's record is edited once, computed by the steps
// the options switch on, its deductions rounded to cents and posted once with its AANSTEL
// record. With PAYE ticked the library must load before anything changes.
RunResult RunCalculations(TFormdata &dm, const RunOptions &options, RunProgress &progress,
                          const TaxTableExchange &exchange = TaxTableExchange(),
                          RunTimings *timings = nullptr);

} // namespace payrun
