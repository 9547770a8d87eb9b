#pragma once

// The certificate reconciliation window ("IRP5 Rekonsiliasie"), opened from the returns dialog;
// one set of captions in both languages. Its members are split by concern:
//   Rekon.cpp          the frame, creating, showing and closing
//   RekonCommands.cpp  the recompute, the list of names, the three checks, the export and the print
//
// It opens its own objects on Rekon.db and PERIODES and the data module's ETIMaand.db, and closes
// them when it closes; the figures come from the payroll folder's tables (returns/logic/
// Reconciliation.h). Showing it runs the recompute and ends with "Done".

#include "returns/logic/Reconciliation.h"

#include "platform/db/Table.h"

#include <QDialog>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbGrid;
class DbLookupComboBox;
} // namespace platform::ui

class TFormRekon : public QDialog
{
    Q_OBJECT

public:
    explicit TFormRekon(QWidget *parent = nullptr); // FormCreate
    ~TFormRekon() override;

    // Its own tables, on the payroll folder.
    platform::db::Table TableRekon;    // Rekon.db, the month rows
    platform::db::Table TablePeriodes; // PERIODES, the list of the month ranges
    platform::db::DataSource *DataSourceRekon = nullptr;
    platform::db::DataSource *DataSourcePeriodes = nullptr;

    QLabel *LabelBegin = nullptr;                            // "Begin periode"
    platform::ui::DbLookupComboBox *DBLookupBegin = nullptr; // StartPer of the current month row
    QLabel *LabelEnd = nullptr;                              // "Eind periode"
    platform::ui::DbLookupComboBox *DBLookupEnd = nullptr;   // EndPer of the current month row
    platform::ui::DbGrid *DBGrid1 = nullptr;                 // the month rows
    QMenu *PopupMenu1 = nullptr;                             // the grid's menu
    QAction *ExporttoExcel1 = nullptr;                       // "Export to Excel"

    // Edit1 to Edit13 (index 0 to 12) and their captions.
    std::array<QLineEdit *, 13> Edits{};
    std::array<QLabel *, 13> EditLabels{};
    QLineEdit *edit(int number) const { return Edits[size_t(number - 1)]; }
    QLabel *Label20 = nullptr;       // "Contribution employees only", beside Edit8
    QLabel *Label21 = nullptr;       // "Contribution employees only", beside Edit9
    QLabel *Label22 = nullptr;       // "Contribution of Employer + Employees", beside Edit10
    QPlainTextEdit *Memo2 = nullptr; // the yellow note beside the incentive boxes

    QPlainTextEdit *Memo1 = nullptr; // the list of names not included, hidden until asked for
    QFrame *Panel2 = nullptr;        // the message panel, hidden until a check reports
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *Button3 = nullptr; // "Okay"

    QToolButton *SpeedButton1 = nullptr; // the recompute
    QToolButton *SpeedButton2 = nullptr; // the print
    QToolButton *BitBtn2 = nullptr;      // the export
    QPushButton *Button1 = nullptr;      // "Vertoon name wat nie ingesluit word nie"
    QPushButton *Button2 = nullptr;      // "R1"
    QPushButton *Button4 = nullptr;      // "R2"
    QPushButton *Button5 = nullptr;      // "R3"
    QPushButton *BitBtn1 = nullptr;      // "&Uitgang"

    // The recompute; true when it ran to its end (an error is shown).
    bool SpeedButton1Click();
    void SpeedButton2Click(); // the print
    void BitBtn2Click();      // the export
    void Button1Click();      // the list of names shown or hidden
    void Button2Click();      // R1, the period order
    void Button4Click();      // R2, missing period numbers
    void Button5Click();      // R3, uncoded transactions
    void Button3Click();      // "Okay"
    void ExporttoExcel1Click() { BitBtn2Click(); }
    // The message panel in front, at its place.
    void showPanel();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void buildFigures(QWidget *area);
    void setFigures(const returns::Reconciliation &r);

    bool shown_ = false;
    bool closed_ = false;
};

extern TFormRekon *FormRekon;
