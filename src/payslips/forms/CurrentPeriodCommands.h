#pragma once

// The commands of the pay-sheet screen's menu "Verslae slegs vir huidige periode" and the periods
// tab's reconciliation: the report previews over the current pay sheet and the two exports opened
// in the spreadsheet program.

class QWidget;

namespace platform::db {
class Dataset;
class MemDataset;
} // namespace platform::db

namespace payslips {

class PayslipDatasets;

// What the commands use of the pay-sheet screen.
struct CurrentPeriodScreen
{
    QWidget *window = nullptr;
    platform::db::MemDataset *options = nullptr; // CDS_BSOpsies
    PayslipDatasets *datasets = nullptr;         // CDS_SumEarnings
    platform::db::Dataset *systemInfo = nullptr; // CDS_StelselInfo
};

enum class CurrentPeriodReport
{
    SumEarnings,    // "Sigblad verdienstes", Sigbladverdienstes1: the options dialog first
    SumDeductions,  // "Sigblad aftrekkings", Sigbladaftrekkings1: the options dialog first
    Quantities1,    // "Hoeveelhede 1-5", Hoeveelhede151
    Quantities6,    // "Hoeveelhede 6 -10", Hoeveelhede6101
    Balances,       // "Skuld Balanse", SkuldBalanse1
    Account12,      // "Rekening nommer 12 - WVF", Werkloosheidversekering1
    Account13,      // "Rekening nommer 13", Rekeningnommer131
    Reconciliation, // "UIF SDL PAYE Reconsiliation", BitBtn4 of the periods tab
};

// Previews the report over its selection; afterwards the pay sheet unfiltered and back on its
// employee, the summaries' heading record gone and the options record closed, also after an error.
void previewCurrentPeriodReport(CurrentPeriodScreen &screen, CurrentPeriodReport report);

// "Export Wages to Excel" (VoerloneuitnaExcel1) and "Export ETI list to Excel"
// (VoerETIlysuitnaExcel1): Lone.csv or LoneETI.csv written in the payroll folder, then opened in
// the spreadsheet program without waiting; a file error shows and opens nothing.
void exportWages(CurrentPeriodScreen &screen);
void exportEtiList(CurrentPeriodScreen &screen);

} // namespace payslips
