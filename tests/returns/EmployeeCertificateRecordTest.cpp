/*
 * Checks the text, messages and code totals that an employee's certificate record produces, from
 * single blocks up to complete runs. The block tests take a full employee and a monthly year, let
 * a table case alter them, run one block and compare the record text, the collected lines and the
 * running sum of field codes. Further tables check the pay-period, employment-date and
 * whole-number helpers directly. The last tests use the inherited fixture: data is set up first,
 * then run() produces the file, and its result, golden files and values stored in AANSTEL.DB are
 * compared.
 */
#include "FiveCertificateEmployeesFixture.h"

#include "returns/logic/CertificateRecord.h"

#include "support/GoldenFile.h"

#include "InterfaceLanguage.h"

#include <functional>

using namespace returns;

namespace {

// An employee with every field of a full record: nature A with a valid identity number.
CertificateEmployee fullEmployee()
{
    // Returned by value, so a case can change its copy freely. The defaults agree with one
    // another: 8503055009083 starts with 850305, the same day as the birth date 5 March 1985.
    // Changing one of the two without the other brings up the mismatch line in the identity cases.
    CertificateEmployee e;
    e.name = QStringLiteral("Botha AM");
    e.number = 1;
    e.certificate = QStringLiteral("IRP5");
    e.nature = QStringLiteral("A = Individual with an identity or passport number");
    e.tradingName = QStringLiteral("Botha");
    e.firstNames = QStringLiteral("Anél Maria");
    e.initials = QStringLiteral("AM");
    e.idNumber = QStringLiteral("8503055009083");
    e.birthDate = QDate(1985, 3, 5);
    // Nine digits on purpose: the tax reference is written with a leading zero, as 0123456789.
    e.taxNumber = QStringLiteral("123456789");
    e.periodsWorked = 12;
    // An empty end date means the employment is still running. With a start in 2019 it covers the
    // whole year of monthlyYear(), so the dates written fall on that year's first and last day.
    e.employment = {{QDate(2019, 4, 1), {}}};
    e.accountType = QStringLiteral("1");
    e.accountNumber = QStringLiteral("62012345678");
    e.branchCode = QStringLiteral("250655");
    e.bank = QStringLiteral("FNB");
    e.branchName = QStringLiteral("Paarl");
    e.accountHolder = QStringLiteral("A M Botha");
    e.holderRelation = QStringLiteral("1");
    return e;
}

// The default year runs from 1 March 2025 to 28 February 2026, is paid monthly and is reconciled
// for the full year with period 202602. That gives 12 pay periods; cases that set 202508 get half
// the annual number.
CertificateYear monthlyYear()
{
    return {QStringLiteral("2026"), QStringLiteral("Maandeliks"), QStringLiteral("202602"), QDate(2025, 3, 1),
            QDate(2026, 2, 28)};
}

using Block = std::function<void(RecordLine &, CodeFieldWriters &, const CertificateEmployee &,
                                 const CertificateYear &)>;

// These wrappers give the write functions one common signature, so that a table row can name any
// of them. Blocks that don't depend on the year leave that parameter unnamed; dates, pay periods
// and directives pass it on.
const Block kIdentity = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                           const CertificateYear &) { writeIdentity(l, w, e); };
const Block kTaxReference = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                               const CertificateYear &) { writeTaxReference(l, w, e); };
const Block kDates = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                        const CertificateYear &y) { writeEmploymentDates(l, w, e, y); };
const Block kPeriods = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &y) { writePayPeriods(l, w, e, y); };
const Block kBusiness = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                           const CertificateYear &) { writeBusinessAddress(l, w, e); };
const Block kPostal = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                         const CertificateYear &) { writePostalAddress(l, w, e); };
const Block kBank = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                       const CertificateYear &) { writeBankFields(l, w, e); };
const Block kIndustry = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                           const CertificateYear &) { writeIndustry(l, w, e); };
const Block kContact = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &) { writeContact(l, w, e); };
const Block kDirective = [](RecordLine &l, CodeFieldWriters &w, const CertificateEmployee &e,
                            const CertificateYear &y) { writeDirective(l, w, e, y); };

// One row of the block test: change alters the default employee or year, block is then run, and
// the three remaining members hold what must come out. A block can write a field and complain
// about it as well, so fields and lines have to be stated independently of each other.
struct BlockCase
{
    // Printed with a failed comparison, because the rows share one loop and the line number alone
    // would not tell them apart.
    const char *what;
    Block block;
    // Runs before the block and receives both objects by reference; an empty body tests the
    // defaults as they are.
    std::function<void(CertificateEmployee &, CertificateYear &)> change;
    QString fields;
    // Compared as a whole list, so the order, the wording and the absence of further messages all
    // count. An empty list demands that the block stays silent.
    QStringList lines;
    qint64 codes; // the codes of the fields written, summed by hand
};

// Stops after 3060 so that a case can add the birth date it expects, or leave it out. These
// strings must be defined above kBlockCases: the table copies them while it is initialised, and
// objects in one source file are initialised in order of definition.
const QString kIdentityStart =
    QStringLiteral("3030,\"Botha\",3040,\"Anél Maria\",3050,\"AM\",3060,8503055009083,");
// Ends in "Botha AM / 1" with blanks round the slash, unlike the other lines here, which end in
// "/Botha AM/1". The comparison is exact, so the two endings can't be exchanged.
const QString kMismatch =
    QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Botha AM / 1");
// Leaves out 3246, the holder's relationship, because that is the field the cases vary.
const QString kBankStart =
    QStringLiteral("3240,1,3241,62012345678,3242,250655,3243,\"FNB\",3244,\"Paarl\",3245,\"A M Botha\",");
// Includes 3246 although kBankStart does not: the total is for the complete block, 22701. It also
// holds where a bank value is empty, since the code is still written and summed.
constexpr qint64 kBankCodes = 3240 + 3241 + 3242 + 3243 + 3244 + 3245 + 3246;

// A missing value shows up in two ways, and the code total tells them apart. Some fields keep
// their code with nothing after it, as "3040,," does, and the code is summed; others, such as 3080
// without a birth date, disappear from both the text and the sum. When adding a row, sum the codes
// that appear in its fields, counting a repeated code each time.
const BlockCase kBlockCases[] = {
    {"weekly payroll, August period",
     kPeriods,
     [](CertificateEmployee &, CertificateYear &y) {
         // Weekly pay counts 53 periods a year, and the August period takes half: 53 / 2 = 26.5,
         // written with four decimals as 26.5000. Field 3210, the periods worked, stays at 12.0000
         // because it comes from the employee and is not halved.
         y.payFrequency = QStringLiteral("Weekliks");
         y.reconciliationPeriod = QStringLiteral("202508");
     },
     QStringLiteral("3200,26.5000,3210,12.0000,3220,\"N\","),
     {},
     3200 + 3210 + 3220},
    {"three-weekly payroll, annual period",
     kPeriods,
     [](CertificateEmployee &, CertificateYear &y) { y.payFrequency = QStringLiteral("Drie Weekliks"); },
     QStringLiteral("3200,17.3333,3210,12.0000,3220,\"N\","),
     {},
     3200 + 3210 + 3220},
    {"unknown pay frequency",
     kPeriods,
     [](CertificateEmployee &, CertificateYear &y) { y.payFrequency = QStringLiteral("Fortnightly"); },
     QStringLiteral("3200,0.0000,3210,12.0000,3220,\"N\","),
     {QStringLiteral("3200 - Betaal periodes is nie opgestel nie")},
     3200 + 3210 + 3220},
    {"financial year of one day",
     kPeriods,
     [](CertificateEmployee &, CertificateYear &y) { y.last = y.first; },
     QStringLiteral("3200,12.0000,3210,12.0000,3220,\"N\","),
     {QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner/Botha AM")},
     3200 + 3210 + 3220},
    {"periods worked at a tie of the fifth decimal",
     kPeriods,
     [](CertificateEmployee &e, CertificateYear &) { e.periodsWorked = 1.00135; },
     QStringLiteral("3200,12.0000,3210,1.0014,3220,\"N\","),
     {},
     3200 + 3210 + 3220},
    {"no periods worked, IT3(a)",
     kPeriods,
     [](CertificateEmployee &e, CertificateYear &) {
         // Zero periods are still written, as 0.0000, along with the warning. The one-day year
         // above draws the same warning while 3210 reads 12.0000, so the message does not depend
         // on this value alone.
         e.periodsWorked = 0;
         // An IT3(a) has no field 3220, which is why the expected text and sum end at 3210: 3200 +
         // 3210 = 6410.
         e.certificate = QStringLiteral("IT3(a)");
     },
     QStringLiteral("3200,12.0000,3210,0.0000,"),
     {QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner/Botha AM")},
     3200 + 3210},
    {"empty tax number",
     kTaxReference,
     [](CertificateEmployee &e, CertificateYear &) { e.taxNumber.clear(); },
     QString(),
     {QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/Botha AM/1")},
     0},
    {"nine-digit tax number",
     kTaxReference,
     [](CertificateEmployee &, CertificateYear &) {},
     QStringLiteral("3100,0123456789,"),
     {},
     3100},
    {"unset birth date, nature A",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) { e.birthDate = QDate(); },
     kIdentityStart,
     {kMismatch, QStringLiteral("3080 - Verpligte veldDate of birth/Botha AM/1"),
      QStringLiteral("3080 - Getal is te kort. Stel reg/Date of birth/Botha AM/1")},
     3030 + 3040 + 3050 + 3060},
    {"birth date a day off the identity number",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) { e.birthDate = QDate(1985, 3, 6); },
     kIdentityStart + u"3080,19850306,"_qs,
     {kMismatch},
     3030 + 3040 + 3050 + 3060 + 3080},
    {"birth date after 1999",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) {
         // The identity number holds just two digits of the year, so 031231 has to match 31
         // December 2003 without a mismatch line, while 3080 is written with all four digits of
         // the year.
         e.birthDate = QDate(2003, 12, 31);
         e.idNumber = QStringLiteral("0312315009083");
     },
     QStringLiteral("3030,\"Botha\",3040,\"Anél Maria\",3050,\"AM\",3060,0312315009083,3080,20031231,"),
     {},
     3030 + 3040 + 3050 + 3060 + 3080},
    {"trust without birth date or names",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) {
         // For a trust, names, initials and birth date may be absent without a mandatory-field
         // line. The empty identity number is still reported as invalid and as not matching the
         // date, and 3060 is dropped, leaving 3030 as the whole sum.
         e.nature = QStringLiteral("D = Trust");
         e.firstNames.clear();
         e.initials.clear();
         e.idNumber.clear();
         e.birthDate = QDate();
     },
     QStringLiteral("3030,\"Botha\","),
     {QStringLiteral("3060 - IDNo of employee is invalid/Botha AM/1"),
      QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Botha AM / 1")},
     3030},
    {"pensioner without first names and birth date",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) {
         // A pensioner does need first names and a birth date. The two gaps end differently: 3040
         // stays with an empty value and counts in the sum, whereas 3080 is left out and brings
         // two lines, one for the mandatory field and one for the length.
         e.nature = QStringLiteral("N = Pensioner");
         e.firstNames.clear();
         e.birthDate = QDate();
     },
     QStringLiteral("3030,\"Botha\",3040,,3050,\"AM\",3060,8503055009083,"),
     {QStringLiteral("3040 - Verpligte veldEmployee first two names/Botha AM/1"), kMismatch,
      QStringLiteral("3080 - Verpligte veldDate of birth/Botha AM/1"),
      QStringLiteral("3080 - Getal is te kort. Stel reg/Date of birth/Botha AM/1")},
     3030 + 3040 + 3050 + 3060},
    {"trust with a birth date",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) {
         // Even when a trust has a birth date, 3080 is not written. The date still agrees with the
         // identity number kept from the defaults, so no mismatch line appears, and 3060 is
         // written as usual.
         e.nature = QStringLiteral("D = Trust");
         e.firstNames.clear();
         e.initials.clear();
     },
     QStringLiteral("3030,\"Botha\",3060,8503055009083,"),
     {},
     3030 + 3060},
    {"initials with full stops and a blank",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) { e.initials = QStringLiteral("A. M."); },
     kIdentityStart + u"3080,19850305,"_qs,
     {QStringLiteral("3050 - Die voorletters \"A. M.\" word as \"AM\" geskryf: net letters/Botha AM/1")},
     3030 + 3040 + 3050 + 3060 + 3080},
    {"a comma and a pipe in the surname",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) { e.tradingName = QStringLiteral("Botha, J|P"); },
     QStringLiteral("3030,\"Botha JP\",3040,\"Anél Maria\",3050,\"AM\",3060,8503055009083,3080,19850305,"),
     {QStringLiteral("3030 - 'n Komma of pyp (|) in die waarde is uitgelaat/Employee surname or trading "
                     "name/Botha AM/1")},
     3030 + 3040 + 3050 + 3060 + 3080},
    {"pensioner without an industry code",
     kIndustry,
     [](CertificateEmployee &e, CertificateYear &) {
         // With nature N and an IT3(a), a missing industry code is no error: the block writes
         // nothing and reports nothing.
         e.nature = QStringLiteral("N = Pensioner");
         e.certificate = QStringLiteral("IT3(a)");
     },
     QString(),
     {},
     0},
    {"telephone numbers screened",
     kContact,
     [](CertificateEmployee &e, CertificateYear &) {
         // The plus sign becomes 00 and blanks and hyphens go, so "+27 21 555-0110" turns into
         // 0027215550110. A changed number is reported with its old and new text.
         e.workPhone = QStringLiteral("+27 21 555-0110");
         e.cell = QStringLiteral("(082) 555 0111");
         // Fourteen digits starting with 0 fit the allowed 10 to 15, so this number passes
         // unchanged and without a line. The output follows the codes, 3135, 3136, 3138, and not
         // the order in which the numbers are set here. In the next case a number of seven digits
         // is reported but still written.
         e.homePhone = QStringLiteral("02155501121234");
     },
     QStringLiteral("3135,\"02155501121234\",3136,\"0027215550110\",3138,\"0825550111\","),
     {QStringLiteral("3136 - Die telefoonnommer \"+27 21 555-0110\" word as \"0027215550110\" geskryf: net "
                     "syfers/Botha AM/1"),
      QStringLiteral("3138 - Die telefoonnommer \"(082) 555 0111\" word as \"0825550111\" geskryf: net "
                     "syfers/Botha AM/1")},
     3135 + 3136 + 3138},
    {"a telephone number too short",
     kContact,
     [](CertificateEmployee &e, CertificateYear &) { e.workPhone = QStringLiteral("5550110"); },
     QStringLiteral("3136,\"5550110\","),
     {QStringLiteral("3136 - 'n Telefoonnommer moet 10 tot 15 syfers wees wat met 0 begin/Botha AM/1")},
     3136},
    {"a lump sum under a directive in 2026",
     kDirective,
     [](CertificateEmployee &e, CertificateYear &) {
         // Each lump sum repeats the whole group 3230 to 3233, directive number included, so two
         // of them add 2 * 12926 = 25852 to the total. The second date is given as 2025/07/01 and
         // must come out as 20250701.
         e.directive = QStringLiteral("0000012345");
         e.directiveIncome = {{3915, 50000, QStringLiteral("20250610")},
                              {3920, 1200, QStringLiteral("2025/07/01")}};
     },
     QStringLiteral(
         "3230,\"0000012345\",3231,20250610,3232,3915,3233,50000,3230,\"0000012345\",3231,20250701,"
         "3232,3920,3233,1200,"),
     {},
     2 * (3230 + 3231 + 3232 + 3233)},
    {"a lump sum without the directive's issue date",
     kDirective,
     [](CertificateEmployee &e, CertificateYear &) {
         // Without an issue date just 3231 is dropped. The directive number, income code and
         // amount are still written, and the line names income code 3915 so that the user can find
         // the entry to complete.
         e.directive = QStringLiteral("0000012345");
         e.directiveIncome = {{3915, 50000, QString()}};
     },
     QStringLiteral("3230,\"0000012345\",3232,3915,3233,50000,"),
     {QStringLiteral("3231 - Die aanwysing se uitreikdatum vir 3915 ontbreek: tik dit as EEJJMMDD in die "
                     "sertifikaatlyn se RF/Clearance-kolom/Botha AM/1")},
     3230 + 3232 + 3233},
    {"a lump sum under a directive in 2021",
     kDirective,
     [](CertificateEmployee &e, CertificateYear &y) {
         // The details of a lump sum depend on the tax year: for 2021 the same kind of income
         // yields the directive number alone, with no line about what was left out.
         y.taxYear = QStringLiteral("2021");
         e.directive = QStringLiteral("0000012345");
         e.directiveIncome = {{3915, 50000, QStringLiteral("20200610")}};
     },
     QStringLiteral("3230,\"0000012345\","),
     {},
     3230},
    {"a fixed-rate directive",
     kDirective,
     [](CertificateEmployee &e, CertificateYear &) { e.directive = QStringLiteral("0000012345"); },
     QStringLiteral("3230,\"0000012345\","),
     {},
     3230},
    {"a lump sum without a directive number",
     kDirective,
     [](CertificateEmployee &e, CertificateYear &) {
         // The reverse of the fixed-rate case: income that needs a directive but has no number.
         // Nothing is written, not even the amount, and the code total stays 0.
         e.directiveIncome = {{3915, 50000, QString()}};
     },
     QString(),
     {QStringLiteral(
         "3230 - Die enkelbedrag onder 3915 vereis die aanwysingsnommer (Aanwysingsnommer)/Botha AM/1")},
     0},
    {"refugee needs the identity number",
     kIdentity,
     [](CertificateEmployee &e, CertificateYear &) {
         // A passport and its country don't stand in for a refugee's identity number. Field 3060
         // remains with an empty value and is counted, in contrast to the trust, and the one
         // missing number leads to four lines: invalid, mandatory, too short and mismatched.
         e.nature = QStringLiteral("R = Refugee");
         e.idNumber.clear();
         e.passport = QStringLiteral("P7");
         e.passportCountry = QStringLiteral("COD");
     },
     QStringLiteral(
         "3030,\"Botha\",3040,\"Anél Maria\",3050,\"AM\",3060,,3070,\"P7\",3075,\"COD\",3080,19850305,"),
     {QStringLiteral("3060 - IDNo of employee is invalid/Botha AM/1"),
      QStringLiteral("3060 - Verpligte veldIdentity number/Botha AM/1"),
      QStringLiteral("3060 - Getal is te kort. Stel reg/Identity number/Botha AM/1"),
      QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Botha AM / 1")},
     3030 + 3040 + 3050 + 3060 + 3070 + 3075 + 3080},
    {"re-hired during the year",
     kDates,
     [](CertificateEmployee &e, CertificateYear &) {
         // The old spell ended before this year, so 3170 takes the new start, 1 May 2025, while
         // 3190 goes back to the very first employment in 2010. The open end of the second spell
         // becomes the year's last day in 3180.
         e.eti = QStringLiteral("N");
         e.employment = {{QDate(2010, 1, 1), QDate(2015, 6, 30)}, {QDate(2025, 5, 1), {}}};
     },
     QStringLiteral("3170,20250501,3180,20260228,3190,20100101,3195,\"N\","),
     {},
     3170 + 3180 + 3190 + 3195},
    {"left during the year",
     kDates,
     [](CertificateEmployee &e, CertificateYear &) {
         // Field 3195 is expected as "N" here as well as for an indicator of "N" and for an empty
         // one. What the indicator changes in these cases is whether 3190 is written.
         e.eti = QStringLiteral("Y");
         e.employment = {{QDate(2025, 4, 1), QDate(2025, 10, 31)}};
     },
     QStringLiteral("3170,20250401,3180,20251031,3190,20250401,3195,\"N\","),
     {},
     3170 + 3180 + 3190 + 3195},
    {"no employment records",
     kDates,
     [](CertificateEmployee &e, CertificateYear &) {
         // With no spells the year's own first and last day fill 3170 and 3180. The indicator is
         // set, so 3190 is wanted, but there is no date to write: the field is dropped and
         // reported.
         e.eti = QStringLiteral("Y");
         e.employment.clear();
     },
     QStringLiteral("3170,20250301,3180,20260228,3195,\"N\","),
     {QStringLiteral("3190 - Verpligte veld / /Botha AM/1")},
     3170 + 3180 + 3195},
    {"no incentive indicator, no date of first employment",
     kDates,
     [](CertificateEmployee &e, CertificateYear &) { e.eti.clear(); },
     QStringLiteral("3170,20250301,3180,20260228,3195,\"N\","),
     {},
     3170 + 3180 + 3195},
    {"business address outside South Africa",
     kBusiness,
     [](CertificateEmployee &e, CertificateYear &) {
         // The postal code is set to show that it is left out for a country other than ZA: no
         // field appears between 3149 and 3151, and no line is given.
         e.busStreet = QStringLiteral("Independence Ave");
         e.busSuburb = QStringLiteral("Windhoek-Wes");
         e.busCity = QStringLiteral("Windhoek");
         e.busPostal = QStringLiteral("9000");
         e.countryCode = QStringLiteral("NA");
     },
     QStringLiteral("3147,\"Independence Ave\",3148,\"Windhoek-Wes\",3149,\"Windhoek\",3151,\"NA\","),
     {},
     3147 + 3148 + 3149 + 3151},
    {"street postal address outside South Africa",
     kPostal,
     [](CertificateEmployee &e, CertificateYear &) {
         // Structure 3 selects the street form, whose lines and country have their own codes:
         // postalLine[1] goes to 3258 and postalLine[3] to 3260. As with the business address, the
         // code 9000 is not written for NA. Not being care of anyone, the address has no 3283.
         e.postalIsCareOf = QStringLiteral("N");
         e.postalStructure = QStringLiteral("3");
         e.postalLine[1] = QStringLiteral("Kaiserstrasse 4");
         e.postalLine[3] = QStringLiteral("Windhoek");
         e.postalCodeStreet = QStringLiteral("9000");
         e.countryCodeStreet = QStringLiteral("NA");
     },
     QStringLiteral("3279,\"N\",3288,\"3\",3258,\"Kaiserstrasse 4\",3260,\"Windhoek\",3287,\"NA\","),
     {},
     3279 + 3288 + 3258 + 3260 + 3287},
    {"a pensioner's post box",
     kPostal,
     [](CertificateEmployee &e, CertificateYear &) {
         // Structure 2 selects the post box form. The post office branch was never set, so 3253 is
         // reported and left out of text and sum, even for a pensioner.
         e.nature = QStringLiteral("N = Pensioner");
         e.postalIsCareOf = QStringLiteral("N");
         e.postalStructure = QStringLiteral("2");
         e.boxOrBag = QStringLiteral("PO Box");
         e.postalBoxNumber = QStringLiteral("12");
         e.postalCode = QStringLiteral("7620");
         e.countryCodePostal = QStringLiteral("ZA");
     },
     QStringLiteral("3279,\"N\",3288,\"2\",3249,\"PO Box\",3262,\"12\",3254,\"7620\",3286,\"ZA\","),
     {QStringLiteral("3253 - Verpligte veld/Botha AM/1")},
     3279 + 3288 + 3249 + 3262 + 3254 + 3286},
    {"a post box without its number",
     kPostal,
     [](CertificateEmployee &e, CertificateYear &) {
         // The counterpart of the case above: the branch is present and the box number is missing,
         // so now 3262 is the field reported and dropped. The country must be given in
         // countryCodePostal, since the box form writes 3286 and not the 3287 of the street form.
         e.postalIsCareOf = QStringLiteral("N");
         e.postalStructure = QStringLiteral("2");
         e.boxOrBag = QStringLiteral("PO Box");
         e.postOfficeBranch = QStringLiteral("Paarl");
         e.postalCode = QStringLiteral("7620");
         e.countryCodePostal = QStringLiteral("ZA");
     },
     QStringLiteral("3279,\"N\",3288,\"2\",3249,\"PO Box\",3253,\"Paarl\",3254,\"7620\",3286,\"ZA\","),
     {QStringLiteral("3262 - Verpligte veld/Botha AM/1")},
     3279 + 3288 + 3249 + 3253 + 3254 + 3286},
    {"a pensioner's postal street address",
     kPostal,
     [](CertificateEmployee &e, CertificateYear &) {
         // Same layout as the address in Windhoek, but with ZA, so the postal code does appear, as
         // 3261.
         e.nature = QStringLiteral("N = Pensioner");
         e.postalIsCareOf = QStringLiteral("N");
         e.postalStructure = QStringLiteral("3");
         e.postalLine[1] = QStringLiteral("Kerkstraat 4");
         e.postalLine[3] = QStringLiteral("Paarl");
         e.postalCodeStreet = QStringLiteral("7646");
         e.countryCodeStreet = QStringLiteral("ZA");
     },
     QStringLiteral("3279,\"N\",3288,\"3\",3258,\"Kerkstraat 4\",3260,\"Paarl\",3261,\"7646\",3287,\"ZA\","),
     {},
     3279 + 3288 + 3258 + 3260 + 3261 + 3287},
    {"care of nobody, no postal structure",
     kPostal,
     [](CertificateEmployee &e, CertificateYear &) {
         // Care of "Y" makes 3283 mandatory; with no name it keeps its code and an empty value,
         // besides being reported. Structure 9 is written as it stands, but no address follows, so
         // postalLine[0] must not show up anywhere in the text.
         e.postalIsCareOf = QStringLiteral("Y");
         e.postalStructure = QStringLiteral("9");
         e.postalLine[0] = QStringLiteral("Posbus 1");
     },
     QStringLiteral("3279,\"Y\",3283,,3288,\"9\","),
     {QStringLiteral("3283 - Verpligte veld/Botha AM/1")},
     3279 + 3283 + 3288},
    {"empty holder relationship",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) { e.holderRelation.clear(); },
     kBankStart + u"3246,1,"_qs,
     {},
     kBankCodes},
    {"third-party holder",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) { e.holderRelation = QStringLiteral("3"); },
     kBankStart + u"3246,3,"_qs,
     {},
     kBankCodes},
    {"holder relationship the form does not offer",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) { e.holderRelation = QStringLiteral("5"); },
     kBankStart + u"3246,5,"_qs,
     {QStringLiteral("3246 - Rekeninghouer se verwantskap moet 1, 2 of 3 wees/Botha AM/1")},
     kBankCodes},
    {"bank fields missing",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) {
         // Missing values keep their codes in this block, so the sum is still kBankCodes. The two
         // messages differ in their punctuation, and the test holds them to exactly that. In the
         // two cases after this one, an empty account type becomes 0 and type 7 stays 7; either
         // way the block ends after 3240.
         e.accountType = QStringLiteral("2");
         e.accountNumber.clear();
         e.bank.clear();
     },
     QStringLiteral("3240,2,3241,,3242,250655,3243,,3244,\"Paarl\",3245,\"A M Botha\",3246,1,"),
     {QStringLiteral("3241 - Verpligte veld / Bank account number/Botha AM/1"),
      QStringLiteral("3243 - Verpligte veldBank name/Botha AM/1")},
     kBankCodes},
    {"empty account type",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) { e.accountType.clear(); },
     QStringLiteral("3240,0,"),
     {},
     3240},
    {"account type 7",
     kBank,
     [](CertificateEmployee &e, CertificateYear &) { e.accountType = u"7"_qs; },
     QStringLiteral("3240,7,"),
     {},
     3240},
};

} // namespace

// Adds nothing to its base. It gives these tests a suite name of their own while they use the
// inherited helpers, such as addRow(), run() and field().
class EmployeeCertificateRecord : public FiveCertificateEmployees
{
};

TEST_F(EmployeeCertificateRecord, BlocksWriteTheirFieldsAndLines)
{
    // The expected lines in the table are Afrikaans, so the language is chosen before any block
    // runs. The object has a name to keep it alive until the end of the test.
    const InterfaceLanguage afrikaans(false);
    for (const BlockCase &c : kBlockCases) {
        // Built anew in each round; otherwise the changes of one case would carry over into the
        // next.
        CertificateEmployee employee = fullEmployee();
        CertificateYear year = monthlyYear();
        c.change(employee, year);
        CodeFieldWriters w;
        // Must come before the block: name and number form the end of the messages, as in "/Botha
        // AM/1".
        w.setEmployee(employee.name, employee.number);
        qint64 codeTotal = 0;
        // The line adds to codeTotal through its second member, which is why the total can be read
        // from the local variable afterwards. The variable has to start at zero and be declared
        // before the line that uses it.
        RecordLine line{{}, codeTotal};
        c.block(line, w, employee, year);
        // These are EXPECT checks, so a failing case still shows all three comparisons and the
        // remaining rows run as well.
        EXPECT_EQ(line.text, c.fields) << c.what;
        EXPECT_EQ(w.lines(), c.lines) << c.what;
        EXPECT_EQ(codeTotal, c.codes) << c.what;
    }
}

// Tests the number of periods without the formatting of field 3200. The annual value belongs to
// period 202602 and the August value to 202508, which is half of it: 17.3333 gives 8.66665, more
// decimals than the record would show. Names are case-sensitive, so "maandeliks" counts as unknown
// and yields 0, like an empty frequency.
TEST_F(EmployeeCertificateRecord, PayPeriodsPerYearByFrequency)
{
    const struct
    {
        const char *frequency;
        double annual, august;
    } cases[] = {{"Weekliks", 53, 26.5},     {"Twee Weekliks", 26, 13}, {"Drie Weekliks", 17.3333, 8.66665},
                 {"Vier Weekliks", 13, 6.5}, {"Jaarliks", 1, 0.5},      {"Daagliks", 365, 182.5},
                 {"Maandeliks", 12, 6},      {"maandeliks", 0, 0},      {"", 0, 0}};
    for (const auto &c : cases) {
        const QString frequency = QString::fromLatin1(c.frequency);
        EXPECT_DOUBLE_EQ(payPeriodsPerYear(frequency, QStringLiteral("202602")), c.annual) << c.frequency;
        EXPECT_DOUBLE_EQ(payPeriodsPerYear(frequency, QStringLiteral("202508")), c.august) << c.frequency;
    }
}

// Checks the three date functions on the same spells, because their rules differ: the start and
// the end are fitted to the year, the first employment is not. In the row with two spells, the end
// of 30 June 2026 is cut to 28 February 2026.
TEST_F(EmployeeCertificateRecord, EmploymentDatesOverTheFinancialYear)
{
    const QDate first(2025, 3, 1), last(2026, 2, 28);
    const struct
    {
        const char *what;
        std::vector<EmploymentSpell> spells;
        // The pair need not form a proper range. For a spell that ended before the year, from is 1
        // March 2025 and to is 31 December 2024; for one starting after it, from is later than to.
        // A caller can't assume that from comes first.
        QDate from, to, firstEmployed;
    } cases[] = {
        {"none", {}, first, last, {}},
        {"covers the year", {{QDate(2019, 4, 1), {}}}, first, last, QDate(2019, 4, 1)},
        {"re-hired after an old spell",
         {{QDate(2010, 1, 1), QDate(2015, 6, 30)}, {QDate(2025, 5, 1), {}}},
         QDate(2025, 5, 1),
         last,
         QDate(2010, 1, 1)},
        {"two spells in the year",
         {{QDate(2025, 4, 1), QDate(2025, 6, 30)}, {QDate(2025, 9, 1), QDate(2026, 6, 30)}},
         QDate(2025, 4, 1),
         last,
         QDate(2025, 4, 1)},
        {"ended before the year",
         {{QDate(2020, 1, 1), QDate(2024, 12, 31)}},
         first,
         QDate(2024, 12, 31),
         QDate(2020, 1, 1)},
        {"starts after the year", {{QDate(2026, 4, 1), {}}}, QDate(2026, 4, 1), last, QDate(2026, 4, 1)},
        {"left on the year's first day", {{QDate(2024, 1, 1), first}}, first, first, QDate(2024, 1, 1)},
    };
    for (const auto &c : cases) {
        // Comparing text makes a failure readable, and an unset date becomes an empty string,
        // which is how the row without spells expects no first employment.
        const auto iso = [](const QDate &d) { return d.toString(Qt::ISODate); };
        EXPECT_EQ(iso(dateEmployedFrom(c.spells, first, last)), iso(c.from)) << c.what;
        // Takes the year's last day but not its first, so an end date before the year is returned
        // unchanged and not moved up to the year's start.
        EXPECT_EQ(iso(dateEmployedTo(c.spells, last)), iso(c.to)) << c.what;
        EXPECT_EQ(iso(firstEmploymentDate(c.spells)), iso(c.firstEmployed)) << c.what;
    }
}

// Identifying numbers may arrive as doubles or as text with an exponent or a decimal part, and
// have to come out as plain digits. Text that already consists of digits keeps its leading zero,
// so 0123456789 must not pass through a number on the way. 9876543210 checks a value too large for
// 32 bits, and "12A" shows that text which is no number is returned as it is.
TEST_F(EmployeeCertificateRecord, NumbersFromFloatFieldsAreWholeNumbers)
{
    const struct
    {
        QVariant value;
        const char *text;
    } cases[] = {{QVariant(123456789.0), "123456789"},
                 {QVariant(2026.0), "2026"},
                 {QVariant(9876543210.0), "9876543210"},
                 {QVariant(u"0123456789"_qs), "0123456789"},
                 {QVariant(u" 123456789 "_qs), "123456789"},
                 {QVariant(u"1.23456789e+08"_qs), "123456789"},
                 {QVariant(u"123456789.0"_qs), "123456789"},
                 {QVariant(u"12A"_qs), "12A"},
                 {QVariant(), ""}};
    for (const auto &c : cases)
        EXPECT_EQ(wholeNumberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

// Runs the complete export for five employees and compares both the record file and the error file
// FOUTE.TXT with golden copies. The rows have to be in place before run(), and the language is
// fixed because the error file contains messages.
TEST_F(EmployeeCertificateRecord, FiveEmployeesOfAMonthlyPayroll)
{
    const InterfaceLanguage afrikaans(false);
    // A salary and its tax for the four IRP5 certificates, a salary below the threshold for the IT3(a).
    for (int number = 1; number <= 4; ++number)
        for (const auto &[code, amount] : {std::pair{"3601", 120000.0}, std::pair{"4102", 15000.0}})
            addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Grp"), 1},
                                              {QStringLiteral("Kode"), QString::fromLatin1(code)},
                                              {QStringLiteral("Bedrag"), amount}});
    addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), 5},
                                      {QStringLiteral("Grp"), 1},
                                      {QStringLiteral("Kode"), QStringLiteral("3601")},
                                      {QStringLiteral("Bedrag"), 36000.0}});
    // Employee 5 has income but no tax row, and gets a reason code to go with it; the other four
    // have a 4102 amount.
    setEmployee(
        5, {{QStringLiteral("RedeKode"), QStringLiteral("02 - Vergoeding is minder as belastingdrempel")}});
    const CertificateFileResult result = run();
    // ASSERT ends the test here, since the comparisons below would mean little after a run that
    // did not finish; the run's own message explains why.
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(bytesOf(path()), QStringLiteral("returns/irp5-records.txt")));
    EXPECT_TRUE(testsupport::matchesGolden(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))),
                                           QStringLiteral("returns/foute-records.txt")));
    // The run also stores results with the employees. The certificate numbers continue without a
    // break across both certificate types, from 01000001 to 01000005, and the monthly payroll
    // gives 12 pay periods.
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), number, QStringLiteral("IRP5")).toString(),
                  QStringLiteral("0100000%1").arg(number));
        EXPECT_DOUBLE_EQ(field(QStringLiteral("AANSTEL.DB"), number, QStringLiteral("Betaalper")).toDouble(),
                         12.0);
    }
}

// Runs the same data once in each language and compares the messages for employee 5. The Afrikaans
// and English texts differ in more than the words: the English ones put " / " after "Mandatory
// field", so the separator is part of what is tested.
TEST_F(EmployeeCertificateRecord, TheWritersLinesInBothLanguages)
{
    const struct
    {
        bool english;
        QStringList employee5;
    } cases[] = {
        {false,
         {u"3148 - Verpligte veldEmployee Address Details - Business: Suburb/District/Van Wyk P/5"_qs,
          u"3151 - Verpligte veld/Van Wyk P/5"_qs}},
        {true,
         {u"3148 - Mandatory field / Employee Address Details - Business: Suburb/District/Van Wyk P/5"_qs,
          u"3151 - Mandatory field / /Van Wyk P/5"_qs}},
    };
    for (const auto &c : cases) {
        // Created inside the loop and before run(), so that each run writes its messages in the
        // language of its case.
        const InterfaceLanguage language(c.english);
        const CertificateFileResult result = run();
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        const QStringList lines = result.warningsText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList fifth;
        // Keeps the lines of employee 5 by their ending, so messages about the others don't affect
        // the result. A message that ends with blanks round the slash, as kMismatch does, would
        // not be picked up here.
        for (const QString &line : lines)
            if (line.endsWith(QLatin1String("/Van Wyk P/5")))
                fifth << line;
        EXPECT_EQ(fifth, c.employee5) << c.english;
    }
}

// Follows the halving from the period passed to run() into both the file and the database. For a
// monthly payroll 12 / 2 = 6 goes to 3200, while 3210 remains 12.0000.
TEST_F(EmployeeCertificateRecord, AnAugustPeriodHalvesThePayPeriodsStored)
{
    const CertificateFileResult result = run(QStringLiteral("202508"));
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(
        result.fileText.contains(QStringLiteral(",3190,20190401,3195,\"N\",3200,6.0000,3210,12.0000,")))
        << result.fileText.toStdString();
    // Shows which of the two numbers is stored: Betaalper receives the 6 of field 3200, not the 12
    // of 3210. In the full-year test both are 12, so that test can't tell them apart.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Betaalper")).toDouble(), 6.0);
}
