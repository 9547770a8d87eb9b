// The pages "Nedbank CSV", "PayAccSys", "Bank Windhoek" and "Smart Card" (its wallet setup and
// its export file).

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"
#include "payslips/logic/bank/NedbankPayAccSysWindhoek.h"
#include "payslips/logic/bank/SmartCardFiles.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace payslips {

using namespace bankwidgets;
using platform::ui::DbEdit;
using platform::ui::lang;
using platform::ui::NavButton;

namespace {

// Captions run from 12 with a width of 268 - 12 - 4 = 252, which leaves 4 pixels before the boxes
// at 268.
constexpr int LabelX = 12;
constexpr int BoxX = 268;

// Turns a row index into a pixel position: row(0) is 12 and row(6) is 204. A box 22 high leaves 10
// pixels to the next row.
int row(int i)
{
    return 12 + i * 32;
}

// A caption and its box in one row.
QLineEdit *field(QWidget *page, const QString &name, const QString &caption, int i, int width,
                 const QString &text)
{
    // The caption's object name is made from the box's: Edit79 gets Edit79Label. This overload
    // takes a row index where the shared field helper takes x and y, so the arguments decide which
    // one is called.
    label(page, name + QStringLiteral("Label"), caption, {LabelX, row(i) + 2, BoxX - LabelX - 4, 18});
    QLineEdit *edit = lineEdit(page, name, {BoxX, row(i), width, 22});
    edit->setText(text);
    return edit;
}

// The picker is 24 high and the text boxes 22, so it starts one pixel higher to stay centred in
// its row: in row 2 it runs from 75 to 99, a text box from 76 to 98.
platform::ui::DateEdit *datePicker(QWidget *page, const QString &name, const QString &caption, int i,
                                   const QDate &day)
{
    label(page, name + QStringLiteral("Label"), caption, {LabelX, row(i) + 2, BoxX - LabelX - 4, 18});
    auto *picker = named(new platform::ui::DateEdit(page), name);
    picker->setGeometry(BoxX, row(i) - 1, 160, 24);
    picker->setDate(day);
    return picker;
}

// Follows the current record of its source but takes no typing; for fields that only tell the user
// which employee is shown.
DbEdit *shownField(QWidget *parent, const QString &name, platform::db::DataSource *source,
                   const QString &field, const QRect &rect)
{
    auto *e = named(new DbEdit(parent), name);
    e->setDataSource(source);
    e->setDataField(field);
    e->setGeometry(rect);
    e->setReadOnly(true);
    readOnlyBox(e);
    return e;
}

// The tab's questions and messages, with the result boxes of one page.
class PageBoxesUi final : public bank::BankFileUi
{
public:
    // Wraps the tab's own user interface for one call. It owns neither that object nor the boxes,
    // so all of them must outlive it.
    PageBoxesUi(bank::BankFileUi &ui, QLineEdit *count, QLineEdit *amount)
        : ui_(ui), count_(count), amount_(amount)
    {
    }

    // Questions and messages pass straight through, so they behave as on the other bank pages;
    // only the result boxes are handled here.
    bool askYesNo(const QString &question) override { return ui_.askYesNo(question); }
    void message(bank::BankMessage kind, const QString &text) override { ui_.message(kind, text); }
    // Both values arrive as finished text and are shown unchanged, the amount in cents.
    void setResultBoxes(const QString &count, const QString &amountInCents) override
    {
        count_->setText(count);
        amount_->setText(amountInCents);
    }

private:
    bank::BankFileUi &ui_;
    QLineEdit *count_;
    QLineEdit *amount_;
};

} // namespace

// Builds four pages in one go. The pointer p is moved to the next page at the start of each
// section, and controls made before that line would land on the previous page.
void BankTransfersTab::buildNedbankSmartCard()
{
    // "Nedbank CSV".
    QWidget *p = NedbankSheet;
    Edit79 = field(p, QStringLiteral("Edit79"), QStringLiteral("File name"), 0, 260,
                   QStringLiteral("Nedbank.csv"));
    Edit80 = field(p, QStringLiteral("Edit80"), QStringLiteral("Company bank statement description"), 1, 260,
                   QString());
    Edit81 = field(p, QStringLiteral("Edit81"), QStringLiteral("Employee bank statement description"), 2, 260,
                   QStringLiteral("Salary"));
    // Placed 8 pixels below the normal position of row 3, to set the button apart from the boxes
    // above it.
    BitBtn28 = button(p, QStringLiteral("BitBtn28"), QStringLiteral("Create Nedbank CSV file"),
                      {BoxX, row(3) + 8, 260, 26});
    connect(BitBtn28, &QPushButton::clicked, this, [this] { BitBtn28Click(); });

    // "PayAccSys".
    p = PayAccSysSheet;
    // The date is taken when the page is built and does not move on by itself while the program
    // stays open.
    DateTimePicker7 =
        datePicker(p, QStringLiteral("DateTimePicker7"), QStringLiteral("Action date"), 0, today());
    Edit50 = field(p, QStringLiteral("Edit50"), QStringLiteral("Batch description"), 1, 260,
                   QStringLiteral("January transfers"));
    Edit61 = field(p, QStringLiteral("Edit61"), QStringLiteral("Employee Statement reference"), 2, 260,
                   QStringLiteral("Salary / Wage"));
    Edit62 =
        field(p, QStringLiteral("Edit62"), QStringLiteral("Company Statement Reference"), 3, 260, QString());
    Edit63 = field(p, QStringLiteral("Edit63"), QStringLiteral("File name"), 4, 260,
                   QStringLiteral("PayAccSys.csv"));
    // From here the rows are shifted 12 pixels down, which separates the employee's fields from
    // the batch settings above.
    label(p, QStringLiteral("PayAccSysEmployeeLabel"),
          lang(QStringLiteral("Employee"), QStringLiteral("Werknemer")),
          {LabelX, row(5) + 14, BoxX - LabelX - 4, 18});
    PayAccSysNommerEdit = shownField(p, QStringLiteral("DBEditPayAccSysNommer"), paySheet_,
                                     QStringLiteral("Nommer"), {BoxX, row(5) + 12, 70, 22});
    PayAccSysNaamEdit = shownField(p, QStringLiteral("DBEditPayAccSysNaam"), paySheet_,
                                   QStringLiteral("Naam"), {BoxX + 78, row(5) + 12, 262, 22});
    label(p, QStringLiteral("PayAccSysVerw20Label"), QStringLiteral("Zimbabwe reference account"),
          {LabelX, row(6) + 14, BoxX - LabelX - 4, 18});
    // Tied to the employee and open for typing, unlike the number and name above it. It is the
    // same Verw20 field as on the banking details page.
    PayAccSysVerw20Edit = named(new DbEdit(p), QStringLiteral("DBEditPayAccSysVerw20"));
    PayAccSysVerw20Edit->setDataSource(employee_);
    PayAccSysVerw20Edit->setDataField(QStringLiteral("Verw20"));
    PayAccSysVerw20Edit->setGeometry(BoxX, row(6) + 12, 260, 22);
    note(p, QStringLiteral("PayAccSysVerw20Note"),
         QStringLiteral("Keep the field 'Zimbabwe Reference' empty unless required by the PayAcc system."),
         {BoxX + 276, row(6) + 6, 400, 36});

    BitBtn17 = button(p, QStringLiteral("BitBtn17"), QStringLiteral("Create PayAccSys File"),
                      {BoxX + 300, row(0), 230, 26});
    label(p, QStringLiteral("Edit64Label"), QStringLiteral("Number of transactions"),
          {BoxX + 300, row(1) + 8, 180, 18});
    Edit64 = lineEdit(p, QStringLiteral("Edit64"), {BoxX + 484, row(1) + 6, 120, 22});
    label(p, QStringLiteral("Edit65Label"), QStringLiteral("Amount in cent"),
          {BoxX + 300, row(2) + 8, 180, 18});
    Edit65 = lineEdit(p, QStringLiteral("Edit65"), {BoxX + 484, row(2) + 6, 160, 22});
    // These boxes are output only: BitBtn17Click hands them to PageBoxesUi, which fills them when
    // the writer reports its count and amount.
    for (QLineEdit *box : {Edit64, Edit65})
        readOnlyBox(box);
    connect(BitBtn17, &QPushButton::clicked, this, [this] { BitBtn17Click(); });

    // "Bank Windhoek".
    p = WindhoekSheet;
    // The caption takes row 0, so the boxes of this page start at row 1.
    label(p, QStringLiteral("WindhoekCaption"),
          QStringLiteral("Bureau Version 3 - Can be uploaded with EPac"), {LabelX, row(0) + 2, 500, 18});
    Edit66 = field(p, QStringLiteral("Edit66"), QStringLiteral("User Code"), 1, 80, QStringLiteral("7000"));
    DateTimePicker8 =
        datePicker(p, QStringLiteral("DateTimePicker8"), QStringLiteral("Creation Date"), 2, today());
    DateTimePicker9 =
        datePicker(p, QStringLiteral("DateTimePicker9"), QStringLiteral("Payment Date"), 3, today());
    Edit67 = field(p, QStringLiteral("Edit67"), QStringLiteral("Reference on Worker Statement"), 4, 260,
                   QString());
    Edit90 =
        field(p, QStringLiteral("Edit90"), QStringLiteral("Filename : eg SalaryAug2019"), 5, 260, QString());
    BitBtn18 = button(p, QStringLiteral("BitBtn18"), QStringLiteral("Create EPAC import file"),
                      {BoxX, row(6) + 8, 260, 26});
    connect(BitBtn18, &QPushButton::clicked, this, [this] { BitBtn18Click(); });

    // "Smart Card".
    SmartCardPages = named(new QTabWidget(SmartCardSheet), QStringLiteral("SmartCardPages"));
    SmartCardPages->setGeometry(8, 8, 720, 430);
    // Made without a parent; addTab hands the sheet to the tab widget, which then owns it. The
    // export sheet goes the same way.
    WalletSetupSheet = named(new QWidget, QStringLiteral("WalletSetupSheet"));
    SmartCardPages->addTab(WalletSetupSheet, QStringLiteral("Wallet setup"));
    SmartCardExportSheet = named(new QWidget, QStringLiteral("SmartCardExportSheet"));
    SmartCardPages->addTab(SmartCardExportSheet, QStringLiteral("Export"));

    // From here p is an inner page of SmartCardPages and no longer a page of the bank tab.
    p = WalletSetupSheet;
    constexpr int WalletX = 150;
    label(p, QStringLiteral("WalletEmployeeLabel"),
          lang(QStringLiteral("Employee"), QStringLiteral("Werknemer")),
          {LabelX, 14, WalletX - LabelX - 4, 18});
    // The number comes from the pay sheet but the two names from the employee record, so this row
    // shows both sources side by side.
    WalletNommerEdit = shownField(p, QStringLiteral("DBEditWalletNommer"), paySheet_,
                                  QStringLiteral("Nommer"), {WalletX, 12, 60, 22});
    WalletVoornameEdit = shownField(p, QStringLiteral("DBEditWalletVoorname"), employee_,
                                    QStringLiteral("Volle voorname"), {WalletX + 66, 12, 220, 22});
    WalletHandelsnaamEdit = shownField(p, QStringLiteral("DBEditWalletHandelsnaam"), employee_,
                                       QStringLiteral("Handelsnaam"), {WalletX + 292, 12, 180, 22});
    WalletNavigator = named(new platform::ui::DbNavigator(p), QStringLiteral("DBNavigatorWallet"));
    // Moves the pay sheet and not the employee, as on the banking details page.
    WalletNavigator->setDataSource(paySheet_);
    WalletNavigator->setVisibleButtons({NavButton::Prior, NavButton::Next});
    WalletNavigator->setGeometry(WalletX + 480, 11, 52, 24);
    WalletNavigator->setHints({lang(QStringLiteral("Previous employee"), QStringLiteral("Vorige werknemer")),
                               lang(QStringLiteral("Next employee"), QStringLiteral("Volgende werknemer"))});
    // The empty first entry lets the user set a deduction back to no wallet.
    const QStringList choices = QStringList{QString()} + bank::walletNames();
    // Captions count from 1 and the fields from Verw11: i = 0 gives Deduction 1, Verw11 and y 48,
    // i = 1 gives Deduction 2, Verw12 and y 78. DeductionLines must stay below ten, because i = 9
    // would reach Verw20, which other bank pages use for a reference. WalletBoxes needs a place
    // for every line.
    for (int i = 0; i < bank::DeductionLines; ++i) {
        const int y = 48 + i * 30;
        label(p, QStringLiteral("WalletLabel%1").arg(i + 1), QStringLiteral("Deduction %1").arg(i + 1),
              {LabelX, y + 3, WalletX - LabelX - 4, 18});
        auto *box = named(new platform::ui::DbComboBox(p), QStringLiteral("DBComboBoxWallet%1").arg(i + 1));
        box->addItems(choices);
        box->setDataSource(employee_);
        box->setDataField(QStringLiteral("Verw%1").arg(11 + i));
        box->setGeometry(WalletX, y, 220, 24);
        WalletBoxes[size_t(i)] = box;
    }
    // Stands to the right of the wallet boxes: they end at 150 + 220 = 370 and the button starts
    // at 410.
    BitBtn26 =
        button(p, QStringLiteral("BitBtn26"), QStringLiteral("Transfer current setup to all employees"),
               {WalletX + 260, 48, 290, 26});
    connect(BitBtn26, &QPushButton::clicked, this, [this] { BitBtn26Click(); });

    p = SmartCardExportSheet;
    label(p, QStringLiteral("Edit17Label"), QStringLiteral("Filename"), {LabelX, 14, 130, 18});
    // The name is entered without an extension, which has its own box below.
    Edit17 = lineEdit(p, QStringLiteral("Edit17"), {150, 12, 220, 22});
    Edit17->setText(QStringLiteral("SmartCard"));
    label(p, QStringLiteral("SmartCardExtensionLabel"), QStringLiteral("File extension"),
          {LabelX, 46, 130, 18});
    // For display only: it is locked, and BitBtn27Click does not pass its text on.
    SmartCardExtensionEdit = lineEdit(p, QStringLiteral("SmartCardExtensionEdit"), {150, 44, 60, 22});
    SmartCardExtensionEdit->setText(QStringLiteral("csv"));
    readOnlyBox(SmartCardExtensionEdit);
    BitBtn27 = button(p, QStringLiteral("BitBtn27"), QStringLiteral("Create Smart Card export file"),
                      {150, 84, 260, 26});
    connect(BitBtn27, &QPushButton::clicked, this, [this] { BitBtn27Click(); });
}

// The texts are matched by position: file name, company description, employee description. All
// three are strings, so a swapped pair would still compile.
void BankTransfersTab::BitBtn28Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateNedbankFile(records, {Edit79->text(), Edit80->text(), Edit81->text()}, fileUi());
}

void BankTransfersTab::BitBtn17Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // Lives until the writer returns, which is as long as the writer needs it. Edit64 takes the
    // count and Edit65 the amount; this handler does not clear them first, so earlier results stay
    // until new ones are reported.
    PageBoxesUi ui(fileUi(), Edit64, Edit65);
    bank::CreatePayAccSysFile(records, {Edit50->text(), Edit61->text(), Edit62->text(), Edit63->text()}, ui);
}

// The creation date comes before the payment date. Both have the same type, so the compiler would
// not notice an exchange.
void BankTransfersTab::BitBtn18Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateWindhoekFile(
        records,
        {Edit66->text(), DateTimePicker8->date(), DateTimePicker9->date(), Edit67->text(), Edit90->text()},
        fileUi());
}

// Asks first because the transfer touches every employee and not just the one shown.
void BankTransfersTab::BitBtn26Click()
{
    using platform::ui::Answer;
    const platform::ui::Message question{
        .kind = platform::ui::MessageKind::Warning,
        .text = QStringLiteral("Transfer the current wallet setup to all employees?"),
        .buttons = platform::ui::Buttons::YesNo};
    // Any answer but Yes leaves the records untouched.
    if (platform::ui::ask(question) != Answer::Yes)
        return;
    // The lambda captures nothing: the setup comes from the records of the data module and not
    // from the wallet boxes, so a choice counts only once it has reached the employee record.
    platform::ui::handleErrors([] {
        bank::PaySheetRecords records = bank::bankRecords(*Formdata);
        bank::transferWalletSetup(records);
    });
}

// Only the name goes to the writer; the page has no result boxes, so the tab's own fileUi is used
// directly.
void BankTransfersTab::BitBtn27Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateSmartCardFile(records, Edit17->text(), fileUi());
}

} // namespace payslips
