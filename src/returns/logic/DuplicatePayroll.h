#pragma once

// The duplicate of the open payroll in which a certificate reconciliation is run: the folder
// home/<payroll><suffix> beside it, filled with a copy of the whole payroll folder.
//
//     returns::DuplicateSteps steps;
//     steps.confirm = [] { return askYes(...); };
//     steps.closeTables = [] { ... };                      // the payroll's files complete on disk
//     steps.copy = [](const QString &from, const QString &to) { return ...; };
//     const returns::DuplicateResult r = returns::duplicatePayroll(home, "ACME", u"_IRP5AUG"_s, steps);
//     // r.outcome Copied, r.folder home/ACME_IRP5AUG

#include <QString>

#include <functional>

namespace returns {

inline constexpr char kAugustDuplicateSuffix[] = "_IRP5AUG";
inline constexpr char kFebruaryDuplicateSuffix[] = "_IRP5FEB";

// The duplicate's folder name: the payroll's name followed directly by the suffix.
QString duplicatePayrollName(const QString &payroll, const QString &suffix);

struct DuplicateSteps
{
    // The question before anything is done; false leaves everything as it was.
    std::function<bool()> confirm;
    // Run once the new folder is made, before the copy.
    std::function<void()> closeTables;
    // Copies the contents of source ("FOLDER/*") into the empty folder destination; false when
    // it did not copy all, the destination then left as it was.
    std::function<bool(const QString &source, const QString &destination)> copy;
};

enum class DuplicateOutcome
{
    Declined,   // the question was answered No: nothing done
    NameTaken,  // a folder of that name exists (letter case aside) or cannot be made: nothing done
    Copied,     // the duplicate is whole
    CopyFailed, // the copy failed; the folder made for it is gone again
};

struct DuplicateResult
{
    DuplicateOutcome outcome = DuplicateOutcome::Declined;
    QString folder; // the duplicate's full path, once the question was answered Yes
};

// Asks, makes home/<payroll><suffix>, closes the tables and copies the payroll folder
// home/<payroll> into it. A name that is not one plain folder name below home is never made.
DuplicateResult duplicatePayroll(const QString &home, const QString &payroll, const QString &suffix,
                                 const DuplicateSteps &steps);

} // namespace returns
