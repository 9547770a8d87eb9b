/*
 * Tests the dialog that reprints saved pay sheet copies, from the listing of the .bbs files to the
 * print command. The fixture fills a temporary folder, a form opened on it shows a copy in its
 * view, and a scripted user interface supplies the answers and keeps a transcript for the tests to
 * compare. Answers have to be queued before the click that asks for them. A partial reprint goes
 * through temp.bbs in the same folder, which then counts as a copy itself, so the order of steps
 * inside a test matters.
 */
#include "payslips/forms/HerdrukF.h"
#include "payslips/logic/Reprints.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::core::joinPath;
using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

// A payroll folder with two copies and two files that are not copies.
class Reprints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two different queue names, so that a transcript line such as "run lp -d stoor" tells
        // which port was chosen.
        printers.lpt1 = u"kantoor"_s;
        printers.lpt2 = u"stoor"_s;
        // "B" comes before "a" by character code (42 and 61 hex), and this file is also written
        // first, so a list that starts with a.BBS proves a sort that ignores letter case.
        write(u"B.bbs"_s, "Tweede\r\n");
        // The byte EB is "ë" in Windows-1252 but is not valid UTF-8 here, so a view that shows
        // "Boë" has not read the file as UTF-8.
        write(u"a.BBS"_s, "Werker 1 Bo\xEB\r\n  Ure     10.00\r\nWerker 2\r\n");
        write(u"202403251.txt"_s, "x\r\n");
        // A folder whose name ends in .bbs has to stay out of the list, which holds files alone.
        ASSERT_TRUE(QDir(folder.path()).mkdir(u"c.bbs"_s));
    }

    // Takes bytes, not text, so that a test fixes the line ends and the code page itself.
    void write(const QString &name, const QByteArray &bytes)
    {
        testsupport::writeFile(joinPath(folder.path(), name), bytes);
    }
    QByteArray read(const QString &name) const
    {
        return testsupport::readFile(joinPath(folder.path(), name));
    }

    // BitBtn3 stands before BitBtn2 here, and the expected lists in both languages follow that
    // order.
    static QStringList captions(const THerdrukForm &form)
    {
        return {form.windowTitle(), form.Label1->text(), form.BitBtn1->text(), form.BitBtn3->text(),
                form.BitBtn2->text()};
    }

    // Selects the view's text from the start of line `from` (0 first) to column `column` of line `to`.
    static void select(QPlainTextEdit &view, int from, int to, int column)
    {
        QTextCursor cursor(view.document()->findBlockByNumber(from));
        const QTextBlock last = view.document()->findBlockByNumber(to);
        // The anchor stays at the start of `from`. Column 0 takes in the line break before `to`
        // but none of its text.
        cursor.setPosition(last.position() + column, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    }

    QTemporaryDir folder;
    platform::textprint::Settings printers;
    // In the transcript a question reads "confirmation: ... -> answer", a print command starts
    // with "run", and a message has its kind in front.
    ScriptedUi ui;
};

} // namespace

TEST_F(Reprints, ListsTheCopiesByNameAndShowsTheFirst)
{
    EXPECT_EQ(payslips::reprintCopies(folder.path()), QStringList({u"a.BBS"_s, u"B.bbs"_s}));

    THerdrukForm form(folder.path(), printers);
    EXPECT_EQ(captions(form),
              QStringList({u"Herdruk Betaalstate"_s, u"Beskikbare betaalstaat geskiedenis"_s,
                           u"Druk alle betaalstate"_s, u"Druk geselekteerde betaalstate"_s, u"Voltooi"_s}));
    ASSERT_EQ(form.BSList->count(), 2);
    EXPECT_EQ(form.BSList->currentText(), u"a.BBS"_s);
    // The CR LF pairs have become line breaks, and the one that ends the file adds no empty fourth
    // line.
    EXPECT_EQ(form.View->toPlainText(), u"Werker 1 Boë\n  Ure     10.00\nWerker 2"_s);

    form.BSList->setCurrentIndex(1);
    form.BSListChange();
    EXPECT_EQ(form.View->toPlainText(), u"Tweede"_s);

    // A copy gone since the opening: the error, the view and the list stay on "B.bbs".
    QFile::remove(joinPath(folder.path(), u"a.BBS"_s));
    form.BSList->setCurrentIndex(0);
    form.BSListChange();
    // A single line in all also shows that opening the form and changing to "B.bbs" reported
    // nothing.
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(ui.lines().first().startsWith(u"error: "_s)) << ui.lines().first().toStdString();
    EXPECT_TRUE(ui.lines().first().contains(u"a.BBS"_s));
    EXPECT_EQ(form.View->toPlainText(), u"Tweede"_s);
    EXPECT_EQ(form.BSList->currentText(), u"B.bbs"_s);
    // Printing now has to send B.bbs, which shows that the failed change left the form's own
    // choice of file alone too.
    ui.answer(Answer::Yes);
    form.BitBtn1->click();
    EXPECT_EQ(ui.lines().last(), u"run lp -d kantoor "_s + joinPath(folder.path(), u"B.bbs"_s));

    // Without copies the list and the view are empty, and there is no whole copy to print.
    QTemporaryDir empty;
    THerdrukForm none(empty.path(), printers);
    EXPECT_EQ(none.BSList->count(), 0);
    EXPECT_TRUE(none.View->toPlainText().isEmpty());
    EXPECT_FALSE(none.BitBtn1->isEnabled());
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

// Takes both print buttons through the port questions. LPT1 is asked first, a Yes there skips the
// LPT2 question, and two refusals end in a message without a print command: an error for the whole
// copy, a warning for the selection.
TEST_F(Reprints, ThePortIsAskedAndOnlyLpt1OrLpt2IsSentTo)
{
    struct Case
    {
        const char *button;
        QList<Answer> answers;
        QStringList lines;
        bool writesPart = false; // temp.bbs written
    };
    // The form opens on the first copy of the list, a.BBS, so that is the file a whole reprint
    // sends.
    const QString copy = joinPath(folder.path(), u"a.BBS"_s);
    const QString part = joinPath(folder.path(), u"temp.bbs"_s);
    const std::vector<Case> cases = {
        {"BitBtn1",
         {Answer::Yes},
         {u"confirmation: Druk na LPT1 ? -> Yes"_s, u"run lp -d kantoor "_s + copy}},
        {"BitBtn1",
         {Answer::No, Answer::Yes},
         {u"confirmation: Druk na LPT1 ? -> No"_s, u"confirmation: Druk na LPT2 ? -> Yes"_s,
          u"run lp -d stoor "_s + copy}},
        {"BitBtn1",
         {Answer::No, Answer::No},
         {u"confirmation: Druk na LPT1 ? -> No"_s, u"confirmation: Druk na LPT2 ? -> No"_s,
          u"error: Daar word slegs voorsiening gemaak vir LPT1 en LPT2"_s}},
        {"BitBtn3",
         {Answer::No, Answer::Yes},
         {u"confirmation: Druk na LPT1 ? -> No"_s, u"confirmation: Druk na LPT2 ? -> Yes"_s,
          u"run lp -d stoor "_s + part},
         true},
        {"BitBtn3",
         {Answer::No, Answer::No},
         {u"confirmation: Druk na LPT1 ? -> No"_s, u"confirmation: Druk na LPT2 ? -> No"_s,
          u"warning: Daar word slegs voorsiening gemaak vir LPT1 en LPT2"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.lines.last().toStdString());
        // Without this the temp.bbs of the fourth case would still be there in the fifth, which
        // expects none.
        QFile::remove(part);
        THerdrukForm form(folder.path(), printers);
        // The transcript belongs to the fixture and outlives the form, so the lines of the case
        // before have to go first.
        ui.clearTranscript();
        for (Answer a : c.answers)
            ui.answer(a);
        ASSERT_TRUE(platform::ui::click(form, QString::fromLatin1(c.button)));
        EXPECT_EQ(ui.lines(), c.lines);
        // Only a partial reprint sent to a port writes temp.bbs.
        EXPECT_EQ(QFile::exists(part), c.writesPart);
    }
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

// Checks the bytes of temp.bbs for no selection, a part of a line and a whole line. The file is
// expected to hold the latest selection alone, so a new print replaces the earlier content.
TEST_F(Reprints, APartialReprintWritesTheSelectionToTempBbs)
{
    THerdrukForm form(folder.path(), printers);
    // Nothing selected: one empty line, printed, and listed at the next opening.
    ui.answer(Answer::Yes);
    form.BitBtn3->click();
    EXPECT_EQ(read(u"temp.bbs"_s), "\r\n");
    EXPECT_EQ(ui.lines().last(), u"run lp -d kantoor "_s + joinPath(folder.path(), u"temp.bbs"_s));
    // Opened as a second form because the list of the first was filled before temp.bbs existed.
    THerdrukForm again(folder.path(), printers);
    EXPECT_EQ(payslips::reprintCopies(folder.path()), QStringList({u"a.BBS"_s, u"B.bbs"_s, u"temp.bbs"_s}));
    EXPECT_EQ(again.BSList->count(), 3);

    // From the first line into the second: its lines in Windows-1252, each ended by CR LF.
    select(*form.View, 0, 1, 5);
    ui.answer(Answer::Yes);
    form.BitBtn3->click();
    // Column 5 cuts "  Ure     10.00" after "  Ure", and "ë" is the single byte EB again.
    EXPECT_EQ(read(u"temp.bbs"_s), "Werker 1 Bo\xEB\r\n  Ure\r\n");
    // Whole lines with the line break after the last: no empty line added.
    select(*form.View, 1, 2, 0);
    ui.answer(Answer::Yes);
    form.BitBtn3->click();
    EXPECT_EQ(read(u"temp.bbs"_s), "  Ure     10.00\r\n");

    // Qt gives the paragraph breaks of a selected text as U+2029, so selectionLines() splits there
    // as well as at CR LF. A break at the end closes the last line, while an empty line in the
    // middle is kept: "a", "", "b".
    const std::vector<std::pair<QString, QStringList>> selections = {
        {u""_s, {u""_s}},
        {u"a\u2029b"_s, {u"a"_s, u"b"_s}},
        {u"a\r\n\r\nb\r\n"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"\u2029"_s, {u""_s}},
    };
    for (const auto &[selection, lines] : selections)
        EXPECT_EQ(payslips::selectionLines(selection), lines);

    // A print command that fails is reported with its own message.
    ui.failLaunches(u"lp: The printer or class does not exist."_s);
    // The launch fails after the port has been chosen, so the question still needs its answer.
    ui.answer(Answer::Yes);
    form.BitBtn3->click();
    EXPECT_EQ(ui.lines().last(), u"error: Kon nie druk nie: lp: The printer or class does not exist."_s);
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

TEST_F(Reprints, EnglishCaptionsAndPortTexts)
{
    // Set before the form is built, so that its captions come out in English.
    platform::core::setEnglish(true);
    THerdrukForm form(folder.path(), printers);
    EXPECT_EQ(captions(form), QStringList({u"Reprint Pay Sheets"_s, u"Available Pay Sheet History"_s,
                                           u"Print all current pay sheets"_s,
                                           u"Print currently selected pay sheets"_s, u"OK"_s}));
    EXPECT_EQ(form.BSList->currentText(), u"a.BBS"_s);
    ui.answer(Answer::No).answer(Answer::No);
    form.BitBtn1->click();
    EXPECT_EQ(ui.lines(),
              QStringList({u"confirmation: Print to LPT1 ? -> No"_s, u"confirmation: Print to LPT2 ? -> No"_s,
                           u"error: LPT1 and LPT2 is the only ports that can be used"_s}));
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

// The menu command's dialog: the open payroll's copies, printed on the queues of KorvelLone.ini.
TEST_F(Reprints, TheCommandOpensTheDialogOverTheOpenPayroll)
{
    testsupport::SavedFolders savedFolders;
    QTemporaryDir program;
    platform::core::setProgramFolder(program.path());
    // The fixture's `printers` is not passed on this path, so the "stoor" in the print command can
    // come only from this file.
    testsupport::writeFile(joinPath(program.path(), u"KorvelLone.ini"_s), "[Printers]\r\nLPT2=stoor\r\n");
    TFormdata dm;
    dm.setPayrollFolder(folder.path());
    // showReprints() is given no folder, so the open payroll reaches it through this global
    // pointer.
    Formdata = &dm;
    QStringList listed;
    // Has to be registered before showReprints() opens the dialog; the handler then plays the
    // user, who reads the list and prints the whole copy.
    ui.onForm(u"THerdrukForm"_s, [&listed](QDialog &form) {
        auto *list = platform::ui::component<QComboBox>(form, u"BSList"_s);
        // If the list is not found the loop ends at once, and the comparison of `listed` fails
        // below instead of the test crashing.
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->itemText(i);
        platform::ui::click(form, u"BitBtn1"_s);
    });
    ui.answer(Answer::No).answer(Answer::Yes);
    payslips::showReprints(nullptr);
    // `dm` is a local object, so the global pointer must not outlive it.
    Formdata = nullptr;
    EXPECT_EQ(listed, QStringList({u"a.BBS"_s, u"B.bbs"_s}));
    // The line of the dialog comes before the questions asked inside it.
    EXPECT_EQ(ui.lines(),
              QStringList({u"form THerdrukForm -> rejected"_s, u"confirmation: Druk na LPT1 ? -> No"_s,
                           u"confirmation: Druk na LPT2 ? -> Yes"_s,
                           u"run lp -d stoor "_s + joinPath(folder.path(), u"a.BBS"_s)}));
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

TEST_F(Reprints, TheLayoutHoldsInBothLanguages)
{
    for (bool english : {false, true}) {
        platform::core::setEnglish(english);
        THerdrukForm form(folder.path(), printers);
        // Qt lays out the widgets when the window is shown, so the check then works on their real
        // sizes and positions.
        form.show();
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList()) << english;
    }
}
