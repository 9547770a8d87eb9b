// The returns dialog's frame: its pages in order, the English captions and its showing.

#include "returns/forms/Joernl.h"

#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

// Points to the dialog while showTabbedJoernaalDlg runs and is null otherwise. That function
// builds the dialog, picks the page and hides tabs before showing it, so the page work waits for
// the first show event: FormShow runs, then pageShown for the page in front. From then on each
// page change calls pageShown. Closing goes through done, where FormClose can refuse; the
// destructor closes a dialog that never got that far.
TTabbedJoernaalDlg *TabbedJoernaalDlg = nullptr;

using namespace platform::ui;

// Builds the widgets first and runs FormCreate near the end, when the pages, the tab control and
// the button all exist. Nothing here shows a page's data; that waits for showEvent.
TTabbedJoernaalDlg::TTabbedJoernaalDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabbedJoernaalDlg"));
    setWindowTitle(QStringLiteral("Joernale, Besigtig en Redigering van Geskiedenis"));
    Table2.setObjectName(QStringLiteral("Table2"));
    Table3.setObjectName(QStringLiteral("Table3"));
    TableSchedule.setObjectName(QStringLiteral("TableSchedule"));
    table_bstaat1_nuut.setObjectName(QStringLiteral("table_bstaat1_nuut"));

    auto *layout = new QVBoxLayout(this);
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    // The order of these calls fixes the tab indexes that showTabbedJoernaalDlg takes for its page
    // and hidden tabs: 0 is "IRP5 Procedure", 2 "Payment history", 8 "IRP5 / UIF Text files". A
    // page put in between shifts the ones after it, and the callers' numbers with them.
    PageControl3->addTab(ProcedurePage = procedurePage(), QStringLiteral("IRP5 Procedure"));
    PageControl3->addTab(DuplicatePage = duplicatePage(), QStringLiteral("Duplicate Payroll"));
    PageControl3->addTab(TabSheet10 = historyPage(), QStringLiteral("Payment history"));
    PageControl3->addTab(TaxCodesPage = taxCodesPage(), QStringLiteral("Tax codes"));
    PageControl3->addTab(CreatorPage = creatorPage(), QStringLiteral("Creator info"));
    PageControl3->addTab(TabSheet13 = certificatePage(), QStringLiteral("IRP5 / IT3(a)"));
    PageControl3->addTab(TabSheet14 = uifPage(), QStringLiteral("WVF / UIF"));
    PageControl3->addTab(WarningsPage = warningsPage(), QStringLiteral("Warnings"));
    PageControl3->addTab(TextFilesPage = textFilesPage(), QStringLiteral("IRP5 / UIF Text files"));
    ProcedurePage->setObjectName(QStringLiteral("ProcedurePage"));
    DuplicatePage->setObjectName(QStringLiteral("DuplicatePage"));
    TabSheet10->setObjectName(QStringLiteral("TabSheet10"));
    TaxCodesPage->setObjectName(QStringLiteral("TaxCodesPage"));
    CreatorPage->setObjectName(QStringLiteral("CreatorPage"));
    TabSheet13->setObjectName(QStringLiteral("TabSheet13"));
    TabSheet14->setObjectName(QStringLiteral("TabSheet14"));
    WarningsPage->setObjectName(QStringLiteral("WarningsPage"));
    TextFilesPage->setObjectName(QStringLiteral("TextFilesPage"));
    layout->addWidget(PageControl3, 1);

    // Hidden and left out of the layout, so it takes no room on the dialog. Its click is still
    // connected and ends in accept.
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->hide();
    connect(OKBtn, &QPushButton::clicked, this, &TTabbedJoernaalDlg::OKBtnClick);
    // Connected after the pages are added, as adding the first one already changes the current
    // index. The shown_ test also silences the page choice and tab hiding done before the dialog
    // is shown.
    connect(PageControl3, &QTabWidget::currentChanged, this, [this](int index) {
        if (shown_)
            pageShown(index);
    });
    resize(1000, 700);
    exportCommands();

    FormCreate();
    fitCaption(*this);
}

// Covers a dialog destroyed without being closed through done, for instance when an exception
// leaves showTabbedJoernaalDlg. The true here, against false in done, goes with an answer that is
// ignored: destruction can no longer be refused.
TTabbedJoernaalDlg::~TTabbedJoernaalDlg()
{
    if (!closed_)
        FormClose(true);
}

void TTabbedJoernaalDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimising, and a
    // later show finds shown_ set. Either way the opening work is not repeated.
    if (event->spontaneous() || shown_)
        return;
    // FormShow runs while shown_ is still false, so a page change it makes does not call pageShown
    // through the signal. The call below then handles whichever page is in front at the end, once.
    FormShow();
    shown_ = true;
    pageShown(PageControl3->currentIndex());
}

// Accepting, rejecting and closing the window all arrive here, so this is the one place where
// FormClose can keep the dialog open: on false the base class is not called and the dialog stays.
// Once closed_ is set, FormClose is not asked again.
void TTabbedJoernaalDlg::done(int result)
{
    if (!closed_ && !FormClose(false))
        return;
    QDialog::done(result);
}

void TTabbedJoernaalDlg::OKBtnClick()
{
    accept();
}

// Step 8 of the creation: the English texts over the designed Afrikaans captions.
void TTabbedJoernaalDlg::englishCaptions()
{
    // A control is keyed by its object name, a grid column by grid name, slash and field name. The
    // grid is part of the key because one field can need different captions: Handelsnaam is
    // "Trading Name" in DBGrid5 but "Surname" in DBGrid7. A control or field that is renamed needs
    // its key changed here as well.
    toEnglish(
        *this,
        {
            {QString(), QStringLiteral("Journals, Viewing and editing of payment history")},
            {QStringLiteral("SpeedButton1"), QStringLiteral("Re-enter tax codes from SETUP")},
            {QStringLiteral("BitBtn2"), QStringLiteral("Edit")},
            {QStringLiteral("DBGrid2/Rekening"), QStringLiteral("Acc")},
            {QStringLiteral("DBGrid2/Datum"), QStringLiteral("Date")},
            {QStringLiteral("DBGrid2/Verwysing"), QStringLiteral("Ref")},
            {QStringLiteral("DBGrid2/Hoev"), QStringLiteral("Qty")},
            {QStringLiteral("DBGrid2/Tarief"), QStringLiteral("Tariff")},
            {QStringLiteral("DBGrid2/Debiet"), QStringLiteral("Debit")},
            {QStringLiteral("DBGrid2/Krediet"), QStringLiteral("Credit")},
            {QStringLiteral("DBGrid2/Beskrywing"), QStringLiteral("Description")},
            {QStringLiteral("DBGrid2/Bygewerk"), QStringLiteral("Updated by")},
            {QStringLiteral("DBGrid2/Kode"), QStringLiteral("Code")},
            {QStringLiteral("DBGrid2/Klaringno"), QStringLiteral("Clearance")},
            {QStringLiteral("DBGrid3/Kode"), QStringLiteral("Code")},
            {QStringLiteral("DBGrid3/Beskrywing"), QStringLiteral("Description")},
            {QStringLiteral("DBGrid3/GrpBeskrywing"), QStringLiteral("Group Description")},
            {QStringLiteral("Label2025"), QStringLiteral("Contact person")},
            {QStringLiteral("Label2026"), QStringLiteral("Contact telephone")},
            {QStringLiteral("LabelDatum"), QStringLiteral("Date of creation of file")},
            {QStringLiteral("LabelGenerasie"), QStringLiteral("Generation number")},
            {QStringLiteral("LabelFindatumEerste"), QStringLiteral("First day of financial year")},
            {QStringLiteral("LabelFindatumLaaste"), QStringLiteral("Last day of financial year")},
            {QStringLiteral("Label2015"), QStringLiteral("Test for live indicator")},
            {QStringLiteral("LabelBelastingjaar"), QStringLiteral("Tax year")},
            {QStringLiteral("LabelGenerasieRekord"), QStringLiteral("Generation number history")},
            {QStringLiteral("LabelIRP5NO"), QStringLiteral("IRP5/IT3(a) Starting number")},
            {QStringLiteral("GroupBox1"), QStringLiteral(" OPTIONS ")},
            {QStringLiteral("LabelBWspan"), QStringLiteral("Starting group")},
            {QStringLiteral("LabelEWspan"), QStringLiteral("Ending group")},
            {QStringLiteral("LabelBKlok"), QStringLiteral("Starting employee")},
            {QStringLiteral("LabelEKlok"), QStringLiteral("Ending employee")},
            {QStringLiteral("LabelSequence"), QStringLiteral("Sequence is important - top button first")},
            {QStringLiteral("SpeedButton2"), QStringLiteral("Process payment history")},
            {QStringLiteral("SpeedButton4"), QStringLiteral("Create SARS files")},
            {QStringLiteral("DBGrid4/Nommer"), QStringLiteral("Number")},
            {QStringLiteral("DBGrid4/Naam"), QStringLiteral("Name")},
            {QStringLiteral("DBGrid4/Werkspan"), QStringLiteral("Work group")},
            {QStringLiteral("DBGrid5/LBS"), QStringLiteral("PAYE")},
            {QStringLiteral("DBGrid5/Betaalpergewerk"), QStringLiteral("Pay periods worked")},
            {QStringLiteral("DBGrid5/IRP5"), QStringLiteral("IRP5")},
            {QStringLiteral("DBGrid5/Belasting nr"), QStringLiteral("Tax nr")},
            {QStringLiteral("DBGrid5/AardPersoon"), QStringLiteral("Nature")},
            {QStringLiteral("DBGrid5/Handelsnaam"), QStringLiteral("Trading Name")},
            {QStringLiteral("DBGrid5/Ooraftrekking"), QStringLiteral("Overdeduction")},
            {QStringLiteral("DBGrid5/Betaalper"), QStringLiteral("Pay periods")},
            {QStringLiteral("DBGrid5/Vastekoers"), QStringLiteral("Fixed Rate")},
            {QStringLiteral("DBGrid5/Aanwysingsnommer"), QStringLiteral("Ref No")},
            {QStringLiteral("DBGrid5/RedeKode"), QStringLiteral("Reason")},
            {QStringLiteral("DBGrid6/Kode"), QStringLiteral("Code")},
            {QStringLiteral("DBGrid6/Bedrag"), QStringLiteral("Amount")},
            {QStringLiteral("DBGrid6/IndKlaring"), QStringLiteral("RF/Clearance")},
            {QStringLiteral("DBGrid6/Grp"), QStringLiteral("Grp")},
            {QStringLiteral("DBGrid6/Beskrywing"), QStringLiteral("Description")},
            {QStringLiteral("DBGrid7/Nommer"), QStringLiteral("No")},
            {QStringLiteral("DBGrid7/Van & voorletters"), QStringLiteral("Name")},
            {QStringLiteral("DBGrid7/WVF"), QStringLiteral("UIF")},
            {QStringLiteral("DBGrid7/BBB"), QStringLiteral("BBB")},
            {QStringLiteral("DBGrid7/BUIF"), QStringLiteral("BUIF")},
            {QStringLiteral("DBGrid7/UIF2"), QStringLiteral("UIF2")},
            {QStringLiteral("DBGrid7/Diensstatus"), QStringLiteral("Employment status")},
            {QStringLiteral("DBGrid7/UIFRedekode"), QStringLiteral("Reason")},
            {QStringLiteral("DBGrid7/Datum indiens"), QStringLiteral("Date employed")},
            {QStringLiteral("DBGrid7/Datum ontslag"), QStringLiteral("Dismassal date")},
            {QStringLiteral("DBGrid7/ID nommer"), QStringLiteral("ID no")},
            {QStringLiteral("DBGrid7/Paspoortno"), QStringLiteral("Passport no")},
            {QStringLiteral("DBGrid7/Posbenaming"), QStringLiteral("Position")},
            {QStringLiteral("DBGrid7/Alfanommer"), QStringLiteral("Alpha no")},
            {QStringLiteral("DBGrid7/Bankrekeningnr"), QStringLiteral("Account no")},
            {QStringLiteral("DBGrid7/Taknommer"), QStringLiteral("Branch code")},
            {QStringLiteral("DBGrid7/Tipe rekening"), QStringLiteral("Account type")},
            {QStringLiteral("DBGrid7/Bank"), QStringLiteral("Bank")},
            {QStringLiteral("DBGrid7/Geboortedatum"), QStringLiteral("Date of birth")},
            {QStringLiteral("DBGrid7/Volle voorname"), QStringLiteral("Full names")},
            {QStringLiteral("DBGrid7/Handelsnaam"), QStringLiteral("Surname")},
            {QStringLiteral("DBGrid7/Aktief"), QStringLiteral("Active")},
        });
}

// Runs the dialog once, from construction to destruction. The page and hidden tabs are indexes in
// the order the constructor adds them; an empty caption keeps the title the constructor left.
void showTabbedJoernaalDlg(QWidget *parent, int page, const QList<int> &hiddenTabs, const QString &caption)
{
    const auto dialog = std::make_unique<TTabbedJoernaalDlg>(parent);
    TabbedJoernaalDlg = dialog.get();
    // Clears the global pointer on each way out, exceptions included. Declared after the dialog,
    // it is destroyed first, so the pointer is already null when the dialog's destructor runs.
    struct Clear
    {
        ~Clear() { TabbedJoernaalDlg = nullptr; }
    } clear;
    // The dialog is not yet shown, so this only selects the page; showEvent does the page's work
    // later.
    dialog->PageControl3->setCurrentIndex(page);
    // Hiding a tab does not renumber the others, so the indexes in the list stay valid throughout
    // the loop: hiding 1 leaves "Payment history" at 2.
    for (int tab : hiddenTabs)
        dialog->PageControl3->setTabVisible(tab, false);
    // Set after construction, so the caller's caption replaces the title given there.
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    // Has to block until the dialog closes, because the dialog is destroyed as soon as this
    // function returns.
    showModal(*dialog);
}
