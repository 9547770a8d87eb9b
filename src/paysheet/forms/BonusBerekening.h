#pragma once

// "Bonus Berekening": the annual bonus of the pay sheet (paysheet::computeAnnualBonus) from the
// ranges and accounts chosen in its lists. Afrikaans in both languages.
//
//   paysheet::showBonusBerekening(payScreen); // created, shown modally, destroyed

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TBonusBerekeningForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBonusBerekeningForm(QWidget *parent = nullptr);

    void BerekenClick(); // "Bereken", errors shown
    void VoltooiClick(); // "Voltooi"

    QComboBox *BeginPeriode = nullptr, *EindPeriode = nullptr;
    QComboBox *BeginWerknemer = nullptr, *EindWerknemer = nullptr;
    QComboBox *BeginWerkspan = nullptr, *EindWerkspan = nullptr;
    QComboBox *VanRekening = nullptr, *NaRekening = nullptr;
    QLineEdit *Tarief = nullptr;
    QPushButton *Bereken = nullptr, *Voltooi = nullptr;

private:
    void fillLists();
};

namespace paysheet {
void showBonusBerekening(QWidget *parent);
}
