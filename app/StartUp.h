#pragma once

class TLaai;

// Creates the windows that live for the whole run, in their order, each into its global
// variable, advancing the splash gauge between them.
void CreateLongLivedWindows(TLaai &splash);

// Frees them again, last created first, and clears their variables.
void FreeLongLivedWindows();

// The period close of the pay-sheet screen, its posting and its backup reminder, into the
// screen's hooks.
void installPeriodClose();

// The pay files of the employees enrolled while the pay sheet was open, made once it has closed
// (the screen's afterClosing hook); one that fails is named with its error.
void installPayFilesAfterPaySheet();

// The speed-entry screen's "Fill column with specific account hours": the attendance dialog's
// ticks, into the screen's hook; and the weekly hours register's commands in its register menu.
void installSpeedEntryHours();

// The hand-kept registers, from the pay sheet's "Opsie1 : Invoer van bywoningsure en verlof" and
// "Opsie2 : Invoer bywoningstye en verlof" and the main window's hidden "Ure" and "Register"
// buttons.
void installHoursForm();

// The blank attendance registers, from the main window's "Attendance Registers" and the pay
// sheet's "Bywoningsregister uitdrukke vir invul", and the settings file the report commands
// make first.
void installAttendanceRegisters();

// The returns dialog's log-in for "Redigeer" and "Herkodeer": the shell's log-in dialog.
void installReturnsLogIn();

// The pay-sheet screen's "Import" items of "Clock data processing" (the format box and the
// earnings, deductions and special imports) and its piece-work imports from a file and from the
// upload server, into the screen's hooks.
void installPaySheetImports();

// The pay sheet's "Korvel Boer" (the farm program's files) and its hidden "Korvel Boer Labour
// Costing" (the labour-costing window), into the screen's hooks.
void installFarmProgram();

// The main window's report items: the report criteria dialog, and the period summary window it
// opens, into their hooks.
void installReportCriteria();

// The first clock screen, from the main window's clock button (behind the hidden pay-sheet
// screen) and from the pay sheet's "3800P Biometric Clock", into their hooks.
void installClockScreens();

// The payroll screen's "Export to Excel": the Excel export window, into its opener.
void installExcelExport();

// The pay sheet's "Doen Arbeidtoedeling" and the main window's hidden "Toedeling": the labour
// allocation window, into their hooks.
void installLabourAllocation();
