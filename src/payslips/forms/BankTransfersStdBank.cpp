// The pages "Std Bank - CATS / NAMPAY" (the CATS file, the master batch file of several
// payrolls and the NAMPAY SSVS file) and "Standard BankDomestic".

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"
#include "payslips/logic/bank/NampayFile.h"
#include "payslips/logic/bank/StandardBankCats.h"
#include "payslips/logic/bank/StandardBankDomestic.h"
#include "payslips/logic/bank/StandardBankMaster.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace payslips {

using namespace bankwidgets;

// Fills the CATS sheet below the two result boxes that buildCats() places at heights 12 and 44,
// which is why the rows here start near 80. The date and the four texts down to Edit21 serve the
// CATS file, the master batch and the NAMPAY file alike, as all of them read the page through
// catsPage().
void BankTransfersTab::buildStandardBank()
{
    QWidget *p = CatsSheet;
    label(p, QStringLiteral("Label1"), QStringLiteral("Action date"), {12, 82, 180, 18});
    // today() is called here, so a clock replaced before the tab is made also decides this
    // starting date.
    DateTimePicker1 = datePicker(p, QStringLiteral("DateTimePicker1"), {196, 79, 160, 24}, today());
    // The numbers line up with the row above: captions at 12, boxes at 196, then the row's height
    // and the box width. Rows are 32 apart, so 112 is followed by 144, 176 and 208.
    Edit16 = field(p, QStringLiteral("Edit16"), QStringLiteral("Batch description"), 12, 196, 112, 260,
                   QStringLiteral("January transfers"));
    Edit18 = field(p, QStringLiteral("Edit18"), QStringLiteral("Employee Statement reference"), 12, 196, 144,
                   260, QStringLiteral("Salary / Wage"));
    Edit19 = field(p, QStringLiteral("Edit19"), QStringLiteral("Company Statement Reference"), 12, 196, 176,
                   260, QString());
    Edit21 = field(p, QStringLiteral("Edit21"), QStringLiteral("File name"), 12, 196, 208, 260,
                   QStringLiteral("Cats.txt"));

    CatsButton =
        button(p, QStringLiteral("CatsButton"), QStringLiteral("Create Cats file"), {480, 78, 230, 26});
    // The three master buttons run the same code with a different MasterStep. By its caption the
    // finalise button also adds the current company, so for the last payroll it takes the place of
    // "Add Company" and does not follow it.
    MasterCreateButton = button(p, QStringLiteral("MasterCreateButton"), QStringLiteral("Create Master File"),
                                {480, 142, 230, 26});
    MasterAddButton =
        button(p, QStringLiteral("MasterAddButton"), QStringLiteral("Add Company "), {480, 174, 230, 26});
    MasterFinaliseButton = button(p, QStringLiteral("MasterFinaliseButton"),
                                  QStringLiteral("Add Company + Finalize Batch"), {480, 206, 230, 26});
    note(p, QStringLiteral("MasterNote"),
         QStringLiteral("<----------- To create one file from more than one payroll"), {724, 172, 260, 40});

    label(p, QStringLiteral("NampayNote"), QStringLiteral("# - Required for NAMPAY"), {12, 256, 260, 18});
    // The three NAMPAY boxes hold only what that file needs in addition to the common fields
    // above. Their starting texts show the expected form, and BitBtn20Click passes on whatever
    // stands in them.
    Edit91 = field(p, QStringLiteral("Edit91"), QStringLiteral("#PISP Code"), 12, 196, 284, 60,
                   QStringLiteral("XX"));
    Edit92 = field(p, QStringLiteral("Edit92"), QStringLiteral("#Registered Short Name"), 12, 196, 316, 100,
                   QStringLiteral("SHORTN"));
    Edit93 = field(p, QStringLiteral("Edit93"), QStringLiteral("#Tracking Period (01 - 14)"), 12, 196, 348,
                   60, QStringLiteral("01"));
    BitBtn20 =
        button(p, QStringLiteral("BitBtn20"), QStringLiteral("Create NAMPAY SSVS"), {480, 282, 230, 26});

    connect(CatsButton, &QPushButton::clicked, this, [this] { CatsClick(); });
    connect(MasterCreateButton, &QPushButton::clicked, this, [this] { MasterCreateClick(); });
    connect(MasterAddButton, &QPushButton::clicked, this, [this] { MasterAddClick(); });
    connect(MasterFinaliseButton, &QPushButton::clicked, this, [this] { MasterFinaliseClick(); });
    connect(BitBtn20, &QPushButton::clicked, this, [this] { BitBtn20Click(); });
}

// This page has its own date, descriptions and file name and shares no input with the CATS page,
// so a text changed there does not show up here. The left column holds the batch texts, and the
// right one, from 480 on, the codes that only this format takes.
void BankTransfersTab::buildDomestic()
{
    QWidget *p = DomesticSheet;
    label(p, QStringLiteral("Label10"), QStringLiteral("Action date"), {12, 16, 196, 18});
    // The screen sets the other pages' dates when it shows; this one starts at today once.
    DateTimePicker10 = datePicker(p, QStringLiteral("DateTimePicker10"), {212, 13, 160, 24}, today());
    Edit68 = field(p, QStringLiteral("Edit68"), QStringLiteral("Batch description"), 12, 212, 46, 240,
                   QStringLiteral("January transfers"));
    Edit69 = field(p, QStringLiteral("Edit69"), QStringLiteral("Employee Statement reference"), 12, 212, 78,
                   240, QStringLiteral("Salary / Wage"));
    Edit70 = field(p, QStringLiteral("Edit70"), QStringLiteral("Company Statement Reference"), 12, 212, 110,
                   240, QString());
    Edit71 = field(p, QStringLiteral("Edit71"), QStringLiteral("File name"), 12, 212, 142, 240,
                   QStringLiteral("Domestic.txt"));
    DomesticButton = button(p, QStringLiteral("DomesticButton"), QStringLiteral("Create Domestic file"),
                            {212, 190, 240, 26});

    // The starting text has the four characters the note beside it asks for. DomesticClick neither
    // trims nor pads the box.
    Edit74 = field(p, QStringLiteral("Edit74"), QStringLiteral("Company Code"), 480, 612, 14, 80,
                   QStringLiteral("ABCD"));
    label(p, QStringLiteral("Edit74Note"), QStringLiteral("Only 4 characters - compalsary"),
          {700, 16, 260, 18});
    Edit75 = field(p, QStringLiteral("Edit75"), QStringLiteral("Entry Class"), 480, 612, 46, 80,
                   QStringLiteral("01"));
    label(p, QStringLiteral("Edit75Note"), QStringLiteral("Only 2 digits - compalsary"), {700, 48, 260, 18});
    Edit76 = field(p, QStringLiteral("Edit76"), QStringLiteral("Batch number"), 480, 612, 78, 80,
                   QStringLiteral("01"));
    label(p, QStringLiteral("ComboBox1Label"), QStringLiteral("TEST / LIVE"), {480, 112, 128, 18});
    // The entries are more than captions: DomesticClick passes currentText(), so renaming one
    // changes the value given to the writer.
    ComboBox1 = choice(p, QStringLiteral("ComboBox1"), {QStringLiteral("TEST"), QStringLiteral("LIVE")},
                       false, {612, 110, 80, 22});
    Edit77 = field(p, QStringLiteral("Edit77"), QStringLiteral("Payment method"), 480, 612, 142, 80,
                   QStringLiteral("1"));
    label(p, QStringLiteral("ComboBox5Label"), QStringLiteral("RTGS indicator"), {480, 176, 128, 18});
    // The first entry is a single space, not an empty text, and is passed on as that one
    // character. Replacing it with an empty entry would change what the writer receives.
    ComboBox5 = choice(p, QStringLiteral("ComboBox5"), {QStringLiteral(" "), QStringLiteral("Y")}, true,
                       {612, 174, 80, 22});
    label(p, QStringLiteral("ComboBox5Note"), QStringLiteral("Y or Space"), {700, 176, 260, 18});
    Edit78 = field(p, QStringLiteral("Edit78"), QStringLiteral("Account Type"), 480, 612, 206, 80,
                   QStringLiteral("1"));

    connect(DomesticButton, &QPushButton::clicked, this, [this] { DomesticClick(); });
}

namespace {

// Collects the inputs common to the CATS, master batch and NAMPAY writers. The values go in by
// position as action date, batch description, employee reference, company reference and file name;
// the last four are all strings, so they must stay in the order of the struct's members. The
// widgets must exist already, since the pointers are null until buildStandardBank() has run.
bank::CatsPageTexts catsPage(const BankTransfersTab &tab)
{
    return {tab.DateTimePicker1->date(), tab.Edit16->text(), tab.Edit18->text(), tab.Edit19->text(),
            tab.Edit21->text()};
}

// Common body of the three master buttons. It is a free function, so it reaches the tab through
// its public widgets and fileUi().
void runMaster(BankTransfersTab &tab, bank::MasterStep step)
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // The MasterBatch object lives for this one call only. Whatever has to carry over from Create
    // through Add to Finalise therefore cannot be kept in its members. The records and page texts
    // are also taken afresh for each step, so they may differ from one payroll to the next.
    bank::MasterBatch(platform::core::homeFolder()).run(step, records, catsPage(tab), tab.fileUi());
}

} // namespace

void BankTransfersTab::CatsClick()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateCatsFile(records, catsPage(*this), fileUi());
}

void BankTransfersTab::MasterCreateClick()
{
    runMaster(*this, bank::MasterStep::Create);
}

void BankTransfersTab::MasterAddClick()
{
    runMaster(*this, bank::MasterStep::Add);
}

void BankTransfersTab::MasterFinaliseClick()
{
    runMaster(*this, bank::MasterStep::Finalise);
}

// The NAMPAY file takes the whole CATS page and then its own three texts, in the order code, short
// name, tracking period. It thus also gets its file name from Edit21, which starts as "Cats.txt"
// and has to be retyped if the NAMPAY file should be called something else.
void BankTransfersTab::BitBtn20Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateNampayFile(records, {catsPage(*this), Edit91->text(), Edit92->text(), Edit93->text()},
                           fileUi());
}

void BankTransfersTab::DomesticClick()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // Eleven of these twelve values are strings, so naming the members guards against mixing them
    // up. The names must follow the order of declaration in the struct, or the code does not
    // compile; a member left out would compile and simply keep its default value.
    const bank::DomesticPageTexts page{
        .actionDate = DateTimePicker10->date(),
        .batchDescription = Edit68->text(),
        .employeeReference = Edit69->text(),
        .companyReference = Edit70->text(),
        .fileName = Edit71->text(),
        .companyCode = Edit74->text(),
        .entryClass = Edit75->text(),
        .batchNumber = Edit76->text(),
        .testLive = ComboBox1->currentText(),
        .paymentMethod = Edit77->text(),
        .rtgs = ComboBox5->currentText(),
        .accountType = Edit78->text(),
    };
    bank::CreateDomesticFile(records, page, fileUi());
}

} // namespace payslips
