#pragma once

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The open dialog: the payroll folders of the current folder, opening one with its automatic
// backup and log-in, and restoring a payroll from its hard-disk backups.
class TOpenBoxdir : public QDialog
{
    Q_OBJECT

public:
    explicit TOpenBoxdir(QWidget *parent = nullptr);

    // Shows the birthdays window modally after a payroll is opened; set at start-up by the
    // employee screens.
    static inline std::function<void(QWidget *parent)> showBirthdays;

    QTreeWidget *StelList = nullptr; // "Naam", "Firmanaam"
    QLabel *Label1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *BitBtn3 = nullptr; // "Show backups"
    QProgressBar *Progress1 = nullptr;
    QFrame *Panel1 = nullptr;
    QTreeWidget *StelselList1 = nullptr; // "Name", "DateTime", with tick boxes
    QPushButton *BitBtn2 = nullptr;      // "&Restore and Replace"

    void StelListChange();
    void OKButtonClick();
    void CancelButtonClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void StelselList1Click();
    void BitBtn2Click();

private:
    void FormCreate();
    void ToEng();
    void setPanelShown(bool shown);
    bool openChosen(); // false when the log-in failed

    QString stelsel_;        // the chosen payroll, at most 100 characters
    bool repointed_ = false; // the opening has made the payroll folder current
};
