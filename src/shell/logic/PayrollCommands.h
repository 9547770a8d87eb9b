#pragma once

// The access gates of the payroll screen's commands, in one table: which levels each command
// admits and what a refused user is told.

#include <QString>

#include <optional>

namespace shell {

enum class PayrollCommand
{
    Enrolment,           // "&Enrolment + Personal Data"
    ClockData,           // "&Process Clock Data"
    WageRun,             // "&Wage Run + Dismissals"
    UifDeclaration,      // "&UIF Declaration"
    MonthlyEti,          // "Monthly ETI"
    ExportToExcel,       // "Export to Excel"
    Reports,             // the six reports of the "Reports" menu
    AttendanceRegisters, // "Attendance Registers"
    Irp5Submissions,     // "&IRP5 / IT3a Submissions"
    YearEnd,             // "&Year End"
    CompanyInformation,  // "Company &Information"
    ChangePasswords,     // "&Change Passwords"
};

struct Refusal
{
    enum class Kind
    {
        Error,
        Information,
    };
    Kind kind = Kind::Error;
    QString text;
};

// Whether a user at the level (1 to 5) may run the command.
bool admits(PayrollCommand command, int level);

// What a refused user is shown: nothing for a command that ends silently or admits everyone.
// Only "Change Passwords" follows the interface language.
std::optional<Refusal> refusalOf(PayrollCommand command, bool english);

} // namespace shell
