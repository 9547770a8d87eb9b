/*
 * Runs the pay-envelope command from its options dialog to the printer and checks what the user
 * sees and what is left on disk. The Koevert text in the company record selects the kind of
 * envelope; text kinds ask for a port, write a statement file and hand a spool file to lp, while
 * form kinds go to the printer dialog. A scripted user interface answers the questions and keeps a
 * transcript, which the tests compare line by line. The chosen port and the pay-sheet state live
 * outside the fixture, so each test starts by setting the port and ends by resetting the state.
 */
#include "PayslipFixture.h"

#include "payslips/forms/BSOpsies.h"
#include "payslips/forms/PayEnvelopesCommand.h"
#include "payslips/logic/PayslipsState.h"
#include "payslips/logic/TextStatements.h"

#include "data/logic/PaySheetState.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;
using payslips::EnvelopeFormat;
using platform::core::joinPath;
using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

class PayEnvelopesCommand : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        // The program folder has to point at the temporary folder before the command looks for its
        // printers, which are written there next.
        platform::core::setProgramFolder(program.path());
        platform::ini::IniFile ini(joinPath(program.path(), u"KorvelLone.ini"_s));
        // The ports are only names here: LPT1 leads to the printer "kantoor" and LPT2 to "stoor",
        // which is what ends up after lp -d.
        ini.writeString(u"Printers"_s, u"LPT1"_s, u"kantoor"_s);
        ini.writeString(u"Printers"_s, u"LPT2"_s, u"stoor"_s);
        // Two employees, so that a run can succeed for the first and fail for the second.
        addEmployee(1, u"Adams A"_s);
        addEmployee(5, u"Botha B"_s);
        addPayLines({1, 1, 0});
        openTables();
        // A known starting port, so a test that finds LPT2 or an empty port knows that the command
        // changed it.
        payslips::payslipsState().printPort = u"LPT1"_s;
    }
    void TearDown() override
    {
        // The command fills this shared state with pay-line texts; without the reset they would
        // still be there in the next test.
        data::paySheetState.reset();
        PayslipTest::TearDown();
    }

    void setKoevert(const QString &value)
    {
        // The record must be in edit mode before the field is set, and posted so that the command
        // finds the value in the company record.
        dm->Tablemagt.edit();
        dm->Tablemagt.fieldByName(u"Koevert"_s).setAsString(value);
        dm->Tablemagt.post();
    }

    // The statement file of the text formats, in the payroll folder.
    QString printFile() const { return joinPath(payroll, u"TSTAAT.TXT"_s); }

    // Members are destroyed in reverse order, so this one outlives the temporary program folder
    // declared after it.
    testsupport::SavedFolders savedFolders;
    QTemporaryDir program;
    ScriptedUi ui;
};

} // namespace

TEST_F(PayEnvelopesCommand, FormatsByKind)
{
    // Letter case matters for some kinds and not for others: "a5 ure koevert" is a text format in
    // lower case, but "a6 teksstaat" and "a4 loonstaat" fall to Other where their capitalised
    // forms do not.
    const std::vector<std::pair<QString, EnvelopeFormat>> cases = {
        {u"A5 Teksstaat"_s, EnvelopeFormat::Text},    {u"urb formaat"_s, EnvelopeFormat::Text},
        {u"a5 ure koevert"_s, EnvelopeFormat::Text},  {u"A6 Teksstaat"_s, EnvelopeFormat::Text},
        {u"a6 teksstaat"_s, EnvelopeFormat::Other},   {u"A4 Loonstaat"_s, EnvelopeFormat::Form},
        {u"2Koeverte op A4"_s, EnvelopeFormat::Form}, {u"a4 loonstaat"_s, EnvelopeFormat::Other},
    };
    for (const auto &[koevert, format] : cases)
        EXPECT_EQ(payslips::envelopeFormatFor(koevert), format) << koevert.toStdString();
}

TEST_F(PayEnvelopesCommand, NoToLpt1YesToLpt2PrintsOnLpt2)
{
    setKoevert(u"A5 Ure Koevert"_s);
    // The answers are used in the order of the questions: print at all, LPT1, LPT2.
    ui.answer(Answer::Yes).answer(Answer::No).answer(Answer::Yes);
    payslips::printPayEnvelopes(screen);
    EXPECT_EQ(payslips::payslipsState().printPort, u"LPT2"_s);
    const QStringList lines = ui.lines();
    // One line for the dialog, three for the questions and one for the lp command. The ASSERT
    // protects the indexing below.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"form TBSOpsies"_s));
    EXPECT_EQ(lines.mid(1, 3), QStringList({u"confirmation: Druk betaalstate ? -> Yes"_s,
                                            u"confirmation: Druk na LPT1 ? -> No"_s,
                                            u"confirmation: Druk na LPT2 ? -> Yes"_s}));
    // "stoor" is the printer stored for LPT2, and the spool file lies in the payroll folder.
    EXPECT_TRUE(lines[4].startsWith(u"run lp -d stoor "_s + payroll));
    EXPECT_TRUE(lines[4].endsWith(u".bbs"_s));
    // The statement file stays behind after printing, next to the spool file handed to lp.
    EXPECT_FALSE(testsupport::readFile(printFile()).isEmpty());
    // The command closes the options record when it is done.
    EXPECT_FALSE(screen.options->active());
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}

TEST_F(PayEnvelopesCommand, DecliningBothPortsStopsBeforeTheTablesAreReopened)
{
    setKoevert(u"A5 Teksstaat"_s);
    // The language is shared by the whole program, so it is switched back right after the command
    // and before the checks.
    platform::core::setEnglish(true);
    ui.answer(Answer::Yes).answer(Answer::No).answer(Answer::No);
    payslips::printPayEnvelopes(screen);
    platform::core::setEnglish(false);
    EXPECT_EQ(ui.lines().mid(1),
              QStringList({u"confirmation: Print pay sheets ? -> Yes"_s,
                           u"confirmation: Print to LPT1 ? -> No"_s, u"confirmation: Print to LPT2 ? -> No"_s,
                           u"error: Printing is only allowed on LPT1 and LPT2"_s}));
    // Declining both ports clears the port instead of keeping the LPT1 from SetUp.
    EXPECT_TRUE(payslips::payslipsState().printPort.isEmpty());
    EXPECT_FALSE(dm->Table29.active()); // reopening opens it
    EXPECT_FALSE(QFile::exists(printFile()));
}

TEST_F(PayEnvelopesCommand, PayGroupBoundThatIsNoNumberStopsBeforeTheFirstQuestion)
{
    setKoevert(u"A5 Teksstaat"_s);
    // The dialog keeps the pay-group keys as typed when it closes.
    ui.onForm(u"TBSOpsies"_s, [](QDialog &d) {
        auto &dialog = static_cast<TBSOpsies &>(d);
        dialog.CheckBox2->setChecked(true);
        dialog.Edit1->setText(u"x"_s);
    });
    // No answers are scripted, since the command has to stop before it asks. The handler never
    // presses Accept, so the error follows the closing of the dialog.
    payslips::printPayEnvelopes(screen);
    EXPECT_EQ(ui.lines().mid(1), QStringList({u"error: 'x' is not a valid integer value"_s}));
}

TEST_F(PayEnvelopesCommand, FormTypesPrintNothingAndSaySo)
{
    setKoevert(u"2Koeverte op A4"_s);
    ui.onForm(u"PrintDialog"_s, [](QDialog &d) { d.accept(); });
    ui.answer(Answer::Yes);
    payslips::printPayEnvelopes(screen);
    // The texts are indexed by the pay line's own number from 1, so entry 4 is the first one left
    // empty.
    EXPECT_EQ(data::paySheetState.PayLineTexts[1].description, u"Line 1"_s);
    EXPECT_EQ(data::paySheetState.PayLineTexts[3].description, u"Line 3"_s);
    EXPECT_TRUE(data::paySheetState.PayLineTexts[4].description.isEmpty());
    // Unlike the declined run, this one got as far as reopening the tables.
    EXPECT_TRUE(dm->Table29.active());
    ASSERT_FALSE(ui.lines().isEmpty());
    EXPECT_EQ(ui.lines().last(),
              u"information: Geen loonkoevert vorm word vir 2Koeverte op A4 gedruk nie."_s);

    // Cancelling the printer dialog ends the command there.
    ui.clearTranscript();
    ui.onForm(u"PrintDialog"_s, [](QDialog &d) { d.reject(); });
    ui.answer(Answer::Yes);
    setKoevert(u"A4 Loonstaat"_s);
    payslips::printPayEnvelopes(screen);
    // The transcript was cleared, so these lines belong to the second run. The dialog being the
    // last of them shows that no message about the form followed.
    ASSERT_FALSE(ui.lines().isEmpty());
    EXPECT_TRUE(ui.lines().last().startsWith(u"form QPrintDialog"_s)) << ui.lines().last().toStdString();
}

namespace {

// The scripted answers, with the file size limited from the port question on: the options
// dialog has posted the company record by then, and only the run's own writes are held to it.
class LimitFromThePortQuestion final : public platform::ui::Backend
{
public:
    // Puts itself in front of the scripted interface and passes every call on, so answers and
    // transcript work as before. It keeps a reference, so the ScriptedUi must outlive it.
    LimitFromThePortQuestion(ScriptedUi &ui, rlim_t bytes) : ui_(ui), bytes_(bytes)
    {
        platform::ui::setBackend(this);
    }
    // The body runs before the members are destroyed, so the scripted interface is back in place
    // before the file size limit ends.
    ~LimitFromThePortQuestion() override { platform::ui::setBackend(&ui_); }

    Answer message(const platform::ui::Message &m) override
    {
        // Matches the Afrikaans wording, so the limit takes effect only while the program is not
        // in English.
        if (m.text == u"Druk na LPT1 ?"_s)
            limit_.emplace(bytes_);
        return ui_.message(m);
    }
    std::optional<QString> askText(const platform::ui::TextQuestion &q) override { return ui_.askText(q); }
    std::optional<QString> openFileName(const platform::ui::FileQuestion &q) override
    {
        return ui_.openFileName(q);
    }
    std::optional<QString> saveFileName(const platform::ui::FileQuestion &q) override
    {
        return ui_.saveFileName(q);
    }
    std::optional<QString> folderName(const QString &title, const QString &start) override
    {
        return ui_.folderName(title, start);
    }
    int showModal(QDialog &form) override { return ui_.showModal(form); }

private:
    ScriptedUi &ui_;
    rlim_t bytes_;
    // Empty until the port question, because the limit holds from the moment the object is made;
    // it ends together with this backend.
    std::optional<testsupport::FileSizeLimit> limit_;
};

} // namespace

TEST_F(PayEnvelopesCommand, ARunThatFailsHalfwayShowsItsErrorAndPrintsNothing)
{
    setKoevert(u"A5 Teksstaat"_s);
    // Known content from an earlier run, to show afterwards that a failed run does not replace it.
    testsupport::writeFile(printFile(), "earlier\r\n");
    // Room for employee 1's statement only; employee 5's write fails.
    ASSERT_TRUE(dm->Table16.locate({u"Nommer"_s}, {1}));
    // Measures employee 1's statement by writing it to memory with the statement writer. With a
    // limit of exactly that many bytes the first statement fits and the next one has no room.
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    payslips::WriteTextStatementA5(first, payslips::dataModuleRecords(*dm), false);
    ui.answer(Answer::Yes).answer(Answer::Yes);
    {
        // The block ends the limit before the checks, so nothing but the command runs under it.
        LimitFromThePortQuestion limited(ui, rlim_t(first.size()));
        payslips::printPayEnvelopes(screen);
    }
    EXPECT_EQ(ui.lines().mid(1),
              QStringList({u"confirmation: Druk betaalstate ? -> Yes"_s,
                           u"confirmation: Druk na LPT1 ? -> Yes"_s, u"error: I/O error %1"_s.arg(EFBIG)}));
    // The pay sheet still stands on the employee whose statement failed, which shows that employee
    // 1 had been passed.
    EXPECT_EQ(dm->Table16.fieldByName(u"Nommer"_s).asInteger(), 5);
    EXPECT_EQ(testsupport::readFile(printFile()), "earlier\r\n");
    // Neither a spool file nor a temporary file may remain after the failure.
    EXPECT_TRUE(QDir(payroll).entryList({u"*.bbs"_s, u"*.tmp"_s}, QDir::Files).isEmpty());
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(u'\n').toStdString();
}
