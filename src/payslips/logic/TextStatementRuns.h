#pragma once

// The text statement runs: the company's format picks the run, the run selects the paid
// employees of the pay sheet within the company record's ranges and writes one statement per
// employee, then hands the text to the port's printer.
//
//   const QString failure = payslips::PrintTextStatements(payslips::dataModuleRun(*Formdata, eng));
//   if (!failure.isEmpty()) platform::ui::error(failure);
//
// Without direct printing (VERWERK.INI [TEKSSTAAT] METODE) the text ends as TSTAAT.TXT of the
// payroll folder, and the A5, A6 and hours runs keep a dated backup copy (MakeBackupFileName).
// Each run writes a file of its own first and renames it over TSTAAT.TXT last, so runs of two
// workstations never mix. With direct printing TSTAAT.TXT is left alone: the text is written in
// the program folder's private PrintJobs (mode 0700) and removed once the print command, which
// is waited for, has ended.

#include "payslips/logic/TextStatements.h"

#include "platform/textprint/TextPrint.h"

#include <QDate>
#include <QString>

class TFormdata;

namespace payslips {

enum class TextRun
{
    None,
    StatementsA5,
    StatementsA6,
    HoursEnvelopesA5,
    Payslips
};

// FIRMA Koevert: "A5 Teksstaat", "A6 Teksstaat", "A5 Ure Koevert" exactly, "URB FORMAAT" in any case.
TextRun textRunFor(const QString &koevert);

struct TextRunSetup
{
    StatementRecords records;
    bool english = false;
    QDate today;                            // names the backup copy
    platform::textprint::Settings printers; // the port is payslipsState().printPort
};

// The data module's records, today and the installation's printers.
TextRunSetup dataModuleRun(TFormdata &dataModule, bool english);

// Each returns the failure's message, empty when the run went through. A failure of the output
// ends the run with the pay sheet on the record where it stopped.
QString PrintTextStatements(const TextRunSetup &setup); // nothing for another format
QString RunTextStatementsA5(const TextRunSetup &setup);
QString RunTextStatementsA6(const TextRunSetup &setup);
QString RunHoursEnvelopesA5(const TextRunSetup &setup);
QString RunTextPayslips(const TextRunSetup &setup);

// "05" for 5; at least two digits.
QString TwoDigits(int value);
// folder/YYYYMMDDn.bbs with the first n from 1 whose file does not exist.
QString MakeBackupFileName(const QString &folder, const QDate &today);

// The text-file layer's message for a failed open or write: "File access denied", "Disk full",
// "I/O error %d"; the system's text when the error number is unknown.
QString textFileMessage(int errorCode, const QString &systemText);

} // namespace payslips
