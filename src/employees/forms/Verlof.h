#pragma once

// The leave file: the leave rows of the pay sheet's current employee (the employee master follows
// the pay sheet, the rows follow the master), the master's leave totals, consolidation, the leave
// reports and the payout of the leave balance onto an earning line. Created, shown modally and
// freed by the pay sheet; it opens no tables of its own.

#include "platform/db/Filter.h"
#include "platform/db/MemDataset.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace data {
class PaySheetContext;
}

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace platform::ui

namespace employees {
struct LeaveDates;
}

class TFormVerlof : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVerlof(data::PaySheetContext &paySheet);
    ~TFormVerlof() override;

    // Set before showing: the pay sheet moves to this employee number when the form is shown.
    QString BStaatNommer;
    // The print time of the reports; the current time when invalid. Tests fix it.
    QDateTime ReportTime;

    // The work-group name printed in the summary report's title while it runs.
    platform::db::MemDataset CDS_LeaveRep;

    platform::db::DataSource *DataSource16 = nullptr; // Table16, BSTAAT
    platform::db::DataSource *DataSource12 = nullptr; // Table12, AANSTEL
    platform::db::DataSource *DataSource34 = nullptr; // Table34, LEAVE
    platform::db::DataSource *DataSource1 = nullptr;  // Tablemagt, FIRMA

    QLineEdit *Edit1 = nullptr; // "Search no :"
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbNavigator *DBNavigator3 = nullptr; // over the leave rows
    QAction *Redigeer1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *Recalc1 = nullptr, *DeleteCurrent1 = nullptr, *DeleteAll1 = nullptr,
            *PrintApplication1 = nullptr;

    // "Leave Summary + Detailled Leave Report".
    QComboBox *ComboWorkgroup = nullptr;
    QCheckBox *CheckPerWorkgroup = nullptr; // "Print Per Workgroup"
    platform::ui::DbLookupComboBox *DBLookupFrom = nullptr, *DBLookupTo = nullptr;

    // "Leave Payout".
    QLineEdit *EditFactor = nullptr;
    QComboBox *ComboBox1 = nullptr; // earning lines 4 to 10
    QPushButton *BitBtnPayout = nullptr;

    // The five help buttons, in the order of their settings.
    QList<QPushButton *> HelpButtons;

    // Commands.
    void RecalcClick();
    void SummariseClick(); // "Summarise leave between dates"
    void DeleteCurrentClick();
    void DeleteAllClick();
    void PrintSummaryClick(); // "Print Leave Summary Report"
    void LeaveDetailClick();
    void PrintApplicationClick();
    void PayoutClick();
    void SearchChanged(const QString &text);
    void RedigeerClick();
    void HelpClick(int index);
    void SummaryReportClick(); // "Summarised leave totals": the report options
    void ConsolidateClick();   // the consolidation options

    // Used by the report options: the summary report over the pay-sheet records that pass the
    // filter (FR_LeaveRep with the work-group line, FR_LeaveRep2 without), the totals as they
    // stand.
    void previewSummary(const platform::db::Filter &which, const QString &group, bool withGroupLine);

    // The keys of [LeaveHelp] in the installation settings, in the order of the buttons.
    static QStringList helpKeys();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void previewDetail(const platform::db::Filter &which);
    platform::db::Filter reportSelection();
    QDateTime reportTime() const;

    data::PaySheetContext &paySheet_;
    bool shown_ = false;
};

// The leave file while it exists; the report options reach its reports through it.
extern TFormVerlof *FormVerlof;
