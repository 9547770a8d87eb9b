#pragma once

// The company setup: the open payroll's company record and creator record, the installation's
// mail and upload settings, and behind the raw-table password the rows of seven tables.
//
//     platform::ui::runModal<TTabbedOpstelDlg>(parent);   // on an open payroll
//
// Creating it opens its eleven tables of the data module and reads the settings files; every
// close writes the settings files; destroying it closes the tables.

#include "data/logic/MailSettings.h"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::db {
class DataSource;
class Dataset;
} // namespace platform::db

namespace platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbImage;
class DbNavigator;
} // namespace platform::ui

class TTabbedOpstelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabbedOpstelDlg(QWidget *parent = nullptr);
    ~TTabbedOpstelDlg() override; // FormDestroy

    // Header panel.
    QFrame *Panel1 = nullptr;
    QPushButton *OKBtn = nullptr; // closes; no caption in Afrikaans
    QTabWidget *PageControl1 = nullptr;

    // "Company".
    QTabWidget *PageControl2 = nullptr;
    platform::db::DataSource *DataSource1 = nullptr; // FIRMA
    platform::db::DataSource *DataSource2 = nullptr; // SKEPPER
    platform::ui::DbEdit *EditFirmaNaam = nullptr;
    platform::ui::DbEdit *EditEpos = nullptr;
    platform::ui::DbEdit *EditSIC = nullptr;
    platform::ui::DbComboBox *DiplomaticBox = nullptr;
    QPushButton *InfoBtn = nullptr;
    QLabel *DiplomaticHelp = nullptr;
    QPushButton *SICLink = nullptr;
    platform::ui::DbEdit *SkepperAdres1 = nullptr;
    platform::ui::DbEdit *SkepperAdres2 = nullptr;
    platform::ui::DbEdit *SkepperPoskode = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr; // FIRMA, "Mandatory Fields"
    platform::ui::DbNavigator *DBNavigator2 = nullptr; // SKEPPER
    platform::ui::DbComboBox *BankierBox = nullptr;
    platform::ui::DbImage *FirmaLogo = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *ClearLogoBtn = nullptr;
    platform::ui::DbNavigator *DBNavigator3 = nullptr; // FIRMA, "Rest Of Fields"

    // "E-Mail Setup".
    QComboBox *MethodBox = nullptr; // "Gmail", "Custom Email"; none chosen: -1
    QPushButton *TutorialBtn = nullptr;
    QTabWidget *PageControl3 = nullptr;
    QLineEdit *GmailEmail = nullptr;
    QLineEdit *GmailPassword = nullptr;
    QPushButton *GmailHelpBtn = nullptr;
    QLabel *GmailHelp = nullptr;
    QPushButton *GmailTestBtn = nullptr;
    QLineEdit *CustomServer = nullptr;
    QLineEdit *CustomPort = nullptr;
    QComboBox *CustomTlsBox = nullptr;
    QLineEdit *CustomEmail = nullptr;
    QLineEdit *CustomPassword = nullptr;
    QPushButton *CustomHelpBtn = nullptr;
    QLabel *CustomHelp = nullptr;
    QPushButton *CustomTestBtn = nullptr;
    QLineEdit *UIFEmail = nullptr;
    QLineEdit *SupportEmail = nullptr;

    // "Upload Setup".
    QLineEdit *UploadFolder = nullptr;

    // "Tables".
    QComboBox *TableBox = nullptr; // disabled until unlocked
    QPushButton *RedigeerBtn = nullptr;
    platform::ui::DbNavigator *DBNavigator4 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;

    bool tablesUnlocked() const { return unlocked_; }

    void OKBtnClick();
    void InfoBtnClick();
    void SICLinkClick();
    void BrowseBtnClick();
    void ClearLogoBtnClick();
    void TutorialBtnClick();
    void GmailTestBtnClick();
    void CustomTestBtnClick();
    void RedigeerBtnClick();
    void TableBoxChange(int index);
    // The grid editable and white and the choice enabled; the password prompt's OK.
    void unlockTables();
    // The grid grey and read-only, the choice cleared and disabled; the last table stays shown.
    void lockTables();

    void done(int result) override; // FormClose, however the dialog closes

private:
    void FormCreate();
    void FormClose();
    QWidget *companyPage();
    QWidget *companyMandatoryTab();
    QWidget *companyRestTab();
    QWidget *mailPage();
    QWidget *uploadPage();
    QWidget *tablesPage();
    void setGridColour(bool editable);
    // The mail fields as they stand, with the method given.
    data::MailSettings fieldSettings() const;
    void sendTestMail(int method);
    std::array<platform::db::Dataset *, 11> openedTables() const;

    QString programFolder_;
    std::array<platform::db::DataSource *, 7> tableSources_{};
    bool unlocked_ = false;
};
