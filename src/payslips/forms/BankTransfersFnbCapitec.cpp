// The pages "Capitec Bank" (the Capitec ACB file) and "FNB" (the PACS, Enterprise and ACB files).

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"
#include "payslips/logic/bank/CapitecFile.h"
#include "payslips/logic/bank/FnbFiles.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace payslips {

using namespace bankwidgets;

// Lays out the page with starting texts that the user may overwrite. Nothing is checked or stored
// here; SpeedButton55Click reads the boxes when the button is pressed.
void BankTransfersTab::buildCapitec()
{
    QWidget *p = CapitecSheet;
    constexpr int boxX = 236;
    // The screen's own period pickers carry the names DateTimePicker4 and 5 too and are the ones
    // it sets when it shows: these start at today once.
    label(p, QStringLiteral("DateTimePicker4Label"), QStringLiteral("File send date :"), {12, 14, 220, 18});
    DateTimePicker4 = datePicker(p, QStringLiteral("DateTimePicker4"), {boxX, 11, 160, 24}, today());
    label(p, QStringLiteral("DateTimePicker5Label"), QStringLiteral("Action date :"), {12, 46, 220, 18});
    DateTimePicker5 = datePicker(p, QStringLiteral("DateTimePicker5"), {boxX, 43, 160, 24}, today());
    // The click handler only reads this box, so the user raises the number for the next file.
    Edit45 = field(p, QStringLiteral("Edit45"), QStringLiteral("File cycle number :"), boxX, 76, 80,
                   QStringLiteral("1"));
    // The note starts 8 pixels after the box: 236 + 80 + 8 = 324. Move it along when boxX or the
    // width changes.
    note(p, QStringLiteral("Edit45Note"),
         QStringLiteral("Ascending, file submission sequential cycle number starting with 1"),
         {324, 78, 460, 18});
    Edit46 = field(p, QStringLiteral("Edit46"), QStringLiteral("Description worker statement :"), boxX, 108,
                   260, QStringLiteral("SALARY"));
    // An ordinary starting text, passed on as it stands unless the user replaces it.
    Edit48 = field(p, QStringLiteral("Edit48"), QStringLiteral("Employer Reference :"), boxX, 140, 260,
                   QStringLiteral("MAY SALARIES"));
    Edit49 = field(p, QStringLiteral("Edit49"), QStringLiteral("File name :"), boxX, 172, 260,
                   QStringLiteral("Capitec.txt"));
    SpeedButton55 = button(p, QStringLiteral("SpeedButton55"), QStringLiteral("Create Capitec Import file"),
                           {boxX, 212, 260, 26});

    connect(SpeedButton55, &QPushButton::clicked, this, [this] { SpeedButton55Click(); });
}

// One set of boxes serves all three file layouts; the buttons differ only in the layout they hand
// to runFnb, so a change to a box affects each of them.
void BankTransfersTab::buildFnb()
{
    QWidget *p = FnbSheet;
    constexpr int boxX = 256;
    Edit55 = field(p, QStringLiteral("Edit55"), QStringLiteral("Clients User Code (4 characters): "), boxX,
                   12, 80, QString());
    // The format hint is given as the box's text, and runFnb hands the text on without checking
    // it, here and for the two action dates.
    Edit56 = field(p, QStringLiteral("Edit56"), QStringLiteral("Creation date (yymmdd) :"), boxX, 44, 80,
                   QStringLiteral("yymmdd"));
    Edit59 = field(p, QStringLiteral("Edit59"), QStringLiteral("First action date (yymmdd) :"), boxX, 76, 80,
                   QStringLiteral("yymmdd"));
    Edit57 = field(p, QStringLiteral("Edit57"), QStringLiteral("Last action date (yymmdd) :"), boxX, 108, 80,
                   QStringLiteral("yymmdd"));
    // Stays text all the way to the writer, because the leading zeros count and TEST is allowed as
    // well as a number.
    Edit58 = field(p, QStringLiteral("Edit58"), QStringLiteral("Generation nr (0001 to 9999 or TEST) :"),
                   boxX, 140, 80, QStringLiteral("0001"));

    // Two caption lines share one box: they sit at 164 and 182 around the box at 172, which is why
    // this row is put together by hand instead of with field.
    label(p, QStringLiteral("Edit60Label"), QStringLiteral("AccountType /"), {12, 164, 240, 18});
    label(p, QStringLiteral("Edit60Label2"), QStringLiteral("Entry class :"), {12, 182, 240, 18});
    Edit60 = lineEdit(p, QStringLiteral("Edit60"), {boxX, 172, 80, 22});
    Edit60->setText(QStringLiteral("1"));
    label(p, QStringLiteral("Edit60Note"), QStringLiteral("Only 2 characters for Enterprise, ie : 21"),
          {344, 164, 300, 18});
    label(p, QStringLiteral("Edit60Note2"), QStringLiteral("Only 1 Character for ACB Layout"),
          {344, 182, 300, 18});

    label(p, QStringLiteral("ComboBox4Label"), QStringLiteral("Type of service :"), {12, 214, 240, 18});
    ComboBox4 = named(new QComboBox(p), QStringLiteral("ComboBox4"));
    // Each entry is padded with blanks to ten characters, for example SAMEDAY with three and
    // REAL_TIME with one. The padded text itself goes to the writer, so trimming or translating an
    // entry changes the data and not just the display.
    ComboBox4->addItems({QStringLiteral("SAMEDAY   "), QStringLiteral("ONE_DAY   "),
                         QStringLiteral("TWO_DAY   "), QStringLiteral("FIVE_DAY  "),
                         QStringLiteral("REAL_TIME "), QStringLiteral("CORP_SSV  ")});
    // Qt selects the first item when an empty combo box is filled, so this has to come after
    // addItems; otherwise SAMEDAY would look chosen without the user having picked it.
    ComboBox4->setCurrentIndex(-1);
    ComboBox4->setGeometry(boxX, 212, 140, 22);

    Edit52 = field(p, QStringLiteral("Edit52"), QStringLiteral("Own Reference :"), boxX, 244, 260, QString());
    Edit53 = field(p, QStringLiteral("Edit53"), QStringLiteral("Recipient Reference :"), boxX, 276, 260,
                   QString());
    Edit54 = field(p, QStringLiteral("Edit54"), QStringLiteral("File name :"), boxX, 308, 260,
                   QStringLiteral("FNB_salaries.txt"));

    label(p, QStringLiteral("FnbNote"),
          QStringLiteral("The file can be imported from : Online Banking or CAMS or PACS"),
          {560, 14, 430, 18});
    FnbPacsButton =
        button(p, QStringLiteral("FnbPacsButton"),
               QStringLiteral("Create FNB offline capture Import file  in PACS"), {560, 42, 400, 26});
    FnbEnterpriseButton =
        button(p, QStringLiteral("FnbEnterpriseButton"),
               QStringLiteral("Create FNB offline capture Import file - Enterprise"), {560, 74, 400, 26});
    FnbAcbButton = button(p, QStringLiteral("FnbAcbButton"),
                          QStringLiteral("ACB File - Online Banking Enterprise"), {560, 106, 400, 26});

    connect(FnbPacsButton, &QPushButton::clicked, this, [this] { FnbPacsClick(); });
    connect(FnbEnterpriseButton, &QPushButton::clicked, this, [this] { FnbEnterpriseClick(); });
    connect(FnbAcbButton, &QPushButton::clicked, this, [this] { FnbAcbClick(); });
}

// Takes a snapshot of the page at the click. The send date comes from the picker but the time from
// timeOfDay(), so the two need not describe the same moment: with the picker on tomorrow,
// tomorrow's date goes out with the time taken now.
void BankTransfersTab::SpeedButton55Click()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // The named members must stay in the order in which the struct declares them, or the code does
    // not compile.
    const bank::CapitecPageTexts page{
        .sendDate = DateTimePicker4->date(),
        .sendTime = timeOfDay(),
        .actionDate = DateTimePicker5->date(),
        .cycle = Edit45->text(),
        .description = Edit46->text(),
        .employerReference = Edit48->text(),
        .fileName = Edit49->text(),
    };
    bank::CreateCapitecFile(records, page, fileUi());
}

namespace {

// The common path of the three buttons. As a free function it reaches the tab's boxes and fileUi
// through their public access.
void runFnb(BankTransfersTab &tab, bank::FnbLayout layout)
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    // The box numbers do not follow the dates: Edit59 is the first action date and Edit57 the
    // last. With no service chosen the index is -1 and an empty text is passed; a chosen one keeps
    // its padding blanks.
    const bank::FnbPageTexts page{
        .userCode = tab.Edit55->text(),
        .creationDate = tab.Edit56->text(),
        .firstActionDate = tab.Edit59->text(),
        .lastActionDate = tab.Edit57->text(),
        .generation = tab.Edit58->text(),
        .entryClass = tab.Edit60->text(),
        .service = tab.ComboBox4->currentIndex() < 0 ? QString() : tab.ComboBox4->currentText(),
        .ownReference = tab.Edit52->text(),
        .recipientReference = tab.Edit53->text(),
        .fileName = tab.Edit54->text(),
    };
    bank::CreateFnbFile(records, layout, page, tab.fileUi());
}

} // namespace

// The page's notes on the length of the Edit60 entry speak of the other two layouts, not of this
// one.
void BankTransfersTab::FnbPacsClick()
{
    runFnb(*this, bank::FnbLayout::Pacs);
}

// The page asks for two characters in Edit60 here, such as 21, while the box starts with the
// single character 1, so the user has to change it first.
void BankTransfersTab::FnbEnterpriseClick()
{
    runFnb(*this, bank::FnbLayout::Enterprise);
}

// Here the page asks for a single character in Edit60, which the starting text 1 already meets.
void BankTransfersTab::FnbAcbClick()
{
    runFnb(*this, bank::FnbLayout::Acb);
}

} // namespace payslips
