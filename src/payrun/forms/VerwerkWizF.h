#pragma once

// The processing wizard: chooses the employees of a pay run, switches the calculation steps on
// and off with their parameters, runs the calculation over the chosen pay-sheet records and
// prints the chosen run reports. It works on the data module's tables as the pay-sheet screen
// left them open, AANSTEL following BSTAAT.
//
//   platform::ui::runModal<TVerwerkWizForm>(paySheet);
//
// Pages, named by their captions: "Opsies", "Skills", "Keuse", "Bonus", "Verwerk", "Verslae".
// Its choices are kept in VERWERK.INI and skills.ini of the payroll folder.

#include "payrun/logic/PayRun.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace platform::ini {
class IniFile;
}

namespace platform::ui {
class DbComboBox;
class DbEdit;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

class TVerwerkWizForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVerwerkWizForm(QWidget *parent = nullptr);
    ~TVerwerkWizForm() override;

    // The pay-run reports of page "Verslae"; an empty hook prints nothing.
    static inline std::function<void(TVerwerkWizForm &)> printRunReports;
    // The tax-table library of the run; tests give their own.
    static inline std::function<payrun::TaxTableExchange()> taxTables = [] {
        return payrun::TaxTableExchange();
    };

    // The page shown, by its caption.
    QString currentPage() const;

    void NextButtonClick();
    void BackButtonClick();
    void CancelButtonClick();
    void SaveWizardSettings();
    void FilterPaySheets();
    void PrintRunReports();
    // The options of the run as the controls hold them.
    payrun::RunOptions runOptions() const;

    QStackedWidget *NB = nullptr;
    QPushButton *BackButton = nullptr, *NextButton = nullptr, *CancelButton = nullptr;

    // "Opsies".
    QComboBox *BKlok = nullptr, *EKlok = nullptr, *BWspan = nullptr, *EWspan = nullptr;
    platform::ui::DbEdit *DBEdit1 = nullptr;                                 // FIRMA.Afronding1
    platform::ui::DbComboBox *DBComboBox5 = nullptr, *DBComboBox4 = nullptr; // Kleingeld_grootste, Afronding

    // "Skills".
    QLineEdit *Edit2 = nullptr;
    QTreeWidget *RekList = nullptr;

    // "Keuse".
    QCheckBox *BonusCheck = nullptr, *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox4 = nullptr,
              *WvfCheck = nullptr, *LbsCheck = nullptr, *AfrondCheck = nullptr, *VerlofCheck = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit1 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr;
    platform::ui::DbComboBox *DBComboBox1 = nullptr, *DBComboBox2 = nullptr, *DBComboBox3 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;

    // "Bonus".
    QGroupBox *BonusGroup = nullptr;
    std::array<QRadioButton *, 2> BonusItems{};
    QCheckBox *LaterCheck = nullptr, *CheckBox3 = nullptr;
    QLineEdit *HoevEdit = nullptr, *BedragEdit = nullptr, *PersentasieEdit = nullptr;
    QWidget *HoevUpDown = nullptr, *PersentasieUpDown = nullptr;
    QLabel *Label7 = nullptr, *LabelR = nullptr, *Label9 = nullptr;

    // "Verwerk": the seven bars in the order of payrun::RunBar, and their labels.
    std::array<platform::ui::ProgressBar *, 7> Bars{};
    std::array<QLabel *, 7> BarLabels{};

    // "Verslae".
    QCheckBox *KleingeldCheck = nullptr, *OpsommingCheck = nullptr, *TjekCheck = nullptr,
              *KontantCheck = nullptr, *OorplasingCheck = nullptr, *CheckBox5 = nullptr;
    QGroupBox *GroupBox1 = nullptr;

    // The payroll's name for the reports (Stelsilnaam), one record while the wizard is shown.
    platform::db::MemDataset StelselNaam;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildOpsies();
    QWidget *buildSkills();
    QWidget *buildKeuse();
    QWidget *buildBonus();
    QWidget *buildVerwerk();
    QWidget *buildVerslae();
    void setEnglishCaptions();

    void FormCreate();
    void LoadWizardSettings();
    void FormShow();
    void FormClose();
    void FormDestroy();

    void CheckBox1Click();
    void CheckBox4Click();
    void CheckBox2Click();
    void BonusGroupClick();
    void KleingeldCheckClick();

    void showPage(const QString &caption);
    bool storeRanges();
    bool checkLeaveNumbers();
    bool checkBonusNumbers();
    void runCalculations();
    QString finishCaption() const;

    platform::db::DataSource *DataSource1 = nullptr; // Tablemagt, FIRMA
    std::unique_ptr<platform::ini::IniFile> verwerkIni_, skillsIni_;
    bool shown_ = false;
    bool closed_ = false;
};
