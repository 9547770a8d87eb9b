// "Import From File" of the pay sheet's "KorvelBoer PieceWork Import": description, quantity and
// tariff of one earning line per line of the file, checked whole before one unit of work writes
// them.

#include "PaySheetImportsFixture.h"

#include "paysheet/forms/Bstate.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"

#include <gtest/gtest.h>

using reports::testing::changed;

namespace {

// Passed to the fixture by every test below as the name of the item to run, so a renamed item
// needs changing only here.
constexpr const char *kItem = "ImportFromFile1";

using PieceWorkImportFile = reports::testing::ImportFile;

// The body holds no checks of its own; expectImport runs the item on the text of one row of kCases
// and compares the outcome with that row.
TEST_P(PieceWorkImportFile, WritesTheSlotsTheLinesGiveOrNothing)
{
    reports::testing::expectImport(p, kItem, GetParam());
}

// A row gives the test name, the text of the file, the changes expected in the pay sheet, and the
// error expected or nullptr. Fields not listed must keep their values, so {} means that nothing
// changed. The tariff row uses binary-exact ties: 0.03125 is 312.5 ten-thousandths and goes to the
// even 312, giving 0.0312, while 0.21875 is 2187.5 and goes to 2188, giving 0.2188. The quantity
// 1.123456 in the same row stays unrounded. In the "4x" row the good first line is not written
// either, as the error stops the whole file.
const reports::testing::FileCase kCases[] = {
    {"ALineSetsTheDescriptionQuantityAndTariffOfItsSlot", "12,3,Apples,40,2.5\r\n",
     changed({{12, "Beskr3", QStringLiteral("Apples")}, {12, "Hoev3", 40.0}, {12, "Tarief3", 2.5}}), nullptr},
    {"TheSecondLineForAnEmployeeAndSlotStands", "12,3,Apples,40,2.5\r\n12,3,Pears,10,1.25\n",
     changed({{12, "Beskr3", QStringLiteral("Pears")}, {12, "Hoev3", 10.0}, {12, "Tarief3", 1.25}}), nullptr},
    {"LinesForOtherSlotsAndEmployeesAddUp", "12,3,Apples,40,2.5\r\n12,10,Figs,1,7\r\n104,1,Plums,5,3\r\n",
     changed({{12, "Beskr3", QStringLiteral("Apples")},
              {12, "Hoev3", 40.0},
              {12, "Tarief3", 2.5},
              {12, "Beskr10", QStringLiteral("Figs")},
              {12, "Hoev10", 1.0},
              {12, "Tarief10", 7.0},
              {104, "Beskr1", QStringLiteral("Plums")},
              {104, "Hoev1", 5.0},
              {104, "Tarief1", 3.0}}),
     nullptr},
    {"ALineWithAnEmptyFieldIsSkipped", "12,3,,40,2.5\r\n12,3\r\n12,,Apples,40,2.5\r\n104,2,Plums,5,3\r\n",
     changed({{104, "Beskr2", QStringLiteral("Plums")}, {104, "Hoev2", 5.0}, {104, "Tarief2", 3.0}}),
     nullptr},
    {"TheSixthFieldAndTheRestAreIgnored", "12,3,Apples,40,2.5,x,y\r\n",
     changed({{12, "Beskr3", QStringLiteral("Apples")}, {12, "Hoev3", 40.0}, {12, "Tarief3", 2.5}}), nullptr},
    {"SlotsOutsideOneToTenChangeNothing",
     "12,0,Apples,40,2.5\r\n12,11,Apples,40,2.5\r\n12,-3,A,1,1\r\n",
     {},
     nullptr},
    {"AnEmployeeNotOnThePaySheetChangesNothing",
     "999,3,Apples,40,2.5\r\n40000,3,Apples,40,2.5\r\n",
     {},
     nullptr},
    {"AHeaderLineEndsTheImportBeforeAnythingIsWritten",
     "Number,Slot,Description,Qty,Tariff\r\n12,3,Apples,40,2.5\r\n",
     {},
     "error: Line 1: \"Number\" is not a valid number. Nothing was imported."},
    {"ANumberOfASkippedLineIsStillChecked",
     "104,2,Plums,5,3\r\n12,3,,4x,2.5\r\n",
     {},
     "error: Line 2: \"4x\" is not a valid number. Nothing was imported."},
    {"ASlotWithAFractionIsNoWholeNumber",
     "12,3.0,Apples,40,2.5\r\n",
     {},
     "error: Line 1: \"3.0\" is not a valid number. Nothing was imported."},
    {"ADescriptionKeepsItsFirstTwentyCharactersAndItsBlanks",
     "12,3,ABCDEFGHIJKLMNOPQRSTUVWXY,40,2.5\r\n104,4, Navel pick ,2,1\r\n",
     changed({{12, "Beskr3", QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
              {12, "Hoev3", 40.0},
              {12, "Tarief3", 2.5},
              {104, "Beskr4", QStringLiteral(" Navel pick ")},
              {104, "Hoev4", 2.0},
              {104, "Tarief4", 1.0}}),
     nullptr},
    {"NegativeAndZeroValuesAreWritten", "12,3,Apples,-4,2.5\r\n104,1,Return,3,-1.5\r\n105,2,None,0,0\r\n",
     changed({{12, "Beskr3", QStringLiteral("Apples")},
              {12, "Hoev3", -4.0},
              {12, "Tarief3", 2.5},
              {104, "Beskr1", QStringLiteral("Return")},
              {104, "Hoev1", 3.0},
              {104, "Tarief1", -1.5},
              {105, "Beskr2", QStringLiteral("None")},
              {105, "Hoev2", 0.0},
              {105, "Tarief2", 0.0}}),
     nullptr},
    {"ATariffIsTakenToTenThousandthsTiesToEven", "12,3,A,1.123456,0.03125\r\n12,4,B,1,0.21875\r\n",
     changed({{12, "Beskr3", QStringLiteral("A")},
              {12, "Hoev3", 1.123456},
              {12, "Tarief3", 0.0312},
              {12, "Beskr4", QStringLiteral("B")},
              {12, "Hoev4", 1.0},
              {12, "Tarief4", 0.2188}}),
     nullptr},
    {"AnEmptyFileChangesNothing", "", {}, nullptr},
};

// The name of each row becomes part of the test name, so it must be unique in kCases and hold only
// letters and digits. The inner param is the row itself, the outer one the test information that
// wraps it.
INSTANTIATE_TEST_SUITE_P(PieceWorkImport, PieceWorkImportFile, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

using PieceWorkImport = reports::testing::ImportTest;

// The comma is both the field separator of the file and the decimal separator of the settings
// here. The line must still split into five fields, and 40.5 and 2.25 must be read with their
// point.
TEST_F(PieceWorkImport, PointFractionsAreReadUnderACommaRegionalSeparator)
{
    // The current settings are shared by the whole process, so a copy is kept to put back after
    // the run.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma = saved;
    comma.decimalSeparator = QLatin1Char(',');
    platform::core::RegionalSettings::setCurrent(comma);
    // The snapshot has to be taken before the run, since the changes are worked out by comparing
    // it with the pay sheet afterwards.
    const auto before = p.paySheet();
    const QStringList lines = p.runFile(kItem, "12,3,Apples,40.5,2.25\r\n");
    // Restored before anything is compared, so that a failing comparison cannot leave the comma in
    // force for later tests.
    platform::core::RegionalSettings::setCurrent(saved);
    reports::testing::expectChanges(
        reports::testing::changes(before, p.paySheet()),
        changed({{12, "Beskr3", QStringLiteral("Apples")}, {12, "Hoev3", 40.5}, {12, "Tarief3", 2.25}}));
    EXPECT_EQ(lines, p.shown({}, false));
}

TEST_F(PieceWorkImport, ACancelledDialogReadsNothingAndAsksWithoutFilterOrTitle)
{
    const auto before = p.paySheet();
    // The empty path makes the scripted file question answer Cancel. Comparing the whole list also
    // proves that no other line followed the question.
    EXPECT_EQ(p.run(kItem, QString(), std::nullopt), QStringList{QStringLiteral("open file  -> Cancel")});
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    // An assertion that stops the test, because first() below needs a list that is not empty.
    ASSERT_EQ(p.f.ui.fileQuestions().size(), 1);
    EXPECT_EQ(p.f.ui.fileQuestions().first().filter, QString());
    EXPECT_EQ(p.f.ui.fileQuestions().first().title, QString());
    EXPECT_EQ(p.f.ui.problems(), QStringList{});
}

// Every line found is posted by itself, a slot outside 1 to 10 too, so the record rules run per
// line; the screen stays on the last employee found.
TEST_F(PieceWorkImport, EveryLineFoundIsPostedByItselfAndTheLastEmployeeStaysCurrent)
{
    TFormdata &dm = *Formdata;
    // A copy of the handler in place, needed twice: the recorder calls it so that the record rules
    // still run, and it is put back after the import.
    const platform::db::Dataset::Event rule = dm.Table16.beforePost;
    QList<int> posted;
    int current = 0;
    p.run(
        kItem,
        p.file("12,3,Apples,40,2.5\r\n104,0,X,1,1\r\n999,1,Y,1,1\r\n12,3,Pears,1,1\r\n105,11,Z,1,1\r\n"),
        std::nullopt,
        [&](TFormbstaat &) {
            // Installed by the first callback and removed by the second, so only posts between the
            // two are recorded. It holds a reference to the local list posted and must not stay on
            // the table after this test.
            dm.Table16.beforePost = [&posted, rule](platform::db::Dataset &d) {
                posted << d.fieldByName(QStringLiteral("Nommer")).asInteger();
                // The number is noted before the rule runs, so a post that the rule refuses would
                // be recorded as well.
                rule(d);
            };
        },
        [&](TFormbstaat &) {
            // Puts the rule back before the current employee is read; the value has to be taken
            // here, while the form is still at hand.
            dm.Table16.beforePost = rule;
            current = dm.Table16.fieldByName(QStringLiteral("Nommer")).asInteger();
        });
    // Employee 999 is not found and leaves no post. 104 with slot 0 and 105 with slot 11 are
    // posted although no slot changes, and 12 appears twice because its two lines are not merged.
    EXPECT_EQ(posted, (QList<int>{12, 104, 12, 105}));
    EXPECT_EQ(current, 105);
}

TEST_F(PieceWorkImport, ThePaySheetHeldByAnotherWorkstationChangesNothing)
{
    const auto before = p.paySheet();
    // The file holds two good lines for two employees, so a change to either one would show that
    // the import had started writing despite the hold.
    const QStringList lines =
        p.runWhileHeld(kItem, p.file("12,3,Apples,40,2.5\r\n104,1,Plums,5,3\r\n"), std::nullopt);
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    // Stops the test when the count is wrong, since lines[1] is read next.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // Only the start and the end of the message are fixed; the reason between them may be worded
    // in any way.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("error: The pay sheet cannot be changed: ")) &&
                lines[1].endsWith(QStringLiteral(". Nothing was imported.")))
        << lines[1].toStdString();
}

} // namespace
