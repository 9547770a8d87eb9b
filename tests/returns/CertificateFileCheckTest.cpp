/*
 * Exercises the check of a certificate file against its rules, first on records built in memory
 * and then on files read from disk. Three constants form a sound file of employer, certificate and
 * trailer, and the large table spoils that file in one way after another and looks for the breach
 * expected. Later tests put employees, history rows and settings into the fixture's tables, let
 * run() write the file and hold its bytes or its warnings against the same rules. In the payroll
 * test the order matters: the history is posted, the certificates are prepared, the directive's
 * date is typed in, and then the file is written and checked. Breach texts follow the interface
 * language, so a test that compares them sets the language first.
 */
#include "CertificateFileFixture.h"

#include "returns/logic/CertificateFileCheck.h"
#include "returns/logic/CertificatePreparation.h"

#include "platform/core/Codec.h"
#include "platform/ini/IniFile.h"

#include "support/TestSupport.h"

#include "InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace returns;

namespace {

// The employer record that opens the file, as pairs of code and value closed by a bare 9999. Texts
// stand between quotes and numbers do not, and the cases replace exact pieces such as 2030,2026,
// so a change of spelling here breaks their replacements. The year in 2030 decides which rules
// apply: the case that sets it to 2021 expects a directive group to be refused as too early.
const QString kEmployer = QStringLiteral(
    "2010,\"Plaas Een (Edms) Bpk\",2015,\"LIVE\",2020,7123456784,2022,\"L123456784\",2024,\"U123456784\","
    "2025,\"Anel\",2036,\"Botha\",2038,\"Besturende Direkteur\",2026,\"0215550100\",2039,\"0215550101\","
    "2040,\"0825550102\",2028,\"Korvel Lone\",2029,\"Korvel Lone\",2030,2026,2031,202602,2082,\"01110\","
    "2037,\"N\",2063,\"12\",2064,\"Hoofweg\",2066,\"Paarl\",2080,7646,2081,\"ZA\",9999");

// A sound IRP5 of nature A for the 2026 year: the identity part, then the amounts.
const QString kPerson = QStringLiteral(
    "3010,\"712345678420260200000001000001\",3015,\"IRP5\",3020,\"A\",3025,2026,3026,\"N\",3030,\"Botha\","
    "3040,\"Anel Maria\",3050,\"AM\",3060,8503055009083,3080,19850305,3100,0123456789,3263,\"01110\",3264,,"
    "3136,\"0215550110\",3147,\"Hoofweg\",3148,\"Paarl-Noord\",3149,\"Paarl\",3150,\"7646\",3151,\"ZA\","
    "3160,\"1\",3170,20250301,3180,20260228,3190,20190401,3195,\"N\",3200,12.0000,3210,12.0000,3220,\"N\","
    "3214,\"Kerkstraat\",3216,\"Paarl\",3217,\"7646\",3285,\"ZA\",3279,\"N\",3288,\"1\",3240,0,");
// The amounts agree with one another: 3699 repeats the 120000 of 3601, and 4149 is 15000.00 +
// 2400.00 + 1200.00 = 18600.00. A case that adds or changes an amount must move these totals
// along, unless the wrong total is what it tests. The closing comma lets 9999 or further codes
// follow directly.
const QString kAmounts =
    QStringLiteral("3601,120000,3699,120000,4102,15000.00,4141,2400.00,4142,1200.00,4149,18600.00,");
// The count in 6010 leaves out the trailer itself: employer and certificate make 2. The values of
// 6020 and 6030 are not sums of the records above, and the sound file is still expected to have no
// breach.
const QString kTrailer = QStringLiteral("6010,2,6020,123,6030,1.00,9999");

// Takes a complete certificate record, closed by its own 9999, so a case can hand over one with a
// wrong ending.
QStringList file(const QString &certificate)
{
    // The order is itself a rule: the employer record must come first and the trailer last. One
    // certificate between them keeps 6010,2 true.
    return {kEmployer, certificate, kTrailer};
}

// Joins the two halves of a certificate and closes it. Both halves must end in a comma, or the
// last value would run into the next code.
QStringList file(const QString &person, const QString &amounts)
{
    return file(person + amounts + QStringLiteral("9999"));
}

// Works on its own copy, because QString::replace changes the string in place, so the shared
// constants stay as they are. It replaces each occurrence of the piece, which is why the callers
// pass the code along with the value.
QString replaced(QString text, const QString &from, const QString &to)
{
    // A piece that is not in the text would leave the record sound and the case would test
    // nothing; this reports the missing piece by name. The expectation is not fatal, so the
    // unchanged text is still returned.
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}

// Turns breaches into their texts, so that a comparison with an empty list prints the breaches
// found when it fails, instead of a bare count.
QStringList textsOf(const std::vector<CertificateFileBreach> &breaches)
{
    QStringList texts;
    for (const CertificateFileBreach &b : breaches)
        texts << b.text();
    return texts;
}

} // namespace

// The check on its own, and on the file a payroll of every kind of employee writes.
class CertificateFileCheck : public CertificateFile
{
};

TEST_F(CertificateFileCheck, ASoundFileHasNoBreach)
{
    // Had the sound file a breach of its own, a case in the table below could find its breach for
    // the wrong reason.
    EXPECT_EQ(textsOf(checkCertificateLines(file(kPerson, kAmounts))), QStringList());
    // The same as bytes, CR LF and Windows-1252.
    EXPECT_EQ(textsOf(checkCertificateFile(platform::core::encodeLines(file(kPerson, kAmounts)))),
              QStringList());
}

// Table-driven: a row holds a file, and the code and a part of the text of a breach that file must
// give.
TEST_F(CertificateFileCheck, EachRuleFindsItsBreach)
{
    // The rule parts in the table are English, so the language must be set before the check runs
    // and stay set while the breaches are compared.
    const InterfaceLanguage english(true);
    // Two months of incentive lines, 03 and 04, with 1000.00 in 7004 for each. The matching 4118
    // is therefore 2000.00, and the case that writes 2500.00 expects the sum of 2000.00 in its
    // message.
    const QString incentive =
        QStringLiteral("7006,03,7005,1,7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1000.00,"
                       "7006,04,7005,1,7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1000.00,");
    // Switches the incentive on without adding 4118 or the 7006 group. A case adds those itself,
    // so it can leave out exactly the part whose absence it tests. The start date 20190401 in 3190
    // stays and meets the rule that option 1 needs an employment from October 2013.
    const QString eti = replaced(kPerson, u"3026,\"N\""_qs, u"3026,\"Y\""_qs);
    // An IT3(a) also needs amounts without tax and a reason in 4150, so most of its cases pair it
    // with noTax and a 4150 of their own.
    const QString it3a = replaced(kPerson, u"3015,\"IRP5\""_qs, u"3015,\"IT3(a)\""_qs);
    // Without the 15000.00 of 4102 the total falls to 2400.00 + 1200.00 = 3600.00. Had 4149 kept
    // 18600.00, these cases would carry a second breach.
    const QString noTax = u"3601,120000,3699,120000,4141,2400.00,4142,1200.00,4149,3600.00,"_qs;
    // Nature N must not have 3263, so the code goes out together with the change of nature. The
    // post-box and postal-street cases build on this person.
    const QString pensioner =
        replaced(replaced(kPerson, u"3020,\"A\""_qs, u"3020,\"N\""_qs), u"3263,\"01110\","_qs, QString());
    // Gathers 21 income codes, one more than the 20 allowed: 3601, 3603 to 3621 and 3623. The
    // codes 3602 and 3622 are passed over because the check gathers them under 3696, as the cases
    // with 500 and 4000 show, and the file would then need that total too.
    QString manyIncome;
    qint64 incomeSum = 0;
    for (int code = 3601, count = 0; count < 21; ++code)
        if (code != 3602 && code != 3622) {
            // At 100 a code the sum comes to 2100, which the case writes in 3699, so the total is
            // right and the number of codes is what is wrong.
            manyIncome += QStringLiteral("%1,100,").arg(code);
            incomeSum += 100;
            // Counts the codes written, not the codes tried; the two that are passed over
            // therefore do not shorten the list.
            ++count;
        }
    // The codes 4001 to 4013 make 13 deductions, one above the limit of 12.
    QString manyDeductions = u"3601,120000,3699,120000,"_qs;
    for (int code = 4001; code <= 4013; ++code)
        manyDeductions += QStringLiteral("%1,10,").arg(code);
    // Most rows change one piece of the sound file, and some adjust a total along with it. For the
    // code written twice, 3699 rises by 2 x 100 to 120200, so the sum still holds. The 4582 row
    // shows that 3702 does not count among its allowances: 12000 is exactly 80% of 10000 + 5000,
    // but above the 8000 that 3701 alone permits. The 3922 row counts 300001 in 3699 and not in
    // 3696, hence 120000 + 300001 = 420001.
    const struct
    {
        // Names the case in the failure message; it takes no part in the comparison.
        const char *what;
        // The whole file, one entry for a record. Rows that alter the employer, the trailer or the
        // order of records spell out the list, and the others go through file().
        QStringList lines;
        // Must equal the breach's code in full. It is empty where the breach belongs to no single
        // code, as with too many income codes. A malformed code is reported as it stands in the
        // file, so the blank after 9999 is part of the expected code.
        const char *code;
        const char *rule; // a part of the breach's text
    } cases[] = {
        {"a record after the trailer",
         {kEmployer, kTrailer, kPerson + kAmounts + u"9999"_qs},
         "",
         "Nothing may follow the trailer"},
        {"no employer record first",
         {kPerson + kAmounts + u"9999"_qs, kTrailer},
         "2010",
         "must begin with the employer"},
        {"two employer records", {kEmployer, kEmployer, kTrailer}, "2010", "first and only"},
        {"no trailer", {kEmployer, kPerson + kAmounts + u"9999"_qs}, "6010", "must end with the trailer"},
        {"a record of an unknown kind",
         {kEmployer, u"3015,\"IRP5\",9999"_qs, kTrailer},
         "3015",
         "must begin with 2010, 3010"},
        {"a comma after 9999", file(kPerson + kAmounts + u"9999,"_qs), "9999", "Nothing may follow 9999"},
        {"no 9999", file(kPerson + kAmounts.chopped(1)), "9999", "does not end with 9999"},
        {"a blank after 9999", file(kPerson + kAmounts + u"9999 "_qs), "9999 ", "four-digit field code"},
        {"a short certificate number",
         file(replaced(kPerson, u"000001000001\""_qs, u"00001000001\""_qs), kAmounts), "3010",
         "30 characters"},
        {"a quoted number", file(replaced(kPerson, u"3025,2026"_qs, u"3025,\"2026\""_qs), kAmounts), "3025",
         "between quotes"},
        {"a bare text", file(replaced(kPerson, u"3030,\"Botha\""_qs, u"3030,Botha"_qs), kAmounts), "3030",
         "must stand between quotes"},
        {"a comma inside a value",
         file(replaced(kPerson, u"3030,\"Botha\""_qs, u"3030,\"Botha, J\""_qs), kAmounts), "3030",
         "A comma inside the value"},
        {"a pipe inside a value",
         file(replaced(kPerson, u"3030,\"Botha\""_qs, u"3030,\"Botha J|P\""_qs), kAmounts), "3030", "pipe"},
        {"an income of zero", file(kPerson, u"3605,0,"_qs + kAmounts), "3605", "zero value"},
        {"a negative amount", file(kPerson, u"4116,-5.00,"_qs + kAmounts), "4116", "negative"},
        {"cents on a whole-rand code",
         file(kPerson, replaced(kAmounts, u"3601,120000"_qs, u"3601,120000.50"_qs)), "3601", "whole rands"},
        {"no cents on a rands-and-cents code",
         file(kPerson, replaced(kAmounts, u"4102,15000.00"_qs, u"4102,15000"_qs)), "4102", "rands and cents"},
        {"a date of seven digits", file(replaced(kPerson, u"3170,20250301"_qs, u"3170,2025031"_qs), kAmounts),
         "3170", "CCYYMMDD"},
        {"a birth date in month 13",
         file(replaced(kPerson, u"3080,19850305"_qs, u"3080,19851305"_qs), kAmounts), "3080", "CCYYMMDD"},
        {"a period of month 13",
         {replaced(kEmployer, u"2031,202602"_qs, u"2031,202613"_qs), kPerson + kAmounts + u"9999"_qs,
          kTrailer},
         "2031",
         "CCYYMM"},
        {"a test indicator of another text",
         {replaced(kEmployer, u"\"LIVE\""_qs, u"\"LYF\""_qs), kPerson + kAmounts + u"9999"_qs, kTrailer},
         "2015",
         "allowed values"},
        {"a certificate type of another text",
         file(replaced(kPerson, u"\"IRP5\""_qs, u"\"IRP6\""_qs), kAmounts), "3015", "allowed values"},
        {"a nature of another letter", file(replaced(kPerson, u"3020,\"A\""_qs, u"3020,\"Z\""_qs), kAmounts),
         "3020", "allowed values"},
        {"more periods worked than the year has",
         file(replaced(kPerson, u"3210,12.0000"_qs, u"3210,12.5000"_qs), kAmounts), "3210", "may not exceed"},
        {"pay periods with two decimals",
         file(replaced(kPerson, u"3200,12.0000"_qs, u"3200,12.00"_qs), kAmounts), "3200", "four decimals"},
        {"an incentive status of 4",
         file(
             eti,
             kAmounts + u"4118,2000.00,"_qs +
                 replaced(
                     incentive,
                     u"7005,1,7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1000.00,7006,04"_qs,
                     u"7005,4,7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1000.00,7006,04"_qs)),
         "7005", "allowed values"},
        {"a month of 13",
         file(eti, kAmounts + u"4118,2000.00,"_qs + replaced(incentive, u"7006,04"_qs, u"7006,13"_qs)),
         "7006", "allowed values"},
        {"4118 not the sum of the 7004 lines", file(eti, kAmounts + u"4118,2500.00,"_qs + incentive), "4118",
         "the 7004 lines sum to 2000.00"},
        {"no 4118 beside the incentive lines", file(eti, kAmounts + incentive), "4118",
         "mandatory where 3026 is Y"},
        {"4118 without the incentive", file(kPerson, kAmounts + u"4118,2000.00,"_qs), "4118",
         "unless 3026 is Y"},
        {"incentive lines without the incentive", file(kPerson, kAmounts + incentive), "7006",
         "unless 3026 is Y"},
        {"7004 above zero at status 0",
         file(eti, kAmounts + u"4118,2000.00,"_qs +
                       replaced(incentive, u"7006,03,7005,1"_qs, u"7006,03,7005,0"_qs)),
         "7004", "must be 0.00 where 7005 is 0"},
        {"an income code outside 3696",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3602,500,3699,120000"_qs)), "3696",
         "3696 is absent but the income codes it gathers sum to 500"},
        {"a small amount of 3622 in 3699",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3622,4000,3699,124000"_qs)), "3696",
         "sum to 4000"},
        {"3922 above R300 000 in 3696",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3922,300001,3696,300001,3699,120000"_qs)),
         "3699", "sum to 420001"},
        {"3699 not the sum", file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3699,110000"_qs)), "3699",
         "sum to 120000"},
        {"4149 not the sum", file(kPerson, replaced(kAmounts, u"4149,18600.00"_qs, u"4149,17400.00"_qs)),
         "4149", "is 18600.00"},
        {"no 4149", file(kPerson, replaced(kAmounts, u"4149,18600.00,"_qs, QString())), "4149", "mandatory"},
        {"4149 leaving out 4115",
         file(kPerson, replaced(kAmounts, u"4149,18600.00"_qs, u"4115,500.00,4149,18600.00"_qs)), "4149",
         "is 19100.00"},
        {"an IRP5 without tax", file(kPerson, noTax + u"4150,02,"_qs), "3015", "An IRP5 needs"},
        {"an IT3(a) with tax", file(it3a, kAmounts + u"4150,02,"_qs), "4150", "not allowed beside"},
        {"an IT3(a) without a reason", file(it3a, noTax), "4150", "4150 is mandatory"},
        {"reason 01", file(it3a, noTax + u"4150,01,"_qs), "4150", "\"01\" is not a valid reason code"},
        {"reason empty", file(it3a, noTax + u"4150,,"_qs), "4150", "not a valid reason code"},
        {"reason 03 without its codes", file(it3a, noTax + u"4150,03,"_qs), "4150", "3616/3666"},
        {"reason 04 with taxable income", file(it3a, noTax + u"4150,04,"_qs), "4150",
         "directive or non-taxable"},
        {"reason 07 without 3619", file(it3a, noTax + u"4150,07,"_qs), "4150", "3619/3669"},
        {"reason 08 after 2016", file(it3a, noTax + u"4150,08,"_qs), "4150", "2013 to 2016"},
        {"4101 from 2014", file(kPerson, replaced(kAmounts, u"4102,15000.00"_qs, u"4101,15000.00"_qs)),
         "4101", "from the 2014 year"},
        {"3697 from 2017", file(kPerson, u"3697,10,"_qs + kAmounts), "3697", "from the 2017 year"},
        {"3698 from 2017", file(kPerson, u"3698,10,"_qs + kAmounts), "3698", "from the 2017 year"},
        {"4582 above 80% of its allowances",
         file(kPerson,
              replaced(kAmounts, u"3699,120000"_qs, u"3701,10000,3702,5000,3699,135000,4582,12000"_qs)),
         "4582", "20% to 80% of its allowances (10000)"},
        {"no 4582 beside 3701",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3701,10000,3699,130000"_qs)), "4582",
         "20% to 80%"},
        {"4582 without allowances", file(kPerson, kAmounts + u"4582,800,"_qs), "4582",
         "without its allowances"},
        {"no 4583 beside foreign allowances",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3751,10000,3699,130000"_qs)), "4583",
         "20% to 80%"},
        {"a directive group in 2021",
         {replaced(kEmployer, u"2030,2026"_qs, u"2030,2021"_qs),
          replaced(kPerson, u"3240,0,"_qs,
                   u"3230,\"0000012345\",3231,20210601,3232,3915,3233,5000,3240,0,"_qs) +
              replaced(kAmounts, u"3699,120000"_qs, u"3699,120000,3915,5000"_qs) + u"9999"_qs,
          kTrailer},
         "3231",
         "only from transaction year 2022"},
        {"a lump sum without its directive group",
         file(replaced(kPerson, u"3240,0,"_qs, u"3230,\"0000012345\",3240,0,"_qs),
              replaced(kAmounts, u"3699,120000"_qs, u"3699,120000,3915,5000"_qs)),
         "3232", "needs its directive group"},
        {"a lump sum without a directive number",
         file(kPerson, replaced(kAmounts, u"3699,120000"_qs, u"3699,120000,3915,5000"_qs)), "3230",
         "directive number is mandatory beside 3915"},
        {"a directive group without its date",
         file(replaced(kPerson, u"3240,0,"_qs, u"3230,\"0000012345\",3232,3915,3233,5000,3240,0,"_qs),
              replaced(kAmounts, u"3699,120000"_qs, u"3699,120000,3915,5000"_qs)),
         "3230", "all of 3230, 3231, 3232 and 3233"},
        {"a directive group naming a code not on the certificate",
         file(replaced(kPerson, u"3240,0,"_qs,
                       u"3230,\"0000012345\",3231,20250601,3232,3920,3233,5000,3240,0,"_qs),
              kAmounts),
         "3232", "3920 is not a directive income code"},
        {"3263 for a pensioner", file(replaced(kPerson, u"3020,\"A\""_qs, u"3020,\"N\""_qs), kAmounts),
         "3263", "must not be completed for nature of person N"},
        {"no 3263", file(replaced(kPerson, u"3263,\"01110\","_qs, QString()), kAmounts), "3263",
         "mandatory unless"},
        {"3080 for a trust",
         file(replaced(replaced(kPerson, u"3020,\"A\""_qs, u"3020,\"D\""_qs), u"3060,8503055009083,"_qs,
                       QString()),
              kAmounts),
         "3080", "must not be completed for nature of person D"},
        {"no 3080 for nature A", file(replaced(kPerson, u"3080,19850305,"_qs, QString()), kAmounts), "3080",
         "mandatory for nature of person A"},
        {"3060 for nature B", file(replaced(kPerson, u"3020,\"A\""_qs, u"3020,\"B\""_qs), kAmounts), "3060",
         "nature of person B"},
        {"3190 without 3026", file(replaced(kPerson, u"3026,\"N\","_qs, QString()), kAmounts), "3190",
         "without 3026"},
        {"3190 after 3170", file(replaced(kPerson, u"3190,20190401"_qs, u"3190,20250401"_qs), kAmounts),
         "3190", "later than 3170"},
        {"no 3190 beside the incentive",
         file(replaced(eti, u"3190,20190401,"_qs, QString()), kAmounts + u"4118,2000.00,"_qs + incentive),
         "3190", "mandatory where 3026 is Y"},
        {"7005 option 1 for an employment before October 2013",
         file(replaced(eti, u"3190,20190401"_qs, u"3190,20130930"_qs),
              kAmounts + u"4118,2000.00,"_qs + incentive),
         "7005", "on or after 1 October 2013"},
        {"a post box without its postal code",
         file(replaced(pensioner, u"3288,\"1\""_qs,
                       u"3288,\"2\",3249,\"PO Box\",3262,\"12\",3253,\"Paarl\""_qs),
              kAmounts),
         "3254", "mandatory where 3288 is 2"},
        {"a post box without its branch",
         file(replaced(pensioner, u"3288,\"1\""_qs,
                       u"3288,\"2\",3249,\"PO Box\",3262,\"12\",3254,\"7620\",3286,\"ZA\""_qs),
              kAmounts),
         "3253", "mandatory where 3288 is 2"},
        {"a post box without its number",
         file(replaced(pensioner, u"3288,\"1\""_qs,
                       u"3288,\"2\",3249,\"PO Box\",3253,\"Paarl\",3254,\"7620\",3286,\"ZA\""_qs),
              kAmounts),
         "3262", "mandatory where 3249 is completed"},
        {"a postal street address without its country",
         file(replaced(pensioner, u"3288,\"1\""_qs, u"3288,\"3\",3258,\"Kerkstraat 5\",3260,\"Paarl\""_qs),
              kAmounts),
         "3287", "mandatory where 3288 is 3"},
        {"a postal code of 0000", file(replaced(kPerson, u"3217,\"7646\""_qs, u"3217,\"0000\""_qs), kAmounts),
         "3217", "4 digits, not 0000"},
        {"initials with full stops",
         file(replaced(kPerson, u"3050,\"AM\""_qs, u"3050,\"A.M.\""_qs), kAmounts), "3050",
         "only the letters"},
        {"a telephone number with blanks",
         file(replaced(kPerson, u"3136,\"0215550110\""_qs, u"3136,\"021 555 0110\""_qs), kAmounts), "3136",
         "10 to 15 digits"},
        {"a telephone number with +",
         file(replaced(kPerson, u"3136,\"0215550110\""_qs, u"3136,\"+27215550110\""_qs), kAmounts), "3136",
         "10 to 15 digits"},
        {"a telephone number of 16 digits",
         file(replaced(kPerson, u"3136,\"0215550110\""_qs, u"3136,\"0215550110123456\""_qs), kAmounts),
         "3136", "10 to 15 digits"},
        {"21 income codes",
         file(kPerson, manyIncome + QStringLiteral("3699,%1,4102,15000.00,4149,15000.00,").arg(incomeSum)),
         "", "21 income codes: at most 20"},
        {"13 deduction codes", file(kPerson, manyDeductions + u"4102,15000.00,4149,15000.00,"_qs), "",
         "13 deduction codes: at most 12"},
        {"a code twice",
         file(kPerson, u"3605,100,3605,100,"_qs + replaced(kAmounts, u"3699,120000"_qs, u"3699,120200"_qs)),
         "3605", "more than once"},
        {"6010 not the number of records",
         {kEmployer, kPerson + kAmounts + u"9999"_qs, replaced(kTrailer, u"6010,2"_qs, u"6010,3"_qs)},
         "6010",
         "the file has 2 records"},
        {"a trailer without 6030",
         {kEmployer, kPerson + kAmounts + u"9999"_qs, u"6010,2,6020,123,9999"_qs},
         "6010",
         "6010, 6020, 6030 and 9999"},
    };
    // The expectation below is not fatal, so a failing case does not keep the later ones from
    // running.
    for (const auto &c : cases) {
        const std::vector<CertificateFileBreach> breaches = checkCertificateLines(c.lines);
        // One matching breach is enough, since a single change can break several rules at once.
        // Code and text must match in the same breach; a right code with another rule's text does
        // not count.
        const bool found = std::any_of(breaches.begin(), breaches.end(), [&](const CertificateFileBreach &b) {
            return b.code == QLatin1String(c.code) && b.rule.contains(QLatin1String(c.rule));
        });
        // Prints the case and the breaches that were found, which shows whether the rule stayed
        // silent or its wording or code differs.
        EXPECT_TRUE(found) << c.what << "\n" << textsOf(breaches).join(u'\n').toStdString();
    }
}

// Compares the whole list with a single text, so besides the wording it proves that the blank in
// the initials gives no second breach.
TEST_F(CertificateFileCheck, ABreachNamesItsRecordAndCertificateInBothLanguages)
{
    // The certificate is the second entry of the file, and the expected texts say record 2:
    // records are numbered from 1 and the employer counts.
    const QStringList lines = file(replaced(kPerson, u"3050,\"AM\""_qs, u"3050,\"A M\""_qs), kAmounts);
    {
        // Each language object has a block of its own, so the first has ended before the second
        // begins. The check runs again inside the second block, because its texts must come out in
        // the language set there.
        const InterfaceLanguage english(true);
        EXPECT_EQ(textsOf(checkCertificateLines(lines)),
                  QStringList{u"3050 - Initials may hold only the letters A to Z (record 2, certificate "
                              "712345678420260200000001000001, employee 1)"_qs});
    }
    {
        const InterfaceLanguage afrikaans(false);
        EXPECT_EQ(textsOf(checkCertificateLines(lines)),
                  QStringList{u"3050 - Voorletters mag net die letters A tot Z bevat (rekord 2, sertifikaat "
                              "712345678420260200000001000001, werknemer 1)"_qs});
    }
}

// The files of the certificate file's tests, each written by hand from the published layout.
TEST_F(CertificateFileCheck, TheHandWrittenCertificateFilesHaveNoBreach)
{
    // Sets the language for the texts a failure would print; the expected list is empty in either
    // language.
    const InterfaceLanguage english(true);
    for (const char *name : {"returns/irp5-employer.txt", "returns/irp5-records.txt",
                             "returns/irp5-amounts-202602.txt", "returns/irp5-amounts-202508.txt"}) {
        // Opened without the Text flag, so the CR LF line ends reach the check as the bytes they
        // are in the file.
        QFile golden(testsupport::fixturePath(QString::fromLatin1(name)));
        // Fatal, because a missing fixture leaves no content to judge.
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(textsOf(checkCertificateFile(golden.readAll())), QStringList()) << name;
    }
}

// A payroll with an employee of each kind the rules separate, prepared from its history and
// written: the file has no breach.
TEST_F(CertificateFileCheck, APayrollOfEveryKindWritesAFileWithoutBreach)
{
    const InterfaceLanguage english(true);
    // The company is paid monthly, and the incentive employee below likewise has one claim for
    // each calendar month.
    setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}});
    platform::ini::IniFile ini(open->file(QStringLiteral("VERWERK.INI")));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QStringLiteral("3060"));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS65"), QStringLiteral("3060"));

    // Values the five employees share. An employee's own list is set after this one and replaces
    // what differs: the pensioner blanks BusSuburb and CountryCode and turns Postal3218 from 1
    // into 2.
    const Values common{{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                        {QStringLiteral("RedeKode"), QStringLiteral("00 - Nie van toepassing")},
                        {QStringLiteral("SIC"), QStringLiteral("01110")},
                        {QStringLiteral("Werktel"), QStringLiteral("0215550100")},
                        {QStringLiteral("BusStreet"), QStringLiteral("Hoofweg")},
                        {QStringLiteral("BusSuburb"), QStringLiteral("Paarl-Noord")},
                        {QStringLiteral("BusCity"), QStringLiteral("Paarl")},
                        {QStringLiteral("BusPostal"), QStringLiteral("7646")},
                        {QStringLiteral("CountryCode"), QStringLiteral("ZA")},
                        {QStringLiteral("ResStreet"), QStringLiteral("Kerkstraat")},
                        {QStringLiteral("ResCity"), QStringLiteral("Paarl")},
                        {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                        {QStringLiteral("CCodeRes"), QStringLiteral("ZA")},
                        {QStringLiteral("PostalisCO"), QStringLiteral("N")},
                        {QStringLiteral("Postal3218"), QStringLiteral("1")},
                        {QStringLiteral("AccountType"), 0}};
    // Puts one employee in place: sheet, shared values, own values, then the spell of employment
    // from its start date. The shared values must go in before the employee's own, or they would
    // overwrite them.
    const auto person = [&](int number, const QString &name, const QDate &started, const Values &values) {
        placeOnSheet(number, name);
        setEmployee(number, common);
        setEmployee(number, values);
        addSpell(number, started);
    };
    // Adds one history row. The period is fixed at 1, so a year's salary stands in a single row
    // instead of twelve. Income is posted as a credit; tax, contributions and the incentive are
    // posted as debits.
    const auto post = [&](int number, int account, const char *code, double debit, double credit) {
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Periode"), 1},
                                               {QStringLiteral("Klok"), number},
                                               {QStringLiteral("Rekening"), account},
                                               {QStringLiteral("Kode"), QString::fromLatin1(code)},
                                               {QStringLiteral("Debiet"), debit},
                                               {QStringLiteral("Krediet"), credit}});
    };
    // Salary (account 1), tax (account 11, all under 4101 in the history), UIF (12) and SDL (21).
    const auto paid = [&](int number, double salary, double tax) {
        post(number, 1, "3601", 0, salary);
        // The history uses 4101, which the check refuses from the 2014 year. The written
        // certificate must therefore show the tax under 4102: 30000 for employee 1 becomes
        // 4102,30000.00.
        post(number, 11, "4101", tax, 0);
        // One percent is posted, but the file must show twice that: for a salary of 240000 the row
        // holds 2400 and 4141 is expected as 4800.00.
        post(number, 12, "4141", salary / 100, 0);
        // Also one percent, but not doubled in the file: 2400 for employee 1 stays 4142,2400.00.
        post(number, 21, "4142", salary / 100, 0);
    };

    // The creator's number of 14 digits.
    setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Telefoon"), QStringLiteral("02155501001234")}});
    // Nature A with an identity number, a name with a comma and a pipe, initials with full stops,
    // a work number typed with a blank and a cell number with "+".
    person(1, QStringLiteral("Botha, J|P"), QDate(2019, 4, 1),
           {{QStringLiteral("AardPersoon"),
             QStringLiteral("A = Individual with an identity or passport number")},
            {QStringLiteral("ETI"), QStringLiteral("N")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Botha, J|P")},
            {QStringLiteral("Volle voorname"), QStringLiteral("Johan Pieter")},
            {QStringLiteral("Voorletters"), QStringLiteral("J.P.")},
            {QStringLiteral("ID nommer"), QStringLiteral("8503055009083")},
            {QStringLiteral("Geboortedatum"), QDate(1985, 3, 5)},
            {QStringLiteral("Belasting nr"), QStringLiteral("0123456789")},
            {QStringLiteral("Werktel"), QStringLiteral("021 5550110")},
            {QStringLiteral("Cell"), QStringLiteral("+2782555011")}});
    // Expected total in 4149: 30000.00 + 4800.00 + 2400.00 = 37200.00.
    paid(1, 240000, 30000);
    // A pensioner (nature N) with a post-box address.
    person(2, QStringLiteral("Van Wyk P"), QDate(2010, 1, 1),
           {{QStringLiteral("AardPersoon"), QStringLiteral("N = Pensioner")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Van Wyk")},
            {QStringLiteral("Volle voorname"), QStringLiteral("Pieter")},
            {QStringLiteral("Voorletters"), QStringLiteral("P")},
            {QStringLiteral("ID nommer"), QStringLiteral("5501015800081")},
            {QStringLiteral("Geboortedatum"), QDate(1955, 1, 1)},
            {QStringLiteral("Belasting nr"), QStringLiteral("5678901234")},
            {QStringLiteral("BusSuburb"), QString()},
            {QStringLiteral("CountryCode"), QString()},
            {QStringLiteral("Postal3218"), QStringLiteral("2")},
            {QStringLiteral("BoxOrBag"), QStringLiteral("PO Box")},
            {QStringLiteral("PostalBoxNo"), QStringLiteral("55")},
            {QStringLiteral("POBranch"), QStringLiteral("Paarl")},
            {QStringLiteral("Poskode"), QStringLiteral("7620")},
            {QStringLiteral("CCodePostal"), QStringLiteral("ZA")}});
    // Expected total in 4149: 4000.00 + 1920.00 + 960.00 = 6880.00.
    paid(2, 96000, 4000);
    // A director of a private company.
    person(3, QStringLiteral("Naidoo R"), QDate(2015, 3, 1),
           {{QStringLiteral("AardPersoon"),
             QStringLiteral("C = Director of a private company or Member of a close corporation")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Naidoo")},
            {QStringLiteral("Volle voorname"), QStringLiteral("Rajen")},
            {QStringLiteral("Voorletters"), QStringLiteral("R")},
            {QStringLiteral("ID nommer"), QStringLiteral("7002025800085")},
            {QStringLiteral("Geboortedatum"), QDate(1970, 2, 2)},
            {QStringLiteral("Belasting nr"), QStringLiteral("1234567890")}});
    paid(3, 600000, 150000);
    // A lump sum under a directive, with the tax on it under 4115.
    person(4, QStringLiteral("Mokoena T"), QDate(2000, 6, 1),
           {{QStringLiteral("AardPersoon"),
             QStringLiteral("A = Individual with an identity or passport number")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Mokoena")},
            {QStringLiteral("Volle voorname"), QStringLiteral("Thabo")},
            {QStringLiteral("Voorletters"), QStringLiteral("T")},
            {QStringLiteral("ID nommer"), QStringLiteral("6506065800083")},
            {QStringLiteral("Geboortedatum"), QDate(1965, 6, 6)},
            {QStringLiteral("Belasting nr"), QStringLiteral("2345678901")},
            {QStringLiteral("Aanwysingsnommer"), QStringLiteral("0000123456789")}});
    // The salary part alone gives the contributions expected on this certificate: 2000.00 in 4141
    // and 1000.00 in 4142, with nothing added for the lump sum.
    paid(4, 100000, 20000);
    // Shares account 1 with the salary and is told apart by its code. Both count in 3699: 100000 +
    // 500000 = 600000.
    post(4, 1, "3915", 0, 500000);
    // Stays under 4115 in the file, beside the salary's tax in 4102, and counts in 4149: 20000 +
    // 90000 + 2000 + 1000 = 113000.
    post(4, 11, "4115", 90000, 0);
    // An incentive employee with a claim in each of the twelve months.
    person(5, QStringLiteral("Dlamini S"), QDate(2024, 3, 1),
           {{QStringLiteral("AardPersoon"),
             QStringLiteral("A = Individual with an identity or passport number")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Dlamini")},
            {QStringLiteral("Volle voorname"), QStringLiteral("Sipho")},
            {QStringLiteral("Voorletters"), QStringLiteral("S")},
            {QStringLiteral("ID nommer"), QStringLiteral("0305105009085")},
            {QStringLiteral("Geboortedatum"), QDate(2003, 5, 10)},
            {QStringLiteral("Belasting nr"), QStringLiteral("3456789012")}});
    // The salary is twelve times the monthly gross of 4000 used below. The tax of 100 is small but
    // must be above zero, because an IRP5 without tax is a breach.
    paid(5, 48000, 100);
    // Runs over calendar months, while the year being closed goes from March 2025 to February
    // 2026.
    for (int month = 1; month <= 12; ++month) {
        // Twelve postings of 1000 give the 4118,12000.00 expected in the file, equal to the sum of
        // the twelve 7004 lines.
        post(5, 24, "4118", 1000, 0);
        // March to December fall in 2025, January and February in 2026.
        const QDate first(month >= 3 ? 2025 : 2026, month, 1);
        // MNo is the month's place in the tax year: March gives 3 + 10 - 12 = 1, December 10,
        // January 11 and February 12. PerEndDate is the last day of the month, found by going one
        // month on and one day back, so 1 February 2026 gives 28 February 2026 without a table of
        // month lengths.
        addRow(QStringLiteral("ETIReport.db"),
               {{QStringLiteral("No"), 5},
                {QStringLiteral("Month"), month},
                {QStringLiteral("MNo"), double(month >= 3 ? month + 10 - 12 : month + 10)},
                {QStringLiteral("Hrs"), 160.0},
                {QStringLiteral("Gross"), 4000.0},
                {QStringLiteral("Minimum"), 0.0},
                {QStringLiteral("ETI"), 1000.0},
                {QStringLiteral("StartDate"), QDate(2024, 3, 1)},
                {QStringLiteral("PerEndDate"), first.addMonths(1).addDays(-1)},
                {QStringLiteral("DisQ"), false}});
    }

    returns::ReturnsSession session;
    // Must run before the directive's date is typed: the 3915 line looked for next in Tax.db is
    // not added by this test, which posts to the history. The confirm callback answers yes to
    // whatever is asked, so no question stops the preparation.
    const auto prepared = returns::prepareCertificates(
        dm(), QStringLiteral("202602"), session,
        {.confirm = [](const QString &) { return true; }, .warning = {}, .progress = {}});
    // Fatal, because the steps that follow work on the prepared certificates; the message tells
    // why the preparation stopped.
    ASSERT_EQ(prepared.outcome, returns::PreparationOutcome::Done) << prepared.message.toStdString();
    // The directive's issue date, typed in the lump sum's line on the certificate page.
    {
        // The block ends the table object's life before run() works on the same data.
        platform::db::Table lines(folder(), QStringLiteral("Tax.db"));
        lines.open();
        // Remembers whether the lump sum's line was found, since a loop that matches nothing would
        // pass unnoticed.
        bool typed = false;
        for (lines.first(); !lines.eof(); lines.next())
            if (lines.fieldByName(QStringLiteral("Kode")).asString() == QLatin1String("3915")) {
                // A field can be changed only between edit() and post(); post() stores the record.
                lines.edit();
                // Expected back in the file as 3231,20250615. The four directive codes must stand
                // together, so without this date the certificate would have an incomplete group.
                lines.fieldByName(QStringLiteral("IndKlaring")).setAsString(QStringLiteral("20250615"));
                lines.post();
                typed = true;
            }
        // Stops here if there was no 3915 line, instead of failing later with a breach about the
        // directive group.
        ASSERT_TRUE(typed);
    }

    // Writes the file from the prepared data. The result carries the text and the warnings, while
    // the bytes are read back from path().
    const CertificateFileResult result = run();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    // Checks the bytes on disk and not the text in the result, so encoding and line ends are
    // covered too.
    EXPECT_EQ(textsOf(checkCertificateFile(bytesOf(path()))), QStringList()) << result.fileText.toStdString();

    const QStringList records = result.fileText.split(QLatin1Char('\n'));
    // Employer, five certificates and trailer make 7. This is fatal because the lines below index
    // into the list.
    ASSERT_EQ(records.size(), 7);
    // Hand-worked pieces of the records, which show that values are right and not merely free of
    // breaches. Employee 1 shows the tidying: comma and pipe leave the surname, the full stops in
    // J.P. go, the blank leaves the work number, and the + of the cell number becomes 00, giving
    // 002782555011 with 12 digits.
    const struct
    {
        // Index into the split text: 0 is the employer, and 1 to 5 coincide with the employee
        // numbers because each employee has one certificate.
        int record;
        const char *part; // written by hand from the rules
    } written[] = {
        {0, "2025,\"An\xc3\xa9l\",2036,\"Botha\",2038,\"Besturende Direkteur\",2026,\"02155501001234\","},
        {1, "3030,\"Botha JP\",3040,\"Johan Pieter\",3050,\"JP\","},
        {1, "3136,\"0215550110\",3138,\"002782555011\","},
        {1, "3601,240000,3699,240000,4102,30000.00,4141,4800.00,4142,2400.00,4149,37200.00,"},
        {2, "3288,\"2\",3249,\"PO Box\",3262,\"55\",3253,\"Paarl\",3254,\"7620\",3286,\"ZA\","},
        {2, "3601,96000,3699,96000,4102,4000.00,4141,1920.00,4142,960.00,4149,6880.00,"},
        {3, "3015,\"IRP5\",3020,\"C\","},
        {4, "3230,\"0000123456789\",3231,20250615,3232,3915,3233,500000,"},
        {4, "3601,100000,3699,600000,3915,500000,4102,20000.00,4115,90000.00,4141,2000.00,4142,1000.00,"
            "4149,113000.00,"},
        {5, "3026,\"Y\","},
        {5, "4118,12000.00,"},
        {5, "7006,12,7005,1,7007,160.0000,7002,4000.00,7003,2000.00,7008,4000.00,7004,1000.00,9999"},
    };
    // The parts are decoded as UTF-8 because the contact's first name is spelled with the two
    // bytes C3 A9, which are one accented letter. Read as Latin-1 they would become two characters
    // and never match.
    for (const auto &w : written)
        EXPECT_TRUE(records.at(w.record).contains(QString::fromUtf8(w.part)))
            << w.part << "\n"
            << records.at(w.record).toStdString();
    // The shared values give the pensioner a SIC like the others, so this shows that the writer
    // leaves 3263 out for nature N and not that the data lacked it.
    EXPECT_FALSE(records.at(2).contains(QLatin1String("3263,"))) << records.at(2).toStdString();
    // One group for each month claimed. The last piece in the table above has month 12 directly
    // before 9999, so December closes the record and not February, the last month of the tax year.
    EXPECT_EQ(records.at(5).count(QLatin1String("7006,")), 12);
    // Tidying a name is not silent: the warning gives the rule, the field, the original value and
    // the employee number, divided by slashes.
    EXPECT_TRUE(result.warningsText.contains(
        QLatin1String("3030 - A comma or pipe (|) in the value was left out/Employee surname or trading name/"
                      "Botha, J|P/1")))
        << result.warningsText.toStdString();
}

// "Create SARS files" holds the file it wrote against the rules: each breach is a line of the
// warnings list, and the file is still written.
TEST_F(CertificateFileCheck, TheCommandListsEachBreachInTheWarnings)
{
    // The certificate lines go straight into Tax.db here, so the test needs no history and no
    // preparation.
    setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}});
    placeOnSheet(1, QStringLiteral("Botha AM"));
    // Certificate type IRP5 together with a reason for not deducting tax, and no tax line is added
    // below. That contradiction gives the 3015 breach.
    setEmployee(
        1, {{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
            {QStringLiteral("AardPersoon"),
             QStringLiteral("A = Individual with an identity or passport number")},
            {QStringLiteral("Handelsnaam"), QStringLiteral("Botha")},
            {QStringLiteral("SIC"), QStringLiteral("01110")},
            {QStringLiteral("Geboortedatum"), QDate(1985, 3, 5)},
            {QStringLiteral("RedeKode"), QStringLiteral("02 - Vergoeding is minder as belastingdrempel")}});
    // Twenty-one income codes and no tax on an IRP5.
    for (int code = 3601, count = 0; count < 21; ++code)
        if (code != 3602 && code != 3622) {
            // Skips the same two codes as the rule table, so the rows are 3601, 3603 to 3621 and
            // 3623, each of 100.
            addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), 1},
                                              {QStringLiteral("Grp"), 1},
                                              {QStringLiteral("Kode"), QString::number(code)},
                                              {QStringLiteral("Bedrag"), 100.0}});
            // Advances only when a row was added, so 21 rows result although 23 codes are tried.
            ++count;
        }
    // The tail that a breach's text carries for this certificate. The first warning of each
    // language lacks it, since it ends in the employee's name and number instead.
    const QString where = u" (record 2, certificate 712345678420260200000001000001, employee 1)"_qs;
    const struct
    {
        bool english;
        // Whole lines of the warnings list. The limit of 20 income codes appears twice, as a
        // warning under 3696 and as a breach without a code, whose text therefore starts with the
        // rule itself.
        QStringList lines;
    } languages[] = {
        {true,
         {u"3696 - 21 income codes: the revenue authority takes at most 20 on a certificate/Botha AM/1"_qs,
          u"3015 - An IRP5 needs 4101, 4102 or 4115 above zero and no 4150"_qs + where,
          u"21 income codes: at most 20 are allowed"_qs + where}},
        {false,
         {u"3696 - 21 inkomstekodes: SARS neem hoogstens 20 op 'n sertifikaat/Botha AM/1"_qs,
          u"3015 - 'n IRP5 moet 4101, 4102 of 4115 bo nul hê en geen 4150 nie (rekord 2, sertifikaat "
          "712345678420260200000001000001, werknemer 1)"_qs,
          u"21 inkomstekodes: hoogstens 20 word toegelaat (rekord 2, sertifikaat "
          "712345678420260200000001000001, werknemer 1)"_qs}},
    };
    for (const auto &l : languages) {
        // Must exist before run(), because the warnings are already worded when the result comes
        // back.
        const InterfaceLanguage language(l.english);
        const CertificateFileResult result = run();
        // Breaches do not change the outcome: the command is still expected to end as done.
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        EXPECT_TRUE(QFile::exists(path()));
        // Split into lines so that contains() compares a complete line and not a fragment. Other
        // warnings may stand between the expected ones.
        const QStringList warnings = result.warningsText.split(QLatin1Char('\n'));
        for (const QString &line : l.lines)
            EXPECT_TRUE(warnings.contains(line)) << line.toStdString() << "\n"
                                                 << result.warningsText.toStdString();
    }
}

TEST_F(CertificateFileCheck, TheContactsFirstNamesAndSurname)
{
    // A known surname is taken off the end of the contact, even when it has two words; a contact
    // that does not end in it is kept whole as the first names. Without a surname the last word
    // serves as one, so three words split into two first names and a surname. A single word then
    // fills both parts, leaving neither empty.
    const struct
    {
        // The first two are the input, contact person and known surname; the other two are the
        // expected first names and surname.
        const char *contact, *surname, *firstNames, *last;
    } cases[] = {
        {"Anel Botha", "Botha", "Anel", "Botha"},        {"Anel", "Botha", "Anel", "Botha"},
        {"Anel Maria Botha", "", "Anel Maria", "Botha"}, {"Anel", "", "Anel", "Anel"},
        {"Anel van Wyk", "van Wyk", "Anel", "van Wyk"},
    };
    for (const auto &c : cases) {
        const returns::ContactNames names =
            returns::contactNames(QString::fromLatin1(c.contact), QString::fromLatin1(c.surname));
        EXPECT_EQ(names.firstNames, QString::fromLatin1(c.firstNames)) << c.contact;
        EXPECT_EQ(names.surname, QString::fromLatin1(c.last)) << c.contact;
    }
    // Takes the same split through the writer: the contact is stored as one full name and must
    // come out divided over 2025 and 2036 in the employer record.
    setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Kontakpersoon"), QStringLiteral("Anel Botha")}});
    const CertificateFileResult result = run();
    EXPECT_TRUE(result.fileText.contains(QLatin1String("2025,\"Anel\",2036,\"Botha\",")))
        << result.fileText.toStdString();
}
