// "Special Import" of the pay sheet's "Import" menu: the ten tariffs, the amount of deduction line
// 9 and their descriptions from a title line, written as money of four decimals.

#include "PaySheetImportsFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using reports::testing::Changes;

namespace {

// The format box's titles, the fourteenth with its leading blank.
const char *const kTitles = "Company,Employee,Wage,Overtime 1.5,Overtime 2.0,Lemons,Navels,G-Fruit,Midknight "
                            "pick,Nadorcott pick,N/S Allowance,Bonus,Leave Pay, Savings Payout\r\n";

// The descriptions written on employee `n`: Beskr1 to Beskr10, then ABeskr9.
Changes descriptionsOn(int n, const std::array<const char *, 11> &texts)
{
    // Index 0 to 9 gives Beskr1 to Beskr10 and index 10 gives ABeskr9, so the order of the texts
    // matters.
    Changes all;
    for (int i = 0; i < 11; ++i)
        all[{n, i < 10 ? QStringLiteral("Beskr%1").arg(i + 1) : QStringLiteral("ABeskr9")}] =
            QString::fromUtf8(texts[size_t(i)]);
    return all;
}

// The descriptions the format box's titles give.
Changes titlesOn(int n)
{
    // A title with a blank gives the text after its first blank: "Overtime 1.5" becomes "1.5" and
    // " Savings Payout" loses only its leading blank. One without a blank is kept whole. The
    // titles Midknight pick and Nadorcott pick share the ninth slot as "pick and pick", and Bonus
    // and Leave Pay move forward to the fourth and fifth.
    return descriptionsOn(n, {"Wage", "1.5", "2.0", "Bonus", "Pay", "Lemons", "Navels", "G-Fruit",
                              "pick and pick", "Allowance", "Savings Payout"});
}

// Every tariff and Bedrag9 as given, with the balance of deduction line 9 (Bal7) moved by the
// change of Bedrag9 from 100.
Changes valuesOn(int n, std::array<double, 10> tariffs, double bedrag9)
{
    Changes all;
    // 9 stands for the tariff already on the pay sheet; a value equal to it is no change and must
    // not be listed.
    for (int i = 0; i < 10; ++i)
        if (tariffs[size_t(i)] != 9.0)
            all[{n, QStringLiteral("Tarief%1").arg(i + 1)}] = tariffs[size_t(i)];
    if (bedrag9 != 100.0) {
        all[{n, QStringLiteral("Bedrag9")}] = bedrag9;
        // The balance moves against the deduction, from 1000 at a Bedrag9 of 100. With -150 it
        // becomes 1000 + 100 + 150 = 1250, with 0 it becomes 1100.
        all[{n, QStringLiteral("Bal7")}] = 1000.0 + 100.0 - bedrag9;
    }
    return all;
}

// Joins the expected descriptions and values of one employee. Their field names do not overlap, so
// no entry is lost.
Changes operator+(Changes a, const Changes &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The tariffs for the first row of kCases, in slot order and not in file order. The ninth is the
// sum of two columns, 5 + 20 = 25, and the fourth and fifth, 16 and 18, come from columns near the
// end of the line.
const std::array<double, 10> kExampleTariffs = {22.2, 33.3, 44.4, 16, 18, 15, 10, 5, 25, 30};
// Columns that are empty or absent count as zero, so the old tariffs are overwritten and not kept.
const std::array<double, 10> kZeroTariffs = {};

using SpecialImportFile = reports::testing::ImportFile;

TEST_P(SpecialImportFile, WritesTheTariffsAndTheirDescriptions)
{
    reports::testing::expectImport(p, "SpecialImport1", GetParam());
}

const std::string kHead = std::string(kTitles) + "Totals,of,the,farm\r\n";

// A payout changes sign on its way to Bedrag9: 150 gives -150 and -20 gives 20. The rounding row
// has two exact ties, 1.03125 to 1.0312 and 0.21875 to 0.2188, while 1.23456 simply rounds up to
// 1.2346. Without title lines the first record is read as titles, hence the description "3", the
// second is passed over, and only employee 104 is written. Employee 40000 is an error in this
// import, not merely a number that is not found.
const reports::testing::FileCase kCases[] = {
    {"TheFormatBoxExample", kHead + "Korvel Lone,1,22.2,33.3,44.4,15,10,5,5,20,30,16,18,150\r\n",
     titlesOn(1) + valuesOn(1, kExampleTariffs, -150), nullptr},
    {"OnlyAnEmployeeNumberSetsEveryValueToZero", kHead + "X,1\r\n",
     titlesOn(1) + valuesOn(1, kZeroTariffs, 0), nullptr},
    {"TitlesWithoutNineAndTenGiveAndAlone", "C,E,Wage,OT 1.5,OT 2.0,Lemons,Navels,G-Fruit\n\nX,12\n",
     descriptionsOn(12, {"Wage", "1.5", "2.0", "", "", "Lemons", "Navels", "G-Fruit", " and ", "", ""}) +
         valuesOn(12, kZeroTariffs, 0),
     nullptr},
    {"ANegativePayoutGivesAPositiveDeduction", kHead + "X,1,,,,,,,,,,,,-20\r\n",
     titlesOn(1) + valuesOn(1, kZeroTariffs, 20), nullptr},
    {"ADescriptionKeepsItsFirstTwentyCharacters", "C,E,Wage ABCDEFGHIJKLMNOPQRSTUVWXY\r\n\r\nX,1,7\r\n",
     descriptionsOn(1, {"ABCDEFGHIJKLMNOPQRST", "", "", "", "", "", "", "", " and ", "", ""}) +
         valuesOn(1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0),
     nullptr},
    {"AValueIsTakenToTenThousandthsTiesToEven", kHead + "X,1,1.23456,1.03125,0.21875\r\n",
     titlesOn(1) + valuesOn(1, {1.2346, 1.0312, 0.2188, 0, 0, 0, 0, 0, 0, 0}, 0), nullptr},
    {"BlanksAroundANumberAndBeforeTheEmployeeAreAccepted", kHead + "X, 1, 5 ,+6\r\n",
     titlesOn(1) + valuesOn(1, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0}, 0), nullptr},
    {"ABlankLineAndATotalsLineAreSkipped", kHead + "\r\nTotal,,100,100,100\r\nX,105,1\r\n",
     titlesOn(105) + valuesOn(105, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0), nullptr},
    {"TheSecondLineForAnEmployeeStands", kHead + "X,1,3\r\nX,1,4\r\n",
     titlesOn(1) + valuesOn(1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0), nullptr},
    {"AFileWithoutTitleLinesLosesItsFirstTwoRecords", "X,1,3\r\nX,12,4\r\nX,104,5\r\n",
     descriptionsOn(104, {"3", "", "", "", "", "", "", "", " and ", "", ""}) +
         valuesOn(104, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0),
     nullptr},
    {"ABlankAfterTheEmployeeNumberWritesNothing",
     kHead + "X,1,3\r\nX,1 ,3\r\n",
     {},
     "error: Line 4: \"1 \" is not a valid number. Nothing was imported."},
    {"AHexadecimalEmployeeNumberWritesNothing",
     kHead + "X,0x1A,3\r\n",
     {},
     "error: Line 3: \"0x1A\" is not a valid number. Nothing was imported."},
    {"AnEmployeeNumberTheKeyCannotHoldWritesNothing",
     kHead + "X,40000,3\r\n",
     {},
     "error: Line 3: employee number 40000 is above 32767. Nothing was imported."},
    {"ALetterInAColumnOfALineWithoutEmployeeWritesNothing",
     kHead + "X,1,3\r\nTotal,,1,2,x\r\n",
     {},
     "error: Line 4: \"x\" is not a valid number. Nothing was imported."},
    {"BlanksOnlyAreNoNumber",
     kHead + "X,1,   \r\n",
     {},
     "error: Line 3: \"   \" is not a valid number. Nothing was imported."},
    {"AnEmptyFileChangesNothing", "", {}, nullptr},
    {"AFileOfTwoLinesChangesNothing", kHead, {}, nullptr},
};

// The rows are copied into the suite, and each name must be unique because it names the test.
INSTANTIATE_TEST_SUITE_P(SpecialImport, SpecialImportFile, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
