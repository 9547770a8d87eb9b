// The tab "Rekening uitdrukke" of the pay-sheet screen (account detail and summary printouts)
// and the self-test and repair of the employee-account ledger SKULD2.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"
#include "paysheet/logic/AccountStatement.h"
#include "paysheet/logic/AccountSummary.h"
#include "paysheet/logic/LedgerRepair.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include "platform/report/preview/PreviewWindow.h"
#include "platform/textprint/TextPrint.h"
#include "platform/ui/Language.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <exception>

// Tests the ledger and rebuilds it when it refuses writes, then builds the accounts tab and prints
// from it. The list RekeningKeuse is filled from Table1, and both print handlers depend on it:
// each stops when nothing is chosen, then locates the chosen description in Table1 again before
// reading data. The detail printout goes either to a preview window or as a text file to a printer
// port, while the summary goes through the payslip options to a preview. The tables belong to the
// shared Formdata, so a handler that moves or closes one does so for its other users too.
void TFormbstaat::Button6Click()
{
    TFormdata &dm = *Formdata;
    // The three tables are closed before the ledger is tested and perhaps rebuilt on disk. The
    // loop at the end opens them again whether the ledger was sound, repaired or beyond repair.
    dm.Table1.close();
    dm.Table18.close();
    dm.Table19.close();
    const QString payroll = dm.payrollFolder();
    if (!paysheet::ledgerAcceptsWrites(payroll)) {
        platform::ui::showMessage(QStringLiteral("Foute op SKULD2.DB l\u00eaer gevind. Korvel Lone gaan die "
                                                 "fout outomaties probeer herstel"));
        // Declared outside the block so that the outcome outlives the wait cursor; empty stands
        // for a successful rebuild.
        QString failure;
        {
            // The inner block ends the wait cursor before the result message appears.
            platform::ui::WaitCursor busy;
            try {
                paysheet::rebuildLedger(payroll, platform::core::homeFolder());
            } catch (const std::exception &e) {
                // Caught here so that a failed repair is reported in its own words and the tables
                // are still reopened below.
                failure = QString::fromUtf8(e.what());
            }
        }
        if (failure.isEmpty())
            platform::ui::showMessage(QStringLiteral("Die fout is suksesvol herstel"));
        else
            platform::ui::error(QStringLiteral("Die fout kon nie herstel word nie: ") + failure);
    }
    // Each by itself: a ledger that cannot be opened leaves the other two open.
    for (platform::db::Table *t : {&dm.Table1, &dm.Table18, &dm.Table19})
        platform::ui::handleErrors([t] { t->open(); });
}

using namespace paysheet::widgets;
using platform::ui::handleErrors;

// Creates the account list, the two print buttons and the note on TabSheet3, which must exist by
// then. The list is read once, here, so accounts added to Table1 later do not appear in it.
void TFormbstaat::buildAccountsTab()
{
    using platform::ui::lang;
    label(TabSheet3, QStringLiteral("Label35"),
          lang(QStringLiteral("Account"), QStringLiteral("Kies die verlangde rekening")), {16, 16, 300, 18});
    RekeningKeuse = named(new QComboBox(TabSheet3), QStringLiteral("RekeningKeuse"));
    RekeningKeuse->setGeometry(16, 38, 300, 24);
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        // Leaves only the lambda: with Table1 closed the tab is still built, with an empty list.
        if (!dm.Table1.active())
            return;
        for (dm.Table1.first(); !dm.Table1.eof(); dm.Table1.next())
            RekeningKeuse->addItem(dm.Table1.fieldByName(QStringLiteral("Beskrywing")).asString());
        // The loop ends past the last record, so the shared table is put back on its first one.
        dm.Table1.first();
    });
    // A combo box selects its first item by itself when filled. Index -1 undoes that, and it is
    // the value the print handlers test for.
    RekeningKeuse->setCurrentIndex(-1);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so building
    // the tab does not move Table1 through this handler.
    connect(RekeningKeuse, &QComboBox::activated, this, [this] {
        handleErrors([this] {
            Formdata->Table1.locate({QStringLiteral("Beskrywing")}, {RekeningKeuse->currentText()});
        });
    });
    const QString hint = QStringLiteral("Kies eers die rekening hierbo voordat opsie uitgevoer word.");
    BitBtn10 = button(TabSheet3, QStringLiteral("BitBtn10"),
                      lang(QStringLiteral("Print Account Detail"), QStringLiteral("Druk Rekening Detail")),
                      {16, 80, 220, 30});
    BitBtn3 = button(TabSheet3, QStringLiteral("BitBtn3"),
                     lang(QStringLiteral("Print Account Summary"), QStringLiteral("Druk Rekening opsomming")),
                     {16, 120, 220, 30});
    for (QPushButton *b : {BitBtn10, BitBtn3})
        b->setToolTip(hint);
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    QLabel *note =
        label(TabSheet3, QStringLiteral("Label36"),
              lang(QStringLiteral("The reference numbers printed in the summary report can be setup for "
                                  "each person - see page Employee/References"),
                   QStringLiteral("Wanneer 'n opsomming uitgedruk word, word die verwysingsnommers (sien "
                                  "aanstelling bladsy) saam uitgedruk - per rekening en per persoon")),
              {16, 170, 600, 40});
    note->setWordWrap(true);
}

// Prints the account detail by one of two routes. The Koevert setting decides between the preview
// and the text statement, and the text route asks for a port before it writes its file.
void TFormbstaat::BitBtn10Click()
{
    using platform::ui::lang;
    if (RekeningKeuse->currentIndex() < 0) {
        platform::ui::showMessage(QStringLiteral("First select an account"));
        return;
    }
    TFormdata &dm = *Formdata;
    // Hides the accounts window from its destructor, so the early returns and exceptions inside
    // the lambda below need no hiding of their own. It stands outside handleErrors and therefore
    // outlives the lambda.
    struct AccountsWindow
    {
        TFormbstaat *screen;
        bool shown = false;
        ~AccountsWindow()
        {
            if (shown && hideAccountsWindow)
                hideAccountsWindow();
        }
    } accounts{this};
    handleErrors([&] {
        // Table1 may have moved since the choice was made, so the account is located again; if it
        // is gone, nothing is printed.
        if (!dm.Table1.locate({QStringLiteral("Beskrywing")}, {RekeningKeuse->currentText()}))
            return;
        // The window is an optional hook. CallerCode has to be set before the call so that it is
        // in place when the window opens, and shown is set only once the call has returned.
        if (showAccountsWindow) {
            data::shellState.CallerCode = 12;
            showAccountsWindow(*this);
            accounts.shown = true;
        }
        if (!paysheet::textStatementSelected(
                dm.Tablemagt.fieldByName(QStringLiteral("Koevert")).asString())) {
            // Afrikaans in both languages.
            const bool all = platform::ui::askYesNo(QStringLiteral("Druk vir almal"));
            // The statement is collected and the report built before the window opens; the window
            // lives on the stack until showModal returns.
            platform::report::PreviewWindow window(
                paysheet::accountDetailReport(paysheet::collectAccountStatement(dm, all),
                                              dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate(),
                                              dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate(),
                                              now()),
                this);
            window.setObjectName(all ? QStringLiteral("FR_RekDetAlmal") : QStringLiteral("FR_RekDetEen"));
            platform::ui::showModal(window);
            return;
        }
        QString port;
        // LPT2 is offered only after No to LPT1. No to both ends here, before a file is written.
        if (platform::ui::askYesNo(lang(QStringLiteral("Print to LPT1 ?"), QStringLiteral("Druk na LPT1 ?"))))
            port = QStringLiteral("LPT1");
        else if (platform::ui::askYesNo(
                     lang(QStringLiteral("Print to LPT2 ?"), QStringLiteral("Druk na LPT2 ?"))))
            port = QStringLiteral("LPT2");
        else {
            platform::ui::error(lang(QStringLiteral("Only LPT1 and LPT2 can be used for printing"),
                                     QStringLiteral("Daar word slegs voorsiening gemaak vir LPT1 en LPT2")));
            return;
        }
        const bool all =
            platform::ui::askYesNo(lang(QStringLiteral("Print all ?"), QStringLiteral("Druk almal ?")));
        const QString file =
            paysheet::writeAccountStatement(dm.payrollFolder(), paysheet::collectAccountStatement(dm, all));
        QString reason;
        // A failed print comes back as false with a reason, not as an exception, so it has to be
        // reported here.
        if (!platform::textprint::printFile(
                file, port, data::installationPrinters(platform::core::programFolder()), &reason))
            platform::ui::error(reason);
    });
}

// Prints the summary of the chosen account once the payslip options have been accepted.
void TFormbstaat::BitBtn3Click()
{
    if (RekeningKeuse->currentIndex() < 0) {
        platform::ui::showMessage(QStringLiteral("First select an account"));
        return;
    }
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        const QString account = RekeningKeuse->currentText();
        if (!dm.Table1.locate({QStringLiteral("Beskrywing")}, {account}))
            return;
        // The number is taken before the options dialog opens, so the report keeps to the chosen
        // account even if Table1 moves meanwhile.
        const int number = dm.Table1.fieldByName(QStringLiteral("No")).asInteger();
        const int chosen = showPayslipOptions();
        // Stands before the test of the answer so that the options data is closed after a cancel
        // as well.
        closePayslipOptionsData();
        // Closed without "Accept": no selection was made, so nothing is printed.
        if (chosen != QDialog::Accepted)
            return;
        // The period dates are read after the dialog, from the company record as it then stands.
        const platform::report::Document doc = paysheet::accountSummaryReport(
            paysheet::accountSummaryRows(dm, number), account,
            dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate(),
            dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate(), now());
        platform::report::PreviewWindow window(doc, this);
        window.setObjectName(QStringLiteral("FR_DrukRekOps"));
        platform::ui::showModal(window);
    });
}
