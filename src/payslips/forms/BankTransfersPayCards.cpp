// The pages "Procard" and "eWallet": the pay-card providers' payment and holder files.

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"
#include "payslips/logic/bank/EwalletPaymentFile.h"
#include "payslips/logic/bank/EwalletProFile.h"
#include "payslips/logic/bank/ProcardHolderFile.h"
#include "payslips/logic/bank/ProcardPayrollFile.h"

#include "data/logic/Unitdata.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace payslips {

using namespace bankwidgets;

namespace {

// Shown beside the three file name boxes Edit83, Edit84 and Edit86. The click handlers below pass
// those names on exactly as typed.
const QString CsvNote = QStringLiteral("The file extention must be .csv");

} // namespace

// Puts the page's widgets on ProcardSheet, so the constructor must have made that sheet with
// page() first. The members assigned here are what Button10Click and Button11Click read later.
void BankTransfersTab::buildProcard()
{
    QWidget *p = ProcardSheet;
    label(p, QStringLiteral("ProcardLabel82"), QStringLiteral("Employee bank statement description"),
          {12, 14, 250, 18});
    Edit82 = lineEdit(p, QStringLiteral("Edit82"), {268, 12, 260, 22});
    label(p, QStringLiteral("ProcardLabel83"), QStringLiteral("File name"), {12, 46, 250, 18});
    Edit83 = lineEdit(p, QStringLiteral("Edit83"), {268, 44, 260, 22});
    // Only a starting name. Both Procard buttons pass this same box, so the user has to change the
    // name between the two clicks when the payroll file and the holder file are to be named
    // differently.
    Edit83->setText(QStringLiteral("WagesJul14.csv"));
    label(p, QStringLiteral("ProcardCsvNote"), CsvNote, {540, 46, 240, 18});

    Button10 = button(p, QStringLiteral("Button10"), QStringLiteral("Create Procard Payroll File"),
                      {268, 84, 260, 26});
    Button11 = button(p, QStringLiteral("Button11"), QStringLiteral("Create Procard Holder File"),
                      {268, 116, 260, 26});
    // With the tab as context object, Qt drops the connection when the tab is destroyed, so the
    // lambda cannot run on a dead tab.
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
}

void BankTransfersTab::buildEwallet()
{
    QWidget *p = EWalletSheet;
    // The wallet holders' Pro file on the left, the payment file on the right.
    label(p, QStringLiteral("EwalletLabel6"), QStringLiteral("Pay to Cellphone"), {12, 14, 150, 18});
    ComboBox6 = named(new QComboBox(p), QStringLiteral("ComboBox6"));
    ComboBox6->setGeometry(168, 12, 70, 22);
    ComboBox6->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    // Must come after addItems(), because filling an empty combo box selects its first entry and
    // "Y" would then look like the user's choice. With index -1, currentText() is empty, and that
    // empty text is what Button12Click passes until Y or N is picked.
    ComboBox6->setCurrentIndex(-1);
    label(p, QStringLiteral("EwalletLabel85"), QStringLiteral("Pin Mailer Number"), {12, 46, 150, 18});
    Edit85 = lineEdit(p, QStringLiteral("Edit85"), {168, 44, 100, 22});
    Edit85->setText(QStringLiteral("12345"));
    label(p, QStringLiteral("EwalletLabel84"), QStringLiteral("Pro File name"), {12, 78, 150, 18});
    Edit84 = lineEdit(p, QStringLiteral("Edit84"), {168, 76, 220, 22});
    Edit84->setText(QStringLiteral("ProFile.csv"));
    label(p, QStringLiteral("EwalletProCsvNote"), CsvNote, {168, 100, 220, 18});
    Button12 =
        button(p, QStringLiteral("Button12"), QStringLiteral("eWallet Create Pro File"), {168, 126, 220, 26});

    label(p, QStringLiteral("EwalletLabel86"), QStringLiteral("Payment File name"), {420, 14, 150, 18});
    Edit86 = lineEdit(p, QStringLiteral("Edit86"), {576, 12, 220, 22});
    Edit86->setText(QStringLiteral("WagesJul14.csv"));
    label(p, QStringLiteral("EwalletPaymentCsvNote"), CsvNote, {576, 36, 220, 18});
    label(p, QStringLiteral("EwalletLabel87"), QStringLiteral("Company Reference"), {420, 62, 150, 18});
    Edit87 = lineEdit(p, QStringLiteral("Edit87"), {576, 60, 220, 22});
    Edit87->setText(QStringLiteral("Wages"));
    label(p, QStringLiteral("EwalletLabel88"), QStringLiteral("Recipient Reference"), {420, 94, 150, 18});
    Edit88 = lineEdit(p, QStringLiteral("Edit88"), {576, 92, 220, 22});
    Edit88->setText(QStringLiteral("Salary"));
    Button13 = button(p, QStringLiteral("Button13"), QStringLiteral("Payment File"), {576, 126, 220, 26});

    label(p, QStringLiteral("EwalletPinNote"),
          QStringLiteral("Pin number for cellphone = Bank Account number = card number"), {12, 170, 600, 18});

    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
}

// The records are built anew on each click and not kept in the tab. The texts are read from the
// boxes at the same moment, so edits made since the last click count.
void BankTransfersTab::Button10Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // The braces fill the writer's text parameter by position: statement description, then file
    // name. Both are strings, so swapping them would still compile.
    bank::CreateProcardPayrollFile(records, {Edit82->text(), Edit83->text()}, fileUi());
}

void BankTransfersTab::Button11Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateProcardHolderFile(records, {Edit82->text(), Edit83->text()}, fileUi());
}

void BankTransfersTab::Button12Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // Again by position, here with the file name first, then the Y/N choice, then the pin mailer
    // number. All three are plain strings, so the compiler would not notice a changed order.
    bank::CreateEwalletProFile(records, {Edit84->text(), ComboBox6->currentText(), Edit85->text()}, fileUi());
}

void BankTransfersTab::Button13Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // Hands over the clock itself, not a date: today has no call brackets here, unlike in the date
    // pickers of the Standard Bank pages. Replacing the static member therefore also changes the
    // date source this writer is given.
    bank::CreateEwalletPaymentFile(records, {Edit86->text(), Edit87->text(), Edit88->text()}, fileUi(),
                                   today);
}

} // namespace payslips
