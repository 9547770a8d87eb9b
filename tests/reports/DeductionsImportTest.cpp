// "Import Deductions" of the pay sheet's "Import" menu: the amounts of the ten deduction lines,
// each change moving its line's balance, from a file checked whole and written in one unit of
// work.

#include "PaySheetImportsFixture.h"

#include "paysheet/forms/Bstate.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using platform::ui::Answer;
using reports::testing::changed;
using reports::testing::Changes;
using reports::testing::kTransferred;

namespace {

using DeductionsImportFile = reports::testing::ImportFile;

TEST_P(DeductionsImportFile, WritesTheAmountsAndMovesTheirBalances)
{
    reports::testing::expectImport(p, "ImportDeductions1", GetParam());
}

// Deduction lines 1 and 2 keep their balances in Bal9 and Bal10, lines 3 to 10 in Bal1 to Bal8:
// each balance 1000 + 100 (the amount before) - the new amount.
const reports::testing::FileCase kCases[] = {
    {"TheFormatBoxExample", "104,104.12,30,25.24,254,,0,54,58,5,68\r\n",
     changed({{104, "Bedrag1", 104.12},
              {104, "Bedrag2", 30.0},
              {104, "Bedrag3", 25.24},
              {104, "Bedrag4", 254.0},
              {104, "Bedrag6", 0.0},
              {104, "Bedrag7", 54.0},
              {104, "Bedrag8", 58.0},
              {104, "Bedrag9", 5.0},
              {104, "Bedrag10", 68.0},
              {104, "Bal9", 995.88},
              {104, "Bal10", 1070.0},
              {104, "Bal1", 1074.76},
              {104, "Bal2", 846.0},
              {104, "Bal4", 1100.0},
              {104, "Bal5", 1046.0},
              {104, "Bal6", 1042.0},
              {104, "Bal7", 1095.0},
              {104, "Bal8", 1032.0}}),
     kTransferred},
    // The second line's change moves the balance on from where the first left it.
    {"ASecondLineMovesTheBalanceOnFromTheFirst", "104,,,25.24\r\n104,,,30\r\n",
     changed({{104, "Bedrag3", 30.0}, {104, "Bal1", 1070.0}}), kTransferred},
    {"TenEmptyAmountsChangeNothing", "104,,,,,,,,,,\r\n", {}, kTransferred},
    {"AnAmountIsWrittenAsReadUnrounded", "104,0.123456\r\n",
     changed({{104, "Bedrag1", 0.123456}, {104, "Bal9", 1099.876544}}), kTransferred},
    {"AnEmployeeNotOnThePaySheetAndARejectedLineAreSkipped", "999,1\r\n105,-5\r\n12,7\r\n",
     changed({{12, "Bedrag1", 7.0}, {12, "Bal9", 1093.0}}), kTransferred},
    {"AnAmountWithTwoPointsAfterAGoodLineWritesNothing",
     "12,7\r\n105,,1..5\r\n",
     {},
     "error: Line 2: \"1..5\" is not a valid number. Nothing was imported."},
};

INSTANTIATE_TEST_SUITE_P(DeductionsImport, DeductionsImportFile, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

using DeductionsImport = reports::testing::ImportTest;

// A line of empty amounts still edits and posts its record, once.
TEST_F(DeductionsImport, ALineOfEmptyAmountsPostsTheRecord)
{
    TFormdata &dm = *Formdata;
    const platform::db::Dataset::Event rule = dm.Table16.beforePost;
    QList<int> posted;
    p.run(
        "ImportDeductions1", p.file("104,,,,,,,,,,\r\n"), Answer::Yes,
        [&](TFormbstaat &) {
            dm.Table16.beforePost = [&posted, rule](platform::db::Dataset &d) {
                posted << d.fieldByName(QStringLiteral("Nommer")).asInteger();
                rule(d);
            };
        },
        [&](TFormbstaat &) { dm.Table16.beforePost = rule; });
    EXPECT_EQ(posted, QList<int>{104});
}

TEST_F(DeductionsImport, ThePaySheetHeldByAnotherWorkstationChangesNothing)
{
    const auto before = p.paySheet();
    const QStringList lines = p.runWhileHeld("ImportDeductions1", p.file("104,1\r\n105,2\r\n"), Answer::Yes);
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("error: The pay sheet cannot be changed: ")) &&
                lines[2].endsWith(QStringLiteral(". Nothing was imported.")))
        << lines[2].toStdString();
}

} // namespace
