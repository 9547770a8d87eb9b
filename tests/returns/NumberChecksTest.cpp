/*
 * Checks four free functions that validate or reshape text for the returns: two number checks, the
 * lookup from a file code to its description, and the filling of a digit field. The tests share no
 * state and need neither a payroll folder nor a dialog. Three of them run a table of inputs with
 * their expected results through one function and print the failing input. The lookup is also
 * swept over a whole range of codes, so a code added to it or dropped from it fails here.
 */
#include "returns/logic/NumberChecks.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace returns;

namespace {

struct Case
{
    const char *text;
    bool valid;
};

} // namespace

TEST(NumberChecks, IdentityNumbersPassOnlyWithThirteenDigitsAndTheirCheckDigit)
{
    // The check digit brings the Luhn sum to a multiple of ten. For 8001015000086, doubling every
    // second digit from the right gives 6+7+5+2+2+8 = 30. Ending in 7 makes it 31, so that row
    // fails. The other refusals are a length of 12 or 14, a letter, a space and the empty text.
    const Case cases[] = {
        {"8001015000086", true},  {"8503055009083", true},
        {"8501015000150", true}, // the last: check digit 0
        {"800101500008", false},  {"80010150000860", false},
        {"800101500008A", false}, {"8001015 00086", false},
        {"8001015000087", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckIdNumber(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(NumberChecks, ReferenceNumbersCountTheirFirstPlaceAsFour)
{
    // With 4 in first place, 7123456784 sums to 50 by the same doubling; whether a 7 or an L
    // stands there makes no difference. X0000000021 is X000000002 with one more character and
    // still passes, so extra length is accepted here, while nine characters are refused. A letter
    // after the first place is refused too.
    const Case cases[] = {
        {"7123456784", true},  {"L123456784", true}, {"X000000002", true},  {"X0000000021", true},
        {"0000000000", false}, {"000000002", false}, {"7123456785", false}, {"71234A6784", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckReferenceNumber(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(NumberChecks, CodeDescriptionsAreForTheFileCodesWhole)
{
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("4102")), QStringLiteral("PAYE"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("4103")), QString());
    // The lookup compares the whole text: a space before or after a known code makes it unknown,
    // and the caller gets an empty string.
    EXPECT_EQ(SarsCodeDescription(QStringLiteral(" 4102")), QString());
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("4102 ")), QString());
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3213")),
              QStringLiteral("Employee Address Details - Residential: Street Number"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3218")),
              QStringLiteral("Mark here with an ?\"X\" if same as above or complete your Postal Address"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3215")), QStringLiteral("Employee Address Details -"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3010")), QStringLiteral("Certificate Number"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("2010")),
              QStringLiteral("Trading name of employer / Besigheid of Boerdery se naam"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("2064")),
              QStringLiteral("Employer Physical Address: Street / Name of Farm"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3147")),
              QStringLiteral("Employee Address Details - Business: Street/Name of Farm"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("4149")),
              QStringLiteral("Total Tax, SDL & UIF (employer and employee contribution)"));
}

// Every code of the file has a description, and no code beside them does.
TEST(NumberChecks, CodeDescriptionsCoverTheFileCodesAndNoOthers)
{
    // The pieces are joined into one literal, so each piece but the last must end in a space.
    // Without it two codes would fuse into one entry, and the size check below would stop the test
    // before the sweep.
    const QStringList codes = QStringLiteral("2010 2015 2020 2022 2024 2025 2026 2027 2028 2030 2031 2035 "
                                             "2061 2062 2063 2064 2065 2066 2080 3010 3015 "
                                             "3020 3025 3030 3040 3050 3060 3070 3075 3080 3100 3125 3135 "
                                             "3136 3137 3138 3144 3145 3146 3147 3148 3149 "
                                             "3150 3160 3170 3180 3200 3210 3211 3212 3213 3214 3215 3216 "
                                             "3217 3218 3221 3222 3223 3229 3230 3240 3241 "
                                             "3242 3243 3244 3245 3246 3601 3696 3697 3698 4001 4497 4101 "
                                             "4102 4115 4141 4142 4149 4150 6010 6020 "
                                             "6030")
                                  .split(QLatin1Char(' '));
    ASSERT_EQ(codes.size(), 84);
    for (int code = 2000; code <= 6999; ++code) {
        const QString text = QString::number(code);
        EXPECT_EQ(SarsCodeDescription(text).isEmpty(), !codes.contains(text)) << code;
    }
}

TEST(NumberChecks, DigitsArePaddedOrCutToTheCount)
{
    // Digits are taken from left to right and everything else is dropped. Too few are filled with
    // zeros in front: U12-34/56 has six, giving 00123456. Too many lose their end: 1234567890 cut
    // to 8 keeps 12345678. A count of zero or less gives an empty text.
    const struct
    {
        int count;
        const char *text;
        const char *digits;
    } cases[] = {
        {8, "U 1234-5678", "12345678"},
        {9, "U 1234-5678", "012345678"},
        {8, "123", "00000123"},
        {8, "", "00000000"},
        {0, "123", ""},
        {-1, "123", ""},
        {8, "1234567890", "12345678"},
        {8, "U12-34/56", "00123456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigitsOnlyPadded(c.count, QString::fromLatin1(c.text)), QString::fromLatin1(c.digits))
            << c.count << " " << c.text;
}
