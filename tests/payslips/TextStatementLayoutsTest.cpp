/*
 * Checks the fixed-column text layouts of a pay statement: A5, hours envelope, A6 and the payslip
 * of textPayslipLines. Most tests take a sample StatementValues, change a few fields, render it
 * and compare single lines by their index, counted from 0, so a line added to a layout shifts the
 * indexes used here. Golden files pin whole outputs, while the other tests pin cuts, padding,
 * spacing and language variants. The output depends on the current RegionalSettings, a shared
 * state that the fixture sets before each test and restores after it.
 */
#include "payslips/logic/TextStatements.h"

#include "payslips/Employees.h"

#include "platform/core/Codec.h"
#include "platform/core/RegionalSettings.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>

using payslips::StatementOptions;
using payslips::StatementValues;
using platform::core::RegionalSettings;
using namespace Qt::StringLiterals;

namespace {

class TextStatementLayouts : public ::testing::Test
{
protected:
    void SetUp() override { RegionalSettings::setCurrent({}); } // "." and yyyy/MM/dd
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    // Read while the fixture is constructed, which is before SetUp, so it holds the settings from
    // before the test.
    RegionalSettings saved = RegionalSettings::current();
};

const StatementOptions englishBalances{.english = true, .balances = true};
const StatementOptions afrikaans{};

QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

TEST_F(TextStatementLayouts, GoldenFilesOfTheFourLayouts)
{
    const StatementValues a = statements::mokoena();
    const StatementValues b = statements::botha();
    // Four A6 statements make the page: the first sample at positions 1 and 3, the second at 2 and
    // 4. v is a copy, so Ryhoogte 6 does not leak into the other cases; its filler is split as 2,
    // 1, 2 and 1 lines.
    const auto a6Page = [&] {
        QStringList lines;
        for (int position = 1; position <= 4; ++position) {
            StatementValues v = position % 2 ? a : b;
            v.ryhoogte = 6;
            lines << payslips::textStatementA6Lines(v, {.english = true, .statementOnPage = position});
        }
        return lines;
    };
    const struct
    {
        const char *golden;
        std::function<QStringList()> lines;
    } cases[] = {
        {"a5-english-balances.txt", [&] { return payslips::textStatementA5Lines(a, englishBalances); }},
        {"a5-afrikaans.txt", [&] { return payslips::textStatementA5Lines(b, afrikaans); }},
        {"a5-hours-envelope.txt", [&] { return payslips::hoursEnvelopeA5Lines(a, englishBalances); }},
        {"a6-page.txt", a6Page},
        {"urb.txt", [&] { return payslips::textPayslipLines(a) + payslips::textPayslipLines(b); }},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(testsupport::matchesGolden(platform::core::encodeLines(c.lines()),
                                               u"payslips/text/"_s + QString::fromLatin1(c.golden)))
            << c.golden;
}

TEST_F(TextStatementLayouts, NumberCells)
{
    const struct
    {
        double value;
        int decimals, width;
        const char *text;
    } cases[] = {
        {7.25, 1, 6, "   7.3"},    {-15.5, 2, 9, "   -15.50"},     {-0.001, 2, 9, "    -0.00"},
        {-0.0, 2, 9, "     0.00"}, {123456.78, 2, 8, "123456.78"}, {-0.005, 2, 8, "   -0.01"},
        {0, 1, 5, "  0.0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(payslips::statementNumber(c.value, c.decimals, c.width), QString::fromLatin1(c.text))
            << c.value << " " << c.decimals << "." << c.width;
}

TEST_F(TextStatementLayouts, PayLinesEmptyCutAndWide)
{
    // In A5 the pay line v.lines[i] stands at index 9 + i, so lines[4] is read at 13, lines[5] at
    // 14 and the empty lines[7] at 16.
    StatementValues v = statements::mokoena();
    v.lines[4].description = u"Twenty characters!!!"_s;
    v.lines[5].tariff = 123456.78;
    // An empty pay line still prints its zeros. 16 characters of description, 8 of tariff, 6 of
    // quantity, 10 of amount, a blank and the bar reach column 42; 16 + 9 for the deduction end
    // the line at 67. A balance adds ten more, which makes 77.
    const QString emptyStart = blanks(16) + u"    0.00   0.0      0.00 |"_s + blanks(16) + u"     0.00"_s;

    const QStringList withBalances = payslips::textStatementA5Lines(v, englishBalances);
    const QStringList without = payslips::textStatementA5Lines(v, afrikaans);
    EXPECT_EQ(withBalances[16], emptyStart + u"      0.00"_s);
    EXPECT_EQ(without[16], emptyStart);
    EXPECT_EQ(withBalances[12],
              u"                    0.00   0.0      0.00 |Shop account       -15.50     -0.00"_s);
    // The description field holds 15 characters and a blank, so this text of twenty loses its last
    // five.
    EXPECT_TRUE(withBalances[13].startsWith(u"Twenty characte     0.00"_s)) << withBalances[13].toStdString();
    // 123456.78 takes nine characters in the 8.2 field: the bar moves from column 42 to 43.
    EXPECT_EQ(withBalances[14],
              blanks(16) + u"123456.78   0.0      0.00 |"_s + blanks(16) + u"     0.00      0.00"_s);

    const QStringList a6 = payslips::textStatementA6Lines(v, {.english = true});
    EXPECT_EQ(a6[9], withBalances[12]); // balances always, lines 1 to 4 only
    EXPECT_EQ(a6.size(), 15 + 1);       // Ryhoogte 3 at position 1
}

TEST_F(TextStatementLayouts, LineCountsWithTheSpacing)
{
    enum Layout
    {
        A5,
        Envelope,
        A6,
        Urb
    };
    const struct
    {
        Layout layout;
        // A5 absorbs the first two of Ryhoogte and adds a full stop line for each one beyond, so 6
        // gives 28 + 4; the envelope adds all 6 to its 30. In these two, negative values add
        // nothing. A6 shares Ryhoogte over the four positions: a remainder of one goes to position
        // 1, of two to 1 and 3, of three to 1, 2 and 3, so 7 becomes 2, 2, 2 and 1.
        int ryhoogte, position, lines, fullStopsAtTheEnd;
    } cases[] = {
        {A5, 0, 1, 28, 0},  {A5, 1, 1, 28, 0},       {A5, 2, 1, 28, 0},       {A5, 6, 1, 32, 4},
        {A5, -3, 1, 28, 0}, {Envelope, 0, 1, 30, 0}, {Envelope, 6, 1, 36, 6}, {Envelope, -1, 1, 30, 0},
        {A6, 6, 1, 17, 2},  {A6, 6, 2, 16, 1},       {A6, 6, 3, 17, 2},       {A6, 6, 4, 16, 1},
        {A6, 0, 1, 15, 0},  {A6, 0, 3, 15, 0},       {A6, 4, 1, 16, 1},       {A6, 4, 2, 16, 1},
        {A6, 4, 3, 16, 1},  {A6, 4, 4, 16, 1},       {A6, 1, 1, 16, 1},       {A6, 1, 2, 15, 0},
        {A6, 7, 1, 17, 2},  {A6, 7, 2, 17, 2},       {A6, 7, 3, 17, 2},       {A6, 7, 4, 16, 1},
        {Urb, 0, 1, 32, 0}, {Urb, 3, 1, 35, 0},
    };
    for (const auto &c : cases) {
        StatementValues v = statements::botha();
        v.ryhoogte = c.ryhoogte;
        StatementOptions o;
        o.statementOnPage = c.position;
        const QStringList lines = c.layout == A5         ? payslips::textStatementA5Lines(v, o)
                                  : c.layout == Envelope ? payslips::hoursEnvelopeA5Lines(v, o)
                                  : c.layout == A6       ? payslips::textStatementA6Lines(v, o)
                                                         : payslips::textPayslipLines(v);
        EXPECT_EQ(lines.size(), c.lines) << c.layout << " " << c.ryhoogte << " " << c.position;
        // Counts the lines of a lone full stop from the bottom up. The size test comes first so
        // that the index cannot drop below 0.
        int stops = 0;
        while (stops < lines.size() && lines[lines.size() - 1 - stops] == u"."_s)
            ++stops;
        if (c.layout != Urb)
            EXPECT_EQ(stops, c.fullStopsAtTheEnd) << c.layout << " " << c.ryhoogte << " " << c.position;
        else
            EXPECT_EQ(lines.mid(32), QStringList(c.ryhoogte, u" "_s));
    }
    // The filler of four statements on a page adds up to Ryhoogte.
    for (int n = 1; n <= 13; ++n) {
        StatementValues v = statements::botha();
        v.ryhoogte = n;
        qsizetype total = 0;
        // 15 is the length of an A6 statement without filler; for n = 6 the four positions add 2 +
        // 1 + 2 + 1.
        for (int p = 1; p <= 4; ++p)
            total += payslips::textStatementA6Lines(v, {.statementOnPage = p}).size() - 15;
        EXPECT_EQ(total, n) << n;
    }
}

TEST_F(TextStatementLayouts, EmployeeAndFooterLines)
{
    StatementValues v = statements::mokoena();
    v.nommer = 1234;
    // The hours are optional: without a value the A5 line ends after its label, and the A6 line
    // still draws its 47 dashes.
    v.ureGewerk.reset();
    v.firmaNaam = QString(70, u'F');
    v.koevertBoodskap = QString(59, u'm') + u"MN"_s;
    const QStringList a5 = payslips::textStatementA5Lines(v, englishBalances);
    EXPECT_EQ(a5[2], u"PAY SHEET    "_s + QString(60, u'F'));
    EXPECT_EQ(a5[4], u"1234  Mokoena T"_s + blanks(33) + u"Trekkerdrywer"_s); // the name one column on
    EXPECT_EQ(a5[23], QString(59, u'm') + u"M"_s);
    EXPECT_EQ(a5[27], u"Hours worked : "_s);

    const QStringList a6 = payslips::textStatementA6Lines(v, {.english = true});
    EXPECT_EQ(a6[1], u"PAY SHEET    "_s + QString(60, u'F'));
    EXPECT_EQ(a6[2], u"1234  -  Mokoena T  -  Trekkerdrywer  -  Wingerd"_s);
    EXPECT_EQ(a6[12], u"No of hours worked : "_s + QString(47, u'-'));

    // Afrikaans footers; the hours in the regional decimal separator.
    RegionalSettings comma;
    // The comma reaches the hours, 173,5, while the amounts in the same A6 statement keep their
    // point, as in 4765.31.
    comma.decimalSeparator = u',';
    RegionalSettings::setCurrent(comma);
    v.ureGewerk = 173.5;
    v.vraesteller = u"Mnr. Pieter Jacobus van der Merwe"_s;
    const QStringList af = payslips::textStatementA5Lines(v, afrikaans);
    // The cut at 60 counts the whole line, labels included, so the longer A6 wording leaves 26
    // characters for the contact against 32 here.
    EXPECT_EQ(af[25], u"WVFNo: U123456789 - Kontak: Mnr. Pieter Jacobus van der Merw"_s);
    EXPECT_EQ(af[27], u"Ure gewerk : 173,5"_s);
    EXPECT_EQ(af[6], u"Werkspan : Wingerd"_s);
    const QStringList af6 = payslips::textStatementA6Lines(v, afrikaans);
    EXPECT_EQ(af6[12], u"Ure gewerk : 173,5"_s + QString(47, u'-'));
    EXPECT_EQ(af6[13], u"WVFNommer : U123456789 - Kontak : Mnr. Pieter Jacobus van de"_s);
    EXPECT_EQ(af6[10],
              blanks(16) + u"BRUTO INKOMSTE   4765.31 |"_s + blanks(7) + u"TOTALE AFTREKKINGS    423.57"_s);
    EXPECT_EQ(af6[11],
              blanks(12) + u"KONTANT VERDIENSTE   4765.31 |"_s + blanks(11) + u"NETTO AFGEROND   4342.00"_s);
}

TEST_F(TextStatementLayouts, NetPayLineVariants)
{
    StatementValues v = statements::mokoena();
    v.lines[6].amount = 120; // (4080 + 120) / (160 / 9) = 236.25
    // The tariff adds the amounts of lines[0] and lines[6] and divides by a ninth of the quantity
    // of lines[0]: 4200 / 17.78 = 236.25.
    const QString dayTariff =
        blanks(12) + u"         DAGTARIEF    236.25 |"_s + blanks(7) + u"    NETTO AFGEROND   4342.00"_s;
    const QString firm = v.firmaNaam;
    const struct
    {
        // The firm name must match exactly, case included, so toUpper() falls back to the ordinary
        // leave and net line. The day-tariff line is the same Afrikaans text whichever language or
        // balance setting is chosen.
        StatementOptions options;
        QString line;
    } cases[] = {
        {{.english = true, .balances = true, .dayTariffFirm = firm}, dayTariff},
        {{.english = false, .balances = false, .dayTariffFirm = firm}, dayTariff},
        {{.english = true, .balances = true, .dayTariffFirm = firm.toUpper()},
         u"Leave available : 12.5"_s + blanks(19) + u"|"_s + blanks(11) + u"NETTO ROUNDED    4342.00"_s},
        {{.english = false, .balances = true},
         u"Verlof beskikb :  12.5"_s + blanks(19) + u"|"_s + blanks(11) + u"NETTO AFGEROND   4342.00"_s},
        {{.english = true, .balances = false},
         blanks(41) + u"|"_s + blanks(11) + u"NETTO ROUNDED    4342.00"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(payslips::textStatementA5Lines(v, c.options)[21], c.line) << c.line.toStdString();
        EXPECT_EQ(payslips::hoursEnvelopeA5Lines(v, c.options)[18], c.line) << c.line.toStdString();
    }
    // The pay lines follow BALANSE in the day-tariff variant too.
    EXPECT_EQ(payslips::textStatementA5Lines(v, {.dayTariffFirm = firm})[9].size(), 67);

    // The quantity is part of the divisor, so 0 needs its own result: the line shows 0.00.
    v.lines[0].quantity = 0;
    EXPECT_EQ(payslips::textStatementA5Lines(v, {.dayTariffFirm = firm})[21],
              blanks(12) + u"         DAGTARIEF      0.00 |"_s + blanks(7) +
                  u"    NETTO AFGEROND   4342.00"_s);

    // An empty firm name setting gives no company the variant, not even one without a name.
    v.firmaNaam.clear();
    EXPECT_EQ(payslips::textStatementA5Lines(v, {})[21],
              blanks(41) + u"|"_s + blanks(11) + u"NETTO AFGEROND   4342.00"_s);
}

TEST_F(TextStatementLayouts, HeadersAndTotalsInBothLanguages)
{
    const StatementValues v = statements::mokoena();
    const QStringList enOff = payslips::textStatementA5Lines(v, {.english = true});
    EXPECT_EQ(enOff[8], u"EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT"_s);
    // The heading has its bar in column 45 and the pay lines have theirs in column 42, yet without
    // balances both end at 67.
    EXPECT_EQ(enOff[8].size(), 67);
    EXPECT_EQ(enOff[9].size(), 67);
    const QStringList afOn = payslips::textStatementA5Lines(v, {.balances = true});
    EXPECT_EQ(afOn[8], u"VERDIENSTES       TARIEF   HOEV    SUBTOT K |AFTREKKINGS     BEDRAG BALANSE"_s);
    EXPECT_EQ(afOn[20],
              blanks(12) + u"KONTANT VERDIENSTE   4765.31 |"_s + blanks(12) + u"NETTO BEREKEN   4341.74"_s);
    EXPECT_EQ(afOn[20].size(), 77);
    EXPECT_EQ(enOff[20].size(), 78); // the English net amount one column further
    EXPECT_EQ(afOn[5], u"Periode  : Vanaf : 2023/04/01 tot 2023/04/30   IDnr : 8001015009087"_s);
    EXPECT_EQ(payslips::hoursEnvelopeA5Lines(v, {})[16].mid(16, 14), u"BRUTO INKOMSTE"_s);
    EXPECT_EQ(payslips::hoursEnvelopeA5Lines(v, {.english = true})[16].mid(16, 14), u"GROSS EARNINGS"_s);
    EXPECT_EQ(payslips::textStatementA6Lines(v, {})[5],
              u"VERDIENSTES       TARIEF   HOEV    SUBTOT K |AFTREKKINGS     BEDRAG BALANSE"_s);

    // A date format of more than twelve characters is cut to twelve.
    RegionalSettings longDates;
    longDates.shortDateFormat = u"dd MMMM yyyy"_s;
    RegionalSettings::setCurrent(longDates);
    EXPECT_EQ(payslips::textStatementA5Lines(v, {.english = true})[5],
              u"Period   : From  : 01 April 202 to  30 April 202   IDNo : 8001015009087"_s);
}

TEST_F(TextStatementLayouts, HoursEnvelopeWeekRows)
{
    StatementValues v = statements::botha();
    // dayHours is indexed by week, then by day from Monday to Sunday. The week rows start at line
    // index 25 and their cells are 8 wide with one decimal, so 7.25 prints as 7.3. Heading and
    // rows both begin the days at character 20, which keeps the columns aligned.
    v.dayHours[0] = {8, 8, 8, 8, 7.5, 0, 0};
    v.dayHours[4] = {7.25, 0, 0, 0, 0, 0, 12};
    const QStringList lines = payslips::hoursEnvelopeA5Lines(v, {});
    EXPECT_EQ(lines[24],
              u"   Ure gewerk"_s + blanks(7) + u" Ma/Mon  Di/Tue  Wo/Wed  Do/Thu  Vr/Fri  Sa/Sat  So/Sun "_s);
    EXPECT_EQ(lines[25],
              blanks(10) + u"   Week1       8.0     8.0     8.0     8.0     7.5     0.0     0.0"_s);
    EXPECT_EQ(lines[26], blanks(10) + u"   Week2  "_s + u"     0.0"_s.repeated(7));
    EXPECT_EQ(lines[29],
              blanks(10) + u"   Week5       7.3     0.0     0.0     0.0     0.0     0.0    12.0"_s);
    // No spacing between the message and the footer, none before the heading.
    EXPECT_EQ(lines[0], u"BETAALSTAAT    Kleinplaas Boerdery (Edms) Bpk"_s);
    EXPECT_EQ(lines[19], QString());
    EXPECT_EQ(lines[20], u"WVFNo: U123456789 - Kontak: M. van Wyk - Tel: 021 555 0123"_s);
    EXPECT_EQ(lines[23], QString(77, u'-'));
}

TEST_F(TextStatementLayouts, TextsAreCutAsTheCodePageHoldsThem)
{
    StatementValues v = statements::botha();
    v.lines[0].description = u"\U0001F600 Salaris en oortyd"_s; // one character outside the code page
    v.lines[0].deductionDescription = u"Lening \u20ac 12 maande"_s;
    // Measured after conversion, because the emoji is two UTF-16 units in the QString but a single
    // ? in Windows-1252. The cut counts as the code page does: the ? and 14 more characters make
    // 15, then a blank. Counting units would end the text one letter earlier.
    const QByteArray line = platform::core::toWindows1252(payslips::textStatementA5Lines(v, {})[9]);
    EXPECT_EQ(line.left(16), QByteArray("? Salaris en oo "));
    EXPECT_EQ(line.mid(42, 16), QByteArray("Lening \x80 12 maa "));
    EXPECT_EQ(line.size(), 67);
}

TEST_F(TextStatementLayouts, FixedWidthPayslipColumns)
{
    StatementValues v = statements::mokoena();
    const QStringList tenCharacterDate = payslips::textPayslipLines(v);
    EXPECT_EQ(tenCharacterDate[4].indexOf(u"8001015009087"_s), 65); // column 66
    RegionalSettings shortYear;
    shortYear.shortDateFormat = u"yy/MM/dd"_s;
    RegionalSettings::setCurrent(shortYear);
    const QStringList eightCharacterDate = payslips::textPayslipLines(v);
    // The eight-character date is followed by two blanks, so a date two characters shorter moves
    // the ID number back by one column, not two.
    EXPECT_EQ(eightCharacterDate[4].indexOf(u"8001015009087"_s), 64); // column 65
    EXPECT_EQ(eightCharacterDate[4].mid(54, 10), u"23/04/30  "_s);

    // Earning amounts are never cut; a wide one pushes the rest of line 14 on.
    v.lines[0].amount = 12345.67;
    v.netto = -12345678.9;
    const QStringList lines = payslips::textPayslipLines(v);
    EXPECT_EQ(lines[13].left(30), u"    12345.67 277.31 408.00  0."_s);
    // The net amount is right-aligned to end in column 103: 91 blanks and 12 characters.
    EXPECT_EQ(lines[15], blanks(91) + u"-12345678.90"_s);
    EXPECT_EQ(lines[15].size(), 103);
    v.netto = 1e100; // wider than the line: still one blank before it
    EXPECT_TRUE(payslips::textPayslipLines(v)[15].startsWith(u" 1"_s));
    EXPECT_EQ(lines[1], u" "_s);
}

TEST_F(TextStatementLayouts, FixedWidthPayslipNumbersFitTheirCut)
{
    // A number gets two decimals if they fit the width, else one, else none, with the length taken
    // after rounding: 99999.99 has 8 characters and so has 100000.0, which leaves 100000 for width
    // 7. If even the whole number is too long, the two decimals come back: 12345678.9 at width 7
    // prints as 12345678.90.
    const struct
    {
        double value;
        int width;
        const char *text;
    } cases[] = {
        {12345.67, 7, "12345.7"},       {-1234.56, 7, "-1234.6"},       {123456.78, 7, "123457"},
        {12345678.9, 7, "12345678.90"}, {1234.5, 7, "1234.50"},         {9999.99, 7, "9999.99"},
        {99999.99, 7, "100000"},        {-0.001, 7, "-0.00"},           {0, 7, "0.00"},
        {12345678.9, 10, "12345678.9"}, {123456789.5, 10, "123456790"}, {1234567.5, 10, "1234567.50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(payslips::fittedNumber(c.value, c.width), QString::fromLatin1(c.text)) << c.value;

    // Where the payslip applies the rule: tariffs, quantities, deductions and balances at 7,
    // the tariff of line 1 and the gross earnings at 10.
    StatementValues v = statements::botha();
    // The values go in by field order: description, tariff, quantity, amount, then the deduction's
    // description, its amount and the balance. The tariff is printed twice, at width 10 in
    // lines[0] and at width 7 in lines[11].
    v.lines[0] = {u"Salaris"_s, 12345678.9, 12345.67, 0, u"LBS"_s, -1234.56, 123456.78};
    v.totVerd = 12345678.9;
    const QStringList lines = payslips::textPayslipLines(v);
    EXPECT_EQ(lines[0].mid(96), u"12345678.9  "_s);
    EXPECT_EQ(lines[4].mid(97), u"12345678.9  "_s);
    EXPECT_EQ(lines[9].mid(4, 9), u"12345.7  "_s);
    // The eleven characters overrun the field, but one blank still parts them from the next value,
    // which begins at index 16.
    EXPECT_EQ(lines[11].mid(4, 13), u"12345678.90 5"_s); // written whole, the next field shifts
    EXPECT_EQ(lines[21].mid(4, 9), u"-1234.6  "_s);
    EXPECT_EQ(lines[31].mid(4, 9), u"123457   "_s);
}
