// "Import Earnings" of the pay sheet's "Import" menu: the quantities of the ten earning lines and
// the hours worked, from a comma-separated file checked whole before one unit of work writes it.

#include "PaySheetImportsFixture.h"

#include "paysheet/forms/Bstate.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Errors.h"
#include "platform/ui/DataControls.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using platform::ui::Answer;
using reports::testing::changed;
using reports::testing::Changes;
using reports::testing::kTransferred;

namespace {

using EarningsImportFile = reports::testing::ImportFile;

// Runs once for each entry of kCases; GetParam() hands over the entry with its test name, the text
// of the file, the field changes wanted and the closing message wanted.
TEST_P(EarningsImportFile, WritesWhatTheLinesGiveOrNothing)
{
    reports::testing::expectImport(p, "eksler1", GetParam());
}

// The box's first example, quantity by quantity; 105 the second.
const Changes kBoxExamples =
    changed({{104, "Hoev1", 8.5},     {104, "Hoev2", 3.0},      {104, "Hoev3", 1.0}, {104, "Hoev4", 4.0},
             {104, "Hoev6", 0.0},     {104, "Hoev7", 7.0},      {104, "Hoev8", 8.0}, {104, "Hoev9", 9.0},
             {104, "Hoev10", 10.0},   {104, "UreGewerk", 12.5}, {105, "Hoev1", 6.0}, {105, "Hoev2", 6.0},
             {105, "Hoev3", 7.0},     {105, "Hoev4", 7.0},      {105, "Hoev5", 5.0}, {105, "Hoev6", 6.0},
             {105, "Hoev7", 7.0},     {105, "Hoev8", 8.0},      {105, "Hoev9", 8.0}, {105, "Hoev10", 5.0},
             {105, "UreGewerk", 19.0}});

// A line is the employee number and then Hoev1 to Hoev10, with UreGewerk the sum of the first
// three quantities: 8.5 + 3 + 1 gives 12.5 for employee 104. An empty or absent field among the
// first three writes zero, while one from the fourth on leaves the stored quantity alone, so
// "104,5" after "104,1,2,3,4" keeps Hoev4 at 4. Two kinds of bad input are kept apart: a blank, a
// minus sign or a letter drops just that line and the import still ends as transferred, while
// "1..5", "104.0" or 40000 ends the import with nothing written.
const reports::testing::FileCase kCases[] = {
    {"TheFormatBoxExamplesWithCrLf", "104,8.5,3,1,4,,0,7,8,9,10\r\n105,6,6,7,7,5,6,7,8,8,5\r\n", kBoxExamples,
     kTransferred},
    {"TheFormatBoxExamplesWithLf", "104,8.5,3,1,4,,0,7,8,9,10\n105,6,6,7,7,5,6,7,8,8,5", kBoxExamples,
     kTransferred},
    {"OnlyTheEmployeeNumberSetsTheFirstThreeAndTheHoursToZero", "104\r\n",
     changed({{104, "Hoev1", 0.0}, {104, "Hoev2", 0.0}, {104, "Hoev3", 0.0}, {104, "UreGewerk", 0.0}}),
     kTransferred},
    {"ABlankBeforeAQuantityRejectsTheLine", "104, 8.5,3\r\n", {}, kTransferred},
    {"ANegativeQuantityRejectsTheLine", "104,-1\r\n", {}, kTransferred},
    {"TheTwelfthFieldIsIgnoredAndATrailingCommaChangesNothing",
     "104,1,2,3,4,5,6,7,8,9,10,x\r\n105,1,2,3,\r\n",
     changed({{104, "Hoev1", 1.0},
              {104, "Hoev2", 2.0},
              {104, "Hoev3", 3.0},
              {104, "Hoev4", 4.0},
              {104, "Hoev5", 5.0},
              {104, "Hoev6", 6.0},
              {104, "Hoev7", 7.0},
              {104, "Hoev8", 8.0},
              {104, "Hoev9", 9.0},
              {104, "Hoev10", 10.0},
              {104, "UreGewerk", 6.0},
              {105, "Hoev1", 1.0},
              {105, "Hoev2", 2.0},
              {105, "Hoev3", 3.0},
              {105, "UreGewerk", 6.0}}),
     kTransferred},
    {"AnEmployeeNotOnThePaySheetAndABlankLineAreSkipped", "104,2\r\n999,1\r\n\r\n105,3\r\n",
     changed({{104, "Hoev1", 2.0},
              {104, "Hoev2", 0.0},
              {104, "Hoev3", 0.0},
              {104, "UreGewerk", 2.0},
              {105, "Hoev1", 3.0},
              {105, "Hoev2", 0.0},
              {105, "Hoev3", 0.0},
              {105, "UreGewerk", 3.0}}),
     kTransferred},
    {"AnEmptyFileIsTransferred", "", {}, kTransferred},
    {"TheSecondLineForAnEmployeeStands", "104,1,2,3,4\r\n104,5\r\n",
     changed({{104, "Hoev1", 5.0},
              {104, "Hoev2", 0.0},
              {104, "Hoev3", 0.0},
              {104, "Hoev4", 4.0},
              {104, "UreGewerk", 5.0}}),
     kTransferred},
    {"AnEmployeeNumberWithAPointAfterAGoodLineWritesNothing",
     "104,2\r\n104.0,1\r\n",
     {},
     "error: Line 2: \"104.0\" is not a valid number. Nothing was imported."},
    {"AQuantityWithTwoPointsWritesNothing",
     "104,1..5\r\n",
     {},
     "error: Line 1: \"1..5\" is not a valid number. Nothing was imported."},
    {"AnEmployeeNumberTheKeyCannotHoldWritesNothing",
     "104,2\r\n40000,1\r\n",
     {},
     "error: Line 2: employee number 40000 is above 32767. Nothing was imported."},
    {"ARejectedLineStillEndsTheImportAtALaterFieldThatIsNoNumber",
     "104,x,1..5\r\n",
     {},
     "error: Line 1: \"1..5\" is not a valid number. Nothing was imported."},
};

// The case's name becomes part of the test's name, and gtest accepts only unique names made of
// letters, digits and underscores, so a new case needs such a name too.
INSTANTIATE_TEST_SUITE_P(EarningsImport, EarningsImportFile, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

using EarningsImport = reports::testing::ImportTest;

// The decimal sign in the file is a point whatever the regional settings say: with a comma set,
// "8.5" must still arrive as 8.5 in Hoev1 and in the hours.
TEST_F(EarningsImport, PointFractionsAreReadUnderACommaRegionalSeparator)
{
    // A copy, taken before the change, because the settings are shared by the whole process and
    // have to be put back.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma = saved;
    comma.decimalSeparator = QLatin1Char(',');
    platform::core::RegionalSettings::setCurrent(comma);
    const auto before = p.paySheet();
    const QStringList lines = p.runFile("eksler1", "104,8.5\r\n");
    // Put back ahead of the checks, so that the comparisons below and the tests that follow do not
    // run under the comma.
    platform::core::RegionalSettings::setCurrent(saved);
    reports::testing::expectChanges(
        reports::testing::changes(before, p.paySheet()),
        changed({{104, "Hoev1", 8.5}, {104, "Hoev2", 0.0}, {104, "Hoev3", 0.0}, {104, "UreGewerk", 8.5}}));
    EXPECT_EQ(lines, p.shown({QString::fromUtf8(kTransferred)}));
}

// Covers the two ways of backing out before a file is read. The lines shown tell how far each run
// came: the question alone after No, the question and the cancelled dialog after Yes.
TEST_F(EarningsImport, NoToTheQuestionShowsNoFileDialogAndACancelledDialogReadsNothing)
{
    const auto before = p.paySheet();
    EXPECT_EQ(p.run("eksler1", std::nullopt, Answer::No),
              QStringList{QStringLiteral("warning: Import clock data to Korvel Lone - are you sure? -> No")});
    EXPECT_EQ(p.run("eksler1", QString(), Answer::Yes),
              (QStringList{QStringLiteral("warning: Import clock data to Korvel Lone - are you sure? -> Yes"),
                           QStringLiteral("open file  -> Cancel")}));
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    // One file question over both runs, which can only be the second run's; the dialog opens with
    // no filter and no starting folder.
    EXPECT_EQ(p.f.ui.fileQuestions().size(), 1);
    EXPECT_EQ(p.f.ui.fileQuestions().first().filter, QString());
    EXPECT_EQ(p.f.ui.fileQuestions().first().initialDir, QString());
}

TEST_F(EarningsImport, AFileThatCannotBeReadIsNamedAndChangesNothing)
{
    const auto before = p.paySheet();
    // The path of a file just written with a suffix added, so the folder exists but the file named
    // does not, and the message must carry this very path.
    p.chosen = p.file("104,1\r\n") + QStringLiteral(".gone");
    EXPECT_EQ(
        p.run("eksler1", p.chosen),
        p.shown(
            {QStringLiteral("error: The file %1 cannot be read: No such file or directory").arg(p.chosen)}));
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
}

// The screen stays on the last employee found, showing what was written, without a refresh.
TEST_F(EarningsImport, TheScreenShowsTheLastEmployeeFound)
{
    // Filled by the callback, which is where the screen can be reached, and checked once the run
    // is over. Employee 999 is not on the pay sheet, so the last one found is 104 and the first
    // quantity shown is 8.5.
    QString number, hours;
    p.run("eksler1", p.file("105,2\r\n104,8.5\r\n999,1\r\n"), Answer::Yes, {}, [&](TFormbstaat &screen) {
        number = Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asString();
        hours = screen.EditHoev[0]->text();
    });
    EXPECT_EQ(number, QStringLiteral("104"));
    EXPECT_EQ(hours, QStringLiteral("8.5"));
}

// A record that cannot be posted rolls back every line before it. An entry typed on the screen
// and not yet posted is posted before the file is read, so it is no part of what is rolled back.
TEST_F(EarningsImport, ARecordThatCannotBePostedRollsEveryLineBackButNotThePendingEntry)
{
    TFormdata &dm = *Formdata;
    // The handler already on the table is kept for two uses: the test's own handler passes the
    // other records on to it, and it is put back when the run is done.
    const platform::db::Dataset::Event rule = dm.Table16.beforePost;
    // On the open screen: the entry typed, and employee 12's record refusing its post.
    const auto typeOn105 = [&dm, rule](TFormbstaat &) {
        // Employee 105 is put into edit and given 42 but never posted here, so the posting has to
        // come from the import itself.
        ASSERT_TRUE(dm.Table16.locate({QStringLiteral("Nommer")}, {105}));
        dm.Table16.edit();
        dm.Table16.fieldByName(QStringLiteral("Hoev5")).setAsFloat(42);
        // Refuses employee 12 alone. The other posts, the pending one of 105 included, still go
        // through the earlier handler, so they meet the same checks as in a normal import.
        dm.Table16.beforePost = [rule](platform::db::Dataset &d) {
            if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 12)
                throw platform::db::DbError(QStringLiteral("Disk full"), QStringLiteral("BSTAAT.DB"));
            rule(d);
        };
    };
    const auto before = p.paySheet();
    // The order of the lines matters: 104 is written before 12 is refused, which gives the
    // rollback something to undo, and the line for 1 comes after the failure. The last callback
    // puts the earlier handler back on Formdata's table, which would otherwise go on refusing
    // employee 12.
    const QStringList lines = p.run("eksler1", p.file("104,1\r\n12,2\r\n1,3\r\n"), Answer::Yes, typeOn105,
                                    [&dm, rule](TFormbstaat &) { dm.Table16.beforePost = rule; });
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()),
                                    changed({{105, "Hoev5", 42.0}}));
    // An ASSERT, because the checks below read lines[2] and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    // Just the start and the end of the message are fixed here; what the database error adds
    // between them is left open.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("error: Employee 12 cannot be changed: Disk full")) &&
                lines[2].endsWith(QStringLiteral(". Nothing was imported.")))
        << lines[2].toStdString();
}

} // namespace
