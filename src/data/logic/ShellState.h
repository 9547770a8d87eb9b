#pragma once

// The run state of the shell that screens of every subsystem read: who is logged in, which
// payroll is open, and the flags the main window carries between screens. One thread reads and
// writes it, as the screens do.

#include <QDate>
#include <QString>

namespace data {

struct ShellState
{
    // Access level of the logged-in user, 1 to 5 (0 before a log-in); set by the log-in dialog.
    int AccessLevel = 0;
    // Tells a shared dialog who opened it.
    int CallerCode = 0;
    // Folder name of the open payroll below the home folder; empty while none is open.
    QString Stelsel;
    // Name of the logged-in user; empty while no payroll is open.
    QString Gebruiker;
    bool ExitPayRoll = false; // the returns dialog made a duplicate payroll
    bool JaarAfsluit = false; // a year-end run passed its last warning
    bool GeenFirma = false;   // the payroll being opened has no company name
    // Text payslips print the previous period; the pay sheet clears it when it opens and closes.
    bool ShowPreviousPeriod = false;
    // The speed entry's first page: 1 its deductions, 2 its leave; set by the pay sheet.
    int SpeedEntryStartPage = 0;
    // True only once the posting has gone ahead; the period-end warning clears it.
    bool PostConfirmed = false;
    // The report the report-criteria form runs: 1 "Main Summary", 2 "Summary per Employee",
    // 3 "Detailed Employee report", 4 "Summary per Account", 5 "Days and hours worked",
    // 6 "Determine sick leave"; set by the payroll screen's report items.
    int ReportChoice = 0;
    // The current period's first and last day, set by the speed entry when it is created; its
    // day calendar and the attendance handlers on it read them.
    QDate PeriodBeginDate;
    QDate PeriodEndDate;

    void reset() { *this = ShellState{}; }
};

inline ShellState shellState;

} // namespace data
