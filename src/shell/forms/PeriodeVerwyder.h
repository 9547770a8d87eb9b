#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class ProgressBar;
}

// Deletes one pay period's posted data from the open payroll: its history and posted pay sheets,
// the ledger rows posting generated on its end date and its leave rows, each group chosen by a
// tick box. Opened from the pay sheet's period page; its texts are Afrikaans in both languages.
class TPeriodeVerwyderForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPeriodeVerwyderForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *PeriodeCombo = nullptr;
    QGroupBox *GroupBox1 = nullptr; // " Verwyder: "
    QCheckBox *TransaksiesCheck = nullptr;
    QCheckBox *GeskiedenisCheck = nullptr;
    QCheckBox *VerlofCheck = nullptr;
    platform::ui::ProgressBar *Progress = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Kanselleer"
    QPushButton *BitBtn1 = nullptr; // "Aanvaar"

    void BitBtn1Click();

private:
    void FormCreate();
};
