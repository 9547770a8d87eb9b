#pragma once

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The seven-page dialog that creates a new payroll from the home folder's template set. It
// edits the template company record in place; the new payroll receives it through the copy.
class TSkepDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSkepDlg(QWidget *parent = nullptr);
    ~TSkepDlg() override;

    // Closes the open payroll (the main window's ClosePayroll1Click); called before the folder
    // is made and again after success.
    std::function<void()> ClosePayroll;

    void NextBtnClick();
    void BackBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void BrowseFotoClick();
    void ClearFotoClick();

    int Page() const { return page; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet[7] = {};
    QLineEdit *Edit1 = nullptr; // the payroll name
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    platform::ui::DbComboBox *DBComboBox1 = nullptr; // BelastingTabelle
    platform::ui::DbComboBox *DBComboBox2 = nullptr; // Bankier
    platform::ui::DbComboBox *DBComboBox3 = nullptr; // BetaalPeriode
    QLabel *DBImage1 = nullptr;                      // FirmaLogo
    QPushButton *BrowseFoto = nullptr;
    QPushButton *ClearFoto = nullptr;
    platform::ui::DateEdit *DateEdit1 = nullptr; // begin of the first period
    platform::ui::DateEdit *DateEdit2 = nullptr; // end of the first period
    QLineEdit *Edit2 = nullptr;                  // password
    QLineEdit *Edit3 = nullptr;                  // its confirmation
    QLineEdit *Edit4 = nullptr;                  // the person who does the payroll
    QPushButton *CancelBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QLabel *StatusLabel = nullptr;

    platform::db::Table Tablefirma;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void showPage();
    void focusFirstField(); // the first field of the current page takes the keys
    void showLogo();
    void openTemplate();
    void closeTemplate();
    void Edit1KeyPress(QChar key);

    platform::db::DataSource *DataSource1 = nullptr;
    int page = 1;
    bool clearNameOnKeyUp = false;
};
