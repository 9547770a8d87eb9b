#pragma once

// The add-employee wizard: enrols one employee, or a list of them, with one set of choices
// (work group, registrations, position, hours, tariff, payment, language, leave increment and
// date in service). English captions in both interface languages. Opened by the employee master
// form, which it shows again when it closes.

#include "employees/logic/Enrolment.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace platform::ui {
class ProgressBar;
}

class TByvoegWizForm : public QDialog
{
    Q_OBJECT

public:
    // Needs the data module of the open payroll: fills the lists from WSPAN and POSNAAM.
    explicit TByvoegWizForm(QWidget *parent = nullptr);

    QStackedWidget *Pages = nullptr;
    QWidget *Hoeveel = nullptr;
    QWidget *Werkspan = nullptr;
    QWidget *Geregistreer = nullptr;
    QWidget *Pos = nullptr;
    QWidget *Name = nullptr;
    QWidget *EnkelNaam = nullptr;

    QGroupBox *HoevCheck = nullptr; // " Number of employees "
    QRadioButton *HoevSingle = nullptr;
    QRadioButton *HoevMany = nullptr;

    QListWidget *WerkspanList = nullptr;

    // The four registrations: the first button of each is "Registered".
    QGroupBox *LBS = nullptr, *WVF = nullptr, *Vakbond = nullptr, *SkillsDev = nullptr;
    QRadioButton *LBSRegistered = nullptr, *WVFRegistered = nullptr, *VakbondRegistered = nullptr,
                 *SkillsDevRegistered = nullptr;

    QListWidget *PosList = nullptr;
    QLineEdit *HoevEdit = nullptr;
    QLineEdit *TariefEdit = nullptr;
    QLineEdit *VerlofEdit = nullptr;
    QComboBox *BetaalCombo = nullptr;
    QComboBox *TaalCombo = nullptr;
    QDateEdit *IndiensPicker = nullptr;

    QLineEdit *NaamEdit = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *RemoteBtn = nullptr;
    QTreeWidget *NaamList = nullptr; // "No", "Name"

    QLineEdit *NommerEdit = nullptr;
    QLineEdit *EnkelNaamEdit = nullptr;

    platform::ui::ProgressBar *ProgressBar1 = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *NextBtn = nullptr;

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
    void PosListClick();
    void AddBtnClick();
    void RemoteBtnClick();

    // Writes the name list, or the single employee, and closes the wizard.
    void AddName();
    void AddEnkelNaam();

    // Closing by any means shows the employee master form again.
    void done(int result) override;

private:
    void buildPages();
    void fillLists();
    bool checkPosPage();
    bool checkEnkelNaamPage(std::optional<int> &number);
    employees::EnrolmentChoices choices() const;
    // Runs the writing with the master form's messages switched off, and closes.
    void write(const std::function<void()> &work);
    void updateButtons();

    QStringList duties_; // the duties of the position when it was picked
};
