#pragma once

// The backup and restore wizard of the start screen: backs up ticked payroll folders to the
// program folder (nine generations) or to a drive, restores archives into the home folder, and
// mails the archive just made to support. English captions in both interface languages.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

class TBackupForm : public QDialog
{
    Q_OBJECT

public:
    // The drives DiskList offers; unset: shell::writableVolumes.
    static inline std::function<QStringList()> DriveLister;

    explicit TBackupForm(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QStackedWidget *NB = nullptr;
    QWidget *StartPage = nullptr;
    QWidget *KeusePage = nullptr;
    QWidget *StelselPage = nullptr;
    QWidget *WaarPage = nullptr;
    QWidget *BackupPage = nullptr;
    QWidget *BackupsPage = nullptr;
    QWidget *RestorePage = nullptr;
    QWidget *StuurEpos = nullptr;
    QWidget *EposBoodskap = nullptr;

    QToolButton *SpeedButton1 = nullptr; // backup tutorial
    QToolButton *SpeedButton2 = nullptr; // automatic backups tutorial
    QRadioButton *RugsteunCheck = nullptr;
    QRadioButton *HerwinCheck = nullptr;
    QLabel *Label13 = nullptr;
    QListWidget *StelselList = nullptr;
    QRadioButton *HddCheck = nullptr;
    QRadioButton *HDD2check = nullptr;
    QListWidget *DiskList = nullptr;
    QTreeWidget *BackupList = nullptr; // "Payroll", "Last Backup"
    QLineEdit *Edit1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    QPushButton *VoortButton = nullptr;
    QPushButton *TerugButton = nullptr;
    QPushButton *BitBtn3 = nullptr;

    void VoortButtonClick();
    void TerugButtonClick();
    void BitBtn3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

    void ListPayrollFolders();
    void ListDrives();
    void ListBackupArchives();
    void BackupPayrolls();
    void RestoreBackup();
    void EmailBackupToSupport();
    void UpdateWizardButtons();

    // Cancel, Escape and the close box ask first.
    void reject() override;

private:
    void buildPages();
    void showPage(QWidget *page);
    QStringList tickedPayrolls() const;
    QString chosenDrive() const; // empty for the installation directory
    QString archiveFolder() const;

    QString programFolder_;
    QString homeFolder_;
    QString lastArchive_; // this run's archive of the last ticked payroll
};
