#pragma once

// TFormExcelExport, "Export To Excel", the payroll screen's "Export to Excel": the pay-sheet
// history and the summary of earnings over a range of periods, and the current incentive list of
// its hidden "Export Current ETI", each a new workbook in the payroll folder opened in the
// desktop's spreadsheet program. Its texts are English whatever the language.
// It opens the data module's PERIODES (Table6), BSTAAT1 (TableExportBS1), BSTAAT (TableExport2),
// AANSTEL (TableExport3, Table12) and ONTSLAG (TableOntslag) objects when it is created and closes
// them when it closes.
//
//   platform::ui::runModal<TFormExcelExport>(parent);
//
// "Export Paysheet HIstory" or "Summary of Earnings" shows the period panel; its "Okay" runs the
// export chosen last on the progress panel, which goes once the rows are written; the workbook is
// then saved and opened. A failure shows its text and leaves no workbook.

#include "reports/logic/SheetExport.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace platform::ui {
class DbLookupComboBox;
class ProgressBar;
} // namespace platform::ui

class TFormExcelExport : public QDialog
{
    Q_OBJECT

public:
    explicit TFormExcelExport(QWidget *parent = nullptr);
    ~TFormExcelExport() override;

    void FormCreate();   // the company name, the payroll name, the period record, the tables
    void FormClose();    // the tables and the period record closed
    void Button1Click(); // "Export Paysheet HIstory": the period panel, ExportMode 1
    void Button3Click(); // "Summary of Earnings": the period panel, ExportMode 2
    void Button4Click(); // "Okay": the export of ExportMode
    void Button5Click(); // "Cancel": the period panel hidden
    void Button2Click(); // "Export Current ETI": the incentive list at once, no period panel

    void ExportPaysheetHistory();
    void ExportEarningsSummary();

    // The period bounds chosen, BeginPer and EindPer of CDS_Datum's current record; 0 when not
    // chosen.
    int beginPeriod();
    int endPeriod();

    // One export on the progress panel: `write` fills and saves the workbook and gives its path.
    // The panel goes however it ends; the workbook is opened, or the failure shown.
    void runExport(const std::function<QString(reports::ExportProgress &)> &write);

    QPushButton *Button1 = nullptr;                              // "Export Paysheet HIstory"
    QPushButton *Button2 = nullptr;                              // "Export Current ETI", never shown
    QPushButton *Button3 = nullptr;                              // "Summary of Earnings"
    QFrame *Panel2 = nullptr;                                    // the period panel over the whole window
    QLabel *Label2 = nullptr;                                    // "From Period:"
    QLabel *Label3 = nullptr;                                    // "To Period:"
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // BeginPer
    platform::ui::DbLookupComboBox *DBLookupComboBox2 = nullptr; // EindPer
    QPushButton *Button4 = nullptr;                              // "Okay"
    QPushButton *Button5 = nullptr;                              // "Cancel"
    QFrame *Panel1 = nullptr;                                    // the progress panel below the buttons
    QLabel *Label1 = nullptr;                                    // "Exporting..."
    platform::ui::ProgressBar *ProgressBar1 = nullptr;

    // The period record (BeginPer, EindPer), empty at creation; the look-ups write its current
    // record, which is never posted.
    platform::db::MemDataset CDS_Datum;
    platform::db::DataSource DS_Datums;

    int ExportMode = 0;  // 0 none chosen, 1 pay-sheet history, 2 summary of earnings
    QString PayrollName; // the open payroll as the main window names it
    QString CompanyName; // FIRMA FirmaNaam

    void done(int result) override; // FormClose, however the window closes

private:
    class PanelProgress;
    int chosenPeriod(const QString &field);

    std::unique_ptr<PanelProgress> progress_;
    platform::db::DataSource periodsSource_;
};
