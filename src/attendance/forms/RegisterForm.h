#pragma once

// "Bywoningsregister": the hand-kept attendance register of the current pay period. The week
// template and the period calendar set the normal hours and times of each date, every pay-sheet
// employee gets a row per date, the clerk corrects times and enters leave, and the carries take
// the period's hours and leave into the pay sheet. Afrikaans in both interface languages; every
// table through the form's own objects.

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::ui {
class DbGrid;
class DbNavigator;
} // namespace platform::ui

class TRegisterForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRegisterForm(QWidget *parent = nullptr);
    ~TRegisterForm() override;

    void Button1Click(); // "Voer huidige periode in"
    void Button2Click(); // "Skep register vir elk volgens periode opstelling"
    void Button3Click(); // "Dra oor na betaalstate"
    void Button4Click(); // "Dra oor na verlof by SPOED"
    void Button5Click(); // "Reset" on "Verlof"

    // U of the hour rules: the box's text as a number, 0 when it is none.
    double hoursPerDay() const;

    platform::db::Table WeekTable;   // RegWeek.db
    platform::db::Table RegPerTable; // RegPeriode.db
    platform::db::Table FirmaTable;  // Firma.db
    platform::db::Table PerTable;    // Periodes.db
    platform::db::Table BSTable;     // BStaat.db, key order
    platform::db::Table InleesTable; // RegInlees.db, the rows of BSTable's employee
    platform::db::DataSource *DSWeek = nullptr, *DSRegPer = nullptr, *DSBS = nullptr, *DSInlees = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr,
            *TabSheet5 = nullptr;   // Verlof, Register, Periode Opstelling, Week Opstelling, Hulp
    QLabel *Label1 = nullptr;       // the red header of the current period
    QPushButton *BitBtn1 = nullptr; // "Voltooi"

    // "Verlof".
    platform::ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    QPushButton *Button5 = nullptr, *Button4 = nullptr; // "Reset", "Dra oor na verlof by SPOED"
    QLabel *Label2 = nullptr, *Label3 = nullptr;        // the red notes
    // "Register".
    platform::ui::DbGrid *DBGrid3 = nullptr, *DBGrid4 = nullptr;
    platform::ui::DbNavigator *DBNavigator2 = nullptr;
    QLabel *Label4 = nullptr;                                               // the quantities' legend
    QPushButton *Button2 = nullptr, *Button6 = nullptr, *Button3 = nullptr; // create, "Register", carry
    QMenu *PopupMenu1 = nullptr;
    // "Periode Opstelling".
    QPushButton *Button1 = nullptr;
    QLabel *Label5 = nullptr;
    platform::ui::DbGrid *DBGrid5 = nullptr;
    // "Week Opstelling".
    QLineEdit *Edit1 = nullptr; // "Gemiddelde Normale werksure per dag"
    QLabel *Label6 = nullptr, *Label7 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // hours to days in the leave carry
    platform::ui::DbGrid *DBGrid6 = nullptr;
    // "Hulp".
    QPlainTextEdit *Memo1 = nullptr;

public slots:
    void done(int result) override;

private:
    void FormShow();
    void FormClose();

    QString folder_;
    bool closed_ = false;
};

// Creates the form, shows it modally and frees it.
void showRegisterForm(QWidget *parent);
