/*
 * Clicks the dialog's document buttons and compares what would be opened with a table of button,
 * caption and file name. The table drives the tests of opening, tab order and captions, so a new
 * button needs a row at its place in the tab order. A click runs through the dialog to a recording
 * ui, whose transcript and list of shown items the tests read. The home folder decides where a
 * document is looked for, and one test moves it and puts it back.
 */
#include "ReturnsFixture.h"

#include "platform/core/Paths.h"
#include "platform/ui/Language.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

using platform::core::joinPath;

namespace {

struct DocumentButton
{
    // The object name by which the button is clicked and found, the text it shows, and the file
    // name expected below the home folder.
    const char *button, *caption, *document;
};

// The page's buttons in their tab order, then the declaration's help.
const DocumentButton kButtons[] = {
    {"BitBtn26", "IRP5 Procedure August 2013", "IRP5_PROSEDURE_AUG13.pdf"},
    {"BitBtn27", "IRP5 Procedure Feb2014", "IRP5_PROSEDURE_FEB14.pdf"},
    {"BitBtn28", "SARS codes 2014 including SIC7", "SARS_codes_2014.pdf"},
    {"Button10", "IRP5 Procedure August 2014", "IRP5_PROSEDURE_AUG14.pdf"},
    {"BitBtn29", "IRP5 Procedure Feb2015", "IRP5_PROSEDURE_FEB15.pdf"},
    {"BitBtn31", "IRP5 Procedure Aug2015", "IRP5_PROSEDURE_AUG15.pdf"},
    {"BitBtn33", "IRP5 Procedure Feb2016", "IRP5_PROSEDURE_AUG16.pdf"},
    {"BitBtn34", "IRP5 Procedure Aug2016", "IRP5_PROSEDURE_AUG16.pdf"},
    {"BitBtn35", "IRP5 Procedure Feb2017", "IRP5_PROSEDURE_AUG17.pdf"},
    {"BitBtn36", "IRP5 Procedure Aug2017", "IRP5_PROSEDURE_AUG17.pdf"},
    {"BitBtn37", "IRP5 Procedure Feb2018", "IRP5_PROSEDURE_FEB18.pdf"},
    {"BitBtn38", "IRP5 Procedure Aug2018", "IRP5_PROSEDURE_AUG18.pdf"},
    {"BitBtn43", "IRP5 Procedure Feb2022", "IRP5_PROSEDURE_FEB22.pdf"},
    {"BitBtn41", "IRP5 Procedure Aug2022", "IRP5_PROSEDURE_AUG22.pdf"},
    {"Button9", "Hulp prosedure", "WVFDeklarasie.pdf"},
};

class ProcedureDocuments : public ReturnsFixture
{
protected:
    // Clicks the button on its page: "IRP5 Procedure", or "Elektroniese Deklarasie" for the
    // declaration's help. The dialog stays open and usable.
    void clickOnItsPage(TTabbedJoernaalDlg &dialog, const QString &button) const
    {
        // Button9 is the one button of the table that is not on ProcedurePage. It needs a page
        // chosen in PageControl1 as well as in PageControl3.
        const bool declaration = button == QLatin1String("Button9");
        dialog.PageControl3->setCurrentWidget(declaration ? dialog.TabSheet14 : dialog.ProcedurePage);
        if (declaration)
            dialog.PageControl1->setCurrentWidget(dialog.TabSheet2);
        // Emptied before the click, so that the callers can compare the whole transcript with the
        // one line it should give.
        ui->clearTranscript();
        EXPECT_TRUE(platform::ui::click(dialog, button));
        EXPECT_TRUE(dialog.isVisible());
    }
};

} // namespace

TEST_F(ProcedureDocuments, EachButtonOpensItsDocumentOfTheHomeFolder)
{
    const auto dialog = showDialog(0);
    for (const DocumentButton &b : kButtons) {
        SCOPED_TRACE(b.button);
        clickOnItsPage(*dialog, QString::fromLatin1(b.button));
        EXPECT_EQ(ui->lines(), QStringList{QStringLiteral("open ") + open->home() + QLatin1Char('/') +
                                           QString::fromLatin1(b.document)});
    }
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(ProcedureDocuments, TheButtonsAreInTheirTabOrder)
{
    const auto dialog = showDialog(0);
    QStringList order;
    QWidget *first = dialog->BitBtn26;
    QWidget *w = first;
    // The focus chain is a ring: the walk starts at BitBtn26 and ends when it comes round to it.
    // The test stands at the end because w equals first at the start.
    do {
        // The chain runs through the other widgets of the window too, so only push buttons lying
        // directly on the page are kept.
        if (qobject_cast<QPushButton *>(w) && w->parentWidget() == dialog->ProcedurePage)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    QStringList expected;
    // Button9 lies on another page and would never be met among the page's own buttons.
    for (const DocumentButton &b : kButtons)
        if (QLatin1String(b.button) != QLatin1String("Button9"))
            expected << QString::fromLatin1(b.button);
    EXPECT_EQ(order, expected);
}

// The path goes whole to the desktop, never through a command line; the document is found in
// any letter case and opened as it is spelt on disk.
TEST_F(ProcedureDocuments, ThePathIsFoundWithoutRegardToCaseAndHandedWhole)
{
    // The blank in the folder name would split the path if it went through a command line
    // unquoted.
    const QString blank = joinPath(open->home(), QStringLiteral("x y"));
    ASSERT_TRUE(QDir().mkpath(blank));
    testsupport::writeFile(joinPath(blank, QStringLiteral("irp5_prosedure_aug22.PDF")), "%PDF-1.4");
    // Only the second document exists, so it comes back in its spelling on disk,
    // irp5_prosedure_aug22.PDF. The other two are missing and are handed over under the names the
    // buttons ask for.
    const struct
    {
        QString home;
        const char *button;
        QString opened;
    } cases[] = {
        {blank, "BitBtn26", blank + QStringLiteral("/IRP5_PROSEDURE_AUG13.pdf")},
        {blank, "BitBtn41", blank + QStringLiteral("/irp5_prosedure_aug22.PDF")},
        {blank, "Button9", blank + QStringLiteral("/WVFDeklarasie.pdf")},
    };
    const auto dialog = showDialog(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Changed while the dialog is open, so the folder has to be read at the click and not when
        // the dialog is built.
        platform::core::setHomeFolder(c.home);
        clickOnItsPage(*dialog, QString::fromLatin1(c.button));
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().first().what, platform::ui::Shown::What::OpenDocument);
        EXPECT_EQ(ui->shown().first().text, c.opened);
    }
    platform::core::setHomeFolder(open->home());
}

// A missing document or no PDF viewer: the desktop's failure is not the dialog's message.
TEST_F(ProcedureDocuments, AFailedOpeningShowsNoMessage)
{
    ui->failLaunches(QStringLiteral("No application can open IRP5_PROSEDURE_FEB22.pdf"));
    const auto dialog = showDialog(0);
    clickOnItsPage(*dialog, QStringLiteral("BitBtn43"));
    // The failed launch is the whole transcript; an error message from the dialog would add a
    // second line.
    EXPECT_EQ(ui->lines(), QStringList{QStringLiteral("open ") + open->home() +
                                       QStringLiteral("/IRP5_PROSEDURE_FEB22.pdf -> failed")});
}

TEST_F(ProcedureDocuments, TheCaptionsAreTheSameInBothLanguages)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        // Set before the dialog is made, so that its texts are built in the language under test.
        platform::ui::setEnglish(english);
        const auto dialog = showDialog(0);
        for (const DocumentButton &b : kButtons) {
            auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(b.button));
            ASSERT_NE(button, nullptr) << b.button;
            EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.button;
        }
        // The duplicate payroll's too.
        EXPECT_EQ(dialog->Button13->text(), QStringLiteral("Make Duplicate Payroll for End of August"));
        EXPECT_EQ(dialog->Button14->text(), QStringLiteral("Make Duplicate Payroll for End of February"));
        EXPECT_EQ(dialog->SetPeriodforAug20131->text(), QStringLiteral("Set Period for Aug 2013"));
    }
}
