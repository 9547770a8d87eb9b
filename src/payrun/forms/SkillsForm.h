#pragma once

// The skills-levy settings of the payroll ("Vaardigheidsontwikkeling Heffing"): which earning
// lines 1 to 10 make the levy base and the percentage, kept in skills.ini beside the pay-line
// table. Only REK0 to REK9 and PERSENTASIE are written, and only by "Gaan Voort"; "Kanselleer"
// and the close box leave the file as it was.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TSkillsForm : public QDialog
{
    Q_OBJECT

public:
    // Reads the pay lines and the settings of the open payroll.
    explicit TSkillsForm(QWidget *parent = nullptr);

    QTreeWidget *RekList = nullptr; // "Rekening": item i for REK i
    QLabel *Label1 = nullptr;       // "Persentasie:"
    QLineEdit *PersentasieEdit = nullptr;
    QLabel *Label2 = nullptr;       // "Merk alle rekeninge wat van toepassing is:"
    QPushButton *BitBtn1 = nullptr; // "Gaan Voort"
    QPushButton *BitBtn2 = nullptr; // "Kanselleer"

    // Saves the ticks and the percentage, moves PERIODES to the company's current period, closes.
    void BitBtn1Click();

private:
    void LoadSkillsSettings();
    void SaveSkillsSettings();

    QString path_;
};

namespace payrun {

// "Vaardigheidsheffing": the window created, shown modally and freed.
void showSkillsForm(QWidget *parent);

} // namespace payrun
