#pragma once

// THerdrukForm, the reprints of the text statements ("Herdruk Betaalstate"): the backup copies
// of the payroll folder in a list, the chosen one in a view, and the whole copy or the part
// selected in the view sent again to LPT1 or LPT2. The list is read once, at the opening.

#include "platform/textprint/TextPrint.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class THerdrukForm : public QDialog
{
    Q_OBJECT

public:
    THerdrukForm(const QString &payrollFolder, const platform::textprint::Settings &printers,
                 QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // "Beskikbare betaalstaat geskiedenis"
    QComboBox *BSList = nullptr;    // the copies' names
    QPlainTextEdit *View = nullptr; // the chosen copy, read-only, selectable
    QPushButton *BitBtn1 = nullptr; // "Druk alle betaalstate": the whole copy
    QPushButton *BitBtn3 = nullptr; // "Druk geselekteerde betaalstate": the selection, via temp.bbs
    QPushButton *BitBtn2 = nullptr; // "Voltooi"

    void BSListChange(); // loads the chosen copy; one that cannot be read keeps the view
    void BitBtn1Click();
    void BitBtn3Click();

private:
    std::optional<QString> askPort(bool whole);
    void print(const QString &file, const QString &port);

    QString folder_;
    platform::textprint::Settings printers_;
    int shown_ = -1; // the list entry whose text the view holds
};

namespace payslips {

// "Herdruk van A5 Teksstate": the dialog over the open payroll, shown modally and freed.
void showReprints(QWidget *parent);

} // namespace payslips
